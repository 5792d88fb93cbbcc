#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "effect/filter.h"
#include "tests/effect/reference.h"

namespace {

using ref::Picture;
using ref::Uniform;

// The reference filter of the pixel at logical (x, y).
void RefFilterAt(const EffFilterParams& p, Picture& pic, int32_t x, int32_t y) {
  const int32_t shift = std::min(p.area.maskShift & 0xFF, 8);
  const int32_t level = std::clamp(p.area.maskLevel, -(255 << shift), 255);
  const bool maskOn =
      p.area.mask && p.area.maskWidth >= 1 && p.area.maskHeight >= 1 && level != 255;
  const ref::Chain ch = ref::MakeChain(p.steps.mono, p.steps.nega, p.steps.tintR, p.steps.tintG,
                                       p.steps.tintB, p.steps.tintLevel, p.steps.toneR,
                                       p.steps.toneG, p.steps.toneB, p.steps.brightness, false);
  int32_t mv = 255;
  if (maskOn)
    mv = ref::MaskValue(
        p.area
            .mask[ref::Mod(int64_t(y) - p.area.maskOriginY, p.area.maskHeight) * p.area.maskWidth +
                  ref::Mod(int64_t(x) - p.area.maskOriginX, p.area.maskWidth)],
        p.area.maskInvert != 0, shift, level);
  const int32_t row = p.area.bottomUp ? pic.h - 1 - y : y;
  ref::FilterPixel(ch, p.alpha & 0xFF, maskOn, mv, pic.At(x, row));
}

// Whether the call draws at all, by the rules that do not depend on the geometry.
bool RefFilterDraws(const EffFilterParams& p) {
  const int32_t shift = std::min(p.area.maskShift & 0xFF, 8);
  const bool maskGiven = p.area.mask && p.area.maskWidth >= 1 && p.area.maskHeight >= 1;
  if (!p.area.dst || p.mode != 0) return false;
  if (maskGiven && std::clamp(p.area.maskLevel, -(255 << shift), 255) == -(255 << shift))
    return false;
  const ref::Chain ch = ref::MakeChain(p.steps.mono, p.steps.nega, p.steps.tintR, p.steps.tintG,
                                       p.steps.tintB, p.steps.tintLevel, p.steps.toneR,
                                       p.steps.toneG, p.steps.toneB, p.steps.brightness, false);
  return ref::AnyEffect(ch);
}

void RefFilterRect(const EffFilterParams& p, Picture& pic) {
  if (!RefFilterDraws(p)) return;
  for (const auto& [x, y] : ref::RectCallPixels(p.area, pic.w, pic.h)) RefFilterAt(p, pic, x, y);
}

// The reference line: the clip as the system clips segments, then the rule's pixel order.
void RefFilterLine(const EffFilterParams& p, Picture& pic) {
  if (!RefFilterDraws(p)) return;
  for (const auto& [x, y] : ref::LineCallPixels(p.area, pic.w, pic.h)) RefFilterAt(p, pic, x, y);
}

EffFilterParams RandomFilter(std::mt19937& rng, std::vector<uint8_t>& mask, int32_t w, int32_t h) {
  EffFilterParams p;
  const int32_t high = 256 * Uniform(rng, -1, 1);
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
  p.alpha = rng() % 2 ? 255 : Uniform(rng, 0, 300);
  p.mode = rng() % 10 ? 0 : Uniform(rng, 1, 3);
  if (rng() % 2) {
    p.area.maskWidth = Uniform(rng, rng() % 10 ? 1 : 0, 6);
    p.area.maskHeight = Uniform(rng, 1, 6);
    mask.assign(size_t(std::max(p.area.maskWidth, 1)) * p.area.maskHeight, 0);
    ref::FillEdgy(rng, mask.data(), mask.size());
    p.area.mask = mask.data();
    p.area.maskShift = Uniform(rng, 0, 10);
    const BltMaskLimits lim = BltLimitMask(p.area.maskShift, 0);
    p.area.maskLevel =
        rng() % 8 ? Uniform(rng, lim.lowEnd + 1, 254) : (rng() % 2 ? 255 : lim.lowEnd);
    p.area.maskOriginX = Uniform(rng, -9, 9);
    p.area.maskOriginY = Uniform(rng, -9, 9);
    p.area.maskInvert = rng() % 2;
  }
  return p;
}

template <class Real, class Ref>
void FilterDifferential(uint32_t seed, Real real, Ref reference) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> mask;
  for (int rep = 0; rep < 3000; ++rep) {
    Picture pic(Uniform(rng, 1, 14), Uniform(rng, 1, 14));
    ref::FillEdgy(rng, pic.Data(), pic.px.size());
    EffFilterParams p = RandomFilter(rng, mask, pic.w, pic.h);
    p.area.dst = pic.Data();
    p.area.width = pic.w;
    p.area.height = pic.h;
    Picture want = pic;
    real(p);
    reference(p, want);
    ASSERT_EQ(pic.px, want.px) << "rep " << rep << " rect " << p.area.x1 << "," << p.area.y1 << ","
                               << p.area.x2 << "," << p.area.y2 << " clip " << p.area.clipX1 << ","
                               << p.area.clipY1 << "," << p.area.clipX2 << "," << p.area.clipY2
                               << " alpha " << p.alpha << " mask " << (p.area.mask != nullptr);
  }
}

