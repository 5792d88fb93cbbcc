// The picture's fit on a larger screen: its shape kept and centred, every source pixel the same
// size. The picture is enlarged by the largest whole factor that fits (plain nearest, exact), then
// by one smooth step to the final size (each screen pixel takes the part of each enlarged pixel
// it covers), so a source pixel covers the same screen width wherever it lies, with at most one
// blended screen column (and row) at each of its edges.
#pragma once
#include <cstdint>

#include "platform/plat_window.h"

struct WinFit {
  int32_t factor;         // the whole enlargement, at least 1
  int32_t width, height;  // the picture's size on screen
  int32_t x, y;           // its place inside the area
};

// The fit of a srcWidth x srcHeight picture inside an area; the picture as it is when either
// size is not positive.
WinFit WinFitPicture(int32_t srcWidth, int32_t srcHeight, int32_t areaWidth, int32_t areaHeight);

// The screen rectangle (in the fitted picture's own coordinates, 0..width x 0..height) that shows
// the source rectangle r, with one pixel of margin for the blended edges, cut to the picture.
PlatRect WinFitRect(const WinFit& fit, int32_t srcWidth, int32_t srcHeight, const PlatRect& r);

// Writes the fitted picture's pixels of the rectangle `out` (fitted coordinates, cut to the
// picture) into dst (the fitted picture, dstStride bytes a row) from the BGRA source.
void WinScaleRect(const uint8_t* src, int32_t srcWidth, int32_t srcHeight, int32_t srcStride,
                  const WinFit& fit, const PlatRect& out, uint8_t* dst, int32_t dstStride);
