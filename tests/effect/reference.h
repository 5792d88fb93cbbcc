// Plain references of the effect primitives' pixel rules, built on the compositor's reference
// (tests/blit/reference.h): the filter and the paint on rectangles, lines and boxes, the line's
// pixel order, and the nearest-neighbour and mosaic source maps as closed formulas.
#pragma once
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/services/math.h"
#include "effect/filter.h"
#include "effect/paint.h"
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
  const int64_t x1 = std::max<int64_t>(std::min(p.x1, p.x2), clip.x0);
  const int64_t x2 = std::min<int64_t>(std::max(p.x1, p.x2), clip.x1);
  const int64_t y1 = std::max<int64_t>(std::min(p.y1, p.y2), clip.y0);
  const int64_t y2 = std::min<int64_t>(std::max(p.y1, p.y2), clip.y1);
  for (int64_t y = y1; y <= y2; ++y)
    for (int64_t x = x1; x <= x2; ++x) out.push_back({int32_t(x), int32_t(y)});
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

// The mask of a filter or paint area as the rules read it.
struct AreaMask {
  bool given;  // a mask with a width and a height of at least 1
  bool on;     // given, and its level is not 255
  int32_t shift, level;
};
inline AreaMask MaskOf(const EffArea& a) {
  AreaMask m;
  m.shift = std::min(a.maskShift & 0xFF, 8);
  m.level = std::clamp(a.maskLevel, -(255 << m.shift), 255);
  m.given = a.mask && a.maskWidth >= 1 && a.maskHeight >= 1;
  m.on = m.given && m.level != 255;
  return m;
}
// A given mask at the low end of its level lets no pixel be drawn.
inline bool MaskBlocks(const AreaMask& m) { return m.given && m.level == -(255 << m.shift); }
// The mask value at logical (x, y) of a mask that is on.
inline int32_t MaskAt(const EffArea& a, const AreaMask& m, int32_t x, int32_t y) {
  const int32_t v = a.mask[Mod(int64_t(y) - a.maskOriginY, a.maskHeight) * int64_t(a.maskWidth) +
                           Mod(int64_t(x) - a.maskOriginX, a.maskWidth)];
  return MaskValue(v, a.maskInvert != 0, m.shift, m.level);
}
inline uint8_t* StoredPixel(const EffArea& a, Picture& pic, int32_t x, int32_t y) {
  return pic.At(x, a.bottomUp ? pic.h - 1 - y : y);
}

// The edges of a box outline as line end points, by the box rule.
inline std::vector<std::array<int32_t, 4>> BoxEdges(int32_t x1, int32_t y1, int32_t x2,
                                                    int32_t y2) {
  if (y1 > y2) std::swap(y1, y2);
  std::vector<std::array<int32_t, 4>> out = {{x1, y1, x2, y1}};
  if (y1 == y2) return out;
  out.push_back({x1, y2, x2, y2});
  if (y2 == y1 + 1) return out;
  out.push_back({x1, y1 + 1, x1, y2 - 1});
  if (x2 != x1) out.push_back({x2, y1 + 1, x2, y2 - 1});
  return out;
}

inline Chain ChainOf(const BltColorSteps& e, bool negate) {
  return MakeChain(e.mono, e.nega, e.tintR, e.tintG, e.tintB, e.tintLevel, e.toneR, e.toneG,
                   e.toneB, e.brightness, negate);
}

// Whether a filter call draws at all, by the rules that do not depend on the geometry.
inline bool FilterDraws(const EffFilterParams& p) {
  if (!p.area.dst || p.mode != 0 || MaskBlocks(MaskOf(p.area))) return false;
  return AnyEffect(ChainOf(p.steps, false));
}
inline void FilterAt(const EffFilterParams& p, Picture& pic, int32_t x, int32_t y) {
  const AreaMask m = MaskOf(p.area);
  const int32_t mv = m.on ? MaskAt(p.area, m, x, y) : 255;
  FilterPixel(ChainOf(p.steps, false), p.alpha & 0xFF, m.on, mv, StoredPixel(p.area, pic, x, y));
}
inline void FilterRect(const EffFilterParams& p, Picture& pic) {
  if (!FilterDraws(p)) return;
  for (const auto& [x, y] : RectCallPixels(p.area, pic.w, pic.h)) FilterAt(p, pic, x, y);
}
inline void FilterLine(const EffFilterParams& p, Picture& pic) {
  if (!FilterDraws(p)) return;
  for (const auto& [x, y] : LineCallPixels(p.area, pic.w, pic.h)) FilterAt(p, pic, x, y);
}
inline void FilterBox(const EffFilterParams& p, Picture& pic) {
  for (const auto& e : BoxEdges(p.area.x1, p.area.y1, p.area.x2, p.area.y2)) {
    EffFilterParams edge = p;
    edge.area.x1 = e[0], edge.area.y1 = e[1], edge.area.x2 = e[2], edge.area.y2 = e[3];
    FilterLine(edge, pic);
  }
}

// The paint colour from the rules (bytes blue, green, red).
inline void PaintColor(const EffPaintParams& p, uint8_t out[3]) {
  const uint8_t in[3] = {uint8_t(p.blue), uint8_t(p.green), uint8_t(p.red)};
  int32_t x[3];
  Apply(ChainOf(p.steps, p.mode == 2), in, x);
  for (int k = 0; k < 3; ++k) out[k] = uint8_t(x[k]);
}
inline bool PaintDraws(const EffPaintParams& p) {
  return p.area.dst && (p.alpha & 0xFF) != 0 && !MaskBlocks(MaskOf(p.area));
}
inline void PaintAt(const EffPaintParams& p, Picture& pic, int32_t x, int32_t y) {
  const AreaMask m = MaskOf(p.area);
  const int32_t alpha = p.alpha & 0xFF;
  uint8_t c[3];
  PaintColor(p, c);
  uint8_t* d = StoredPixel(p.area, pic, x, y);
  int32_t v = alpha;
  if (m.on) {
    const int32_t mv = MaskAt(p.area, m, x, y);
    if (mv == 0) return;
    v = Level(mv, alpha);
    if (v == 0) return;
  }
  if (v == 255) {
    d[0] = c[0], d[1] = c[1], d[2] = c[2], d[3] = 255;
    return;
  }
  for (int k = 0; k < 3; ++k) d[k] = uint8_t(d[k] + Blend(v, c[k] - d[k]));
}
inline void PaintRect(const EffPaintParams& p, Picture& pic) {
  if (!PaintDraws(p)) return;
  for (const auto& [x, y] : RectCallPixels(p.area, pic.w, pic.h)) PaintAt(p, pic, x, y);
}
inline void PaintLine(const EffPaintParams& p, Picture& pic) {
  if (!PaintDraws(p)) return;
  for (const auto& [x, y] : LineCallPixels(p.area, pic.w, pic.h)) PaintAt(p, pic, x, y);
}
inline void PaintBox(const EffPaintParams& p, Picture& pic) {
  for (const auto& e : BoxEdges(p.area.x1, p.area.y1, p.area.x2, p.area.y2)) {
    EffPaintParams edge = p;
    edge.area.x1 = e[0], edge.area.y1 = e[1], edge.area.x2 = e[2], edge.area.y2 = e[3];
    PaintLine(edge, pic);
  }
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
