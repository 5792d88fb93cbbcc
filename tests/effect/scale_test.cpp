#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "effect/mosaic.h"
#include "effect/stretch.h"
#include "tests/blit/guarded.h"
#include "tests/effect/reference.h"

namespace {

using ref::Picture;
using ref::Uniform;

// Source pixel (x, y) holds x, y, x ^ y and alpha 255.
Picture Coded(int32_t w, int32_t h) {
  Picture p(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* q = p.At(x, y);
      q[0] = uint8_t(x), q[1] = uint8_t(y), q[2] = uint8_t(x ^ y), q[3] = 255;
    }
  return p;
}

// The source column shown at each destination column of row y (from the coded blue byte).
std::vector<int32_t> Columns(Picture& pic, int32_t y, int32_t x1, int32_t x2) {
  std::vector<int32_t> out;
  for (int32_t x = x1; x <= x2; ++x) out.push_back(pic.At(x, y)[0]);
  return out;
}

TEST(EffStretch, NearestNeighbourMaps) {
  struct Case {
    int32_t srcW, dstW;
    std::vector<int32_t> want;
  } cases[] = {{1, 4, {0, 0, 0, 0}},
               {2, 4, {0, 0, 1, 1}},
               {2, 3, {0, 0, 1}},
               {4, 2, {0, 2}},
               {3, 2, {0, 2}}};
  for (const Case& c : cases) {
    Picture src = Coded(c.srcW, 1), dst(c.dstW, 1);
    EffStretch(dst.Data(), dst.w, 1, 0, 0, c.dstW - 1, 0, src.Data(), src.w, 1, 0, 0, c.srcW - 1, 0,
               255, 0);
    EXPECT_EQ(Columns(dst, 0, 0, c.dstW - 1), c.want) << c.srcW << " to " << c.dstW;
  }
  Picture one = Coded(1, 1), four(4, 4);
  one.At(0, 0)[0] = 9;
  EffStretch(four.Data(), 4, 4, 3, 3, 0, 0, one.Data(), 1, 1, 0, 0, 0, 0, 255, 0);
  for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(four.px[size_t(i) * 4], 9) << "one pixel fills 4 x 4";
}

TEST(EffStretch, MapMatchesTheFormulaEverywhere) {
  ref::ForEachLanes([] {
    std::mt19937 rng(51);
    for (int rep = 0; rep < 600; ++rep) {
      const int32_t sw = Uniform(rng, 1, 30), sh = Uniform(rng, 1, 30), dw = Uniform(rng, 1, 30),
                    dh = Uniform(rng, 1, 30);
      Picture src = Coded(sw, sh), dst(dw, dh);
      EffStretch(dst.Data(), dw, dh, 0, 0, dw - 1, dh - 1, src.Data(), sw, sh, 0, 0, sw - 1, sh - 1,
                 255, 0);
      for (int32_t y = 0; y < dh; ++y)
        for (int32_t x = 0; x < dw; ++x) {
          ASSERT_EQ(dst.At(x, y)[0], ref::StretchSource(x, sw, dw))
              << sw << "x" << sh << " to " << dw << "x" << dh;
          ASSERT_EQ(dst.At(x, y)[1], ref::StretchSource(y, sh, dh))
              << sw << "x" << sh << " to " << dw << "x" << dh;
        }
    }
  });
}

TEST(EffStretch, PixelForms) {
  struct Case {
    const char* what;
    int32_t alpha, useSrcAlpha;
    uint8_t srcA;
    std::vector<uint8_t> want;  // the first destination pixel, over (0, 0, 0, 9)
  } cases[] = {
      {"copy", 255, 0, 77, {200, 200, 200, 77}},
      {"source alpha 255 copies the word", 255, 1, 255, {200, 200, 200, 255}},
      {"source alpha 0 leaves", 255, 1, 0, {0, 0, 0, 9}},
      {"source alpha 128", 255, 1, 128, {100, 100, 100, 9}},
      {"constant alpha 128", 128, 0, 0, {100, 100, 100, 9}},
      {"both: level 0 leaves", 128, 1, 1, {0, 0, 0, 9}},
      {"both", 128, 1, 255, {100, 100, 100, 9}},
  };
  for (const Case& c : cases) {
    Picture src(2, 1), dst(4, 1);
    for (int i = 0; i < 2; ++i)
      src.px[size_t(i) * 4] = src.px[size_t(i) * 4 + 1] = src.px[size_t(i) * 4 + 2] = 200,
                         src.px[size_t(i) * 4 + 3] = c.srcA;
    for (int i = 0; i < 4; ++i) dst.px[size_t(i) * 4 + 3] = 9;
    EffStretch(dst.Data(), 4, 1, 0, 0, 3, 0, src.Data(), 2, 1, 0, 0, 1, 0, c.alpha, c.useSrcAlpha);
    EXPECT_EQ(std::vector<uint8_t>(dst.px.begin(), dst.px.begin() + 4), c.want) << c.what;
  }
}

TEST(EffStretch, ProportionalClipping) {
  {
    // Same size with the destination cut on the left: a plain copy of source columns 50..99.
    Picture src = Coded(100, 100), dst(100, 100);
    EffStretch(dst.Data(), 100, 100, -50, 0, 49, 99, src.Data(), 100, 100, 0, 0, 99, 99, 255, 0);
    EXPECT_EQ(dst.At(0, 0)[0], 50);
    EXPECT_EQ(dst.At(49, 7)[0], 99);
    EXPECT_EQ(dst.At(50, 0)[3], 0);
  }
  {
    // A source sticking out of its picture shrinks the destination in proportion.
    Picture src = Coded(100, 100), dst(400, 200);
    EffStretch(dst.Data(), 400, 200, 0, 0, 399, 199, src.Data(), 100, 100, -100, 0, 99, 99, 255, 0);
    EXPECT_EQ(dst.At(199, 0)[3], 0);
    EXPECT_EQ(dst.At(200, 0)[0], 0);
    EXPECT_EQ(dst.At(399, 0)[0], 99);
  }
  {
    // Corners in any order.
    Picture src = Coded(5, 4), a(9, 7), b(9, 7);
    EffStretch(a.Data(), 9, 7, 1, 1, 8, 6, src.Data(), 5, 4, 0, 0, 4, 3, 255, 0);
    EffStretch(b.Data(), 9, 7, 8, 6, 1, 1, src.Data(), 5, 4, 4, 3, 0, 0, 255, 0);
    EXPECT_EQ(a.px, b.px);
  }
  Picture src = Coded(4, 4), dst(4, 4);
  EffStretch(dst.Data(), 4, 4, 0, 0, 3, 3, src.Data(), 4, 4, 0, 0, 1, 1, 256, 0);
  EXPECT_EQ(dst.px, Picture(4, 4).px) << "alpha 0 draws nothing";
}

// A guarded destination and source (every source pixel tagged with its position): a stretched
// copy changes only destination pixels inside the ordered destination rectangle, an opaque copy
// shows there only pixels of the ordered source rectangle, the source stays as it was, and nothing
// outside either picture is touched.
TEST(EffStretch, StaysInsideBothPictures) {
  ref::ForEachLanes([] {
    std::mt19937 rng(52);
    for (int rep = 0; rep < 3000; ++rep) {
      const Picture src0 = ref::Tagged(Uniform(rng, 1, 12), Uniform(rng, 1, 12), 1);
      const Picture dst0 = ref::Tagged(Uniform(rng, 1, 20), Uniform(rng, 1, 12), 2);
      ref::Guarded src(src0), dst(dst0);
      int32_t d[4], s[4];
      for (int32_t& v : d) v = Uniform(rng, -30, 30);
      for (int32_t& v : s) v = Uniform(rng, -30, 30);
      const int32_t alpha = rng() % 2 ? 255 : Uniform(rng, 0, 255);
      EffStretch(dst.Data(), dst.w, dst.h, d[0], d[1], d[2], d[3], src.Data(), src.w, src.h, s[0],
                 s[1], s[2], s[3], alpha, int32_t(rng() % 2));
      const Picture got = dst.Contents();
      for (const auto& [x, y] : ref::ChangedPixels(got, dst0)) {
        ASSERT_TRUE(x >= std::min(d[0], d[2]) && x <= std::max(d[0], d[2]) &&
                    y >= std::min(d[1], d[3]) && y <= std::max(d[1], d[3]))
            << "rep " << rep << ": changed " << x << "," << y << " outside the rectangle";
        if (alpha != 255) continue;
        const uint8_t* q = &got.px[(size_t(y) * got.w + x) * 4];
        ASSERT_EQ(q[2], 1) << "rep " << rep << ": not a source pixel at " << x << "," << y;
        ASSERT_TRUE(q[0] >= std::min(s[0], s[2]) && q[0] <= std::max(s[0], s[2]) &&
                    q[1] >= std::min(s[1], s[3]) && q[1] <= std::max(s[1], s[3]))
            << "rep " << rep << ": source pixel " << int(q[0]) << "," << int(q[1])
            << " outside the source rectangle";
      }
      ASSERT_EQ(src.Contents().px, src0.px) << "rep " << rep << ": the source changed";
      ASSERT_TRUE(dst.GuardsIntact()) << "rep " << rep;
      ASSERT_TRUE(src.GuardsIntact()) << "rep " << rep;
    }
  });
}

TEST(EffMosaic, StepTable) {
  const std::pair<int, int32_t> cases[] = {{0, 85344}, {1, 81375}, {2, 77531}, {32, 10416},
                                           {61, 5},    {62, 1},    {63, 0}};
  for (const auto& [i, want] : cases) EXPECT_EQ(gMosaicSteps[i], want) << i;
}

TEST(EffMosaic, BlockStarts) {
  Picture src = Coded(640, 4), dst(640, 4);
  EffMosaic(dst.Data(), 640, 4, 0, 0, src.Data(), 640, 4, 0, 0, 639, 3, 128, 255);
  const std::vector<int32_t> row = Columns(dst, 0, 0, 40);
  EXPECT_EQ(row[8], 0);
  EXPECT_EQ(row[9], 9);
  EXPECT_EQ(row[16], 9);
  EXPECT_EQ(row[17], 17);
  EXPECT_EQ(row[25], 25);
  EXPECT_EQ(row[33], 33);
  Picture d4(640, 4);
  EffMosaic(d4.Data(), 640, 4, 0, 0, src.Data(), 640, 4, 0, 0, 639, 3, 4, 255);
  EXPECT_EQ(Columns(d4, 0, 0, 3), (std::vector<int32_t>{0, 0, 2, 3})) << "level 4";
  for (int32_t level : {248, 252}) {
    Picture d(640, 4);
    EffMosaic(d.Data(), 640, 4, 0, 0, src.Data(), 640, 4, 0, 0, 639, 3, level, 255);
    for (int32_t x = 0; x < 640; ++x) ASSERT_EQ(d.At(x, 3)[0], 0) << "level " << level;
  }
}

TEST(EffMosaic, ExactCopiesAndAlpha) {
  Picture src = Coded(9, 5);
  for (int32_t level : {0, 2}) {
    Picture dst(9, 5);
    EffMosaic(dst.Data(), 9, 5, 0, 0, src.Data(), 9, 5, 0, 0, 8, 4, level, 255);
    EXPECT_EQ(dst.px, src.px) << "level " << level;
  }
  Picture dst(9, 5);
  EffMosaic(dst.Data(), 9, 5, 0, 0, src.Data(), 9, 5, 0, 0, 8, 4, 0, 256);
  EXPECT_EQ(dst.px, Picture(9, 5).px) << "alpha 0";
  EffMosaic(dst.Data(), 9, 5, 0, 0, src.Data(), 9, 5, 0, 0, 8, 4, 0, 128);
  EXPECT_EQ(dst.At(8, 0)[0], 4) << "level 0 blends at the alpha";
  EXPECT_EQ(dst.At(8, 0)[3], 0);
}

TEST(EffMosaic, MatchesTheBlockFormula) {
  std::mt19937 rng(61);
  for (int rep = 0; rep < 600; ++rep) {
    const int32_t w = Uniform(rng, 1, 40), h = Uniform(rng, 1, 40), level = Uniform(rng, 1, 255);
    const int32_t alpha = rng() % 2 ? 255 : Uniform(rng, 1, 254);
    Picture src(w + 3, h + 2), dst(w + 5, h + 4);
    ref::FillEdgy(rng, src.Data(), src.px.size());
    ref::FillEdgy(rng, dst.Data(), dst.px.size());
    Picture want = dst;
    EffMosaic(dst.Data(), dst.w, dst.h, 2, 1, src.Data(), src.w, src.h, 1, 2, w, h + 1, level,
              alpha);
    int64_t c, step;
    ref::MosaicScale(w, h, level, &c, &step);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const uint8_t* s = src.At(1 + int32_t(ref::MosaicHeld(x, c, step)),
                                  2 + int32_t(ref::MosaicHeld(y, c, step)));
        uint8_t* d = want.At(2 + x, 1 + y);
        if (alpha == 255) {
          std::memcpy(d, s, 4);
        } else {
          for (int k = 0; k < 3; ++k) d[k] = uint8_t(d[k] + ref::Blend(alpha, s[k] - d[k]));
        }
      }
    ASSERT_EQ(dst.px, want.px) << w << "x" << h << " level " << level;
  }
}

