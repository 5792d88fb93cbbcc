#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "effect/paint.h"
#include "tests/effect/reference.h"

namespace {

using ref::Picture;
using ref::Uniform;

// The paint colour from the rules (bytes blue, green, red).
void RefPaintColor(const EffPaintParams& p, uint8_t out[3]) {
  const ref::Chain ch = ref::MakeChain(
      p.steps.mono, p.steps.nega, p.steps.tintR, p.steps.tintG, p.steps.tintB, p.steps.tintLevel,
      p.steps.toneR, p.steps.toneG, p.steps.toneB, p.steps.brightness, p.mode == 2);
  const uint8_t in[3] = {uint8_t(p.blue), uint8_t(p.green), uint8_t(p.red)};
  int32_t x[3];
  ref::Apply(ch, in, x);
  for (int k = 0; k < 3; ++k) out[k] = uint8_t(x[k]);
}

void RefPaintAt(const EffPaintParams& p, Picture& pic, int32_t x, int32_t y) {
  const int32_t shift = std::min(p.area.maskShift & 0xFF, 8);
  const int32_t bias = std::clamp(p.area.maskLevel, -(255 << shift), 255);
  const bool patternOn =
      p.area.mask && p.area.maskWidth >= 1 && p.area.maskHeight >= 1 && bias != 255;
  const int32_t alpha = p.alpha & 0xFF;
  uint8_t c[3];
  RefPaintColor(p, c);
  uint8_t* d = pic.At(x, p.area.bottomUp ? pic.h - 1 - y : y);
  int32_t v = alpha;
  if (patternOn) {
    const int32_t m =
        p.area
            .mask[ref::Mod(int64_t(y) - p.area.maskOriginY, p.area.maskHeight) * p.area.maskWidth +
                  ref::Mod(int64_t(x) - p.area.maskOriginX, p.area.maskWidth)];
    const int32_t mv = ref::MaskValue(m, p.area.maskInvert != 0, shift, bias);
    if (mv == 0) return;
    v = ref::Level(mv, alpha);
    if (v == 0) return;
  }
  if (v == 255) {
    d[0] = c[0], d[1] = c[1], d[2] = c[2], d[3] = 255;
    return;
  }
  for (int k = 0; k < 3; ++k) d[k] = uint8_t(d[k] + ref::Blend(v, c[k] - d[k]));
}

bool RefPaintDraws(const EffPaintParams& p) {
  const int32_t shift = std::min(p.area.maskShift & 0xFF, 8);
  const bool given = p.area.mask && p.area.maskWidth >= 1 && p.area.maskHeight >= 1;
  if (given && std::clamp(p.area.maskLevel, -(255 << shift), 255) == -(255 << shift)) return false;
  return p.area.dst && (p.alpha & 0xFF) != 0;
}

void RefPaintRect(const EffPaintParams& p, Picture& pic) {
  if (!RefPaintDraws(p)) return;
  for (const auto& [x, y] : ref::RectCallPixels(p.area, pic.w, pic.h)) RefPaintAt(p, pic, x, y);
}

void RefPaintLine(const EffPaintParams& p, Picture& pic) {
  if (!RefPaintDraws(p)) return;
  for (const auto& [x, y] : ref::LineCallPixels(p.area, pic.w, pic.h)) RefPaintAt(p, pic, x, y);
}

EffPaintParams RandomPaint(std::mt19937& rng, std::vector<uint8_t>& pattern, int32_t w, int32_t h) {
  EffPaintParams p;
  p.area.x1 = Uniform(rng, -5, w + 4), p.area.y1 = Uniform(rng, -5, h + 4);
  p.area.x2 = Uniform(rng, -5, w + 4), p.area.y2 = Uniform(rng, -5, h + 4);
  p.red = Uniform(rng, 0, 600), p.green = Uniform(rng, 0, 255), p.blue = Uniform(rng, 0, 255);
  if (rng() % 3) {
    p.area.clipX1 = Uniform(rng, -5, w + 4), p.area.clipY1 = Uniform(rng, -5, h + 4);
    p.area.clipX2 = Uniform(rng, -5, w + 4), p.area.clipY2 = Uniform(rng, -5, h + 4);
  }
  p.area.bottomUp = rng() % 3 == 0;
  if (rng() % 2) {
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
  p.alpha = rng() % 2 ? 255 : Uniform(rng, 0, 300);
  if (rng() % 2) {
    p.area.maskWidth = Uniform(rng, rng() % 10 ? 1 : 0, 6);
    p.area.maskHeight = Uniform(rng, 1, 6);
    pattern.assign(size_t(std::max(p.area.maskWidth, 1)) * p.area.maskHeight, 0);
    ref::FillEdgy(rng, pattern.data(), pattern.size());
    p.area.mask = pattern.data();
    p.area.maskShift = Uniform(rng, 0, 10);
    const BltMaskLimits lim = BltLimitMask(p.area.maskShift, 0);
    p.area.maskLevel =
        rng() % 8 ? Uniform(rng, lim.lowEnd + 1, 254) : (rng() % 2 ? 255 : lim.lowEnd);
    p.area.maskOriginX = Uniform(rng, -9, 9), p.area.maskOriginY = Uniform(rng, -9, 9);
    p.area.maskInvert = rng() % 2;
  }
  return p;
}

template <class Real, class Ref>
void PaintDifferential(uint32_t seed, Real real, Ref reference) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> pattern;
  for (int rep = 0; rep < 3000; ++rep) {
    Picture pic(Uniform(rng, 1, 14), Uniform(rng, 1, 14));
    ref::FillEdgy(rng, pic.Data(), pic.px.size());
    EffPaintParams p = RandomPaint(rng, pattern, pic.w, pic.h);
    p.area.dst = pic.Data(), p.area.width = pic.w, p.area.height = pic.h;
    Picture want = pic;
    real(p);
    reference(p, want);
    ASSERT_EQ(pic.px, want.px) << "rep " << rep << " alpha " << p.alpha << " pattern "
                               << (p.area.mask != nullptr);
  }
}

TEST(EffPaint, RectMatchesTheReference) { PaintDifferential(21, EffPaintRect, RefPaintRect); }
TEST(EffPaint, LineMatchesTheReference) { PaintDifferential(22, EffPaintLine, RefPaintLine); }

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
    EffPaintParams p;
    p.area.dst = pic.Data(), p.area.width = p.area.height = 1;
    p.red = 200, p.green = 20, p.blue = 30;
    p.steps.mono = c.mono, p.steps.nega = c.nega, p.steps.tintLevel = c.tintLevel,
    p.steps.tintR = 1, p.steps.tintG = 2, p.steps.tintB = 3;
    p.steps.toneR = p.steps.toneG = p.steps.toneB = c.tone;
    p.steps.brightness = c.bright;
    p.mode = c.mode;
    EffPaintRect(p);
    EXPECT_EQ(pic.px, (std::vector<uint8_t>{c.want[0], c.want[1], c.want[2], 255})) << c.what;
  }
}

