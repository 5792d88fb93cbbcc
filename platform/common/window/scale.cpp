#include "platform/common/window/scale.h"

#include <algorithm>
#include <cstring>

#include "platform/common/window/scale_rows.h"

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

// (p * (256 - w) + q * w + 128) / 256 for each of the four bytes, two at a time.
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

bool FormAvailable(int32_t form) {
  switch (form) {
    case kWinScalePixel:
      return true;
#if defined(__x86_64__) || defined(__i386__)
    case kWinScaleSse2:
      __builtin_cpu_init();
      return __builtin_cpu_supports("sse2");
    case kWinScaleAvx2:
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx2");
#endif
    default:
      return false;
  }
}

int32_t BestForm() {
  for (int32_t form = kWinScaleAvx2; form > kWinScalePixel; --form)
    if (FormAvailable(form)) return form;
  return kWinScalePixel;
}

int32_t gForm = BestForm();

const WinScaleRows kPixelRows = {WinScaleAcrossPixels, WinScaleBlendPixels};

const WinScaleRows& Rows() {
  switch (gForm) {
    case kWinScaleSse2:
      return gWinScaleRowsSse2;
    case kWinScaleAvx2:
      return gWinScaleRowsAvx2;
    default:
      return kPixelRows;
  }
}

}  // namespace

void WinScaleAcrossPixels(const uint8_t* srcRow, const int32_t* a, const int32_t* b,
                          const uint32_t* weight, int32_t n, uint32_t* out) {
  for (int32_t i = 0; i < n; ++i)
    out[i] = Mix(Pixel(srcRow, a[i]), Pixel(srcRow, b[i]), weight[i] & 0xFFFF);
}

void WinScaleBlendPixels(const uint32_t* p, const uint32_t* q, int32_t weight, int32_t n,
                         uint32_t* out) {
  for (int32_t i = 0; i < n; ++i) out[i] = Mix(p[i], q[i], static_cast<uint32_t>(weight));
}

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

void WinScalePrepare(WinScaleTable* table, const WinFit& fit, int32_t srcWidth, int32_t srcHeight) {
  *table = WinScaleTable{};
  table->fit = fit;
  if (srcWidth <= 0 || srcHeight <= 0 || fit.width <= 0 || fit.height <= 0 || fit.factor <= 0)
    return;
  table->srcWidth = srcWidth;
  table->srcHeight = srcHeight;
  for (int32_t x = 0; x < fit.width; ++x) {
    const Tap t = TapAt(x, srcWidth, fit.factor, fit.width);
    table->colA.push_back(t.a);
    table->colB.push_back(t.b);
    table->colWeight.push_back(static_cast<uint32_t>(t.weight) * 0x10001u);
  }
  for (int32_t y = 0; y < fit.height; ++y) {
    const Tap t = TapAt(y, srcHeight, fit.factor, fit.height);
    table->rowA.push_back(t.a);
    table->rowB.push_back(t.b);
    table->rowWeight.push_back(t.weight);
  }
}

void WinScaleRect(const WinScaleTable& table, const uint8_t* src, int32_t srcStride,
                  const PlatRect& out, uint8_t* dst, int32_t dstStride) {
  const WinFit& fit = table.fit;
  const int32_t left = std::max(out.left, 0), top = std::max(out.top, 0);
  const int32_t right = std::min(out.right, fit.width), bottom = std::min(out.bottom, fit.height);
  if (!src || !dst || table.srcWidth <= 0 || right <= left || bottom <= top) return;
  const WinScaleRows& rows = Rows();
  const int32_t n = right - left;
  // The last two source rows taken across: consecutive screen rows mostly share them.
  std::vector<uint32_t> across[2] = {std::vector<uint32_t>(size_t(n)),
                                     std::vector<uint32_t>(size_t(n))};
  int32_t rowOf[2] = {-1, -1};
  auto acrossRow = [&](int32_t sy) -> const uint32_t* {
    for (int32_t k = 0; k < 2; ++k)
      if (rowOf[k] == sy) return across[k].data();
    const int32_t k = rowOf[0] == sy - 1 ? 1 : 0;  // keep the row just above
    rows.across(src + size_t(sy) * srcStride, &table.colA[size_t(left)], &table.colB[size_t(left)],
                &table.colWeight[size_t(left)], n, across[k].data());
    rowOf[k] = sy;
    return across[k].data();
  };
  for (int32_t y = top; y < bottom; ++y) {
    uint32_t* d = reinterpret_cast<uint32_t*>(dst + size_t(y) * dstStride + size_t(left) * 4);
    const uint32_t* a = acrossRow(table.rowA[size_t(y)]);
    const int32_t weight = table.rowWeight[size_t(y)];
    // Inside a source row the whole-factor nearest part: the row taken across, copied.
    if (weight == 0) {
      std::memcpy(d, a, size_t(n) * 4);
      continue;
    }
    const uint32_t* b = acrossRow(table.rowB[size_t(y)]);  // the row below: the one above stays
    rows.blend(a, b, weight, n, d);
  }
}

int32_t WinScaleForm() { return gForm; }

bool WinSetScaleForm(int32_t form) {
  if (!FormAvailable(form)) return false;
  gForm = form;
  return true;
}

const char* WinScaleFormName(int32_t form) {
  static const char* const kNames[] = {"pixel", "sse2", "avx2"};
  return form >= kWinScalePixel && form <= kWinScaleAvx2 ? kNames[form] : "?";
}
