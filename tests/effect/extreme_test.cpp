#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <random>
#include <set>

#include "blit/compose.h"
#include "effect/filter.h"
#include "effect/mosaic.h"
#include "effect/paint.h"
#include "effect/stretch.h"
#include "tests/blit/guarded.h"
#include "tests/effect/reference.h"

namespace {

using ref::Guarded;
using ref::Picture;

// An inclusive rectangle with corners in any order, in 64 bits.
struct Span {
  int64_t x1, y1, x2, y2;
  static Span Of(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
    return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
  }
  bool Has(int64_t x, int64_t y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

uint32_t Word(const Picture& p, int32_t x, int32_t y) {
  uint32_t w;
  std::memcpy(&w, &p.px[(size_t(y) * p.w + x) * 4], 4);
  return w;
}

// Every changed pixel of got (against before) lies in the span.
::testing::AssertionResult ChangesInside(const Picture& got, const Picture& before, Span span) {
  for (const auto& [x, y] : ref::ChangedPixels(got, before))
    if (!span.Has(x, y))
      return ::testing::AssertionFailure() << "pixel " << x << "," << y << " changed";
  return ::testing::AssertionSuccess();
}

// Script-sized coordinates at the ends of the int32 range on guarded 4 x 4 pictures: every call
// changes exactly what the reference changes (or, for the stretched and mosaic copies, only pixels
// of their destination rectangle), never its source, and nothing outside the pictures.
TEST(EffExtremes, CoordinatesAtTheEndsOfTheRange) {
  const int32_t values[] = {INT32_MIN, INT32_MIN + 1, -65536,        -1,       0,
                            3,         65536,         INT32_MAX - 1, INT32_MAX};
  const uint8_t mask[2] = {10, 200};
  std::mt19937 rng(7);
  Picture dst0(4, 4), src0(4, 4);
  ref::FillEdgy(rng, dst0.Data(), dst0.px.size());
  ref::FillEdgy(rng, src0.Data(), src0.px.size());
  ref::ForEachLanes([&] {
    for (int32_t a : values)
      for (int32_t b : values) {
        SCOPED_TRACE(::testing::Message() << "a " << a << " b " << b);
        Guarded dst(dst0), src(src0);
        Picture want = dst0, wantSrc = src0;
        const auto check = [&](const char* what) {
          EXPECT_EQ(dst.Contents().px, want.px) << what;
          EXPECT_EQ(src.Contents().px, wantSrc.px) << what;
          EXPECT_TRUE(dst.GuardsIntact()) << what;
          EXPECT_TRUE(src.GuardsIntact()) << what;
        };

        BltParams p = {.dst = dst.Data(),
                       .dstWidth = 4,
                       .dstHeight = 4,
                       .src = src.Data(),
                       .srcWidth = 4,
                       .srcHeight = 4,
                       .srcX = b,
                       .srcY = a,
                       .x = a,
                       .y = b,
                       .clipX0 = a,
                       .clipX1 = b,
                       .mask = mask,
                       .maskWidth = 2,
                       .maskHeight = 1,
                       .maskOriginX = a,
                       .maskOriginY = b};
        BltCompose(p);
        p.dst = want.Data(), p.src = wantSrc.Data();
        ref::Compose(p);
        check("compose");

        BltSwapRect(dst.Data(), 4, 4, a, b, src.Data(), 4, 4, a, b, b, a);
        ref::SwapRect(want, a, b, wantSrc, a, b, b, a);
        check("swap");

        const EffArea area = {.dst = dst.Data(),
                              .width = 4,
                              .height = 4,
                              .x1 = a,
                              .y1 = b,
                              .x2 = b,
                              .y2 = a,
                              .mask = mask,
                              .maskWidth = 2,
                              .maskHeight = 1,
                              .maskOriginX = a,
                              .maskOriginY = b};
        const EffFilterParams f = {.area = area, .steps = {.nega = 255}};
        EffFilterParams fr = f;
        fr.area.dst = want.Data();
        EffFilterRect(f), ref::FilterRect(fr, want), check("filter rect");
        EffFilterLine(f), ref::FilterLine(fr, want), check("filter line");
        EffFilterBox(f), ref::FilterBox(fr, want), check("filter box");

        const EffPaintParams q = {.area = area, .red = 90, .green = 10};
        EffPaintParams qr = q;
        qr.area.dst = want.Data();
        EffPaintRect(q), ref::PaintRect(qr, want), check("paint rect");
        EffPaintLine(q), ref::PaintLine(qr, want), check("paint line");
        EffPaintBox(q), ref::PaintBox(qr, want), check("paint box");

        Picture before = dst.Contents();
        EffStretch(dst.Data(), 4, 4, a, b, b, a, src.Data(), 4, 4, b, a, a, b, 255, 1);
        EXPECT_TRUE(ChangesInside(dst.Contents(), before, Span::Of(a, b, b, a))) << "stretch";
        before = dst.Contents();
        EffStretch(dst.Data(), 4, 4, a, 0, b, 3, src.Data(), 4, 4, 0, 0, 3, 3, 128, 0);
        EXPECT_TRUE(ChangesInside(dst.Contents(), before, Span::Of(a, 0, b, 3))) << "stretch";
        // The mosaic area has the size of the source rectangle cut to its picture.
        before = dst.Contents();
        EffMosaic(dst.Data(), 4, 4, a, b, src.Data(), 4, 4, b, a, a, b, 130, 255);
        const Span cut = Span::Of(std::clamp<int64_t>(a, 0, 3), std::clamp<int64_t>(b, 0, 3),
                                  std::clamp<int64_t>(b, 0, 3), std::clamp<int64_t>(a, 0, 3));
        EXPECT_TRUE(
            ChangesInside(dst.Contents(), before, {a, b, a + cut.x2 - cut.x1, b + cut.y2 - cut.y1}))
            << "mosaic";
        want = dst.Contents();
        check("stretch and mosaic");
        if (::testing::Test::HasFailure()) return;
      }
  });
}

// Source and destination in one guarded picture whose every pixel is tagged with its position: a
// copy changes only its destination rectangle, and what it shows there was in its source rectangle
// before the call (a pixel it copies may already have been copied over, but only from that
// rectangle); a rectangle exchange does what the reference does, and nothing outside the picture
// is touched.
TEST(EffExtremes, OnePictureAsSourceAndDestination) {
  const Picture tagged = ref::Tagged(9, 7, 1);
  ref::ForEachLanes([&] {
    std::mt19937 rng(3);
    Guarded pic(tagged);
    Picture want = tagged;
    // Every changed pixel lies in the destination span and shows what a pixel of the source span
    // held before the call.
    const auto copied = [&](const Picture& before, Span dst, Span src) {
      std::set<uint32_t> shown;
      for (int32_t y = 0; y < before.h; ++y)
        for (int32_t x = 0; x < before.w; ++x)
          if (src.Has(x, y)) shown.insert(Word(before, x, y));
      const Picture got = pic.Contents();
      for (const auto& [x, y] : ref::ChangedPixels(got, before))
        if (!dst.Has(x, y) || !shown.count(Word(got, x, y)))
          return ::testing::AssertionFailure() << "pixel " << x << "," << y << " changed";
      return ::testing::AssertionSuccess();
    };
    for (int rep = 0; rep < 500; ++rep) {
      const int32_t a = ref::Uniform(rng, -3, 10), b = ref::Uniform(rng, -3, 10);
      const int32_t c = ref::Uniform(rng, -3, 10), d = ref::Uniform(rng, -3, 10);
      Picture before = pic.Contents();
      EffStretch(pic.Data(), 9, 7, a, b, c, d, pic.Data(), 9, 7, d, c, b, a, 255,
                 int32_t(rng() % 2));
      ASSERT_TRUE(copied(before, Span::Of(a, b, c, d), Span::Of(d, c, b, a))) << "rep " << rep;
      before = pic.Contents();
      EffStretch(pic.Data(), 9, 7, a, b, a + 3, b + 3, pic.Data(), 9, 7, c, d, c + 3, d + 3, 255,
                 0);
      ASSERT_TRUE(copied(before, Span::Of(a, b, a + 3, b + 3), Span::Of(c, d, c + 3, d + 3)))
          << "rep " << rep;
      before = pic.Contents();
      EffMosaic(pic.Data(), 9, 7, a, b, pic.Data(), 9, 7, c, d, a, b, int32_t(rng() % 256), 255);
      ASSERT_TRUE(copied(before, Span::Of(a, b, a + std::abs(c - a), b + std::abs(d - b)),
                         Span::Of(c, d, a, b)))
          << "rep " << rep;
      want = pic.Contents();
      BltSwapRect(pic.Data(), 9, 7, a, b, pic.Data(), 9, 7, c, d, a, b);
      ref::SwapRect(want, a, b, want, c, d, a, b);
      ASSERT_EQ(pic.Contents().px, want.px) << "swap, rep " << rep;
      ASSERT_TRUE(pic.GuardsIntact()) << "rep " << rep;
    }
  });
}

}  // namespace
