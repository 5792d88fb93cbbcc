/*
 * Tests the paint calls for rectangles, lines and boxes in two ways: against a per-pixel reference
 * on random input, and against small cases with worked results. For the random rectangle and line
 * runs, one parameter set drives the real call on a picture and the reference on a copy, and the
 * two must then agree byte for byte, alpha included. The box is compared with the reference in the
 * off-picture test, which also checks guards around the picture's memory.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "effect/paint.h"
#include "tests/blit/guarded.h"
#include "tests/effect/reference.h"

namespace {

using ref::Picture;
using ref::Uniform;

// The returned mask pointer refers to the storage of pattern, so the caller must keep that vector
// alive and unchanged until the calls using it are done. The destination, width and height are
// left for the caller to fill in.
EffPaintParams RandomPaint(std::mt19937& rng, std::vector<uint8_t>& pattern, int32_t w, int32_t h) {
  EffPaintParams p;
  p.area.x1 = Uniform(rng, -5, w + 4), p.area.y1 = Uniform(rng, -5, h + 4);
  p.area.x2 = Uniform(rng, -5, w + 4), p.area.y2 = Uniform(rng, -5, h + 4);
  // Red goes beyond a byte on purpose. The reference keeps the low eight bits, so 600 paints as
  // 88.
  p.red = Uniform(rng, 0, 600), p.green = Uniform(rng, 0, 255), p.blue = Uniform(rng, 0, 255);
  if (rng() % 3) {
    p.area.clipX1 = Uniform(rng, -5, w + 4), p.area.clipY1 = Uniform(rng, -5, h + 4);
    p.area.clipX2 = Uniform(rng, -5, w + 4), p.area.clipY2 = Uniform(rng, -5, h + 4);
  }
  // In the reference a bottom-up picture stores row y at h - 1 - y, while clip and mask
  // coordinates stay logical.
  p.area.bottomUp = rng() % 3 == 0;
  if (rng() % 2) {
    // The factor of 0 or 1 switches each step off about half the time, so the steps also occur
    // alone and in varied combinations.
    p.steps.mono = Uniform(rng, 0, 300) * int32_t(rng() % 2);
    p.steps.nega = Uniform(rng, 0, 300) * int32_t(rng() % 2);
    p.steps.tintR = Uniform(rng, 0, 255), p.steps.tintG = Uniform(rng, 0, 255),
    p.steps.tintB = Uniform(rng, 0, 255);
    p.steps.tintLevel = Uniform(rng, 0, 300) * int32_t(rng() % 2);
    p.steps.toneR = Uniform(rng, -300, 300) * int32_t(rng() % 2);
    p.steps.toneG = Uniform(rng, -300, 300) * int32_t(rng() % 2);
    p.steps.toneB = Uniform(rng, -300, 300) * int32_t(rng() % 2);
    p.steps.brightness = Uniform(rng, -300, 300) * int32_t(rng() % 2);
    p.mode = Uniform(rng, 0, 3);
  }
  // Only the low byte counts in the reference: 256 acts as 0 and paints nothing, 300 acts as 44.
  p.alpha = rng() % 2 ? 255 : Uniform(rng, 0, 300);
  if (rng() % 2) {
    // A width of 0 is drawn now and then; the reference treats such a mask as absent.
    p.area.maskWidth = Uniform(rng, rng() % 10 ? 1 : 0, 6);
    p.area.maskHeight = Uniform(rng, 1, 6);
    // At least one column is allocated, so a width of 0 still comes with a non-empty buffer and
    // the width alone rules the mask out.
    pattern.assign(size_t(std::max(p.area.maskWidth, 1)) * p.area.maskHeight, 0);
    ref::FillEdgy(rng, pattern.data(), pattern.size());
    p.area.mask = pattern.data();
    p.area.maskShift = Uniform(rng, 0, 10);
    const BltMaskLimits lim = BltLimitMask(p.area.maskShift, 0);
    // Mostly a level strictly between the ends. Otherwise one of the two special ends: at 255 the
    // reference ignores the mask, and at its low end, -(255 << shift) or -1020 for shift 2, it
    // draws nothing.
    p.area.maskLevel =
        rng() % 8 ? Uniform(rng, lim.lowEnd + 1, 254) : (rng() % 2 ? 255 : lim.lowEnd);
    p.area.maskOriginX = Uniform(rng, -9, 9), p.area.maskOriginY = Uniform(rng, -9, 9);
    p.area.maskInvert = rng() % 2;
  }
  return p;
}

// Random calls on random pictures against the reference, in every vector form.
template <class Real, class Ref>
void PaintDifferential(uint32_t seed, Real real, Ref reference) {
  ref::ForEachLanes([&] {
    // Seeding inside the callback makes each run of it replay the same cases.
    std::mt19937 rng(seed);
    std::vector<uint8_t> pattern;
    for (int rep = 0; rep < 3000; ++rep) {
      Picture pic(Uniform(rng, 1, 24), Uniform(rng, 1, 14));
      ref::FillEdgy(rng, pic.Data(), pic.px.size());
      EffPaintParams p = RandomPaint(rng, pattern, pic.w, pic.h);
      p.area.dst = pic.Data(), p.area.width = pic.w, p.area.height = pic.h;
      // The copy must be taken before the real call writes to pic. The reference draws into want
      // and uses the destination pointer only for a null check.
      Picture want = pic;
      real(p);
      reference(p, want);
      ASSERT_EQ(pic.px, want.px) << "rep " << rep << " alpha " << p.alpha << " pattern "
                                 << (p.area.mask != nullptr);
    }
  });
}

TEST(EffPaint, RectMatchesTheReference) { PaintDifferential(21, EffPaintRect, ref::PaintRect); }
TEST(EffPaint, LineMatchesTheReference) { PaintDifferential(22, EffPaintLine, ref::PaintLine); }

// The grey is summed in truncated integer steps: 844 + 3020 + 15360 = 19224, and shifted right by
// 8 that is 75. Nega 255 gives 255 minus each channel, so 30 becomes 225.
TEST(EffPaint, ColourExamples) {
  struct Case {
    const char* what;
    int32_t mono, nega, tintLevel, tone, bright, mode;
    uint8_t want[3];  // blue, green, red
  } cases[] = {
      {"plain", 0, 0, 0, 0, 0, 0, {30, 20, 200}},
      {"mono 255 paints the grey",
       255,
       0,
       0,
       0,
       0,
       0,
       {(30 * 2816 / 100 + 20 * 15104 / 100 + 200 * 7680 / 100) >> 8,
        (30 * 2816 / 100 + 20 * 15104 / 100 + 200 * 7680 / 100) >> 8,
        (30 * 2816 / 100 + 20 * 15104 / 100 + 200 * 7680 / 100) >> 8}},
      {"nega 255", 0, 255, 0, 0, 0, 0, {225, 235, 55}},
      {"tint 255 paints the tint", 0, 0, 255, 0, 0, 0, {3, 2, 1}},
      {"brightness 255 paints white", 0, 0, 0, 0, 255, 0, {255, 255, 255}},
      {"brightness -255 paints black", 0, 0, 0, 0, -255, 0, {0, 0, 0}},
      {"mode 2 turns brightness 255 black", 0, 0, 0, 0, 255, 2, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    Picture pic(1, 1);
    EffPaintRect({.area = {.dst = pic.Data(), .width = 1, .height = 1},
                  .red = 200,
                  .green = 20,
                  .blue = 30,
                  .steps = {.mono = c.mono,
                            .nega = c.nega,
                            .tintR = 1,
                            .tintG = 2,
                            .tintB = 3,
                            .tintLevel = c.tintLevel,
                            .toneR = c.tone,
                            .toneG = c.tone,
                            .toneB = c.tone,
                            .brightness = c.bright},
                  .mode = c.mode});
    EXPECT_EQ(pic.px, (std::vector<uint8_t>{c.want[0], c.want[1], c.want[2], 255})) << c.what;
  }
}

TEST(EffPaint, FormsAndAlphaByte) {
  Picture pic(3, 1);
  // The alpha bytes start at 7, so a store of the whole word shows up as 255.
  pic.px = {0, 0, 0, 7, 0, 0, 0, 7, 0, 0, 0, 7};
  const uint8_t pattern[3] = {255, 128, 0};
  EffPaintParams p = {.area = {.dst = pic.Data(),
                               .width = 3,
                               .height = 1,
                               .x2 = 2,
                               .mask = pattern,
                               .maskWidth = 3,
                               .maskHeight = 1},
                      .red = 255,
                      .green = 255,
                      .blue = 255};
  EffPaintRect(p);
  EXPECT_EQ(pic.px, (std::vector<uint8_t>{255, 255, 255, 255, 128, 128, 128, 7, 0, 0, 0, 7}))
      << "full pattern level stores the whole word, partial levels only the colour";
  p.area.mask = nullptr;
  p.alpha = 128;
  pic.px.assign(12, 0);
  pic.px[3] = 9;
  EffPaintRect(p);
  EXPECT_EQ(pic.px[0], 128);
  EXPECT_EQ(pic.px[3], 9) << "a blended rectangle keeps the alpha byte";
  p.alpha = 256;
  const std::vector<uint8_t> before = pic.px;
  EffPaintRect(p);
  EXPECT_EQ(pic.px, before) << "alpha 0 paints nothing";
}

// Were a corner shared by two edges, it would be blended twice and end near 192 instead of 128.
// The reference avoids this by giving both rows their full width and the sides only the rows
// between: 3 + 3 + 1 + 1 = 8 pixels.
TEST(EffPaint, BlendedBoxBlendsEachPixelOnce) {
  Picture pic(5, 5);
  EffPaintBox(
      {.area = {.dst = pic.Data(), .width = 5, .height = 5, .x1 = 1, .y1 = 1, .x2 = 3, .y2 = 3},
       .red = 255,
       .green = 255,
       .blue = 255,
       .alpha = 128});
  int32_t outline = 0;
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 5; ++x) {
      const bool edge = x >= 1 && x <= 3 && y >= 1 && y <= 3 && !(x == 2 && y == 2);
      EXPECT_EQ(pic.At(x, y)[0], edge ? 128 : 0) << x << "," << y;
      outline += edge;
    }
  EXPECT_EQ(outline, 8);
}

// Shapes far off a guarded picture in every direction: each call changes exactly the pixels the
// reference changes, and nothing outside the picture.
TEST(EffPaint, StaysInsideThePicture) {
  ref::ForEachLanes([] {
    std::mt19937 rng(41);
    std::vector<uint8_t> pattern;
    for (int rep = 0; rep < 4000; ++rep) {
      Picture pic(Uniform(rng, 1, 12), Uniform(rng, 1, 9));
      ref::FillEdgy(rng, pic.Data(), pic.px.size());
      ref::Guarded got(pic);
      EffPaintParams p = RandomPaint(rng, pattern, pic.w, pic.h);
      p.area.dst = got.Data(), p.area.width = pic.w, p.area.height = pic.h;
      // Replaces the corners from RandomPaint, which lie close to the picture, with ones up to 40
      // away from the origin, while the picture is at most 12 x 9.
      p.area.x1 = Uniform(rng, -40, 40), p.area.y1 = Uniform(rng, -40, 40);
      p.area.x2 = Uniform(rng, -40, 40), p.area.y2 = Uniform(rng, -40, 40);
      const struct {
        const char* what;
        void (*real)(EffPaintParams);
        void (*reference)(const EffPaintParams&, Picture&);
      } shapes[] = {{"rect", EffPaintRect, ref::PaintRect},
                    {"line", EffPaintLine, ref::PaintLine},
                    {"box", EffPaintBox, ref::PaintBox}};
      // The shapes are painted over one another on both sides without a reset, so each comparison
      // also covers what the earlier shapes left.
      for (const auto& shape : shapes) {
        shape.real(p);
        shape.reference(p, pic);
        ASSERT_EQ(got.Contents().px, pic.px) << shape.what << ", rep " << rep;
      }
      ASSERT_TRUE(got.GuardsIntact()) << "rep " << rep;
    }
  });
}

}  // namespace
