// A plain reference of the pixel rules, written from the rules themselves: plain arithmetic in
// place of the lookup tables, and the compositor as "for every destination pixel inside the clip,
// find its source pixel" rather than the entry point's clipping steps. Tests of the compositor and
// of the effect primitives compare the real routines with it bit for bit.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "blit/compose.h"

namespace ref {

// trunc(a x k / 255), toward zero (C++ integer division truncates toward zero).
inline int32_t Blend(int32_t a, int32_t k) { return a * k / 255; }
inline int32_t Level(int32_t i, int32_t n) { return n * i / 255; }
inline int32_t Div(int32_t k, int32_t i) { return i == 0 ? 0 : 255 * k / i; }
inline int32_t Grey(int32_t b, int32_t g, int32_t r) {
  return (b * 2816 / 100 + g * 15104 / 100 + r * 7680 / 100) >> 8;
}
inline int32_t Mix(int32_t to, int32_t strength, int32_t x) { return to + Blend(strength, x - to); }

// The colour-effect chain with folded tones, arrays by pixel byte (0 blue, 1 green, 2 red).
struct Chain {
  int32_t mono = 0, nega = 0, tintLevel = 0;
  int32_t tint[3] = {0, 0, 0};
  int32_t tone[3] = {0, 0, 0};
};

// The brightness fold of one tone; values outside -255..255 are clamped first.
inline int32_t FoldTone(int32_t t, int32_t b, bool negate) {
  t = std::clamp(t, -255, 255);
  b = std::clamp(b, -255, 255);
  if (b < 0) t = t + b * (t + 255) / 255;
  if (b > 0) t = t + b * (255 - t) / 255;
  return negate ? -t : t;
}

inline Chain MakeChain(int32_t mono, int32_t nega, int32_t r, int32_t g, int32_t b, int32_t level,
                       int32_t toneR, int32_t toneG, int32_t toneB, int32_t bright, bool negate) {
  Chain c;
  c.mono = mono & 0xFF;
  c.nega = nega & 0xFF;
  c.tintLevel = level & 0xFF;
  c.tint[0] = b & 0xFF;
  c.tint[1] = g & 0xFF;
  c.tint[2] = r & 0xFF;
  c.tone[0] = FoldTone(toneB, bright, negate);
  c.tone[1] = FoldTone(toneG, bright, negate);
  c.tone[2] = FoldTone(toneR, bright, negate);
  return c;
}

inline bool AnyTone(const Chain& c) { return c.tone[0] || c.tone[1] || c.tone[2]; }
inline bool AnyEffect(const Chain& c) { return c.mono || c.nega || c.tintLevel || AnyTone(c); }

// Grey, negative, tint, tone, each only when on, from the pixel's own colour.
inline void Apply(const Chain& c, const uint8_t* px, int32_t out[3]) {
  const int32_t g = Grey(px[0], px[1], px[2]);
  for (int k = 0; k < 3; ++k) {
    int32_t x = px[k];
    if (c.mono) x = Mix(g, 255 - c.mono, x);
    if (c.nega) x = Mix(255 - x, 255 - c.nega, x);
    if (c.tintLevel) x = Mix(c.tint[k], 255 - c.tintLevel, x);
    if (AnyTone(c)) {
      const int32_t t = c.tone[k];
      x = t >= 0 ? Mix(255, 255 - t, x) : Mix(0, 255 + t, x);
    }
    out[k] = x;
  }
}

// The value of a mask byte.
inline int32_t MaskValue(int32_t m, bool invert, int32_t shift, int32_t level) {
  return std::clamp(((invert ? 255 - m : m) << shift) + level, 0, 255);
}

inline int32_t Mod(int64_t a, int32_t n) {
  int64_t r = a % n;
  return int32_t(r < 0 ? r + n : r);
}

// The clip rectangle as the pixels it allows: the whole picture for four -1, else the ordered
// rectangle cut to the picture (possibly empty).
struct Rect {
  int64_t x0, y0, x1, y1;
  bool Has(int64_t x, int64_t y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};
inline Rect ClipRect(int32_t w, int32_t h, int32_t a, int32_t b, int32_t c, int32_t d) {
  if (a == -1 && b == -1 && c == -1 && d == -1) return {0, 0, w - 1, h - 1};
  Rect r{std::min(a, c), std::min(b, d), std::max(a, c), std::max(b, d)};
  r.x0 = std::max<int64_t>(r.x0, 0);
  r.y0 = std::max<int64_t>(r.y0, 0);
  r.x1 = std::min<int64_t>(r.x1, w - 1);
  r.y1 = std::min<int64_t>(r.y1, h - 1);
  return r;
}

// One pixel of modes 0 to 2 (the compositor's pixel rules); returns nothing, changes d.
inline void ComposePixel(const BltParams& p, const Chain& ch, bool maskOn, int32_t mv,
                         const uint8_t* s, uint8_t* d) {
  const int32_t o = p.opacity & 0xFF;
  int32_t c = 255;
  if (p.useSrcAlpha) {
    c = s[3];
    if (c == 0) return;
  }
  if (o != 255) {
    c = Level(c, o);
    if (c == 0) return;
  }
  if (maskOn) {
    if (mv == 0) return;
    c = Level(mv, c);
    if (c == 0) return;
  }
  const bool effects = AnyEffect(ch);
  if (p.mode == 0 && !effects && o == 255 && c == 255) {
    std::memcpy(d, s, 4);
    return;
  }
  int32_t x[3];
  Apply(ch, s, x);
  for (int k = 0; k < 3; ++k) {
    if (p.mode == 0) d[k] = uint8_t(d[k] + Blend(c, x[k] - d[k]));
    if (p.mode == 1) d[k] = uint8_t(std::min(255, d[k] + Level(c, x[k])));
    if (p.mode == 2) d[k] = uint8_t(std::max(0, d[k] - Level(c, x[k])));
  }
}

// One pixel of mode 3.
inline void AlphaComposePixel(const BltParams& p, const Chain& ch, const uint8_t* s, uint8_t* d) {
  int32_t x[3];
  Apply(ch, s, x);
  const int32_t sa = s[3];
  const bool tint = ch.tintLevel != 0;
  if (p.useSrcAlpha) {
    if (sa == 0) return;
    const int32_t da = d[3];
    if (sa != 255 && da != 0) {
      const int32_t a = std::min(255, da + sa);
      for (int k = 0; k < 3; ++k) {
        const int32_t pw = Blend(da, d[k]);
        const int32_t q = pw + Blend(sa, x[k] - pw);
        d[k] = uint8_t(Div(q, a));
      }
      d[3] = uint8_t(a);
      return;
    }
  }
  if (!tint) {
    std::memcpy(d, s, 4);
    return;
  }
  for (int k = 0; k < 3; ++k) d[k] = uint8_t(x[k]);
  d[3] = uint8_t(sa);
}

// The whole compositor: every destination pixel inside the clip that a source pixel lands on, in
// logical row order, left to right (so one picture as source and destination works in place).
inline void Compose(const BltParams& p) {
  if (!p.dst || !p.src || (p.opacity & 0xFF) == 0 || uint32_t(p.mode) > 3) return;
  const int32_t shift = std::min(p.maskShift & 0xFF, 8);
  const int32_t low = -(255 << shift);
  const int32_t level = std::clamp(p.maskLevel, low, 255);
  const bool maskGiven = p.mask && p.maskWidth >= 1 && p.maskHeight >= 1;
  if (maskGiven && level == low) return;
  const bool maskOn = maskGiven && level != 255;
  const Chain ch = MakeChain(p.mono, p.nega, p.tintR, p.tintG, p.tintB, p.tintLevel, p.toneR,
                             p.toneG, p.toneB, p.brightness, p.mode == 2);
  if (p.mode == 3 && ((p.opacity & 0xFF) != 255 || AnyTone(ch) || ch.mono || ch.nega || maskOn))
    return;
  const Rect clip = ClipRect(p.dstWidth, p.dstHeight, p.clipX0, p.clipY0, p.clipX1, p.clipY1);
  const int64_t offX = int64_t(p.x) - p.srcX, offY = int64_t(p.y) - p.srcY;
  auto* dst = static_cast<uint8_t*>(p.dst);
  const auto* src = static_cast<const uint8_t*>(p.src);
  for (int64_t y = 0; y < p.dstHeight; ++y) {
    for (int64_t x = 0; x < p.dstWidth; ++x) {
      const int64_t sx = x - offX, sy = y - offY;
      if (!clip.Has(x, y) || sx < 0 || sy < 0 || sx >= p.srcWidth || sy >= p.srcHeight) continue;
      const int64_t row = p.bottomUp ? p.dstHeight - 1 - y : y;
      uint8_t* d = dst + (row * p.dstWidth + x) * 4;
      const uint8_t* s = src + (sy * p.srcWidth + sx) * 4;
      int32_t mv = 255;
      if (maskOn) {
        const int32_t m = p.mask[Mod(y - p.maskOriginY, p.maskHeight) * int64_t(p.maskWidth) +
                                 Mod(x - p.maskOriginX, p.maskWidth)];
        mv = MaskValue(m, p.maskInvert != 0, shift, level);
      }
      if (p.mode == 3)
        AlphaComposePixel(p, ch, s, d);
      else
        ComposePixel(p, ch, maskOn, mv, s, d);
    }
  }
}

// Test pictures: exactly sized buffers, so AddressSanitizer sees any access outside them.
struct Picture {
  int32_t w = 0, h = 0;
  std::vector<uint8_t> px;
  Picture(int32_t width, int32_t height) : w(width), h(height), px(size_t(width) * height * 4) {}
  uint8_t* Data() { return px.data(); }
  uint8_t* At(int32_t x, int32_t y) { return px.data() + (size_t(y) * w + x) * 4; }
};

// The rectangle exchange: the source rectangle (corners in any order) cut to its picture, and the
// area of its size at (dstX, dstY) cut to the destination, the two cut corners taken apart;
// whole pixels exchanged row by row. dst and src may be one picture.
inline void SwapRect(Picture& dst, int32_t dstX, int32_t dstY, Picture& src, int32_t x1, int32_t y1,
                     int32_t x2, int32_t y2) {
  const int64_t sx1 = std::max(std::min(x1, x2), 0), sy1 = std::max(std::min(y1, y2), 0);
  const int64_t sx2 = std::min(std::max(x1, x2), src.w - 1);
  const int64_t sy2 = std::min(std::max(y1, y2), src.h - 1);
  if (sx1 > sx2 || sy1 > sy2) return;
  const int64_t dx1 = std::max<int64_t>(dstX, 0), dy1 = std::max<int64_t>(dstY, 0);
  const int64_t dx2 = std::min<int64_t>(int64_t(dstX) + sx2 - sx1, dst.w - 1);
  const int64_t dy2 = std::min<int64_t>(int64_t(dstY) + sy2 - sy1, dst.h - 1);
  const int64_t cols = std::min(dx2 - dx1, sx2 - sx1) + 1,
                rows = std::min(dy2 - dy1, sy2 - sy1) + 1;
  for (int64_t r = 0; r < rows; ++r)
    for (int64_t c = 0; c < cols; ++c) {
      uint8_t* a = dst.At(int32_t(dx1 + c), int32_t(dy1 + r));
      uint8_t* b = src.At(int32_t(sx1 + c), int32_t(sy1 + r));
      for (int k = 0; k < 4; ++k) std::swap(a[k], b[k]);
    }
}

// A byte that is often one of the values where rounding and thresholds matter.
inline uint8_t EdgeByte(std::mt19937& rng) {
  static const uint8_t kEdges[] = {0, 1, 2, 127, 128, 129, 253, 254, 255};
  if (rng() % 2) return kEdges[rng() % sizeof(kEdges)];
  return uint8_t(rng());
}
inline void FillEdgy(std::mt19937& rng, uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) p[i] = EdgeByte(rng);
}
inline int32_t Uniform(std::mt19937& rng, int32_t lo, int32_t hi) {
  return std::uniform_int_distribution<int32_t>(lo, hi)(rng);
}

}  // namespace ref