TEST(EffFilter, RectMatchesTheReference) { FilterDifferential(11, EffFilterRect, RefFilterRect); }
TEST(EffFilter, LineMatchesTheReference) { FilterDifferential(12, EffFilterLine, RefFilterLine); }

// A picture where every pixel is (x, y, x + y, 77) and a helper counting changed pixels.
Picture Coded(int32_t w, int32_t h) {
  Picture p(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* q = p.At(x, y);
      q[0] = uint8_t(10 + x), q[1] = uint8_t(20 + y), q[2] = uint8_t(30 + x + y), q[3] = 77;
    }
  return p;
}

EffFilterParams On(Picture& pic) {
  EffFilterParams p;
  p.area.dst = pic.Data();
  p.area.width = pic.w;
  p.area.height = pic.h;
  return p;
}

TEST(EffFilter, SingleStepExamples) {
  struct Case {
    const char* what;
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
    EffFilterParams p = On(pic);
    p.steps.mono = c.mono, p.steps.nega = c.nega, p.steps.tintLevel = c.level, p.steps.tintR = 10,
    p.steps.tintG = 20, p.steps.tintB = 30;
    p.steps.toneR = p.steps.toneG = p.steps.toneB = c.tone;
    p.steps.brightness = c.light;
    p.alpha = c.alpha;
    EffFilterRect(p);
    EXPECT_EQ(pic.px, (std::vector<uint8_t>{c.want[0], c.want[1], c.want[2], 99})) << c.what;
  }
}

TEST(EffFilter, NothingToDo) {
  std::vector<uint8_t> mask = {100, 200};
  struct Case {
    const char* what;
    EffFilterParams p;
  } cases[5];
  cases[0].what = "no effect";
  cases[1].what = "mode 2";
  cases[1].p.steps.nega = 255, cases[1].p.mode = 2;
  cases[2].what = "mask at its low end";
  cases[2].p.steps.nega = 255, cases[2].p.area.mask = mask.data(), cases[2].p.area.maskWidth = 2,
  cases[2].p.area.maskHeight = 1;
  cases[2].p.area.maskShift = 20, cases[2].p.area.maskLevel = -65280;
  cases[3].what = "clip off the picture";
  cases[3].p.steps.nega = 255, cases[3].p.area.clipX1 = 9, cases[3].p.area.clipY1 = 0,
  cases[3].p.area.clipX2 = 12, cases[3].p.area.clipY2 = 3;
  cases[4].what = "light 0 with tones 0";
  for (Case& c : cases) {
    Picture pic = Coded(6, 4);
    const Picture before = pic;
    c.p.area.dst = pic.Data(), c.p.area.width = 6, c.p.area.height = 4, c.p.area.x2 = 5,
    c.p.area.y2 = 3;
    EffFilterRect(c.p);
    EXPECT_EQ(pic.px, before.px) << c.what;
    EffFilterLine(c.p);
    EXPECT_EQ(pic.px, before.px) << c.what;
  }
  // A mask with offset 255 is ignored: the whole rectangle is filtered.
  Picture pic = Coded(6, 4), plain = Coded(6, 4);
  EffFilterParams p = On(pic), q = On(plain);
  p.steps.nega = q.steps.nega = 255;
  p.area.x2 = q.area.x2 = 5, p.area.y2 = q.area.y2 = 3;
  p.area.mask = mask.data(), p.area.maskWidth = 2, p.area.maskHeight = 1, p.area.maskLevel = 255;
  EffFilterRect(p);
  EffFilterRect(q);
  EXPECT_EQ(pic.px, plain.px);
}