TEST(EffMosaic, ClippedAreas) {
  Picture src = Coded(20, 20);
  {
    // Past the right edge: only the inside part is drawn, each pixel from the same grid.
    Picture dst(10, 20);
    EffMosaic(dst.Data(), 10, 20, 4, 0, src.Data(), 20, 20, 0, 0, 7, 19, 2, 255);
    EXPECT_EQ(dst.At(4, 0)[0], 0);
    EXPECT_EQ(dst.At(9, 3)[0], 5);
    EXPECT_EQ(dst.At(3, 0)[3], 0);
  }
  {
    // Left of the destination: the grid restarts at the destination's left edge.
    Picture dst(20, 20);
    EffMosaic(dst.Data(), 20, 20, -3, 0, src.Data(), 20, 20, 0, 0, 9, 9, 2, 255);
    EXPECT_EQ(dst.At(0, 0)[0], 3);
    EXPECT_EQ(dst.At(6, 0)[0], 9);
    EXPECT_EQ(dst.At(7, 0)[3], 0);
  }
  {
    // A source sticking out of its picture is clamped first; the area starts at (dx, dy).
    Picture dst(20, 20);
    EffMosaic(dst.Data(), 20, 20, 5, 5, src.Data(), 20, 20, -4, -4, 3, 3, 2, 255);
    EXPECT_EQ(dst.At(5, 5)[0], 0);
    EXPECT_EQ(dst.At(8, 8)[0], 3);
    EXPECT_EQ(dst.At(9, 5)[3], 0);
  }
}

