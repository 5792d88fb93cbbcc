// The picture's fit on a larger screen: the fit's sizes and places, every source pixel kept the
// same width, exact whole factors, and a changed rectangle redrawn alone giving what a whole
// redraw gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "platform/common/window/scale.h"

namespace {

struct Picture {
  int32_t width, height;
  std::vector<uint8_t> bgra;
  uint32_t At(int32_t x, int32_t y) const {
    uint32_t p;
    std::memcpy(&p, &bgra[(size_t(y) * width + x) * 4], 4);
    return p;
  }
};

Picture Checkerboard(int32_t w, int32_t h) {
  Picture p{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      std::memset(&p.bgra[(size_t(y) * w + x) * 4], (x + y) % 2 ? 255 : 0, 4);
  return p;
}

Picture Scaled(const Picture& src, const WinFit& fit) {
  WinScaleTable table;
  WinScalePrepare(&table, fit, src.width, src.height);
  Picture out{fit.width, fit.height, std::vector<uint8_t>(size_t(fit.width) * fit.height * 4)};
  WinScaleRect(table, src.bgra.data(), src.width * 4, PlatRect{0, 0, fit.width, fit.height},
               out.bgra.data(), fit.width * 4);
  return out;
}

Picture Noise(int32_t w, int32_t h, uint32_t seed) {
  std::mt19937 rng(seed);
  Picture p{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
  for (auto& b : p.bgra) b = static_cast<uint8_t>(rng());
  return p;
}

TEST(WinFitPicture, KeepsTheShapeCentredWithTheLargestWholeFactor) {
  struct Case {
    int32_t areaW, areaH;
    WinFit expected;
  } cases[] = {
      {640, 480, {1, 640, 480, 0, 0}},        // the picture as it is
      {1280, 960, {2, 1280, 960, 0, 0}},      // a whole factor
      {1920, 1080, {2, 1440, 1080, 240, 0}},  // 2.25: bars left and right
      {3840, 2160, {4, 2880, 2160, 480, 0}},  // 4.5
      {1280, 1024, {2, 1280, 960, 0, 32}},    // bars above and below
      {1000, 600, {1, 800, 600, 100, 0}},     // a window not a multiple of the picture
      {320, 240, {1, 320, 240, 0, 0}},        // smaller than the picture
      {0, 480, {1, 640, 480, 0, 0}},          // not laid out yet
  };
  for (const Case& c : cases) {
    WinFit f = WinFitPicture(640, 480, c.areaW, c.areaH);
    EXPECT_EQ(f.factor, c.expected.factor) << c.areaW << "x" << c.areaH;
    EXPECT_EQ(f.width, c.expected.width) << c.areaW << "x" << c.areaH;
    EXPECT_EQ(f.height, c.expected.height) << c.areaW << "x" << c.areaH;
    EXPECT_EQ(f.x, c.expected.x) << c.areaW << "x" << c.areaH;
    EXPECT_EQ(f.y, c.expected.y) << c.areaW << "x" << c.areaH;
  }
}

// Along one row of a one-pixel checkerboard, the share of the screen each source column takes:
// the columns showing it alone count whole, a blended column by its mix. Plain nearest at 2.25
// gives 2 or 3 columns; here every column takes 2.25, with at most one blended column between
// two neighbours (from twice the picture's size on, where a source pixel spans two columns).
TEST(WinScaleRect, EverySourceColumnHasTheSameWidth) {
  for (auto [areaW, areaH] : {std::pair{1920, 1080}, {3840, 2160}, {2000, 1500}}) {
    const Picture src = Checkerboard(640, 480);
    const WinFit fit = WinFitPicture(640, 480, areaW, areaH);
    const Picture out = Scaled(src, fit);
    // Runs of pure columns alternate black (even source columns) and white; a blended column
    // between two runs gives its white part to the white one and the rest to the black one.
    std::vector<double> share;
    double carry = 0;  // what a blended column gave to the run that follows it
    int32_t blended = 0;
    for (int32_t x = 0; x < fit.width; ++x) {
      const uint32_t v = out.At(x, 0) & 0xFF;
      const bool white = share.size() % 2 == 0;  // the current run is source column size - 1
      if (v == 0 || v == 255) {
        if (share.empty() || (v == 255) != white) share.push_back(carry), carry = 0;
        share.back() += 1;
        blended = 0;
        continue;
      }
      ASSERT_LE(++blended, 1) << areaW << ": two blended columns at " << x;
      const double w = v / 255.0;
      share.back() += white ? w : 1 - w;
      carry = white ? 1 - w : w;
    }
    ASSERT_EQ(share.size(), 640u) << areaW << "x" << areaH;
    const double width = double(fit.width) / 640;
    for (int32_t j = 1; j < 639; ++j)
      EXPECT_NEAR(share[j], width, 0.01) << areaW << "x" << areaH << " source column " << j;
  }
}

TEST(WinScaleRect, AWholeFactorIsPlainNearest) {
  const Picture src = Checkerboard(64, 48);
  const WinFit fit = WinFitPicture(64, 48, 192, 144);
  ASSERT_EQ(fit.factor, 3);
  const Picture out = Scaled(src, fit);
  for (int32_t y = 0; y < out.height; ++y)
    for (int32_t x = 0; x < out.width; ++x) ASSERT_EQ(out.At(x, y), src.At(x / 3, y / 3));
}

// What a frame changed, redrawn alone over the previous fitted picture, gives what a whole
// redraw gives: the mapped rectangle holds every screen pixel the change reaches.
TEST(WinScaleRect, AChangedRectangleRedrawnAloneMatchesAWholeRedraw) {
  std::mt19937 rng(5);
  const Picture src = Noise(640, 480, 5);
  for (auto [areaW, areaH] : {std::pair{1920, 1080}, {3840, 2160}, {1280, 1024}, {700, 500}}) {
    const WinFit fit = WinFitPicture(640, 480, areaW, areaH);
    WinScaleTable table;
    WinScalePrepare(&table, fit, 640, 480);
    Picture shown = Scaled(src, fit);
    Picture changed = src;
    for (int32_t k = 0; k < 20; ++k) {
      const int32_t x = rng() % 640, y = rng() % 480;
      const PlatRect r{x, y, std::min(x + 1 + int32_t(rng() % 40), 640),
                       std::min(y + 1 + int32_t(rng() % 40), 480)};
      for (int32_t yy = r.top; yy < r.bottom; ++yy)
        for (int32_t xx = r.left; xx < r.right; ++xx)
          changed.bgra[(size_t(yy) * 640 + xx) * 4 + 1] ^= 0x5A;
      const PlatRect out = WinFitRect(fit, 640, 480, r);
      WinScaleRect(table, changed.bgra.data(), 640 * 4, out, shown.bgra.data(), fit.width * 4);
    }
    EXPECT_EQ(shown.bgra, Scaled(changed, fit).bgra) << areaW << "x" << areaH;
  }
}

// Every vector form the processor has gives the one-pixel form's bytes, whole and in rectangles
// whose widths leave every remainder of a vector, at whole and fractional factors, both ways.
TEST(WinScaleRect, EveryFormGivesTheSameBytes) {
  const int32_t chosen = WinScaleForm();
  const Picture src = Noise(211, 97, 9);
  for (auto [areaW, areaH] : {std::pair{1913, 1080}, {633, 291}, {1000, 300}, {422, 194}}) {
    const WinFit fit = WinFitPicture(src.width, src.height, areaW, areaH);
    WinScaleTable table;
    WinScalePrepare(&table, fit, src.width, src.height);
    std::vector<uint8_t> expected;
    for (int32_t form : {kWinScalePixel, kWinScaleSse2, kWinScaleAvx2}) {
      if (!WinSetScaleForm(form)) continue;
      std::vector<uint8_t> out(size_t(fit.width) * fit.height * 4, 0);
      WinScaleRect(table, src.bgra.data(), src.width * 4, PlatRect{0, 0, fit.width, fit.height},
                   out.data(), fit.width * 4);
      if (expected.empty()) expected = out;
      EXPECT_EQ(out, expected) << WinScaleFormName(form) << " whole at " << areaW << "x" << areaH;
      std::fill(out.begin(), out.end(), 0);
      // Strips 1 to 17 columns wide side by side, starting at every offset.
      for (int32_t x = 0, w = 1; x < fit.width; x += w, w = w % 17 + 1)
        WinScaleRect(table, src.bgra.data(), src.width * 4,
                     PlatRect{x, 0, std::min(x + w, fit.width), fit.height}, out.data(),
                     fit.width * 4);
      EXPECT_EQ(out, expected) << WinScaleFormName(form) << " in strips at " << areaW << "x"
                               << areaH;
    }
  }
  WinSetScaleForm(chosen);
}

}  // namespace
