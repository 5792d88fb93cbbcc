// Plain references of the effect primitives' pixel rules, built on the compositor's reference
// (tests/blit/reference.h): the filter and paint combines per pixel, the line's pixel order,
// and the nearest-neighbour and mosaic source maps as closed formulas.
#pragma once
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/services/math.h"
#include "effect/walk.h"
#include "tests/blit/reference.h"

namespace ref {

// The filter's chain and combine on one pixel; mv is the mask value (255 without a mask).
inline void FilterPixel(const Chain& ch, int32_t alpha, bool maskOn, int32_t mv, uint8_t* px) {
  int32_t v = 255;
  if (maskOn) {
    if (mv == 0) return;
    v = Level(mv, alpha);
    if (v == 0) return;
  } else {
    v = alpha;
  }
  int32_t x[3];
  Apply(ch, px, x);
  for (int k = 0; k < 3; ++k) px[k] = uint8_t(px[k] + Blend(v, x[k] - px[k]));
}

// The pixels of a line from its first end point towards its second, in drawing order.
inline std::vector<std::pair<int32_t, int32_t>> LinePixels(int32_t x1, int32_t y1, int32_t x2,
                                                           int32_t y2) {
  std::vector<std::pair<int32_t, int32_t>> out;
  const int32_t dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int32_t sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
  const bool xMajor = dx > dy;
  const int32_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  int32_t x = x1, y = y1, err = -major;
  for (int32_t i = 0; i <= major; ++i) {
    out.push_back({x, y});
    if (xMajor)
      x += sx;
    else
      y += sy;
    err += 2 * minor;
    if (err >= 0) {
      if (xMajor)
        y += sy;
      else
        x += sx;
      err -= 2 * major;
    }
  }
  return out;
}

// The logical pixels a rectangle call visits inside its clip, rows in order.
inline std::vector<std::pair<int32_t, int32_t>> RectCallPixels(const EffArea& p, int32_t w,
                                                               int32_t h) {
  std::vector<std::pair<int32_t, int32_t>> out;
  const Rect clip = ClipRect(w, h, p.clipX1, p.clipY1, p.clipX2, p.clipY2);
  for (int32_t y = std::min(p.y1, p.y2); y <= std::max(p.y1, p.y2); ++y)
    for (int32_t x = std::min(p.x1, p.x2); x <= std::max(p.x1, p.x2); ++x)
      if (clip.Has(x, y)) out.push_back({x, y});
  return out;
}

// The pixels a line call visits: the clip as the system clips segments, then the drawing order.
inline std::vector<std::pair<int32_t, int32_t>> LineCallPixels(const EffArea& p, int32_t w,
                                                               int32_t h) {
  const Rect clip = ClipRect(w, h, p.clipX1, p.clipY1, p.clipX2, p.clipY2);
  if (clip.x0 > clip.x1 || clip.y0 > clip.y1) return {};
  int32_t x1 = p.x1, y1 = p.y1, x2 = p.x2, y2 = p.y2;
  if (!MathClipLine(&x1, &y1, &x2, &y2, int32_t(clip.x0), int32_t(clip.y0), int32_t(clip.x1),
                    int32_t(clip.y1)))
    return {};
  return LinePixels(x1, y1, x2, y2);
}

// Source column (or row) shown by destination column j of a nearest-neighbour stretch.
inline int32_t StretchSource(int32_t j, int32_t s, int32_t d) {
  if (s < d) return int32_t(int64_t(j) * s / d);  // expand: floor
  return int32_t((int64_t(j) * s + d - 1) / d);   // reduce: ceil
}

// The mosaic's scaled size and step, from the rules.
inline void MosaicScale(int64_t w, int64_t h, int32_t level, int64_t* c, int64_t* step) {
  const int64_t c0 = std::max(w, h);
  int32_t k = 0;
  const int64_t limits[] = {2, 5, 10, 20, 40, 80, 160, 320, 640, 1280, 2560, 5120, 10240};
  for (int32_t i = 12; i >= 0; --i)
    if (c0 <= limits[i]) k = 13 - i;
  const auto squares = [](int64_t n) { return n * (n + 1) * (2 * n + 1) / 6; };
  *c = c0 << k;
  *step = *c * squares(63 - (level & 0xFF) / 4) / squares(63);
}

// The offset of the block start that offset j of a mosaic row falls into: blocks start at 0 and
// at ceil(q x C / step).
inline int64_t MosaicHeld(int64_t j, int64_t c, int64_t step) {
  if (step == 0) return 0;
  const int64_t q = j * step / c;
  return q == 0 ? 0 : (q * c + step - 1) / step;
}

}  // namespace ref
