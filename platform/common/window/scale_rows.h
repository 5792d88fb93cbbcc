// The two row loops of the picture's scaling, in each form (platform/common/window/scale.h):
// one source row taken across the screen columns, and two such rows blended into a screen row.
// The vector forms are compiled for their instructions in files of their own and chosen at run
// time; each ends its rows with the one-pixel loops, so every form gives the same bytes.
#pragma once
#include <cstdint>

struct WinScaleRows {
  // out[i] = the mix of srcRow's pixels a[i] and b[i] by weight[i] (the weight in both 16-bit
  // halves), for n screen columns.
  void (*across)(const uint8_t* srcRow, const int32_t* a, const int32_t* b, const uint32_t* weight,
                 int32_t n, uint32_t* out);
  // out[i] = the mix of p[i] and q[i] by one weight, for n pixels.
  void (*blend)(const uint32_t* p, const uint32_t* q, int32_t weight, int32_t n, uint32_t* out);
};

// Each byte of the pixel: (p (256 - w) + q w + 128) / 256, w in 0..256.
void WinScaleAcrossPixels(const uint8_t* srcRow, const int32_t* a, const int32_t* b,
                          const uint32_t* weight, int32_t n, uint32_t* out);
void WinScaleBlendPixels(const uint32_t* p, const uint32_t* q, int32_t weight, int32_t n,
                         uint32_t* out);

// Empty (null loops) where the processor family has no such form.
extern const WinScaleRows gWinScaleRowsSse2;
extern const WinScaleRows gWinScaleRowsAvx2;
