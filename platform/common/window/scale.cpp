#include "platform/common/window/scale.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// One screen column's (or row's) two source pixels and the weight of the second, 0..256. The
// screen pixel's span is taken into the whole-factor enlargement, where it is at most one pixel
// long: the weight is the part of it that lies past the pixel it starts in. Inside one source
// pixel both are the same, so only a span across a source pixel's edge is blended, and each
// source pixel covers the same width of screen.
struct Tap {
  int32_t a, b;
  int32_t weight;
};

Tap TapAt(int32_t x, int32_t srcSize, int32_t factor, int32_t fitted) {
  const int64_t big = int64_t{srcSize} * factor;  // the whole-factor enlargement's size
  // The span [x, x + 1) of the screen is [x * big / fitted, (x + 1) * big / fitted) there.
  const int64_t i0 = std::min(int64_t{x} * big / fitted, big - 1);
  const int64_t past = (int64_t{x} + 1) * big - (i0 + 1) * fitted;  // in units of 1 / fitted
  Tap t;
  t.a = static_cast<int32_t>(i0 / factor);
  t.b = static_cast<int32_t>(std::min(i0 + 1, big - 1) / factor);
  t.weight =
      past > 0 ? static_cast<int32_t>(std::min<int64_t>((past * 256 + big / 2) / big, 256)) : 0;
  if (t.a == t.b || t.weight == 0) {
    t.b = t.a;
    t.weight = 0;
  }
  return t;
}

// (p * (256 - w) + q * w) / 256 for each of the four bytes, two at a time.
uint32_t Mix(uint32_t p, uint32_t q, uint32_t w) {
  const uint32_t v = 256 - w;
  const uint32_t rb = ((p & 0x00FF00FFu) * v + (q & 0x00FF00FFu) * w + 0x00800080u) >> 8;
  const uint32_t ga =
      (((p >> 8) & 0x00FF00FFu) * v + ((q >> 8) & 0x00FF00FFu) * w + 0x00800080u) >> 8;
  return (rb & 0x00FF00FFu) | ((ga & 0x00FF00FFu) << 8);
}

uint32_t Pixel(const uint8_t* row, int32_t x) {
  uint32_t p;
  std::memcpy(&p, row + size_t(x) * 4, 4);
  return p;
}

// One source row taken across the screen columns of the rectangle.
void Across(const uint8_t* srcRow, const std::vector<Tap>& columns, uint32_t* out) {
  for (size_t i = 0; i < columns.size(); ++i) {
    const Tap& t = columns[i];
    const uint32_t p = Pixel(srcRow, t.a);
    out[i] = t.weight ? Mix(p, Pixel(srcRow, t.b), static_cast<uint32_t>(t.weight)) : p;
  }
}

}  // namespace

WinFit WinFitPicture(int32_t srcWidth, int32_t srcHeight, int32_t areaWidth, int32_t areaHeight) {
  if (srcWidth <= 0 || srcHeight <= 0 || areaWidth <= 0 || areaHeight <= 0)
    return WinFit{1, std::max(srcWidth, 0), std::max(srcHeight, 0), 0, 0};
  WinFit f;
  // The side that fills the area first decides the scale; the other keeps the shape.
  if (int64_t{areaWidth} * srcHeight <= int64_t{areaHeight} * srcWidth) {
    f.width = areaWidth;
    f.height =
        static_cast<int32_t>((2 * int64_t{srcHeight} * areaWidth + srcWidth) / (2 * srcWidth));
  } else {
    f.height = areaHeight;
    f.width =
        static_cast<int32_t>((2 * int64_t{srcWidth} * areaHeight + srcHeight) / (2 * srcHeight));
  }
  f.width = std::clamp(f.width, 1, areaWidth);
  f.height = std::clamp(f.height, 1, areaHeight);
  f.factor = std::max(1, std::min(f.width / srcWidth, f.height / srcHeight));
  f.x = (areaWidth - f.width) / 2;
  f.y = (areaHeight - f.height) / 2;
  return f;
}

PlatRect WinFitRect(const WinFit& fit, int32_t srcWidth, int32_t srcHeight, const PlatRect& r) {
  if (srcWidth <= 0 || srcHeight <= 0) return PlatRect{0, 0, 0, 0};
  auto down = [](int64_t v, int64_t fitted, int64_t src) { return v * fitted / src - 1; };
  auto up = [](int64_t v, int64_t fitted, int64_t src) { return (v * fitted + src - 1) / src + 1; };
  const int64_t l = std::clamp<int64_t>(r.left, 0, srcWidth),
                t = std::clamp<int64_t>(r.top, 0, srcHeight);
  const int64_t rr = std::clamp<int64_t>(r.right, 0, srcWidth),
                b = std::clamp<int64_t>(r.bottom, 0, srcHeight);
  if (rr <= l || b <= t) return PlatRect{0, 0, 0, 0};
  return PlatRect{
      static_cast<int32_t>(std::max<int64_t>(down(l, fit.width, srcWidth), 0)),
      static_cast<int32_t>(std::max<int64_t>(down(t, fit.height, srcHeight), 0)),
      static_cast<int32_t>(std::min<int64_t>(up(rr, fit.width, srcWidth), fit.width)),
      static_cast<int32_t>(std::min<int64_t>(up(b, fit.height, srcHeight), fit.height))};
}

void WinScaleRect(const uint8_t* src, int32_t srcWidth, int32_t srcHeight, int32_t srcStride,
                  const WinFit& fit, const PlatRect& out, uint8_t* dst, int32_t dstStride) {
  const int32_t left = std::max(out.left, 0), top = std::max(out.top, 0);
  const int32_t right = std::min(out.right, fit.width), bottom = std::min(out.bottom, fit.height);
  if (!src || !dst || srcWidth <= 0 || srcHeight <= 0 || right <= left || bottom <= top) return;
  std::vector<Tap> columns;
  columns.reserve(static_cast<size_t>(right - left));
  for (int32_t x = left; x < right; ++x)
    columns.push_back(TapAt(x, srcWidth, fit.factor, fit.width));
  // The last two source rows taken across: consecutive screen rows mostly share them.
  const size_t n = columns.size();
  std::vector<uint32_t> rows[2] = {std::vector<uint32_t>(n), std::vector<uint32_t>(n)};
  int32_t rowOf[2] = {-1, -1};
  auto across = [&](int32_t sy) -> const uint32_t* {
    for (int32_t k = 0; k < 2; ++k)
      if (rowOf[k] == sy) return rows[k].data();
    const int32_t k = rowOf[0] == sy - 1 ? 1 : 0;  // keep the row just above
    Across(src + size_t(sy) * srcStride, columns, rows[k].data());
    rowOf[k] = sy;
    return rows[k].data();
  };
  for (int32_t y = top; y < bottom; ++y) {
    const Tap t = TapAt(y, srcHeight, fit.factor, fit.height);
    uint32_t* d = reinterpret_cast<uint32_t*>(dst + size_t(y) * dstStride + size_t(left) * 4);
    const uint32_t* a = across(t.a);
    if (t.weight == 0) {
      std::memcpy(d, a, n * 4);
      continue;
    }
    const uint32_t* b = across(t.b);  // the row below: the row above stays cached
    for (size_t i = 0; i < n; ++i) d[i] = Mix(a[i], b[i], static_cast<uint32_t>(t.weight));
  }
}
