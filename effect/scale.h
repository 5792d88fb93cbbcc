// The prepared state shared by the stretched copy and the mosaic copy.
#pragma once
#include <cstddef>
#include <cstdint>

struct EffScaleState {
  int32_t srcWidth;  // final source size (stretch)
  int32_t srcHeight;
  int32_t dstWidth;  // final destination size (stretch) or the area's size (mosaic)
  int32_t dstHeight;
  const uint8_t* src;     // first source pixel
  uint8_t* dst;           // first destination pixel
  ptrdiff_t srcRowBytes;  // bytes from one source row start to the next
  ptrdiff_t dstRowBytes;
  int32_t alpha;
  const int32_t* alphaRow;  // B[alpha]
  int64_t scale;            // mosaic: the scaled size C
  int64_t step;             // mosaic: the step per pixel
};
extern EffScaleState gEffScaleState;
