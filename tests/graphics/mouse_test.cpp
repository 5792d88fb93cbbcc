// The game's mouse cursors built from their pictures: frames, hot spot, colour key, the black
// and white form, the selection and the animation on the thread clock, shown over the window.
#include <cstring>
#include <set>
#include <string>

#include "core/config/frame.h"
#include "core/config/settings.h"
#include "core/config/system.h"
#include "core/window/keys.h"
#include "core/window/pacing.h"
#include "graphics/mouse.h"
#include "platform/common/window/window_model.h"
#include "platform/plat_window.h"
#include "tests/support/graphics_fixture.h"
#include "tests/support/main_window.h"

namespace {

class MouseTest : public GrpTest {
 protected:
  void SetUp() override {
    GrpTest::SetUp();
    SupportMainWindowOpen();
    for (MouseCursorConfig& c : gMouseCursorConfigs) c = MouseCursorConfig{"", 8, 1000};
    gDebugMode = 0;
    gCurMonoCursor = 0;
    gMouseFocus = 0;
    gThreadClock = 5000;
  }
  void TearDown() override {
    CurFreeMice();
    SupportMainWindowClose();
    GrpTest::TearDown();
  }
  // A picture of `frames` cells: frame k's cell is filled with colour (k + 1) x 10 (blue, green
  // and red alike); the marker cell has one blue pixel at (5, 7). With alpha, the rest is
  // transparent.
  static PicImage Strip(int32_t frames, bool alpha) {
    PicImage p;
    p.width = 8 + 32 * frames;
    p.height = 80;
    p.bgra.assign(p.width * p.height * 4, 0);
    for (int32_t i = 0; i < p.width * p.height; ++i) p.bgra[i * 4 + 3] = alpha ? 0 : 255;
    auto set = [&](int32_t x, int32_t y, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
      uint8_t* px = &p.bgra[(y * p.width + x) * 4];
      px[0] = b, px[1] = g, px[2] = r, px[3] = a;
    };
    for (int32_t k = 0; k < frames; ++k)
      for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x) {
          const uint8_t v = static_cast<uint8_t>((k + 1) * 10);
          set(8 + 32 * k + x, 8 + y, v, v, v, 255);
        }
    set(8 + 5, 48 + 7, 9, 0, 0, 255);
    return p;
  }
  static void Configure(int32_t n, const char* name, int32_t cont, int32_t speed) {
    std::strcpy(gMouseCursorConfigs[n].name, name);
    gMouseCursorConfigs[n].cont = cont;
    gMouseCursorConfigs[n].speed = speed;
  }
  // Pixel (x, y) of a pointer picture as 0xAARRGGBB.
  static uint32_t Pixel(PlatCursor c, int32_t x, int32_t y) {
    const WinCursorSlot* s = WinModelCursor(c);
    const uint8_t* p = &s->pixels[(y * s->width + x) * 4];
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  }
};

TEST_F(MouseTest, FramesHotSpotAndTheBlackAndWhiteForm) {
  PicImage p = Strip(3, true);
  auto put = [&p](int32_t x, int32_t y, uint8_t v, uint8_t a) {
    uint8_t* px = &p.bgra[(y * p.width + x) * 4];
    px[0] = px[1] = px[2] = v, px[3] = a;
  };
  put(8 + 1, 8, 127, 255);  // grey 127: weighted sum 12700, white
  put(8 + 2, 8, 126, 255);  // below: black
  put(8 + 3, 8, 200, 127);  // alpha below 128: transparent
  PutFile("PDT/CUR.PDT", PicWritePdt10(p, true));
  Configure(0, "CUR", 3, 300);
  CurLoadMouse(0);
  const MouseCursor& c = gMouseCursors[0];
  EXPECT_EQ(c.picture.data.data, nullptr);  // freed once built
  for (int32_t k = 0; k < 3; ++k) {
    ASSERT_NE(c.frames[k][0], 0) << k;
    ASSERT_NE(c.frames[k][1], 0) << k;
    const WinCursorSlot* s = WinModelCursor(c.frames[k][0]);
    EXPECT_EQ(s->hotX, 5);
    EXPECT_EQ(s->hotY, 7);
    const uint32_t v = (k + 1) * 10;
    EXPECT_EQ(Pixel(c.frames[k][0], 20, 20), 0xFF000000u | v << 16 | v << 8 | v) << k;
  }
  EXPECT_EQ(c.frames[3][0], 0);
  EXPECT_EQ(Pixel(c.frames[0][1], 1, 0), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(c.frames[0][1], 2, 0), 0xFF000000u);
  EXPECT_EQ(Pixel(c.frames[0][1], 3, 0) >> 24, 0u);
  EXPECT_EQ(Pixel(c.frames[0][0], 3, 0) >> 24, 0u);
}

