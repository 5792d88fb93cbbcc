// The picture's fit on a larger screen: its shape kept and centred, every source pixel the same
// size. The picture is enlarged by the largest whole factor that fits (plain nearest, exact), then
// by one smooth step to the final size (each screen pixel takes the part of each enlarged pixel
// it covers), so a source pixel covers the same screen width wherever it lies, with at most one
// blended screen column (and row) at each of its edges.
//
// The scaling runs in one of three forms, all giving the same bytes: one pixel at a time, or
// four (SSE2) or eight (AVX2) pixels per instruction. The widest form the processor has is
// chosen at start; it may be changed to another the processor has, to compare them.
#pragma once
#include <cstdint>
#include <vector>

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

// What each screen column and row of a fit takes from the source: its two source pixels and the
// weight of the second (0..256; 0 inside a source pixel). Made once per fit, used by every
// scaling of a rectangle of it.
struct WinScaleTable {
  WinFit fit{1, 0, 0, 0, 0};
  int32_t srcWidth = 0, srcHeight = 0;
  std::vector<int32_t> colA, colB;  // per screen column
  std::vector<uint32_t> colWeight;  // per screen column, the weight in both 16-bit halves
  std::vector<int32_t> rowA, rowB, rowWeight;  // per screen row
};

// Fills the table for the fit of a srcWidth x srcHeight picture.
void WinScalePrepare(WinScaleTable* table, const WinFit& fit, int32_t srcWidth, int32_t srcHeight);

// Writes the fitted picture's pixels of the rectangle `out` (fitted coordinates, cut to the
// picture) into dst (the fitted picture, dstStride bytes a row) from the BGRA source of the
// table's size.
void WinScaleRect(const WinScaleTable& table, const uint8_t* src, int32_t srcStride,
                  const PlatRect& out, uint8_t* dst, int32_t dstStride);

constexpr int32_t kWinScalePixel = 0;  // one pixel at a time
constexpr int32_t kWinScaleSse2 = 1;   // four pixels per instruction
constexpr int32_t kWinScaleAvx2 = 2;   // eight pixels per instruction

// The form in use.
int32_t WinScaleForm();
// Switches to the given form; false (and no change) when the processor cannot run it.
bool WinSetScaleForm(int32_t form);
// The form's name for messages: "pixel", "sse2" or "avx2".
const char* WinScaleFormName(int32_t form);
