#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "blit/compose.h"
#include "effect/filter.h"
#include "effect/mosaic.h"
#include "effect/paint.h"
#include "effect/stretch.h"
#include "tests/blit/reference.h"

namespace {

// Script-sized coordinates at the ends of the int32 range: no overflow, no access outside the
// pictures (the sanitisers watch), and nothing drawn where nothing of the picture is reached.
TEST(EffExtremes, CoordinatesAtTheEndsOfTheRange) {
  const int32_t values[] = {INT32_MIN, INT32_MIN + 1, -65536,        -1,       0,
                            3,         65536,         INT32_MAX - 1, INT32_MAX};
  ref::Picture dst(4, 4), src(4, 4);
  const uint8_t mask[2] = {10, 200};
  for (int32_t a : values)
    for (int32_t b : values) {
      BltParams p;
      p.dst = dst.Data(), p.dstWidth = 4, p.dstHeight = 4, p.src = src.Data(), p.srcWidth = 4,
      p.srcHeight = 4;
      p.x = a, p.srcX = b, p.y = b, p.srcY = a;
      p.mask = mask, p.maskWidth = 2, p.maskHeight = 1, p.maskOriginX = a, p.maskOriginY = b;
      p.clipX0 = a, p.clipX1 = b;
      BltCompose(p);
      BltSwapRect(dst.Data(), 4, 4, a, b, src.Data(), 4, 4, a, b, b, a);

      EffFilterParams f;
      f.area.dst = dst.Data(), f.area.width = 4, f.area.height = 4, f.steps.nega = 255;
      f.area.x1 = a, f.area.y1 = b, f.area.x2 = b, f.area.y2 = a;
      f.area.mask = mask, f.area.maskWidth = 2, f.area.maskHeight = 1, f.area.maskOriginX = a,
      f.area.maskOriginY = b;
      EffFilterRect(f);
      EffFilterLine(f);
      EffFilterBox(f);

      EffPaintParams q;
      q.area.dst = dst.Data(), q.area.width = 4, q.area.height = 4;
      q.area.x1 = a, q.area.y1 = b, q.area.x2 = b, q.area.y2 = a;
      q.area.mask = mask, q.area.maskWidth = 2, q.area.maskHeight = 1, q.area.maskOriginX = b;
      EffPaintRect(q);
      EffPaintLine(q);
      EffPaintBox(q);

      EffStretch(dst.Data(), 4, 4, a, b, b, a, src.Data(), 4, 4, b, a, a, b, 255, 1);
      EffStretch(dst.Data(), 4, 4, a, 0, b, 3, src.Data(), 4, 4, 0, 0, 3, 3, 128, 0);
      EffMosaic(dst.Data(), 4, 4, a, b, src.Data(), 4, 4, b, a, a, b, 130, 255);
    }
}

// Source and destination in one picture: every routine reads and writes only that picture.
TEST(EffExtremes, OnePictureAsSourceAndDestination) {
  ref::Picture pic(9, 7);
  std::mt19937 rng(3);
  ref::FillEdgy(rng, pic.Data(), pic.px.size());
  for (int rep = 0; rep < 500; ++rep) {
    const int32_t a = ref::Uniform(rng, -3, 10), b = ref::Uniform(rng, -3, 10);
    const int32_t c = ref::Uniform(rng, -3, 10), d = ref::Uniform(rng, -3, 10);
    EffStretch(pic.Data(), 9, 7, a, b, c, d, pic.Data(), 9, 7, d, c, b, a, 255, int32_t(rng() % 2));
    EffStretch(pic.Data(), 9, 7, a, b, a + 3, b + 3, pic.Data(), 9, 7, c, d, c + 3, d + 3, 255, 0);
    EffMosaic(pic.Data(), 9, 7, a, b, pic.Data(), 9, 7, c, d, a, b, int32_t(rng() % 256), 255);
    BltSwapRect(pic.Data(), 9, 7, a, b, pic.Data(), 9, 7, c, d, a, b);
  }
}

}  // namespace
