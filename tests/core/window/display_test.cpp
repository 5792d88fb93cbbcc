// The screen image: update rectangles, their invalidation in window coordinates, and painting
// unscaled, stretched, with shake and zoom.
#include <array>
#include <ostream>

#include "tests/core/window/win_fixture.h"

namespace {

// Clears the record log, then invalidates one rectangle of a dirty window through a list of its
// own.
void InvalidateOne(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  PlatRecordsClear();
  DirtyRectList list;
  DispRectListInit(&list);
  DispRectListAdd(&list, x1, y1, x2, y2);
  gWindowDirty = 1;
  DispInvalidateRects(&list);
  DispRectListFree(&list);
}

// Clears the record log, then paints the whole window once.
void PaintWhole() {
  PlatRecordsClear();
  PlatWindowInvalidate(gMainWnd, nullptr);
  DispPaint();
}

// However many rectangles are added, each is kept in order with its own corners, and a freed
// list starts empty again.
TEST_F(WinFixture, UpdateListKeepsEveryRectangleInOrder) {
  DirtyRectList list;
  DispRectListInit(&list);
  for (int32_t round = 0; round < 2; ++round) {
    for (int32_t i = 0; i < 1500; ++i)
      ASSERT_EQ(DispRectListAdd(&list, i, -i, i + 7, 2 * i), i + 1) << "round " << round;
    ASSERT_EQ(list.count, 1500);
    for (int32_t i = 0; i < list.count; ++i) {
      const DirtyRect& r = list.items[i];
      ASSERT_EQ((std::array{r.x1, r.y1, r.x2, r.y2}), (std::array{i, -i, i + 7, 2 * i})) << i;
    }
    DispRectListFree(&list);
    EXPECT_EQ(list.count, 0);
  }
}

struct ZoomCase {
  int32_t zoom, cx, cy;
  int32_t applies;
  DispZoomSource source;
};

void PrintTo(const ZoomCase& c, std::ostream* os) {
  *os << "zoom " << c.zoom << " at " << c.cx << "," << c.cy;
}

class ZoomRect : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomRect, SourceInTopDownRows) {
  const ZoomCase& c = GetParam();
  DispZoomSource s{};
  ASSERT_EQ(DispZoomRect(c.zoom, c.cx, c.cy, &s), c.applies);
  if (!c.applies) return;
  EXPECT_EQ(s.x, c.source.x);
  EXPECT_EQ(s.y, c.source.y);
  EXPECT_EQ(s.width, c.source.width);
  EXPECT_EQ(s.height, c.source.height);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZoomRect,
    ::testing::Values(ZoomCase{255, 100, 50, 1, {100, 50, 1, 1}},
                      ZoomCase{300, 0, 479, 1, {0, 479, 1, 1}},
                      // m = 127: 161..478 wide, 121..359 high around (320, 240).
                      ZoomCase{128, 320, 240, 1, {161, 121, 318, 239}},
                      // Near the top-left corner the rectangle keeps to the corner.
                      ZoomCase{128, 0, 0, 1, {0, 0, 319, 239}},
                      ZoomCase{1, 320, 240, 1, {2, 1, 636, 478}},
                      // Shrinking reaches outside the picture on every side.
                      ZoomCase{-255, 320, 240, 1, {-1280, -961, 3197, 2397}},
                      ZoomCase{0, 320, 240, 0, {}}, ZoomCase{128, 640, 240, 0, {}},
                      ZoomCase{128, 320, -1, 0, {}}, ZoomCase{128, -1, 0, 0, {}}));

struct InvalidateCase {
  int32_t sizeMode;
  DirtyRect rect;
  PlatRect expected;
};

void PrintTo(const InvalidateCase& c, std::ostream* os) {
  *os << "mode " << c.sizeMode << " rect " << c.rect.x1 << "," << c.rect.y1 << "," << c.rect.x2
      << "," << c.rect.y2;
}

class Invalidate : public WinFixture, public ::testing::WithParamInterface<InvalidateCase> {};

