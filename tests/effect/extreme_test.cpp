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
      f.dst = dst.Data(), f.width = 4, f.height = 4, f.nega = 255;
      f.x1 = a, f.y1 = b, f.x2 = b, f.y2 = a;
      f.mask = mask, f.maskWidth = 2, f.maskHeight = 1, f.maskOriginX = a, f.maskOriginY = b;
      EffFilterRect(f);
      EffFilterLine(f);
      EffFilterBox(f);

      EffPaintParams q;
      q.dst = dst.Data(), q.width = 4, q.height = 4;
      q.x1 = a, q.y1 = b, q.x2 = b, q.y2 = a;
      q.pattern = mask, q.patternWidth = 2, q.patternHeight = 1, q.patternOriginX = b;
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