TEST_F(MouseTest, AnOpaquePictureIsKeyedByItsFirstPixel) {
  PicImage p = Strip(2, false);
  for (int32_t i = 0; i < p.width * p.height; ++i)
    if (p.bgra[i * 4] == 0) p.bgra[i * 4] = p.bgra[i * 4 + 2] = 255;  // magenta background
  for (int32_t x = 0; x < 4; ++x) {                                   // magenta inside frame 1 too
    uint8_t* px = &p.bgra[(8 * p.width + 8 + 32 + x) * 4];
    px[0] = px[2] = 255, px[1] = 0;
  }
  PutFile("G00/KEY.G00", PicWriteG00Type0(p));
  Configure(1, "KEY", 2, 100);
  CurLoadMouse(1);
  for (int32_t k = 0; k < 2; ++k) {
    const PlatCursor h = gMouseCursors[1].frames[k][0];
    ASSERT_NE(h, 0);
    for (int32_t y = 0; y < 32; ++y)
      for (int32_t x = 0; x < 32; ++x) {
        const uint32_t px = Pixel(h, x, y);
        EXPECT_TRUE(px >> 24 == 0 || (px & 0xFFFFFF) != 0xFF00FF) << k << " " << x << "," << y;
      }
  }
}

TEST_F(MouseTest, CountsAndSpeedsAreHeldToTheirRange) {
  PutFile("PDT/WIDE.PDT", PicWritePdt10(Strip(40, true), true));
  struct Case {
    int32_t cont, speed, frames, cycle;
  };
  const Case cases[] = {
      {40, 1000, 32, 1000}, {0, 100, 1, 100}, {-3, -50, 1, 0}, {8, 1000, 8, 1000}};
  for (const Case& c : cases) {
    Configure(2, "WIDE", c.cont, c.speed);
    CurLoadMouse(2);
    EXPECT_EQ(gMouseCursors[2].frameCount, c.frames) << c.cont;
    EXPECT_EQ(gMouseCursors[2].cycleTime, c.cycle) << c.speed;
    EXPECT_NE(gMouseCursors[2].frames[c.frames - 1][0], 0) << c.cont;
  }
  // A rebuild frees the pointer pictures it had before.
  int32_t used = 0;
  for (const WinCursorSlot& s : gWinCursors) used += s.used ? 1 : 0;
  CurLoadMouse(2);
  int32_t after = 0;
  for (const WinCursorSlot& s : gWinCursors) after += s.used ? 1 : 0;
  EXPECT_EQ(after, used);
}

TEST_F(MouseTest, SelectionAnimationAndTheShownPointer) {
  PutFile("PDT/ANI.PDT", PicWritePdt10(Strip(8, true), true));
  Configure(0, "ANI", 8, 1000);
  Configure(5, "ANI", 8, 1000);
  Configure(6, "MISSING", 8, 1000);
  gDebugMode = 1;  // a missing picture is only reported
  for (int32_t n = 0; n < kMouseCursorCount; ++n) CurLoadMouse(n);
  char missing[kFrameNameSize] = "";
  EXPECT_EQ(CurCheckMouseFile(6, missing), 0);
  EXPECT_STREQ(missing, "MISSING");
  EXPECT_EQ(CurCheckMouseFile(5, nullptr), 1);
  EXPECT_EQ(CurCheckMouseFile(7, nullptr), 2);
  for (auto [asked, selected] : {std::pair{5, 5}, {70, 0}, {6, 0}, {7, 0}, {-1, -1}}) {
    CurSelectMouse(asked);
    EXPECT_EQ(gMouseCursorNo, selected) << asked;
  }
  // 8 frames in 1000 ms: the frame changes every 125 ms of the thread clock.
  CurSelectMouse(5);
  CurOnSetCursor();
  EXPECT_EQ(PlatCursorGetImage(), gMouseCursors[5].frames[0][0]);
  std::string frames;
  for (int32_t t = 0; t <= 1100; t += 25) {
    gThreadClock = 5000 + t;
    CurAnimMouse();
    frames += std::to_string(gMouseCursorFrame);
  }
  EXPECT_EQ(frames, "000001111122222333334444455555666667777700000");
  EXPECT_EQ(PlatCursorGetImage(), gMouseCursors[5].frames[0][0]);
  gCurMonoCursor = 1;
  CurOnSetCursor();
  EXPECT_EQ(PlatCursorGetImage(), gMouseCursors[5].frames[0][1]);
  // Outside the client area the arrow; over a debug window the pointer is left as it is.
  gMouseFocus = 2;
  CurOnSetCursor();
  EXPECT_EQ(PlatCursorGetImage(), 0);
  gMouseFocus = 3;
  PlatCursorSetImage(gMouseCursors[0].frames[1][0]);
  CurOnSetCursor();
  EXPECT_EQ(PlatCursorGetImage(), gMouseCursors[0].frames[1][0]);
}

}  // namespace
