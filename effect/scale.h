// The prepared state and the common steps of the stretched copy and the mosaic copy.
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

// The plain copy either takes where the area needs no scaling: the source from (sx, sy) onto the
// clipped destination rectangle (x1, y1)-(x2, y2), with the opacity and the source alpha.
void EffScaleCopy(void* dst, int32_t dstWidth, int32_t dstHeight, const void* src, int32_t srcWidth,
                  int32_t srcHeight, int64_t sx, int64_t sy, int64_t x1, int64_t y1, int64_t x2,
                  int64_t y2, int32_t alpha, int32_t useSrcAlpha);
// The state's pictures: their row sizes, the first pixel of the source area at (sx, sy) and of the
// destination area at (x, y), and the alpha with its blend row.
void EffScaleSetAreas(EffScaleState* st, void* dst, int32_t dstWidth, int64_t x, int64_t y,
                      const void* src, int32_t srcWidth, int64_t sx, int64_t sy, int32_t alpha);