TEST(EffPaint, FormsAndAlphaByte) {
  Picture pic(3, 1);
  pic.px = {0, 0, 0, 7, 0, 0, 0, 7, 0, 0, 0, 7};
  const uint8_t pattern[3] = {255, 128, 0};
  EffPaintParams p;
  p.area.dst = pic.Data(), p.area.width = 3, p.area.height = 1, p.area.x2 = 2;
  p.red = p.green = p.blue = 255;
  p.area.mask = pattern, p.area.maskWidth = 3, p.area.maskHeight = 1;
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

TEST(EffPaint, BlendedBoxBlendsEachPixelOnce) {
  Picture pic(5, 5);
  EffPaintParams p;
  p.area.dst = pic.Data(), p.area.width = p.area.height = 5;
  p.area.x1 = p.area.y1 = 1, p.area.x2 = p.area.y2 = 3;
  p.red = p.green = p.blue = 255;
  p.alpha = 128;
  EffPaintBox(p);
  int32_t outline = 0;
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = 0; x < 5; ++x) {
      const bool edge = x >= 1 && x <= 3 && y >= 1 && y <= 3 && !(x == 2 && y == 2);
      EXPECT_EQ(pic.At(x, y)[0], edge ? 128 : 0) << x << "," << y;
      outline += edge;
    }
  EXPECT_EQ(outline, 8);
}

TEST(EffPaint, StaysInsideThePicture) {
  std::mt19937 rng(41);
  std::vector<uint8_t> pattern;
  for (int rep = 0; rep < 4000; ++rep) {
    Picture pic(Uniform(rng, 1, 9), Uniform(rng, 1, 9));
    EffPaintParams p = RandomPaint(rng, pattern, pic.w, pic.h);
    p.area.dst = pic.Data(), p.area.width = pic.w, p.area.height = pic.h;
    p.area.x1 = Uniform(rng, -40, 40), p.area.y1 = Uniform(rng, -40, 40),
    p.area.x2 = Uniform(rng, -40, 40), p.area.y2 = Uniform(rng, -40, 40);
    EffPaintRect(p);
    EffPaintLine(p);
    EffPaintBox(p);
  }
}

}  // namespace
