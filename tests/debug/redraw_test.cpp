// The redraw-mask view's tint of the screen image.
#include <gtest/gtest.h>

#include <vector>

#include "blit/tables.h"
#include "core/window/display.h"
#include "debug/redraw.h"

namespace {

class RedrawMask : public ::testing::Test {
 protected:
  void SetUp() override {
    BltBuildTables();
    saved_ = gBackBuffer;
    savedW_ = gScreenWidth;
    savedH_ = gScreenHeight;
    savedClip_ = gScreenClip;
  }
  void TearDown() override {
    gBackBuffer = saved_;
    gScreenWidth = savedW_;
    gScreenHeight = savedH_;
    gScreenClip = savedClip_;
    BltFreeTables();
  }
  // A screen of one grey (blue, green, red = level, alpha 7) of the given size.
  std::vector<uint8_t> Screen(int32_t w, int32_t h, uint8_t level) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, level);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 7;
    gBackBuffer = px.data();
    gScreenWidth = w;
    gScreenHeight = h;
    DispSetScreenClip(0, 0, 0, 0, 1);
    return px;
  }
  uint8_t* saved_;
  int32_t savedW_, savedH_;
  DirtyRect savedClip_;
};

// d + trunc((c - d) x 16 / 255) for each colour byte; alpha stays.
TEST_F(RedrawMask, TintsEveryPixelTowardBlueByTheBlendRule) {
  std::vector<uint8_t> px = Screen(640, 480, 100);
  gBackBuffer = px.data();
  DbgFillScreen();
  for (size_t at : {size_t{0}, (size_t{479} * 640 + 639) * 4}) {
    EXPECT_EQ(px[at + 0], 100 + (200 - 100) * 16 / 255);  // blue
    EXPECT_EQ(px[at + 1], 100 - (100 - 64) * 16 / 255);   // green: trunc toward zero
    EXPECT_EQ(px[at + 2], 100 - (100 - 32) * 16 / 255);   // red
    EXPECT_EQ(px[at + 3], 7);
  }
  // A still screen keeps gaining tint.
  DbgFillScreen();
  EXPECT_EQ(px[0], 106 + (200 - 106) * 16 / 255);
}

// The tint covers 640 x 480 whatever the screen, and stays inside the clip rectangle.
TEST_F(RedrawMask, StaysInsideTheScreenAndItsClip) {
  std::vector<uint8_t> px = Screen(800, 600, 0);
  gBackBuffer = px.data();
  DbgFillScreen();
  EXPECT_NE(px[(479 * 800 + 639) * 4], 0);
  EXPECT_EQ(px[(479 * 800 + 640) * 4], 0);
  EXPECT_EQ(px[(480 * 800 + 0) * 4], 0);
  std::vector<uint8_t> small = Screen(320, 240, 0);
  gBackBuffer = small.data();
  DispSetScreenClip(10, 10, 19, 19, 0);
  DbgFillScreen();
  EXPECT_EQ(small[(9 * 320 + 10) * 4], 0);
  EXPECT_NE(small[(10 * 320 + 10) * 4], 0);
  EXPECT_EQ(small[(20 * 320 + 19) * 4], 0);
}

}  // namespace