std::vector<std::pair<int32_t, int32_t>> Changed(const Picture& a, const Picture& b) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (int32_t y = 0; y < a.h; ++y)
    for (int32_t x = 0; x < a.w; ++x)
      if (std::memcmp(&a.px[(size_t(y) * a.w + x) * 4], &b.px[(size_t(y) * a.w + x) * 4], 4))
        out.push_back({x, y});
  return out;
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
    EXPECT_EQ(ref::LinePixels(c.x1, c.y1, c.x2, c.y2), c.want);
    Picture pic = Coded(8, 8);
    const Picture before = pic;
    EffFilterParams p = On(pic);
    p.steps.nega = 255;
    p.area.x1 = c.x1, p.area.y1 = c.y1, p.area.x2 = c.x2, p.area.y2 = c.y2;
    EffFilterLine(p);
    Pixels want = c.want;
    std::sort(want.begin(), want.end(), [](auto a, auto b) {
      return std::pair(a.second, a.first) < std::pair(b.second, b.first);
    });
    EXPECT_EQ(Changed(pic, before), want) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

TEST(EffFilter, VerticalLineWalksTheMaskBothWays) {
  // A 1 x 4 mask: rows 0..3 hold 255, 0, 255, 0. A line drawn upward must use the rows going up.
  const uint8_t mask[4] = {255, 0, 255, 0};
  for (int32_t bottomUp = 0; bottomUp < 2; ++bottomUp)
    for (int32_t upward = 0; upward < 2; ++upward) {
      Picture pic = Coded(3, 8);
      const Picture before = pic;
      EffFilterParams p = On(pic);
      p.steps.nega = 255;
      p.area.bottomUp = bottomUp;
      p.area.mask = mask, p.area.maskWidth = 1, p.area.maskHeight = 4;
      p.area.x1 = p.area.x2 = 1;
      p.area.y1 = upward ? 6 : 1;
      p.area.y2 = upward ? 1 : 6;
      EffFilterLine(p);
      // Logical rows with even numbers get mask value 255, odd ones 0.
      for (int32_t y = 0; y < 8; ++y) {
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
    EffFilterParams p = On(pic);
    p.steps.nega = 255;
    p.area.x1 = c.x1, p.area.y1 = c.y1, p.area.x2 = c.x2, p.area.y2 = c.y2;
    EffFilterBox(p);
    EXPECT_EQ(Changed(pic, before).size(), c.outline)
        << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
    // Inverting twice would restore a pixel: every changed pixel must be inverted exactly once.
    for (const auto& [x, y] : Changed(pic, before))
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(pic.At(x, y)[k], 255 - const_cast<Picture&>(before).At(x, y)[k]);
  }
}

TEST(EffFilter, LinesStayInsideThePicture) {
  // Clip rectangles and segments far off the picture in every direction.
  std::mt19937 rng(31);
  for (int rep = 0; rep < 4000; ++rep) {
    Picture pic(Uniform(rng, 1, 9), Uniform(rng, 1, 9));
    EffFilterParams p = On(pic);
    p.steps.nega = 255;
    p.area.bottomUp = rng() % 2;
    p.area.x1 = Uniform(rng, -40, 40), p.area.y1 = Uniform(rng, -40, 40),
    p.area.x2 = Uniform(rng, -40, 40), p.area.y2 = Uniform(rng, -40, 40);
    if (rng() % 4) {
      p.area.clipX1 = Uniform(rng, -20, 20), p.area.clipY1 = Uniform(rng, -20, 20);
      p.area.clipX2 = Uniform(rng, -20, 20), p.area.clipY2 = Uniform(rng, -20, 20);
    }
    EffFilterLine(p);
    EffFilterBox(p);
  }
}

}  // namespace
