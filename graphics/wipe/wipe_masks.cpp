#include "graphics/wipe/wipe_masks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "blit/tables.h"
#include "core/services/math.h"
#include "core/services/mem.h"
#include "graphics/wipe/mask_draw.h"
#include "graphics/wipe/wipe.h"

namespace {

// 255 down to 0 as t runs from 0 to 65535 (the level's high byte taken from 255).
uint8_t Falling(int64_t t) { return uint8_t(255 - (t >> 8)); }

// The transition's own sub-kind, which some patterns read instead of their argument.
int32_t TransitionSub() { return gWipeParams.sub; }

MaskCanvas Allocate(MaskBank* m, int64_t w, int64_t h) {
  MaskFreeRecord(m);
  if (w <= 0 || h <= 0 || w * h > kMemMaxBlock) return MaskCanvas{};
  if (!MemAlloc(&m->handle, &m->data, int32_t(w * h), "QUVMASK")) return MaskCanvas{};
  m->width = int32_t(w);
  m->height = int32_t(h);
  return MaskCanvas{m->data, m->width, m->height};
}

uint8_t& At(const MaskCanvas& c, int32_t x, int32_t y) {
  return c.pixels[int64_t{y} * c.width + x];
}

// One row (horizontal) or one column of n levels, from a function of the index.
template <class F>
void Line(MaskBank* m, bool horizontal, int32_t n, F level) {
  const MaskCanvas c = Allocate(m, horizontal ? n : 1, horizontal ? 1 : n);
  for (int32_t k = 0; c.pixels && k < n; ++k) c.pixels[k] = level(k);
}

// 4 x 4 cells of a x b pixels, levels row by row.
constexpr uint8_t kCellLevels[4][16] = {
    {255, 64, 192, 32, 96, 160, 128, 160, 192, 0, 224, 64, 128, 160, 96, 160},
    {255, 43, 213, 0, 85, 170, 128, 170, 213, 0, 255, 43, 128, 170, 85, 170},
    {255, 238, 221, 204, 68, 51, 34, 187, 85, 0, 17, 170, 102, 119, 136, 153},
    {255, 238, 221, 204, 187, 170, 153, 136, 119, 102, 85, 68, 51, 34, 17, 0},
};

void Cells(MaskBank* m, const uint8_t* levels, int32_t p2, int32_t p3) {
  const int32_t a = WipeParamOr(p2, 1, 64), b = WipeParamOr(p3, 1, 64);
  const MaskCanvas c = Allocate(m, 4 * a, 4 * b);
  for (int32_t y = 0; c.pixels && y < c.height; ++y)
    for (int32_t x = 0; x < c.width; ++x) At(c, x, y) = levels[(y / b) * 4 + x / a];
}

// Four blades sweeping clockwise from 9, 12, 3 and 6 o'clock, each a fan of triangles from its
// centre to a path that runs outside the mask.
void ClockSweep(MaskBank* m, int32_t w, int32_t h) {
  const MaskCanvas c = Allocate(m, w, h);
  if (!c.pixels) return;
  const int32_t u = std::max(w, h) / 2 + 1, step = 32768 / u;
  struct Quadrant {
    MaskPoint centre, start;
    int32_t dx1, dy1, dx2, dy2;  // directions of the two legs
  };
  const Quadrant quadrants[4] = {
      {{w / 2 - 1, h / 2 - 1}, {w / 2 - u - 1, h / 2 - 1}, 0, -1, 1, 0},
      {{w / 2, h / 2 - 1}, {w / 2, h / 2 - 1 - u}, 1, 0, 0, 1},
      {{w / 2, h / 2}, {w / 2 + u, h / 2}, 0, 1, -1, 0},
      {{w / 2 - 1, h / 2}, {w / 2 - 1, h / 2 + u}, -1, 0, 0, -1},
  };
  for (const Quadrant& q : quadrants) {
    const MaskPoint corner{q.start.x + u * q.dx1, q.start.y + u * q.dy1};
    int32_t t = 0, lv = 0;
    MaskPoint wedge = q.start;
    for (int32_t k = 0; k <= 2 * u; ++k, t += step) {
      const MaskPoint p = k < u ? MaskPoint{q.start.x + k * q.dx1, q.start.y + k * q.dy1}
                                : MaskPoint{corner.x + (k - u) * q.dx2, corner.y + (k - u) * q.dy2};
      // On the second leg the wedge starts on that leg's line: at the turn it moves to the
      // corner where the two legs meet.
      if (k == u) wedge = corner;
      if ((t >> 8) != lv) {
        MaskFillTriangle(c, q.centre.x, q.centre.y, wedge.x, wedge.y, p.x, p.y, uint8_t(255 - lv));
        lv = t >> 8;
        wedge = p;
      }
    }
  }
}

// Two interleaved sets of n-pixel stripes wiping in opposite directions.
void OpposedStripes(MaskBank* m, int32_t w, int32_t h, int32_t sub, int32_t p2) {
  const int32_t n = WipeParamOr(p2, 2, 64), length = sub != 0 ? w : h;
  const int32_t bands = CeilDiv(length, 2 * n), step = 65280 / bands;
  Line(m, sub != 0, length, [&](int32_t i) {
    const int32_t t = (i / (2 * n)) * step;
    return uint8_t(i % (2 * n) < n ? 255 - (t >> 8) : t >> 8);
  });
}

// The outer rows first, then the middle band closing from its two ends.
void ClosingBand(MaskBank* m, int32_t w, int32_t h) {
  const MaskCanvas c = Allocate(m, w, h);
  if (!c.pixels) return;
  const int32_t rows = std::max(h * 7 / 16, 1);
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t level = Falling(int64_t{r} * (8192 / rows));
    MaskFillRect(c, 0, r, w - 1, r, level);
    MaskFillRect(c, 0, h - 1 - r, w - 1, h - 1 - r, level);
  }
  const int32_t q = std::max(w / 2 + (w / 2) % 2, 1), d = (h - 2 * rows) / 2;
  const int32_t rate = (d << 10) / q, step = 57088 / q;
  for (int32_t l = 0; l < q; ++l) {
    const int32_t r = std::min((l * rate) >> 8, d);
    MaskFillRect(c, l, rows + r, w - 1 - l, h - 1 - rows - r, uint8_t(223 - ((l * step) >> 8)));
  }
}

