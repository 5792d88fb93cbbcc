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
  const ref::Chain ch = ref::MakeChain(p.mono, p.nega, p.tintR, p.tintG, p.tintB, p.tintLevel,
                                       p.toneR, p.toneG, p.toneB, p.brightness, p.mode == 2);
  const uint8_t in[3] = {uint8_t(p.blue), uint8_t(p.green), uint8_t(p.red)};
  int32_t x[3];
  ref::Apply(ch, in, x);
  for (int k = 0; k < 3; ++k) out[k] = uint8_t(x[k]);
}

void RefPaintAt(const EffPaintParams& p, Picture& pic, int32_t x, int32_t y) {
  const int32_t shift = std::min(p.patternShift & 0xFF, 8);
  const int32_t bias = std::clamp(p.patternBias, -(255 << shift), 255);
  const bool patternOn = p.pattern && p.patternWidth >= 1 && p.patternHeight >= 1 && bias != 255;
  const int32_t alpha = p.alpha & 0xFF;
  uint8_t c[3];
  RefPaintColor(p, c);
  uint8_t* d = pic.At(x, p.bottomUp ? pic.h - 1 - y : y);
  int32_t v = alpha;
  if (patternOn) {
    const int32_t m =
        p.pattern[ref::Mod(int64_t(y) - p.patternOriginY, p.patternHeight) * p.patternWidth +
                  ref::Mod(int64_t(x) - p.patternOriginX, p.patternWidth)];
    const int32_t mv = ref::MaskValue(m, p.patternInvert != 0, shift, bias);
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
  const int32_t shift = std::min(p.patternShift & 0xFF, 8);
  const bool given = p.pattern && p.patternWidth >= 1 && p.patternHeight >= 1;
  if (given && std::clamp(p.patternBias, -(255 << shift), 255) == -(255 << shift)) return false;
  return p.dst && (p.alpha & 0xFF) != 0;
}

void RefPaintRect(const EffPaintParams& p, Picture& pic) {
  if (!RefPaintDraws(p)) return;
  for (const auto& [x, y] : ref::RectCallPixels(p, pic.w, pic.h)) RefPaintAt(p, pic, x, y);
}

void RefPaintLine(const EffPaintParams& p, Picture& pic) {
  if (!RefPaintDraws(p)) return;
  for (const auto& [x, y] : ref::LineCallPixels(p, pic.w, pic.h)) RefPaintAt(p, pic, x, y);
}

EffPaintParams RandomPaint(std::mt19937& rng, std::vector<uint8_t>& pattern, int32_t w, int32_t h) {
  EffPaintParams p;
  p.x1 = Uniform(rng, -5, w + 4), p.y1 = Uniform(rng, -5, h + 4);
  p.x2 = Uniform(rng, -5, w + 4), p.y2 = Uniform(rng, -5, h + 4);
  p.red = Uniform(rng, 0, 600), p.green = Uniform(rng, 0, 255), p.blue = Uniform(rng, 0, 255);
  if (rng() % 3) {
    p.clipX1 = Uniform(rng, -5, w + 4), p.clipY1 = Uniform(rng, -5, h + 4);
    p.clipX2 = Uniform(rng, -5, w + 4), p.clipY2 = Uniform(rng, -5, h + 4);
  }
  p.bottomUp = rng() % 3 == 0;
  if (rng() % 2) {
    p.mono = Uniform(rng, 0, 300) * int32_t(rng() % 2);
    p.nega = Uniform(rng, 0, 300) * int32_t(rng() % 2);
    p.tintR = Uniform(rng, 0, 255), p.tintG = Uniform(rng, 0, 255), p.tintB = Uniform(rng, 0, 255);
    p.tintLevel = Uniform(rng, 0, 300) * int32_t(rng() % 2);
    p.toneR = Uniform(rng, -300, 300) * int32_t(rng() % 2);
    p.toneG = Uniform(rng, -300, 300) * int32_t(rng() % 2);
    p.toneB = Uniform(rng, -300, 300) * int32_t(rng() % 2);
    p.brightness = Uniform(rng, -300, 300) * int32_t(rng() % 2);
    p.mode = Uniform(rng, 0, 3);
  }
  p.alpha = rng() % 2 ? 255 : Uniform(rng, 0, 300);
  if (rng() % 2) {
    p.patternWidth = Uniform(rng, rng() % 10 ? 1 : 0, 6);
    p.patternHeight = Uniform(rng, 1, 6);
    pattern.assign(size_t(std::max(p.patternWidth, 1)) * p.patternHeight, 0);
    ref::FillEdgy(rng, pattern.data(), pattern.size());
    p.pattern = pattern.data();
    p.patternShift = Uniform(rng, 0, 10);
    const BltMaskLimits lim = BltLimitMask(p.patternShift, 0);
    p.patternBias = rng() % 8 ? Uniform(rng, lim.lowEnd + 1, 254) : (rng() % 2 ? 255 : lim.lowEnd);
    p.patternOriginX = Uniform(rng, -9, 9), p.patternOriginY = Uniform(rng, -9, 9);
    p.patternInvert = rng() % 2;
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
    p.dst = pic.Data(), p.width = pic.w, p.height = pic.h;
    Picture want = pic;
    real(p);
    reference(p, want);
    ASSERT_EQ(pic.px, want.px) << "rep " << rep << " alpha " << p.alpha << " pattern "
                               << (p.pattern != nullptr);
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
    p.dst = pic.Data(), p.width = p.height = 1;
    p.red = 200, p.green = 20, p.blue = 30;
    p.mono = c.mono, p.nega = c.nega, p.tintLevel = c.tintLevel, p.tintR = 1, p.tintG = 2,
    p.tintB = 3;
    p.toneR = p.toneG = p.toneB = c.tone;
    p.brightness = c.bright;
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
  p.dst = pic.Data(), p.width = 3, p.height = 1, p.x2 = 2;
  p.red = p.green = p.blue = 255;
  p.pattern = pattern, p.patternWidth = 3, p.patternHeight = 1;
  EffPaintRect(p);
  EXPECT_EQ(pic.px, (std::vector<uint8_t>{255, 255, 255, 255, 128, 128, 128, 7, 0, 0, 0, 7}))
      << "full pattern level stores the whole word, partial levels only the colour";
  p.pattern = nullptr;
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
  p.dst = pic.Data(), p.width = p.height = 5;
  p.x1 = p.y1 = 1, p.x2 = p.y2 = 3;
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
    p.dst = pic.Data(), p.width = pic.w, p.height = pic.h;
    p.x1 = Uniform(rng, -40, 40), p.y1 = Uniform(rng, -40, 40), p.x2 = Uniform(rng, -40, 40),
    p.y2 = Uniform(rng, -40, 40);
    EffPaintRect(p);
    EffPaintLine(p);
    EffPaintBox(p);
  }
}

}  // namespace
