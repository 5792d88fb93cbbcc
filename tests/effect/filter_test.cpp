/*
 * Tests the colour filter on rectangles, lines and box outlines. Random parameter sets go through
 * the real call and its reference on equal pictures, and the results must match byte for byte.
 * Hand-worked cases then fix the step arithmetic, the calls that must change nothing, the pixels
 * of a line, the mask rows and the box outline. Many of them filter with nega 255, so that a
 * changed pixel marks a visited one. Seeds are fixed, so a reported rep can be reached again.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "effect/filter.h"
#include "tests/blit/guarded.h"
#include "tests/effect/reference.h"

namespace {

using ref::Picture;
using ref::Uniform;

// The returned area points into the caller's mask vector. The vector must outlive the call under
// test, and the next masked draw refills it.
EffFilterParams RandomFilter(std::mt19937& rng, std::vector<uint8_t>& mask, int32_t w, int32_t h) {
  EffFilterParams p;
  // A multiple of 256 leaves the low byte of a level alone: 200 - 256 is -56, whose low byte is
  // still 200. A step that is off can thus hold 256 or -256 instead of 0, and the real code must
  // read such levels as the reference does.
  const int32_t high = 256 * Uniform(rng, -1, 1);
  // Corners fall up to five pixels off each side and come in either order, so cutting to the
  // picture and swapped corners are both exercised.
  p.area.x1 = Uniform(rng, -5, w + 4);
  p.area.y1 = Uniform(rng, -5, h + 4);
  p.area.x2 = Uniform(rng, -5, w + 4);
  p.area.y2 = Uniform(rng, -5, h + 4);
  if (rng() % 3) {
    p.area.clipX1 = Uniform(rng, -5, w + 4);
    p.area.clipY1 = Uniform(rng, -5, h + 4);
    p.area.clipX2 = Uniform(rng, -5, w + 4);
    p.area.clipY2 = Uniform(rng, -5, h + 4);
  }
  p.area.bottomUp = rng() % 3 == 0;
  // One bit per step gives all sixteen mixes of mono, nega, tint and tone: 5 turns on mono and
  // tint, 0 none.
  const uint32_t set = rng() % 16;
  p.steps.mono = (set & 1) ? Uniform(rng, 1, 255) + high : high;
  p.steps.nega = (set & 2) ? Uniform(rng, 1, 255) + high : high;
  p.steps.tintR = Uniform(rng, 0, 255);
  p.steps.tintG = Uniform(rng, 0, 255);
  p.steps.tintB = Uniform(rng, 0, 255);
  p.steps.tintLevel = (set & 4) ? Uniform(rng, 1, 255) + high : high;
  if (set & 8) {
    p.steps.toneR = Uniform(rng, -300, 300) * int32_t(rng() % 2);
    p.steps.toneG = Uniform(rng, -300, 300) * int32_t(rng() % 2);
    p.steps.toneB = Uniform(rng, -300, 300) * int32_t(rng() % 2);
    p.steps.brightness = Uniform(rng, -300, 300) * int32_t(rng() % 2);
  }
  // Values above 255 are drawn too, so out-of-range alpha is compared as well.
  p.alpha = rng() % 2 ? 255 : Uniform(rng, 0, 300);
  p.mode = rng() % 10 ? 0 : Uniform(rng, 1, 3);
  if (rng() % 2) {
    p.area.maskWidth = Uniform(rng, rng() % 10 ? 1 : 0, 6);
    p.area.maskHeight = Uniform(rng, 1, 6);
    // A mask of width 0 still gets one column of bytes, so the pointer is not null and the zero
    // width itself is what gets tested.
    mask.assign(size_t(std::max(p.area.maskWidth, 1)) * p.area.maskHeight, 0);
    ref::FillEdgy(rng, mask.data(), mask.size());
    p.area.mask = mask.data();
    p.area.maskShift = Uniform(rng, 0, 10);
    const BltMaskLimits lim = BltLimitMask(p.area.maskShift, 0);
    // Mostly a level strictly between the two ends; one draw in eight takes an end itself.
    // NothingToDo shows what the ends mean: at 255 the mask is ignored, at the low end nothing is
    // filtered.
    p.area.maskLevel =
        rng() % 8 ? Uniform(rng, lim.lowEnd + 1, 254) : (rng() % 2 ? 255 : lim.lowEnd);
    // Origins reach past the largest mask side, 6, in both directions, so the repeat of the mask
    // is tested for negative offsets too.
    p.area.maskOriginX = Uniform(rng, -9, 9);
    p.area.maskOriginY = Uniform(rng, -9, 9);
    p.area.maskInvert = rng() % 2;
  }
  return p;
}

// Random calls on random pictures against the reference, in every vector form.
template <class Real, class Ref>
void FilterDifferential(uint32_t seed, Real real, Ref reference) {
  ref::ForEachLanes([&] {
    // Seeding inside the lambda gives each vector form the same sequence of calls.
    std::mt19937 rng(seed);
    std::vector<uint8_t> mask;
    for (int rep = 0; rep < 3000; ++rep) {
      Picture pic(Uniform(rng, 1, 20), Uniform(rng, 1, 14));
      ref::FillEdgy(rng, pic.Data(), pic.px.size());
      EffFilterParams p = RandomFilter(rng, mask, pic.w, pic.h);
      p.area.dst = pic.Data();
      p.area.width = pic.w;
      p.area.height = pic.h;
      // The copy must come before the real call, which writes into pic through p.area.dst. The
      // reference gets the same p but works on want.
      Picture want = pic;
      real(p);
      reference(p, want);
      ASSERT_EQ(pic.px, want.px) << "rep " << rep << " rect " << p.area.x1 << "," << p.area.y1
                                 << "," << p.area.x2 << "," << p.area.y2 << " clip "
                                 << p.area.clipX1 << "," << p.area.clipY1 << "," << p.area.clipX2
                                 << "," << p.area.clipY2 << " alpha " << p.alpha << " mask "
                                 << (p.area.mask != nullptr);
    }
  });
}

TEST(EffFilter, RectMatchesTheReference) { FilterDifferential(11, EffFilterRect, ref::FilterRect); }
TEST(EffFilter, LineMatchesTheReference) { FilterDifferential(12, EffFilterLine, ref::FilterLine); }

// A picture where every pixel is (10 + x, 20 + y, 30 + x + y, 77).
Picture Coded(int32_t w, int32_t h) {
  Picture p(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* q = p.At(x, y);
      // Inverting v gives 255 - v, which cannot equal v because 255 is odd. Each pixel inverted
      // once therefore shows up in ChangedPixels.
      q[0] = uint8_t(10 + x), q[1] = uint8_t(20 + y), q[2] = uint8_t(30 + x + y), q[3] = 77;
    }
  return p;
}

// The whole of a picture with the rectangle or line (x1, y1)-(x2, y2).
EffArea On(Picture& pic, int32_t x1 = 0, int32_t y1 = 0, int32_t x2 = 0, int32_t y2 = 0) {
  // Corners are inclusive, so the default zeros cover the single pixel (0, 0). The area holds a
  // raw pointer, so pic must outlive it.
  return {
      .dst = pic.Data(), .width = pic.w, .height = pic.h, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2};
}

TEST(EffFilter, SingleStepExamples) {
  struct Case {
    const char* what;
    // Each row turns on exactly one step, so no result depends on the order of the steps. The
    // numbers also pin the rounding: white goes to 254 under full mono, and 0 inverted at alpha
    // 128 gives 255 * 128 / 255 = 128, where dividing by 256 would give 127.
    int32_t mono, nega, level, tone, light, alpha;
    uint8_t in[3], want[3];
  } cases[] = {
      {"nega 255 inverts", 0, 255, 0, 0, 0, 255, {0, 100, 255}, {255, 155, 0}},
      {"mono 255 gives the grey", 255, 0, 0, 0, 0, 255, {255, 255, 255}, {254, 254, 254}},
      {"colour level 255 gives the colour", 0, 0, 255, 0, 0, 255, {1, 2, 3}, {30, 20, 10}},
      {"tone 255 gives 255", 0, 0, 0, 255, 0, 255, {1, 2, 3}, {255, 255, 255}},
      {"tone -255 gives 0", 0, 0, 0, -255, 0, 255, {1, 2, 3}, {0, 0, 0}},
      {"light 255 whitens", 0, 0, 0, 0, 255, 255, {1, 2, 3}, {255, 255, 255}},
      {"light -255 blackens", 0, 0, 0, 0, -255, 255, {1, 2, 3}, {0, 0, 0}},
      {"alpha 0 changes nothing", 0, 255, 0, 0, 0, 0, {1, 2, 3}, {1, 2, 3}},
      {"alpha 128 nega on 0", 0, 255, 0, 0, 0, 128, {0, 0, 0}, {128, 128, 128}},
  };
  for (const Case& c : cases) {
    Picture pic(1, 1);
    pic.px = {c.in[0], c.in[1], c.in[2], 99};
    // Tint red 10, green 20, blue 30 is expected as bytes 30, 20, 10: pixels are stored blue
    // first. The fourth byte, 99, must survive each step.
    EffFilterRect({.area = On(pic),
                   .steps = {.mono = c.mono,
                             .nega = c.nega,
                             .tintR = 10,
                             .tintG = 20,
                             .tintB = 30,
                             .tintLevel = c.level,
                             .toneR = c.tone,
                             .toneG = c.tone,
                             .toneB = c.tone,
                             .brightness = c.light},
                   .alpha = c.alpha});
    EXPECT_EQ(pic.px, (std::vector<uint8_t>{c.want[0], c.want[1], c.want[2], 99})) << c.what;
  }
}

TEST(EffFilter, NothingToDo) {
  const std::vector<uint8_t> mask = {100, 200};
  // A full inversion would alter any pixel it reached, so an unchanged picture proves the call did
  // nothing.
  const BltColorSteps nega = {.nega = 255};
  struct Case {
    const char* what;
    EffFilterParams p;
  } cases[] = {
      {"no effect", {}},
      {"mode 2", {.steps = nega, .mode = 2}},
      {"mask at its low end",
       {.area = {.mask = mask.data(),
                 .maskShift = 20,
                 .maskLevel = -65280,
                 .maskWidth = 2,
                 .maskHeight = 1},
        .steps = nega}},
      {"clip off the picture",
       {.area = {.clipX1 = 9, .clipY1 = 0, .clipX2 = 12, .clipY2 = 3}, .steps = nega}},
      {"light 0 with tones 0", {.steps = {.toneR = 0, .brightness = 0}}},
  };
  for (Case& c : cases) {
    Picture pic = Coded(6, 4);
    const Picture before = pic;
    // The far corner (5, 3) is the last column and row of the 6 x 4 picture. The clip case starts
    // at column 9 and so misses it.
    c.p.area.dst = pic.Data(), c.p.area.width = 6, c.p.area.height = 4;
    c.p.area.x2 = 5, c.p.area.y2 = 3;
    EffFilterRect(c.p);
    EXPECT_EQ(pic.px, before.px) << c.what;
    EffFilterLine(c.p);
    EXPECT_EQ(pic.px, before.px) << c.what;
  }
  // A mask with offset 255 is ignored: the whole rectangle is filtered.
  Picture pic = Coded(6, 4), plain = Coded(6, 4);
  EffArea masked = On(pic, 0, 0, 5, 3);
  masked.mask = mask.data(), masked.maskWidth = 2, masked.maskHeight = 1, masked.maskLevel = 255;
  EffFilterRect({.area = masked, .steps = nega});
  EffFilterRect({.area = On(plain, 0, 0, 5, 3), .steps = nega});
  EXPECT_EQ(pic.px, plain.px);
}

TEST(EffFilter, LinePixelOrder) {
  using Pixels = std::vector<std::pair<int32_t, int32_t>>;
  struct Case {
    int32_t x1, y1, x2, y2;
    Pixels want;
  } cases[] = {
      {5, 5, 5, 5, {{5, 5}}},
      {0, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {0, 0, 2, 4, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
      {4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    // Direction matters when a line passes midway between two pixels, since the tie goes toward
    // the end point. From (0, 0) to (4, 2), column 1 has y 0.5 and takes row 1; drawn from (4, 2)
    // back, it takes row 0.
    EXPECT_EQ(ref::LinePixels(c.x1, c.y1, c.x2, c.y2), c.want);
    Picture pic = Coded(8, 8);
    const Picture before = pic;
    EffFilterLine({.area = On(pic, c.x1, c.y1, c.x2, c.y2), .steps = {.nega = 255}});
    Pixels want = c.want;
    // ChangedPixels cannot show drawing order, so the expected list is sorted by row, then column,
    // to match its listing. The order itself is checked on the reference alone, above.
    std::sort(want.begin(), want.end(), [](auto a, auto b) {
      return std::pair(a.second, a.first) < std::pair(b.second, b.first);
    });
    EXPECT_EQ(ref::ChangedPixels(pic, before), want)
        << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

TEST(EffFilter, VerticalLineWalksTheMaskBothWays) {
  // A 1 x 4 mask: rows 0..3 hold 255, 0, 255, 0. A line drawn upward must use the rows going up.
  const uint8_t mask[4] = {255, 0, 255, 0};
  for (int32_t bottomUp = 0; bottomUp < 2; ++bottomUp)
    for (int32_t upward = 0; upward < 2; ++upward) {
      Picture pic = Coded(3, 8);
      const Picture before = pic;
      // Six rows cross a mask of four, so it must repeat: downward the line meets mask rows 1, 2,
      // 3, 0, 1, 2, and upward 2, 1, 0, 3, 2, 1.
      EffArea a = On(pic, 1, upward ? 6 : 1, 1, upward ? 1 : 6);
      a.bottomUp = bottomUp;
      a.mask = mask, a.maskWidth = 1, a.maskHeight = 4;
      EffFilterLine({.area = a, .steps = {.nega = 255}});
      // Logical rows with even numbers get mask value 255, odd ones 0.
      for (int32_t y = 0; y < 8; ++y) {
        // With bottomUp, logical row 2 is stored in row 5 but still uses mask row 2, so the same
        // logical rows change in all four runs.
        const int32_t row = bottomUp ? 7 - y : y;
        const bool changed =
            std::memcmp(pic.At(1, row), const_cast<Picture&>(before).At(1, row), 4) != 0;
        EXPECT_EQ(changed, y >= 1 && y <= 6 && y % 2 == 0)
            << "row " << y << " bottomUp " << bottomUp;
      }
    }
}

TEST(EffFilter, BoxVisitsEachOutlinePixelOnce) {
  struct Case {
    int32_t x1, y1, x2, y2;
    size_t outline;
  } cases[] = {{0, 0, 3, 3, 12}, {0, 0, 2, 2, 8},  {1, 1, 1, 5, 5},
               {0, 2, 5, 2, 6},  {0, 0, 5, 1, 12}, {4, 4, 1, 0, 14}};
  for (const Case& c : cases) {
    Picture pic = Coded(8, 8);
    const Picture before = pic;
    EffFilterBox({.area = On(pic, c.x1, c.y1, c.x2, c.y2), .steps = {.nega = 255}});
    const auto changed = ref::ChangedPixels(pic, before);
    // A corner drawn by two sides would be inverted back and drop out of the count. The box (4,
    // 4)-(1, 0) is 4 wide and 5 high: 20 pixels less 6 inside leave 14.
    EXPECT_EQ(changed.size(), c.outline) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
    // Inverting twice would restore a pixel: every changed pixel must be inverted exactly once.
    for (const auto& [x, y] : changed)
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(pic.At(x, y)[k], 255 - const_cast<Picture&>(before).At(x, y)[k]);
  }
}

// Segments and clip rectangles far off a guarded picture in every direction: each line and box
// changes exactly the pixels the reference changes, and nothing outside the picture.
TEST(EffFilter, LinesStayInsideThePicture) {
  ref::ForEachLanes([] {
    std::mt19937 rng(31);
    for (int rep = 0; rep < 4000; ++rep) {
      Picture pic(Uniform(rng, 1, 9), Uniform(rng, 1, 9));
      ref::FillEdgy(rng, pic.Data(), pic.px.size());
      // The real calls draw on this guarded copy, while the reference draws on pic.
      ref::Guarded got(pic);
      EffArea a = {.dst = got.Data(),
                   .width = pic.w,
                   .height = pic.h,
                   .x1 = Uniform(rng, -40, 40),
                   .y1 = Uniform(rng, -40, 40),
                   .x2 = Uniform(rng, -40, 40),
                   .y2 = Uniform(rng, -40, 40),
                   .bottomUp = int32_t(rng() % 2)};
      if (rng() % 4) {
        a.clipX1 = Uniform(rng, -20, 20), a.clipY1 = Uniform(rng, -20, 20);
        a.clipX2 = Uniform(rng, -20, 20), a.clipY2 = Uniform(rng, -20, 20);
      }
      const EffFilterParams p = {.area = a, .steps = {.nega = 255}};
      EffFilterLine(p);
      ref::FilterLine(p, pic);
      ASSERT_EQ(got.Contents().px, pic.px) << "line, rep " << rep;
      // The box goes on top of the line without a reset. Pixels they share are inverted back in
      // both pictures, so the comparison still holds.
      EffFilterBox(p);
      ref::FilterBox(p, pic);
      ASSERT_EQ(got.Contents().px, pic.px) << "box, rep " << rep;
      ASSERT_TRUE(got.GuardsIntact()) << "rep " << rep;
    }
  });
}

}  // namespace