// Bands of n pixels wiping along their length, each one step behind the previous.
void StaggeredBands(MaskBank* m, int32_t w, int32_t h, int32_t p2) {
  const bool column = TransitionSub() == 0 || TransitionSub() == 1;
  const int32_t n = WipeParamOr(p2, 24, 64), length = column ? h : w;
  const int32_t a = 65536 / (n + CeilDiv(length, n));
  Line(m, !column, length,
       [&](int32_t i) { return uint8_t(255 - ((((i / n + i % n) * a) % 65536) >> 8)); });
}

// Two half-tiles wiping in opposite directions.
void HalfTiles(MaskBank* m, int32_t w, int32_t h) {
  const bool across = TransitionSub() != 0;
  const MaskCanvas c = Allocate(m, across ? w : 2 * int64_t{w}, across ? 2 * int64_t{h} : h);
  if (!c.pixels) return;
  const int32_t n = across ? w : h, unit = 65536 / n;
  for (int32_t k = 0; k < n; ++k) {
    const uint8_t l = uint8_t((k * unit) >> 8);
    if (across)
      for (int32_t y = 0; y < h; ++y) At(c, k, y) = 255 - l, At(c, k, h + y) = l;
    else
      for (int32_t x = 0; x < w; ++x) At(c, x, k) = 255 - l, At(c, w + x, k) = l;
  }
}

