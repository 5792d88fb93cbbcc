// Mosaic copy. The block size is reduced once per call to an integer step against a scaled size C;
// the walk holds one source pixel per block and only adds, compares and subtracts per pixel.
#include "effect/mosaic.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "blit/compose.h"
#include "blit/tables.h"
#include "blit/walk.h"
#include "effect/scale.h"

namespace {

constexpr int32_t EffSquareSum(int32_t n) { return n * (n + 1) * (2 * n + 1) / 6; }

template <int... I>
constexpr std::array<int32_t, 64> EffMakeSteps(std::integer_sequence<int, I...>) {
  return {EffSquareSum(63 - I)...};
}

// The shift that scales the larger side of the area up to 8192..20480.
int32_t EffMosaicShift(int64_t c0) {
  static const int64_t kLimits[] = {2, 5, 10, 20, 40, 80, 160, 320, 640, 1280, 2560, 5120, 10240};
  for (int32_t i = 0; i < 13; ++i)
    if (c0 <= kLimits[i]) return 13 - i;
  return 0;
}

template <bool Blend>
void EffMosaicLoop() {
  const EffScaleState st = gEffScaleState;
  const int64_t c = st.scale, step = st.step;
  int32_t heldRowIndex = 0;
  int64_t rowAcc = 0;
  for (int32_t y = 0; y < st.dstHeight; ++y) {
    uint8_t* d = st.dst + y * st.dstRowBytes;
    const uint8_t* heldRow = st.src + heldRowIndex * st.srcRowBytes;
    int32_t held = 0;
    int64_t acc = 0;
    for (int32_t x = 0; x < st.dstWidth; ++x, d += 4) {
      const uint8_t* s = heldRow + ptrdiff_t(held) * 4;
      if constexpr (Blend) {
        for (int k = 0; k < 3; ++k) d[k] = uint8_t(d[k] + st.alphaRow[s[k] - d[k]]);
      } else {
        BltCopyPixel(d, s);
      }
      acc += step;
      if (acc >= c) {
        acc -= c;
        held = x + 1;
      }
    }
    rowAcc += step;
    if (rowAcc >= c) {
      rowAcc -= c;
      heldRowIndex = y + 1;
    }
  }
}

}  // namespace

const std::array<int32_t, 64> gMosaicSteps = EffMakeSteps(std::make_integer_sequence<int, 64>{});

void EffMosaic(void* dst, int32_t dstWidth, int32_t dstHeight, int32_t dx, int32_t dy,
               const void* src, int32_t srcWidth, int32_t srcHeight, int32_t sx1, int32_t sy1,
               int32_t sx2, int32_t sy2, int32_t level, int32_t alpha) {
  if (!dst || !src || (alpha & 0xFF) == 0) return;
  if (sx1 > sx2) std::swap(sx1, sx2);
  if (sy1 > sy2) std::swap(sy1, sy2);
  if (sx1 >= srcWidth || sx2 < 0 || sy1 >= srcHeight || sy2 < 0) return;
  int64_t s1x = std::max(sx1, 0), s2x = std::min(sx2, srcWidth - 1);
  int64_t s1y = std::max(sy1, 0), s2y = std::min(sy2, srcHeight - 1);
  int64_t d1x = dx, d1y = dy, d2x = dx + s2x - s1x, d2y = dy + s2y - s1y;
  if (d1x >= dstWidth || d2x < 0 || d1y >= dstHeight || d2y < 0) return;
  // The area keeps the size of the source on every side it is cut.
  if (d1x < 0) {
    s1x -= d1x;
    d1x = 0;
  }
  if (d1y < 0) {
    s1y -= d1y;
    d1y = 0;
  }
  if (d2x >= dstWidth) {
    s2x -= d2x - (dstWidth - 1);
    d2x = dstWidth - 1;
  }
  if (d2y >= dstHeight) {
    s2y -= d2y - (dstHeight - 1);
    d2y = dstHeight - 1;
  }
  const int64_t w = s2x - s1x + 1, h = s2y - s1y + 1;
  if (w < 1 || h < 1) return;

  if ((level & 0xFF) == 0) {
    // A level of 0 is the plain copy.
    EffScaleCopy(dst, dstWidth, dstHeight, src, srcWidth, srcHeight, s1x, s1y, d1x, d1y, d2x, d2y,
                 alpha, 0);
    return;
  }

  EffScaleState& st = gEffScaleState;
  const int64_t c0 = std::max(w, h);
  const int64_t c = c0 << EffMosaicShift(c0);
  st.scale = c;
  st.step = c * gMosaicSteps[(level & 0xFF) / 4] / gMosaicSteps[0];
  st.dstWidth = int32_t(w);
  st.dstHeight = int32_t(h);
  EffScaleSetAreas(&st, dst, dstWidth, d1x, d1y, src, srcWidth, s1x, s1y, alpha);
  if (st.alpha == 255)
    EffMosaicLoop<false>();
  else
    EffMosaicLoop<true>();
}