TEST_P(Invalidate, RectanglesInWindowCoordinates) {
  const InvalidateCase& c = GetParam();
  Open();
  SetSizeModeAndPump(c.sizeMode);
  InvalidateOne(c.rect.x1, c.rect.y1, c.rect.x2, c.rect.y2);
  ExpectOneInvalidation(c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Invalidate,
    ::testing::Values(InvalidateCase{1, {5, 10, 20, 30}, {4, 10, 21, 31}},
                      InvalidateCase{1, {0, 0, 639, 479}, {0, 0, 640, 480}},
                      // 320 x 240: multiply first, then divide; the odd left edge goes down by 1.
                      InvalidateCase{2, {5, 10, 20, 30}, {2, 5, 10, 15}},
                      InvalidateCase{2, {7, 0, 9, 1}, {2, 0, 5, 1}},
                      InvalidateCase{6, {100, 100, 199, 199}, {74, 75, 150, 150}},
                      InvalidateCase{0, {3, 10, 20, 30}, {2, 10, 21, 31}}));

TEST_F(WinFixture, NothingIsInvalidatedWhileTheWindowIsClean) {
  Open();
  PlatRecordsClear();
  DirtyRectList list;
  DispRectListInit(&list);
  DispRectListAdd(&list, 0, 0, 10, 10);
  gWindowDirty = 0;
  DispInvalidateRects(&list);
  EXPECT_EQ(PlatRecordInvalidationCount(), 0);
  // A dirty window with an empty list invalidates nothing either.
  DispRectListFree(&list);
  gWindowDirty = 1;
  DispInvalidateRects(&list);
  EXPECT_EQ(PlatRecordInvalidationCount(), 0);
  DispRectListFree(&list);
}

TEST_F(WinFixture, ShakeChangeRepaintsTheWholeWindowOnce) {
  Open();
  PlatRecordsClear();
  gWindowDirty = 0;
  gShakeX = 4;
  EXPECT_EQ(DispCheckRedraw(&gUpdateRects), 3);
  DispInvalidateRects(&gUpdateRects);
  ASSERT_EQ(PlatRecordInvalidationCount(), 1);
  EXPECT_EQ(PlatRecordInvalidation(0).right, 640);
  EXPECT_EQ(gWindowDirty, 1);
  gWindowDirty = 0;
  EXPECT_EQ(DispCheckRedraw(&gUpdateRects), 0);
  // Moving only the zoom centre while no zoom runs repaints nothing.
  gShakeZoomX = 100;
  EXPECT_EQ(DispCheckRedraw(&gUpdateRects), 0);
  gShakeZoom = 10;
  EXPECT_EQ(DispCheckRedraw(&gUpdateRects), 3);
}

struct PaintCase {
  int32_t sizeMode;
  int32_t shakeX, shakeY, zoom, zoomX, zoomY;
  PlatPaintRecord expected;  // window not compared
};

void PrintTo(const PaintCase& c, std::ostream* os) {
  *os << "mode " << c.sizeMode << " shake " << c.shakeX << "," << c.shakeY << " zoom " << c.zoom
      << " at " << c.zoomX << "," << c.zoomY;
}

class Paint : public WinFixture, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(Paint, OneCallForTheWholePicture) {
  const PaintCase& c = GetParam();
  Open();
  SetSizeModeAndPump(c.sizeMode);
  gShakeX = c.shakeX;
  gShakeY = c.shakeY;
  gShakeZoom = c.zoom;
  gShakeZoomX = c.zoomX;
  gShakeZoomY = c.zoomY;
  PaintWhole();
  ASSERT_EQ(PlatRecordPaintCount(), 1);
  PlatPaintRecord p = PlatRecordPaint(0);
  const PlatPaintRecord& e = c.expected;
  EXPECT_EQ(p.stretched, e.stretched);
  EXPECT_EQ(p.srcX, e.srcX);
  EXPECT_EQ(p.srcY, e.srcY);
  EXPECT_EQ(p.srcW, e.srcW);
  EXPECT_EQ(p.srcH, e.srcH);
  EXPECT_EQ(p.dstX, e.dstX);
  EXPECT_EQ(p.dstY, e.dstY);
  if (e.stretched) {
    EXPECT_EQ(p.dstW, e.dstW);
    EXPECT_EQ(p.dstH, e.dstH);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Paint,
    ::testing::Values(PaintCase{1, 0, 0, 0, 0, 0, {0, 0, 0, 0, 640, 480, 0, 0, 640, 480}},
                      PaintCase{1, 4, -2, 0, 0, 0, {0, 0, 0, 0, 640, 480, 4, -2, 640, 480}},
                      PaintCase{0, 4, -2, 0, 0, 0, {0, 0, 0, 0, 640, 480, 4, -2, 640, 480}},
                      PaintCase{2, 0, 0, 0, 0, 0, {0, 1, 0, 0, 640, 480, 0, 0, 320, 240}},
                      PaintCase{2, 4, -2, 0, 0, 0, {0, 1, 0, 0, 640, 480, 2, -1, 320, 240}},
                      PaintCase{6, 4, -2, 0, 0, 0, {0, 1, 0, 0, 640, 480, 3, -1, 480, 360}},
                      PaintCase{4, 0, 0, 0, 0, 0, {0, 1, 0, 0, 640, 480, 0, 0, 1024, 768}},
                      PaintCase{1, 0, 0, 128, 320, 240, {0, 1, 161, 121, 318, 239, 0, 0, 640, 480}},
                      PaintCase{2, 4, -2, 255, 10, 20, {0, 1, 10, 20, 1, 1, 2, -1, 320, 240}},
                      // A zoom centred off the screen is ignored; the shake still applies.
                      PaintCase{1, 4, -2, 128, 700, 240, {0, 0, 0, 0, 640, 480, 4, -2, 640, 480}}));

// The screen image in the window, pixel by pixel.
class PaintPixels : public WinFixture {
 protected:
  void Fill() {
    auto* p = gBackBuffer;
    for (int32_t y = 0; y < 480; ++y)
      for (int32_t x = 0; x < 640; ++x) {
        uint8_t* px = p + (y * 640 + x) * 4;
        px[0] = static_cast<uint8_t>(x);
        px[1] = static_cast<uint8_t>(y);
        px[2] = static_cast<uint8_t>(x >> 8 | (y >> 8) << 4);
        px[3] = 0;
      }
  }
  const uint8_t* Shown(int32_t x, int32_t y) {
    int32_t w = 0, h = 0;
    const uint8_t* img = PlatWindowImage(gMainWnd, &w, &h);
    return img + (y * w + x) * 4;
  }
  void Repaint() {
    PlatWindowInvalidate(gMainWnd, nullptr);
    DispPaint();
  }
};

TEST_F(PaintPixels, ZoomAt255ShowsTheCentrePixelEverywhere) {
  Open();
  Fill();
  gShakeZoom = 255;
  gShakeZoomX = 300;
  gShakeZoomY = 7;
  Repaint();
  for (auto [x, y] : {std::pair{0, 0}, {639, 479}, {320, 200}}) {
    EXPECT_EQ(Shown(x, y)[0], 300 & 0xFF);
    EXPECT_EQ(Shown(x, y)[1], 7);
    EXPECT_EQ(Shown(x, y)[2], 1);
  }
}

TEST_F(PaintPixels, ShrunkPictureIsSurroundedByBlack) {
  Open();
  Fill();
  gShakeZoom = -255;
  gShakeZoomX = 320;
  gShakeZoomY = 240;
  Repaint();
  const uint8_t* corner = Shown(0, 0);
  EXPECT_EQ(corner[0] | corner[1] | corner[2], 0);
  // The picture's centre stays near the window's centre.
  const uint8_t* centre = Shown(320, 240);
  EXPECT_NEAR(centre[0], 320 & 0xFF, 8);
  EXPECT_NEAR(centre[1], 240, 8);
}

TEST_F(PaintPixels, ShakeMovesThePicture) {
  Open();
  Fill();
  gShakeX = 4;
  gShakeY = -2;
  Repaint();
  const uint8_t* p = Shown(10, 10);
  EXPECT_EQ(p[0], 6);
  EXPECT_EQ(p[1], 12);
}

}  // namespace

namespace {

TEST_F(WinFixture, CentredScreenSaverDrawsInTheMiddleWithoutShake) {
  PlatSetModulePath("C:\\GAME\\GAME.SCR");
  SysStartup("/s");
  ASSERT_EQ(SysScreenSaverArgs(), 0);
  ASSERT_NE(WinCreateMainWindow(), 0);
  EXPECT_EQ(gSizeMode, 4);
  WinApplyPlacement(gPendingPlacement);
  Pump();
  gShakeX = 8;
  gShakeZoom = 100;
  gShakeZoomX = 320;
  gShakeZoomY = 240;
  PaintWhole();
  ASSERT_EQ(PlatRecordPaintCount(), 1);
  PlatPaintRecord p = PlatRecordPaint(0);
  EXPECT_EQ(p.stretched, 0);
  EXPECT_EQ(p.dstX, 192);
  EXPECT_EQ(p.dstY, 144);
  gWindowDirty = 1;
  DispCheckRedraw(&gUpdateRects);
  DispInvalidateRects(&gUpdateRects);  // the shake change: the whole window
  InvalidateOne(1, 2, 3, 4);
  ExpectOneInvalidation({192, 146, 196, 149});
}

TEST_F(WinFixture, MenuBarInFullScreenCoversThePictureTop) {
  gDebugMode = 1;
  PlatHostSetScreen(640, 480);
  Open();
  ASSERT_EQ(gFullScreen, 1);
  PlatSendMessage(gMainWnd, PlatMsgKind::MouseMove, 0, 100, 200);  // bar hidden
  PlatSendMessage(gMainWnd, PlatMsgKind::MouseMove, 0, 100, 2);    // bar shown
  ASSERT_EQ(gMenuShown, 1);
  Pump();
  PaintWhole();
  ASSERT_EQ(PlatRecordPaintCount(), 1);
  PlatPaintRecord p = PlatRecordPaint(0);
  EXPECT_EQ(p.stretched, 0);
  EXPECT_EQ(p.dstY, -gMenuHeight);
  InvalidateOne(0, 100, 9, 109);
  ASSERT_EQ(PlatRecordInvalidationCount(), 1);
  EXPECT_EQ(PlatRecordInvalidation(0).top, 100 - gMenuHeight);
  EXPECT_EQ(PlatRecordInvalidation(0).bottom, 110 - gMenuHeight);
}

}  // namespace

namespace {

// A shake offset from the game's tables may be any number: one that puts the picture wholly
// outside the window draws none of it, in an unscaled and in a stretched window.
struct FarShake {
  int32_t sizeMode;
  int32_t x, y;
  int32_t desktopWidth = 1024, desktopHeight = 768;
};

void PrintTo(const FarShake& c, std::ostream* os) {
  *os << "mode " << c.sizeMode << " shake " << c.x << "," << c.y << " on " << c.desktopWidth << "x"
      << c.desktopHeight;
}

class FarShakePaint : public PaintPixels, public ::testing::WithParamInterface<FarShake> {};

TEST_P(FarShakePaint, DrawsNothingOfThePicture) {
  const FarShake& c = GetParam();
  PlatHostSetScreen(c.desktopWidth, c.desktopHeight);
  Open();
  SetSizeModeAndPump(c.sizeMode);
  Repaint();  // the zero-filled picture: the window is black
  Fill();
  gShakeX = c.x;
  gShakeY = c.y;
  Repaint();
  int32_t w = 0, h = 0;
  ASSERT_NE(PlatWindowImage(gMainWnd, &w, &h), nullptr);
  for (auto [x, y] : {std::pair{10, 10}, {w - 1, h - 1}, {w / 2, h / 2}}) {
    const uint8_t* p = Shown(x, y);
    EXPECT_EQ(p[0] | p[1] | p[2], 0) << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, FarShakePaint,
    ::testing::Values(FarShake{1, INT32_MAX, 0}, FarShake{1, 0, INT32_MAX},
                      FarShake{1, INT32_MIN, INT32_MIN}, FarShake{2, INT32_MAX, INT32_MAX},
                      FarShake{4, INT32_MAX, 0}, FarShake{4, INT32_MIN, 0},
                      FarShake{6, 0, INT32_MIN},
                      // Scaled to a 1920-wide window this offset is 100 short of 2^32.
                      FarShake{4, 1431655732, 0, 1920, 1080}));

}  // namespace