// Diagonals from the top-left corner (sub 0 or 1) or the top-right.
void Diagonal(MaskBank* m, int32_t w, int32_t h, int32_t sub) {
  const MaskCanvas c = Allocate(m, w, h);
  const int32_t step = c.pixels ? 65536 / (w + h - 1) : 0;
  const bool fromLeft = sub == 0 || sub == 1;
  for (int32_t y = 0; c.pixels && y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      At(c, x, y) = Falling(int64_t{(fromLeft ? x : w - 1 - x) + y} * step);
}

// Concentric box outlines, the outermost first.
void Rings(MaskBank* m, int32_t w, int32_t h) {
  const MaskCanvas c = Allocate(m, w, h);
  if (!c.pixels) return;
  const bool tall = w < h;
  const int32_t longSide = tall ? h : w, shortSide = tall ? w : h;
  const int32_t s = longSide < 2 ? 1 : longSide / 2, rate = (shortSide << 8) / longSide;
  for (int32_t k = 0; k < s; ++k) {
    const int32_t e = std::min((k * rate) >> 8, shortSide / 2);
    const uint8_t level = Falling(int64_t{k} * (65536 / s));
    if (tall)
      MaskDrawBox(c, e, k, w - 1 - e, h - 1 - k, level);
    else
      MaskDrawBox(c, k, e, w - 1 - k, h - 1 - e, level);
  }
}

// Diagonals from each of the four corners.
void FourCorners(MaskBank* m, int32_t w, int32_t h) {
  const MaskCanvas c = Allocate(m, w, h);
  if (!c.pixels) return;
  const int32_t left = w / 2, top = h / 2;
  for (int32_t y = 0; y < h; ++y) {
    const bool upper = y < top;
    const int32_t b = upper ? top : h - top, dy = upper ? y : h - 1 - y;
    for (int32_t x = 0; x < w; ++x) {
      const bool west = x < left;
      const int32_t a = west ? left : w - left, dx = west ? x : w - 1 - x;
      At(c, x, y) = Falling(int64_t{dx + dy} * (65536 / std::max(a + b - 1, 1)));
    }
  }
}

// Bricks: every row of cells shifted by half a brick against the next.
void Bricks(MaskBank* m, int32_t w, int32_t h) {
  const MaskCanvas c = Allocate(m, 2 * int64_t{w}, 2 * int64_t{h});
  if (!c.pixels) return;
  const bool across = TransitionSub() != 0 && TransitionSub() != 1;
  const int32_t n = across ? 2 * w : 2 * h, unit = 65536 / n;
  for (int32_t s = 0; s < n; ++s) {
    const uint8_t l = Falling(int64_t{s} * unit);
    if (across)
      for (int32_t y = 0; y < h; ++y) At(c, s, y) = l, At(c, (w + s) % (2 * w), h + y) = l;
    else
      for (int32_t x = 0; x < w; ++x) At(c, x, s) = l, At(c, w + x, (h + s) % (2 * h)) = l;
  }
}

// Widths of the bands that cut n cells: band k from the bits of k, most significant first.
void BandEdges(int32_t n, int32_t bands, int32_t* starts, int32_t* sizes) {
  int32_t bits = 0;
  while ((1 << bits) < bands) ++bits;
  for (int32_t k = 0, at = 0; k < bands; ++k) {
    int32_t x = n;
    for (int32_t i = bits - 1; i >= 0; --i) x = (x + ((k >> i) & 1)) >> 1;
    starts[k] = at;
    sizes[k] = x;
    at += x;
  }
}

// A random dissolve by cells of cw x ch pixels, visiting the regions of a band grid in turn.
void Dissolve(MaskBank* m, int32_t w, int32_t h, int32_t cw, int32_t ch) {
  const MaskCanvas c = Allocate(m, w, h);
  if (!c.pixels) return;
  cw = std::max(cw, 1), ch = std::max(ch, 1);
  const int32_t n = CeilDiv(w, cw), rows = CeilDiv(h, ch);
  const int64_t cells = int64_t{n} * rows, step = 16777216 / cells;
  const int32_t bands = std::max(n, rows) >= 300 ? 16 : std::max(n, rows) >= 30 ? 8 : 4;
  int32_t colStart[16], colSize[16], rowStart[16], rowSize[16];
  BandEdges(n, bands, colStart, colSize);
  BandEdges(rows, bands, rowStart, rowSize);
  const auto random = [](int32_t bound) {
    return int32_t(static_cast<uint32_t>(MathRandom(2)) % uint32_t(bound));
  };
  for (int64_t k = 0, v = 0; k < cells && ((k * step) >> 16) < 255; ++v) {
    const int32_t r = int32_t(v % (bands * bands));
    int32_t cb = r % bands, rb = r / bands;
    if (bands == 4) cb = 2 * (r & 1) + ((r >> 2) & 1), rb = 2 * ((r >> 1) & 1) + ((r >> 3) & 1);
    const int32_t rw = colSize[cb], rh = rowSize[rb];
    if (rw == 0 || rh == 0) continue;
    // From a random cell on along its row, wrapping to the region's first column, then the
    // same in the following rows, wrapping to the region's first row.
    const int32_t first = random(rw), firstRow = random(rh);
    bool found = false;
    for (int32_t j = 0; j < rh && !found; ++j) {
      const int32_t y = (rowStart[rb] + (firstRow + j) % rh) * ch;
      for (int32_t i = 0; i < rw && !found; ++i) {
        const int32_t x = (colStart[cb] + (first + i) % rw) * cw;
        if (At(c, x, y) != 0) continue;
        MaskFillRect(c, x, y, std::min(x + cw, w) - 1, std::min(y + ch, h) - 1,
                     uint8_t(255 - ((k * step) >> 16)));
        found = true;
      }
    }
    ++k;
  }
}

// Square rings around a point (pinwheel: only one edge of each quadrant's boxes moves).
void AroundPoint(MaskBank* m, int32_t w, int32_t h, int32_t p2, int32_t p3, bool pinwheel) {
  const MaskCanvas c = Allocate(m, w, h);
  if (!c.pixels) return;
  // A centre further away than the mask's size gives no other picture but endless rings.
  const int32_t cx = std::clamp(p2 == 0 ? w / 2 : p2, -w, 2 * w);
  const int32_t cy = std::clamp(p3 == 0 ? h / 2 : p3, -h, 2 * h);
  const int32_t r = std::max({std::abs(cx), std::abs(w - cx), std::abs(cy), std::abs(h - cy), 1});
  const int32_t step = 65536 / r;
  for (int32_t k = 0; k < r; ++k) {
    const uint8_t level = uint8_t((k * step) >> 8);
    if (pinwheel) {
      MaskDrawBox(c, cx - r, cy - r, cx, cy - k, level);
      MaskDrawBox(c, cx + 1 + k, cy - r, cx + 1 + r, cy, level);
      MaskDrawBox(c, cx - r, cy + 1, cx - k, cy + 1 + r, level);
      MaskDrawBox(c, cx + 1, cy + 1 + k, cx + 1 + r, cy + 1 + r, level);
    } else {
      MaskDrawBox(c, cx - r, cy - r, cx - k, cy - k, level);
      MaskDrawBox(c, cx + 1 + r, cy - r, cx + 1 + k, cy - k, level);
      MaskDrawBox(c, cx - r, cy + 1 + r, cx - k, cy + 1 + k, level);
      MaskDrawBox(c, cx + 1 + r, cy + 1 + r, cx + 1 + k, cy + 1 + k, level);
    }
  }
}

}  // namespace

