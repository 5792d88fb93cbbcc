// Nearest-neighbour stretched copy of a rectangle of one picture into a rectangle of another, with
// proportional clipping, a constant alpha and optional source alpha. Main thread only.
#pragma once
#include <cstdint>

// Rectangles are inclusive, corners in any order; alpha counts by its low byte.
void EffStretch(void* dst, int32_t dstWidth, int32_t dstHeight, int32_t dx1, int32_t dy1,
                int32_t dx2, int32_t dy2, const void* src, int32_t srcWidth, int32_t srcHeight,
                int32_t sx1, int32_t sy1, int32_t sx2, int32_t sy2, int32_t alpha,
                int32_t useSrcAlpha);
