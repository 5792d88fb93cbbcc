// Mosaic copy: a source rectangle copied to the same-size area at (dx, dy), divided into square
// blocks aligned to the area's top-left pixel, each showing its top-left source pixel. Level 0 is
// a plain copy, 255 one block for the whole area. Main thread only.
#pragma once
#include <array>
#include <cstdint>

// gMosaicSteps[i] = the sum of k x k for k = 1 to 63 - i.
extern const std::array<int32_t, 64> gMosaicSteps;

void EffMosaic(void* dst, int32_t dstWidth, int32_t dstHeight, int32_t dx, int32_t dy,
               const void* src, int32_t srcWidth, int32_t srcHeight, int32_t sx1, int32_t sy1,
               int32_t sx2, int32_t sy2, int32_t level, int32_t alpha);