void WipeMaskPattern(MaskBank* mask, int32_t pattern, int32_t w, int32_t h, int32_t originX,
                     int32_t originY, int32_t sub, int32_t p1, int32_t p2, int32_t p3) {
  mask->param1 = originX;
  mask->param2 = originY;
  if (pattern < 0 || pattern >= kWipePatternCount) return;
  // Every pattern divides by its sizes: a mask without pixels is no mask.
  if (w <= 0 || h <= 0) return MaskFreeRecord(mask);
  switch (pattern) {
    case 0:
      return Cells(mask, kCellLevels[0], p2, p3);
    case 5:
    case 6:
    case 7:
      return Cells(mask, kCellLevels[pattern - 4], p2, p3);
    case 1:
      return ClockSweep(mask, w, h);
    case 2:
      return OpposedStripes(mask, w, h, sub, p2);
    case 3: {
      const int32_t n = WipeParamOr(p1, 2, 64);
      return Line(mask, sub == 0, 2 * n, [&](int32_t k) { return uint8_t(k < n ? 255 : 0); });
    }
    case 4:
      return ClosingBand(mask, w, h);
    case 8:
      return StaggeredBands(mask, w, h, p2);
    case 9:
      return HalfTiles(mask, w, h);
    case 10:
      return Diagonal(mask, w, h, sub);
    case 11: {
      const bool column = TransitionSub() == 0 || TransitionSub() == 1;
      const int32_t n = column ? h : w, unit = 65536 / n;
      return Line(mask, !column, n, [&](int32_t k) { return Falling(int64_t{k} * unit); });
    }
    case 12:
      return Rings(mask, w, h);
    case 13:
      return FourCorners(mask, w, h);
    case 14: {
      const bool row = TransitionSub() != 0;
      const int32_t n = row ? w : h, half = n / 2;
      return Line(mask, row, n, [&](int32_t k) {
        const int32_t i = std::min(k, n - 1 - k);
        return i < half ? Falling(int64_t{i} * (65536 / half)) : uint8_t(0);
      });
    }
    case 15:
      return Bricks(mask, w, h);
    case 16:
      return Dissolve(mask, w, h, p1, p2);
    case 17:
    case 18:
      return AroundPoint(mask, w, h, p2, p3, pattern == 18);
    default:
      return;
  }
}

void WipeMaskFromBank(MaskBank* mask, int32_t originX, int32_t originY, const void* pixels,
                      int32_t width, int32_t height, int32_t x1, int32_t y1, int32_t x2,
                      int32_t y2) {
  mask->param1 = originX;
  mask->param2 = originY;
  MaskFreeRecord(mask);
  if (!pixels || width <= 0 || height <= 0) return;
  MathRectNormalize(width, height, &x1, &y1, &x2, &y2);
  if (x1 > x2 || y1 > y2) return;
  const MaskCanvas c = Allocate(mask, x2 - x1 + 1, y2 - y1 + 1);
  const auto* src = static_cast<const uint8_t*>(pixels);
  for (int32_t y = 0; c.pixels && y < c.height; ++y)
    for (int32_t x = 0; x < c.width; ++x) {
      const uint8_t* s = src + ((int64_t{y1} + y) * width + x1 + x) * 4;
      At(c, x, y) = uint8_t((gMonoTableR[s[2]] + gMonoTableG[s[1]] + gMonoTableB[s[0]]) >> 8);
    }
}