// A guarded destination and source (every source pixel tagged with its position): a mosaic copy
// changes only the destination area of the clamped source's size at (dx, dy), an opaque copy shows
// at each pixel a source pixel of the clamped rectangle that lies at or before the pixel's own
// (a block shows its first pixel), the source stays as it was, and nothing outside either picture
// is touched.
TEST(EffMosaic, StaysInsideBothPictures) {
  ref::ForEachLanes([] {
    std::mt19937 rng(62);
    for (int rep = 0; rep < 3000; ++rep) {
      const Picture src0 = ref::Tagged(Uniform(rng, 1, 12), Uniform(rng, 1, 12), 1);
      const Picture dst0 = ref::Tagged(Uniform(rng, 1, 20), Uniform(rng, 1, 12), 2);
      ref::Guarded src(src0), dst(dst0);
      const int32_t dx = Uniform(rng, -20, 20), dy = Uniform(rng, -20, 20);
      int32_t s[4];
      for (int32_t& v : s) v = Uniform(rng, -20, 20);
      const int32_t level = Uniform(rng, 0, 255), alpha = rng() % 2 ? 255 : Uniform(rng, 1, 255);
      EffMosaic(dst.Data(), dst.w, dst.h, dx, dy, src.Data(), src.w, src.h, s[0], s[1], s[2], s[3],
                level, alpha);
      // The source rectangle clamped to its picture, and the area it gives.
      const int32_t sx1 = std::max(std::min(s[0], s[2]), 0);
      const int32_t sy1 = std::max(std::min(s[1], s[3]), 0);
      const int32_t sx2 = std::min(std::max(s[0], s[2]), src.w - 1);
      const int32_t sy2 = std::min(std::max(s[1], s[3]), src.h - 1);
      const Picture got = dst.Contents();
      for (const auto& [x, y] : ref::ChangedPixels(got, dst0)) {
        ASSERT_TRUE(x >= dx && x <= dx + sx2 - sx1 && y >= dy && y <= dy + sy2 - sy1)
            << "rep " << rep << ": changed " << x << "," << y << " outside the area";
        if (alpha != 255) continue;
        const uint8_t* q = &got.px[(size_t(y) * got.w + x) * 4];
        ASSERT_EQ(q[2], 1) << "rep " << rep << ": not a source pixel at " << x << "," << y;
        ASSERT_TRUE(q[0] >= sx1 && q[0] - sx1 <= x - dx && q[1] >= sy1 && q[1] - sy1 <= y - dy)
            << "rep " << rep << ": pixel " << x << "," << y << " shows source " << int(q[0]) << ","
            << int(q[1]);
      }
      ASSERT_EQ(src.Contents().px, src0.px) << "rep " << rep << ": the source changed";
      ASSERT_TRUE(dst.GuardsIntact()) << "rep " << rep;
      ASSERT_TRUE(src.GuardsIntact()) << "rep " << rep;
    }
  });
}

}  // namespace
