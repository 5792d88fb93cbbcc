// The window model on the headless backend: queue, dispatch, invalidation, painting, sizes,
// menus, keys, pointer, display switch and the single-instance search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/common/window/window_model.h"
#include "platform/plat_window.h"
#include "platform/plat_window_host.h"
#include "tests/platform/window/drain.h"

namespace {

// Drives the window layer on the headless backend as a user, the host or the program would, then
// checks the messages, pixels, sizes and records that result. Messages are watched on two paths:
// Record stores in gSeen those that reach a window procedure, while Drain takes queued ones
// without dispatching them, so a queued message does not appear in gSeen unless a test dispatches
// it. The fixture starts the layer and empties gSeen before each test and shuts the layer down
// afterwards. Making a window already causes messages and a pending paint, so many tests drain the
// queue or clear gSeen before the step they measure.
std::vector<PlatMsg> gSeen;

// Returns 7 so that a result passed back from the procedure can be told from the 0 given when no
// window was reached.
int32_t Record(const PlatMsg& m) {
  gSeen.push_back(m);
  return 7;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes the test framework skip the test body; TearDown still runs.
    ASSERT_TRUE(PlatWindowStartup(PlatBackend::Headless));
    gSeen.clear();
  }
  void TearDown() override { PlatWindowShutdown(); }

  // A captioned window whose client area is w x h.
  PlatWindow Make(int32_t w = 640, int32_t h = 480, uint32_t classStyle = 0,
                  const char* cls = "Marrowline_Quarnel_test") {
    // The frame and caption are added around the wanted client rectangle, and the window is made
    // with that outer size. Since the left edge moves out by the frame's width, the client area
    // itself begins at screen x 0. No menu is counted, so one attached later takes its height from
    // the client area.
    PlatRect r = {0, 0, w, h};
    uint32_t style = PlatStylePopup | PlatStyleCaption | PlatStyleSysMenu | PlatStyleVisible;
    PlatWindowAdjustRect(&r, style, false);
    PlatWindowDesc d = {cls,   "title",          classStyle,       style, r.left,
                        r.top, r.right - r.left, r.bottom - r.top, Record};
    return PlatWindowCreate(d);
  }
};

// Coordinates are kept in one byte and so wrap at 256: column 635 is stored as 123, which is why
// tests cast the column they expect to uint8_t. The constant red tells a copied pixel from an
// untouched black one even at (0, 0), where blue and green are both 0.
std::vector<uint8_t> Picture(int32_t w, int32_t h) {
  // Each pixel tells its own place: blue = x, green = y, red = 1.
  std::vector<uint8_t> p(static_cast<size_t>(w) * h * 4);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* q = &p[(static_cast<size_t>(y) * w + x) * 4];
      q[0] = static_cast<uint8_t>(x);
      q[1] = static_cast<uint8_t>(y);
      q[2] = 1;
      q[3] = 0;
    }
  return p;
}

// Points at the four bytes of one client pixel in the window's own image, whose rows are w * 4
// bytes with no padding. The place is not checked, and the window must have an image, which one of
// zero size lacks.
const uint8_t* Pixel(PlatWindow win, int32_t x, int32_t y) {
  int32_t w, h;
  const uint8_t* img = PlatWindowImage(win, &w, &h);
  return img + (static_cast<size_t>(y) * w + x) * 4;
}

TEST_F(WindowTest, CreateSendsCreateWithTheNewHandleAndShowsTheWindow) {
  PlatWindow win = Make();
  ASSERT_NE(win, 0);
  ASSERT_FALSE(gSeen.empty());
  // Nothing was dispatched, so Create must have reached the procedure from inside
  // PlatWindowCreate, already carrying the handle that the call had yet to return.
  EXPECT_EQ(gSeen[0].kind, PlatMsgKind::Create);
  EXPECT_EQ(gSeen[0].window, win);
  EXPECT_TRUE(PlatWindowIsVisible(win));
  EXPECT_TRUE(PlatWindowHasFocus(win));
  int32_t w, h;
  PlatWindowGetClientSize(win, &w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
}

TEST_F(WindowTest, CreateWithoutProcedureFails) {
  PlatWindowDesc d = {"x", "t", 0, 0, 0, 0, 10, 10, nullptr};
  EXPECT_EQ(PlatWindowCreate(d), 0);
}

TEST_F(WindowTest, QueueKeepsOrderPeekLeavesQuitComesLastBeforePaint) {
  PlatWindow win = Make();
  Drain();
  // The quit request is posted first but taken last of the three, since it waits until the
  // ordinary messages are gone. PlatGetMessage then returns false, which is what ends a message
  // loop, and still fills in the message with the exit code 3.
  PlatPostQuit(3);
  PlatPostMessage(win, PlatMsgKind::User, 1, 2, 3);
  PlatPostMessage(win, PlatMsgKind::Command, 40023);
  PlatMsg m;
  // Peeking with false leaves the message in place, so the PlatGetMessage that follows returns the
  // same User message.
  ASSERT_TRUE(PlatPeekMessage(&m, false));
  EXPECT_EQ(m.kind, PlatMsgKind::User);
  ASSERT_TRUE(PlatGetMessage(&m));
  EXPECT_EQ(m.kind, PlatMsgKind::User);
  EXPECT_EQ(m.value, 1);
  EXPECT_EQ(m.x, 2);
  EXPECT_EQ(m.y, 3);
  ASSERT_TRUE(PlatGetMessage(&m));
  EXPECT_EQ(m.kind, PlatMsgKind::Command);
  EXPECT_EQ(m.value, 40023);
  // The window is still invalid from being shown, but the quit request goes first.
  EXPECT_FALSE(PlatGetMessage(&m));
  EXPECT_EQ(m.kind, PlatMsgKind::Quit);
  EXPECT_EQ(m.value, 3);
  ASSERT_TRUE(PlatPeekMessage(&m, true));
  EXPECT_EQ(m.kind, PlatMsgKind::Paint);
}

TEST_F(WindowTest, DispatchCallsTheWindowsProcedureAndReturnsItsResult) {
  PlatWindow win = Make();
  gSeen.clear();
  EXPECT_EQ(PlatDispatchMessage(PlatMsg{win, PlatMsgKind::KeyDown, PlatVkEnter, 0, 0, 0}), 7);
  ASSERT_EQ(gSeen.size(), 1u);
  EXPECT_EQ(gSeen[0].value, PlatVkEnter);
  // No window has this handle, so the result is 0 and Record is not called. The final count of 2
  // is made up of the KeyDown above and the User message sent below.
  EXPECT_EQ(PlatDispatchMessage(PlatMsg{win + 5, PlatMsgKind::KeyDown, 0, 0, 0, 0}), 0);
  EXPECT_EQ(PlatSendMessage(win, PlatMsgKind::User, 9), 7);
  EXPECT_EQ(gSeen.size(), 2u);
}

TEST_F(WindowTest, PaintIsMadeOnlyWhenTheQueueIsEmptyAndEndsWhenTaken) {
  PlatWindow win = Make();
  Drain();
  PlatMsg m;
  ASSERT_TRUE(PlatPeekMessage(&m, true));  // the first paint after being shown
  ASSERT_EQ(m.kind, PlatMsgKind::Paint);
  // Beginning a paint takes the pending area and ending it leaves nothing invalid, so no further
  // paint is offered.
  PlatPaintBegin(win, nullptr);
  PlatPaintEnd(win);
  EXPECT_FALSE(PlatPeekMessage(&m, false));

  PlatRect r = {10, 20, 30, 40};
  PlatWindowInvalidate(win, &r);
  // Posted after the invalidation yet delivered before the paint: a paint is not queued in order
  // but made once no other message waits.
  PlatPostMessage(win, PlatMsgKind::User, 0);
  ASSERT_TRUE(PlatPeekMessage(&m, true));
  EXPECT_EQ(m.kind, PlatMsgKind::User);
  ASSERT_TRUE(PlatPeekMessage(&m, true));
  EXPECT_EQ(m.kind, PlatMsgKind::Paint);
  PlatRect bounds;
  PlatPaintBegin(win, &bounds);
  EXPECT_EQ(bounds.left, 10);
  EXPECT_EQ(bounds.top, 20);
  EXPECT_EQ(bounds.right, 30);
  EXPECT_EQ(bounds.bottom, 40);
  PlatPaintEnd(win);
  EXPECT_FALSE(PlatPeekMessage(&m, false));

  // A procedure that ignores the paint does not get it again and again.
  PlatWindowInvalidate(win, nullptr);
  ASSERT_TRUE(PlatPeekMessage(&m, true));
  PlatDispatchMessage(m);
  EXPECT_FALSE(PlatPeekMessage(&m, false));
}

TEST_F(WindowTest, AnAreaInvalidatedWhilePaintingIsPaintedNext) {
  // The procedure asks for a small area again while it paints (as an animation does).
  PlatWindowDesc d = {
      "p", "p", 0, PlatStylePopup | PlatStyleVisible, 0, 0, 64, 64, [](const PlatMsg& m) {
        if (m.kind == PlatMsgKind::Paint) {
          PlatPaintBegin(m.window, nullptr);
          PlatRect again = {1, 2, 3, 4};
          // This falls between the begin, which took the whole window, and the end, so finishing
          // the paint must not throw the new rectangle away.
          PlatWindowInvalidate(m.window, &again);
          PlatPaintEnd(m.window);
        }
        return 0;
      }};
  PlatWindow win = PlatWindowCreate(d);
  Drain();
  PlatMsg m;
  ASSERT_TRUE(PlatPeekMessage(&m, true));
  ASSERT_EQ(m.kind, PlatMsgKind::Paint);
  PlatDispatchMessage(m);
  // The new area has to outlast both the end of the paint and the return from the dispatch. Its
  // bounds then show the small rectangle alone, not the whole window painted before.
  ASSERT_TRUE(PlatPeekMessage(&m, false));
  EXPECT_EQ(m.kind, PlatMsgKind::Paint);
  PlatRect bounds;
  PlatPaintBegin(win, &bounds);
  EXPECT_EQ(bounds.left, 1);
  EXPECT_EQ(bounds.bottom, 4);
  PlatPaintEnd(win);
}

TEST_F(WindowTest, InvalidationsAreRecordedAsAskedAndClippedForPainting) {
  PlatWindow win = Make(320, 240);
  // Drops the records made while the window was created, so that index 0 is the first invalidation
  // below.
  PlatRecordsClear();
  // Reaches past the 320 by 240 client area on purpose. The record keeps the right edge 400 as it
  // was asked for, a null rectangle is recorded as the whole client area, and the bounds given for
  // painting stop at 320 and 240.
  PlatRect r = {300, 200, 400, 300};
  PlatWindowInvalidate(win, &r);
  PlatWindowInvalidate(win, nullptr);
  ASSERT_EQ(PlatRecordInvalidationCount(), 2);
  EXPECT_EQ(PlatRecordInvalidation(0).right, 400);
  EXPECT_EQ(PlatRecordInvalidation(1).right, 320);
  EXPECT_EQ(PlatRecordInvalidation(1).bottom, 240);
  PlatRect bounds;
  PlatPaintBegin(win, &bounds);
  EXPECT_EQ(bounds.right, 320);
  EXPECT_EQ(bounds.bottom, 240);
  PlatPaintEnd(win);
}

TEST_F(WindowTest, UnscaledCopyDrawsAtTheOffsetAndOnlyInsideTheInvalidArea) {
  PlatWindow win = Make();
  std::vector<uint8_t> pic = Picture(640, 480);
  PlatImage img = {pic.data(), 640, 480, 640 * 4};
  PlatPaintBegin(win, nullptr);  // take the whole-window paint of being shown
  // With the destination at (4, -2), client pixel (x, y) shows picture pixel (x - 4, y + 2).
  // Client (639, 477) therefore shows (635, 479), the last row of the picture, and the two client
  // rows below it have nothing to show.
  PlatPaintCopy(win, img, 0, 0, 640, 480, 4, -2);
  PlatPaintEnd(win);
  EXPECT_EQ(Pixel(win, 4, 0)[0], 0);  // x 0 of the picture
  EXPECT_EQ(Pixel(win, 4, 0)[1], 2);  // y 2 of the picture
  EXPECT_EQ(Pixel(win, 0, 0)[2], 0);  // left strip: nothing drawn there
  EXPECT_EQ(Pixel(win, 639, 477)[0], static_cast<uint8_t>(635));
  EXPECT_EQ(Pixel(win, 639, 479)[2], 0);  // below the picture: nothing drawn

  // Painting again inside a small invalid area changes only that area.
  PlatRect r = {100, 100, 102, 101};
  PlatWindowInvalidate(win, &r);
  PlatPaintBegin(win, nullptr);
  // The same picture is now copied without an offset, but only client columns 100 and 101 of row
  // 100 are invalid, as right and bottom are exclusive. The neighbours keep the first copy: column
  // 102 holds 98, and row 101 holds 103.
  PlatPaintCopy(win, img, 0, 0, 640, 480, 0, 0);
  PlatPaintEnd(win);
  EXPECT_EQ(Pixel(win, 100, 100)[0], 100);
  EXPECT_EQ(Pixel(win, 100, 100)[1], 100);
  EXPECT_EQ(Pixel(win, 102, 100)[0], 98);  // still the shifted picture
  EXPECT_EQ(Pixel(win, 100, 101)[1], 103);
  ASSERT_GE(PlatRecordPaintCount(), 2);
  PlatPaintRecord rec = PlatRecordPaint(PlatRecordPaintCount() - 1);
  EXPECT_EQ(rec.stretched, 0);
  // The record holds the width the caller asked for, not the two columns that were really drawn.
  EXPECT_EQ(rec.dstW, 640);
}

// One stretch of a part of the 640 by 480 picture over the whole client area, with one client
// pixel to look at afterwards. The source part may reach outside the picture.
struct StretchCase {
  int32_t clientW, clientH;
  int32_t srcX, srcY, srcW, srcH;
  int32_t probeX, probeY;
  int32_t wantX, wantY;  // picture pixel expected there; -1 black
};

// The test framework finds this by argument type and uses it to describe the case when a test
// fails.
void PrintTo(const StretchCase& c, std::ostream* os) {
  *os << c.clientW << "x" << c.clientH << " from " << c.srcX << "," << c.srcY << " " << c.srcW
      << "x" << c.srcH << " at " << c.probeX << "," << c.probeY;
}

class StretchTest : public WindowTest, public ::testing::WithParamInterface<StretchCase> {};

TEST_P(StretchTest, NearestPixelAndBlackOutsideThePicture) {
  const StretchCase& c = GetParam();
  PlatWindow win = Make(c.clientW, c.clientH);
  std::vector<uint8_t> pic = Picture(640, 480);
  PlatImage img = {pic.data(), 640, 480, 640 * 4};
  PlatPaintBegin(win, nullptr);
  PlatPaintStretch(win, img, c.srcX, c.srcY, c.srcW, c.srcH, 0, 0, c.clientW, c.clientH);
  PlatPaintEnd(win);
  const uint8_t* p = Pixel(win, c.probeX, c.probeY);
  if (c.wantX < 0) {
    // Joining the three channels with OR gives 0 only if all of them are 0.
    EXPECT_EQ(p[0] | p[1] | p[2], 0);
  } else {
    EXPECT_EQ(p[0], static_cast<uint8_t>(c.wantX));
    EXPECT_EQ(p[1], static_cast<uint8_t>(c.wantY));
    EXPECT_EQ(p[2], 1);
  }
}

// The expected column is srcX + probeX * srcW / clientW, the quotient rounded down, and rows work
// alike. Halving takes client 319 to 319 * 640 / 320 = 638. With srcX -320 and srcW 1280 over 640
// columns, probe 100 gives -120, left of the picture and so black, while 330 gives 340. The
// 4-pixel source ends at 318 + 639 * 4 / 640 = 321.
INSTANTIATE_TEST_SUITE_P(
    Cases, StretchTest,
    ::testing::Values(StretchCase{320, 240, 0, 0, 640, 480, 1, 1, 2, 2},  // halving
                      StretchCase{320, 240, 0, 0, 640, 480, 319, 239, 638, 478},
                      StretchCase{1280, 960, 0, 0, 640, 480, 3, 5, 1, 2},  // doubling
                      StretchCase{640, 480, 0, 0, 1, 1, 500, 400, 0, 0},   // one pixel fills
                      StretchCase{640, 480, -320, 0, 1280, 480, 100, 10, -1, -1},  // off the left
                      StretchCase{640, 480, -320, 0, 1280, 480, 330, 10, 340, 10},
                      StretchCase{480, 360, 0, 0, 640, 480, 479, 359, 638, 478},
                      StretchCase{640, 480, 318, 238, 4, 4, 639, 479, 321, 241}));

// Places and sizes near the ends of int32 (a script's shake offset reaches the copy's
// destination) draw only what lies on the client area and nothing beyond either buffer.
struct FarPaintCase {
  bool stretched;
  // Only the horizontal numbers vary; the test fixes the vertical place at 0 and the height at 48.
  // A copy ignores dstW, because it draws at the source's own size.
  int32_t srcX, srcW, dstX, dstW;
  int32_t wantX;  // picture column expected at client (0, 0); -1 nothing drawn there
};

// Names the kind of call and its four numbers in a failure message.
void PrintTo(const FarPaintCase& c, std::ostream* os) {
  *os << (c.stretched ? "stretch" : "copy") << " x " << c.srcX << " w " << c.srcW << " to x "
      << c.dstX << " w " << c.dstW;
}

class FarPaintTest : public WindowTest, public ::testing::WithParamInterface<FarPaintCase> {};

TEST_P(FarPaintTest, DrawsOnlyTheClientPart) {
  const FarPaintCase& c = GetParam();
  // The client area and the picture have the same size, so at ordinary offsets a client column and
  // a picture column differ only by the shift.
  PlatWindow win = Make(64, 48);
  std::vector<uint8_t> pic = Picture(64, 48);
  PlatImage img = {pic.data(), 64, 48, 64 * 4};
  PlatPaintBegin(win, nullptr);
  if (c.stretched)
    PlatPaintStretch(win, img, c.srcX, 0, c.srcW, 48, c.dstX, 0, c.dstW, 48);
  else
    PlatPaintCopy(win, img, c.srcX, 0, c.srcW, 48, c.dstX, 0);
  PlatPaintEnd(win);
  const uint8_t* p = Pixel(win, 0, 0);
  if (c.wantX < 0) {
    // Red is 1 in every picture pixel, so 0 here means that nothing was drawn at the corner.
    EXPECT_EQ(p[2], 0);
  } else {
    EXPECT_EQ(p[2], 1);
    EXPECT_EQ(p[0], c.wantX);
  }
}

// A copy with source and destination both at -2147483000 has no net shift, so column 0 lands at
// client 0; with the source at -10, client 0 would need picture column 2147482990, and nothing is
// drawn. In the long stretch, client 0 lies 2147483000 columns into a destination 2147483064 wide,
// and 2147483000 * 64 / 2147483064 rounds down to 63. That product does not fit in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, FarPaintTest,
    ::testing::Values(FarPaintCase{false, 0, 64, INT32_MAX, 64, -1},
                      FarPaintCase{false, 0, 64, INT32_MIN, 64, -1},
                      FarPaintCase{false, INT32_MAX, INT32_MAX, 0, 64, -1},
                      FarPaintCase{false, -2147483000, INT32_MAX, -2147483000, 64, 0},
                      FarPaintCase{false, -10, INT32_MAX, -2147483000, 64, -1},
                      FarPaintCase{true, 0, 64, INT32_MAX, INT32_MAX, -1},
                      FarPaintCase{true, 0, 64, INT32_MIN, INT32_MAX, -1},
                      FarPaintCase{true, 0, 64, -2147483000, 2147483000 + 64, 63},
                      FarPaintCase{true, INT32_MAX, INT32_MAX, 0, 64, -1},
                      FarPaintCase{true, INT32_MIN, INT32_MAX, 0, 64, -1}));

TEST_F(WindowTest, SetPosGivesTheClientSizeThroughTheFrameAndSendsMoveAndSize) {
  PlatWindow win = Make();
  Drain();
  // Forgets the messages of the window's creation, so that the two counted below come from
  // PlatWindowSetPos alone.
  gSeen.clear();
  PlatMetrics m;
  PlatGetMetrics(&m);
  PlatRect r = {0, 0, 320, 240};
  PlatWindowAdjustRect(&r, PlatStylePopup | PlatStyleCaption, false);
  EXPECT_EQ(r.right - r.left, 320 + 2 * m.frameWidth);
  EXPECT_EQ(r.bottom - r.top, 240 + 2 * m.frameHeight + m.captionHeight);
  // The place and size are those of the outer frame. The client area is what remains inside it, so
  // the adjusted rectangle comes back as exactly 320 by 240.
  PlatWindowSetPos(win, 100, 50, r.right - r.left, r.bottom - r.top, PlatZOrder::NotTopmost, true);
  int32_t w, h;
  PlatWindowGetClientSize(win, &w, &h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
  // Both reached the procedure before SetPos returned, Move first.
  ASSERT_EQ(gSeen.size(), 2u);
  EXPECT_EQ(gSeen[0].kind, PlatMsgKind::Move);
  // Move carries the client area's corner on the screen, not the frame's: the asked 100 plus the
  // frame's width.
  EXPECT_EQ(gSeen[0].x, 100 + m.frameWidth);
  EXPECT_EQ(gSeen[1].kind, PlatMsgKind::Size);
  EXPECT_EQ(gSeen[1].x, 320);
  EXPECT_EQ(gSeen[1].y, 240);
  // Size was handed straight to the procedure, and no second copy of it may be waiting in the
  // queue.
  for (const PlatMsg& g : Drain()) EXPECT_NE(g.kind, PlatMsgKind::Size);
  int32_t x = 0, y = 0;
  PlatWindowClientToScreen(win, &x, &y);
  EXPECT_EQ(x, 100 + m.frameWidth);
  EXPECT_EQ(y, 50 + m.frameHeight + m.captionHeight);
  // Turns the client origin's screen place back, which must give (0, 0) again.
  PlatWindowScreenToClient(win, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST_F(WindowTest, ExtremePlacesAndSizesStayDefinedAndBounded) {
  PlatWindow win = Make();
  // The client width is held to 8192 however large the request is.
  PlatWindowSetPos(win, INT32_MAX, INT32_MIN, INT32_MAX, 100, PlatZOrder::Keep, true);
  int32_t w, h;
  PlatWindowGetClientSize(win, &w, &h);
  EXPECT_EQ(w, 8192);
  // Negative sizes end as an empty client area, not a negative one, and a window without pixels
  // has no image.
  PlatWindowSetPos(win, 0, 0, -5, -5, PlatZOrder::Keep, true);
  PlatWindowGetClientSize(win, &w, &h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  int32_t iw, ih;
  EXPECT_EQ(PlatWindowImage(win, &iw, &ih), nullptr);
  PlatWindowSetPos(win, 0, 0, 200, 200, PlatZOrder::Keep, true);  // grows again from nothing
  PlatWindowGetClientSize(win, &w, &h);
  EXPECT_GT(w, 0);
}

TEST_F(WindowTest, PointsNearTheEndsOfInt32WrapBetweenClientAndScreen) {
  PlatWindow win = Make();
  PlatWindowSetPos(win, 100, 50, 200, 200, PlatZOrder::Keep, true);
  struct Case {
    int32_t x, y;
  } cases[] = {{INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}, {-1, 7}};
  // Adding the window's offset to INT32_MAX passes the end of the range and goes on from
  // INT32_MIN. Taking the same offset away wraps back, so every point returns unchanged, even
  // where the screen value between has the other sign.
  for (const Case& c : cases) {
    int32_t x = c.x, y = c.y;
    PlatWindowClientToScreen(win, &x, &y);
    PlatWindowScreenToClient(win, &x, &y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
  // A frame grown around the widest rectangle wraps the same way.
  PlatMetrics m;
  PlatGetMetrics(&m);
  // With a frame of width 0 nothing would wrap, and the expected left edge below, INT32_MAX - 0 +
  // 1, would itself overflow.
  ASSERT_GT(m.frameWidth, 0);
  // The left edge moves out past INT32_MIN and reappears at the top of the range, and the right
  // edge does the reverse. With a frame 4 wide, left would become INT32_MAX - 3 and right
  // INT32_MIN + 3.
  PlatRect r = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  PlatWindowAdjustRect(&r, PlatStylePopup | PlatStyleCaption, false);
  EXPECT_EQ(r.left, INT32_MAX - m.frameWidth + 1);
  EXPECT_EQ(r.right, INT32_MIN + m.frameWidth - 1);
}

TEST_F(WindowTest, CaptionIsKeptAndCutWithoutSplittingACharacter) {
  PlatWindow win = Make();
  PlatWindowSetCaption(win, "\x8a\x6d\x94\x46");  // 確認
  // Room for three bytes and the terminator. The second two-byte character would need a fourth
  // byte, so it is left out whole, and the returned length is 2, not 3.
  char buf[4];
  EXPECT_EQ(PlatWindowGetCaption(win, buf, sizeof buf), 2);
  EXPECT_STREQ(buf, "\x8a\x6d");
  char all[64];
  PlatWindowGetCaption(win, all, sizeof all);
  EXPECT_STREQ(all, "\x8a\x6d\x94\x46");
}

// A flat list in which Popup opens a level and End closes it. It has 8 entries, a count that
// callers pass by hand, so a change here must be carried over to them.
const PlatMenuTemplate kMenu[] = {
    {PlatMenuEntry::Popup, 0, "File", 0},
    {PlatMenuEntry::Item, 40001, "Open", 0},
    {PlatMenuEntry::Separator, 0, nullptr, 0},
    {PlatMenuEntry::Item, 40002, "Quit", PlatMenuGrayed},
    {PlatMenuEntry::End, 0, nullptr, 0},
    {PlatMenuEntry::Popup, 0, "Screen", 0},
    {PlatMenuEntry::Item, 40023, "Full", PlatMenuChecked},
    {PlatMenuEntry::End, 0, nullptr, 0},
};

TEST_F(WindowTest, MenuTemplatesMustBalance) {
  // The second argument is the number of entries read. Seven leaves off the End that closes
  // Screen, and kMenu + 4 with a count of 1 is only the End that closes File. Either imbalance
  // gives the handle 0.
  EXPECT_NE(PlatMenuCreate(kMenu, 8), 0);
  EXPECT_EQ(PlatMenuCreate(kMenu, 7), 0);      // a popup left open
  EXPECT_EQ(PlatMenuCreate(kMenu + 4, 1), 0);  // an End with nothing open
}

TEST_F(WindowTest, MenuChecksEnablesTextsAndChoices) {
  PlatWindow win = Make();
  PlatMenu menu = PlatMenuCreate(kMenu, 8);
  PlatWindowSetMenu(win, menu);
  EXPECT_EQ(PlatWindowGetMenu(win), menu);
  int32_t w, h;
  PlatWindowGetClientSize(win, &w, &h);
  PlatMetrics m;
  PlatGetMetrics(&m);
  EXPECT_EQ(h, 480 - m.menuHeight);  // the bar takes its row from the client area

  // The return value is the state before the call: the template had this item checked. An id that
  // the menu lacks gives -1, which is distinct from 0 for an unchecked item.
  EXPECT_EQ(PlatMenuCheck(menu, 40023, false), static_cast<int32_t>(PlatMenuChecked));
  EXPECT_EQ(PlatMenuGetFlags(menu, 40023), 0);
  EXPECT_EQ(PlatMenuCheck(menu, 12345, true), -1);
  char text[16];
  EXPECT_EQ(PlatMenuGetText(menu, 40001, text, sizeof text), 4);
  EXPECT_STREQ(text, "Open");
  EXPECT_TRUE(PlatMenuSetText(menu, 40001, "Load"));
  PlatMenuGetText(menu, 40001, text, sizeof text);
  EXPECT_STREQ(text, "Load");

  Drain();
  EXPECT_FALSE(PlatInputMenu(40002));  // greyed
  EXPECT_TRUE(PlatMenuEnable(menu, 40002, true) >= 0);
  EXPECT_TRUE(PlatInputMenu(40002));
  // Just one command is waiting, so the refused choice of the greyed item left nothing behind in
  // the queue.
  std::vector<PlatMsg> got = Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].kind, PlatMsgKind::Command);
  EXPECT_EQ(got[0].value, 40002);

  // Handle 0 takes the menu off, and its row goes back to the client area.
  PlatWindowSetMenu(win, 0);
  PlatWindowGetClientSize(win, &w, &h);
  EXPECT_EQ(h, 480);
}

TEST_F(WindowTest, KeysFollowInputAndAltMakesSystemKeys) {
  PlatWindow win = Make();
  Drain();
  PlatInputKey(PlatVkEnter, true);
  EXPECT_TRUE(PlatKeyIsDown(PlatVkEnter));
  // The left Shift key also sets the general Shift state, and the message names the general key.
  PlatInputKey(PlatVkLeftShift, true);
  EXPECT_TRUE(PlatKeyIsDown(PlatVkShift));
  uint8_t state[256];
  PlatKeyGetState(state);
  // The high bit of a key's byte means that it is down.
  EXPECT_EQ(state[PlatVkEnter] & 0x80, 0x80);
  PlatInputKey(PlatVkEnter, false);
  PlatInputKey(PlatVkLeftShift, false);
  EXPECT_FALSE(PlatKeyIsDown(PlatVkShift));
  PlatInputKey(PlatVkAlt, true);
  // Three past F1 is F4. Because Alt is already held, the key arrives as SysKeyDown, which the
  // default handling needs in order to see Alt+F4.
  PlatInputKey(PlatVkF1 + 3, true);
  std::vector<PlatMsg> got = Drain();
  // In order: Enter down, Shift down, Enter up, Shift up, Alt down, F4 down.
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[0].kind, PlatMsgKind::KeyDown);
  EXPECT_EQ(got[1].kind, PlatMsgKind::KeyDown);
  EXPECT_EQ(got[1].value, PlatVkShift);  // the plain key is what the message names
  EXPECT_EQ(got[2].kind, PlatMsgKind::KeyUp);
  EXPECT_EQ(got[4].kind, PlatMsgKind::SysKeyDown);
  EXPECT_EQ(got[5].kind, PlatMsgKind::SysKeyDown);
  // Alt+F4 left to the default handling becomes a close request.
  PlatDefaultProc(got[5]);
  got = Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].kind, PlatMsgKind::Close);
  EXPECT_EQ(got[0].window, win);
}

TEST_F(WindowTest, LosingTheFocusLetsEveryKeyGo) {
  PlatWindow win = Make();
  PlatInputKey(PlatVkSpace, true);
  PlatInputButton(PlatButtonLeft, true, 5, 5);
  Drain();
  PlatInputFocus(false);
  EXPECT_FALSE(PlatWindowHasFocus(win));
  EXPECT_FALSE(PlatKeyIsDown(PlatVkSpace));
  EXPECT_FALSE(PlatKeyIsDown(PlatVkLeftButton));
  std::vector<PlatMsg> got = Drain();
  // The key and the button are released in the keyboard state only. Activate with value 0 is the
  // one message queued, so a program that counts KeyUp or ButtonUp does not hear of these
  // releases.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].kind, PlatMsgKind::Activate);
  EXPECT_EQ(got[0].value, 0);
  PlatInputFocus(true);
  EXPECT_TRUE(PlatWindowHasFocus(win));
}

// While a text-input box holds the keyboard, the window itself lacks it: a key goes to the box
// alone (the game's window gets no message and, reading the keyboard only while it has the
// focus, sees nothing), but the keyboard state still records it, so its release after a click
// outside is seen. A click outside gives the window the keyboard back.
struct EntryKeyCase {
  // One key pressed while the text box has the keyboard; name serves only to describe the case.
  const char* name;
  int32_t vk;
  const char* typed;  // the box's text after "Ab" was typed and the key pressed
};

// Prints the key's name when a case fails.
void PrintTo(const EntryKeyCase& c, std::ostream* os) { *os << c.name; }

class EntryKeyTest : public WindowTest, public ::testing::WithParamInterface<EntryKeyCase> {};

// Presses a key while the box has the keyboard, clicks outside the box and only then releases the
// key. The press must stay out of the window's queue, and the release must get into it.
TEST_P(EntryKeyTest, AKeyGoesToTheBoxThatHoldsTheKeyboard) {
  PlatWindow win = Make();
  PlatEntryDesc d{};
  d.x = 10, d.y = 10, d.width = 100, d.height = 20, d.maxBytes = 32;
  const PlatEntry entry = PlatEntryCreate(win, d);
  ASSERT_NE(entry, 0);
  PlatEntrySetFocus(entry);
  // Giving the box the focus takes it from the window, though the box lies inside that window.
  EXPECT_FALSE(PlatWindowHasFocus(win));
  Drain();
  PlatInputChar('A');
  PlatInputChar('b');
  PlatInputKey(GetParam().vk, true);
  EXPECT_TRUE(Drain().empty());
  // The keyboard state is kept apart from message delivery, so the key reads as down even though
  // no message was queued for it.
  EXPECT_TRUE(PlatKeyIsDown(GetParam().vk));
  char text[40];
  PlatEntryGetText(entry, text, sizeof text);
  // Characters enter the box through PlatInputChar, not through key presses, so a letter key
  // pressed alone leaves "Ab" as it is. Backspace does work as a key and takes the b away.
  EXPECT_STREQ(text, GetParam().typed);
  // The box covers 10 to 110 across and 10 to 30 down, so (300, 300) is well outside it.
  PlatInputButton(PlatButtonLeft, true, 300, 300);
  EXPECT_EQ(PlatEntryFocus(), 0);
  EXPECT_TRUE(PlatWindowHasFocus(win));
  // The window has the keyboard again by now, so it receives a KeyUp for a key whose KeyDown it
  // was never sent.
  PlatInputKey(GetParam().vk, false);
  // The pointer's move to the click, the click, then the release.
  std::vector<PlatMsg> got = Drain();
  // Messages about the pointer's move come ahead of these two, so the checks count from the back.
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got[got.size() - 2].kind, PlatMsgKind::ButtonDown);
  EXPECT_EQ(got.back().kind, PlatMsgKind::KeyUp);
  EXPECT_EQ(got.back().value, GetParam().vk);
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryKeyTest,
                         ::testing::Values(EntryKeyCase{"Enter", PlatVkEnter, "Ab"},
                                           EntryKeyCase{"Escape", PlatVkEscape, "Ab"},
                                           EntryKeyCase{"Backspace", PlatVkBackspace, "A"},
                                           EntryKeyCase{"a letter", PlatVkLetterA, "Ab"}));

TEST_F(WindowTest, ButtonsMovesAndWheelReachTheQueueInClientCoordinates) {
  Make(640, 480, PlatClassDoubleClicks);
  Drain();
  PlatInputButton(PlatButtonRight, true, 30, 40);
  EXPECT_TRUE(PlatKeyIsDown(PlatVkRightButton));
  PlatInputButton(PlatButtonRight, false, 30, 40);
  PlatInputButton(PlatButtonRight, true, 31, 40);  // soon and near: a double click
  // The wheel call gives no place, so its message carries the pointer's last one, (31, 40).
  PlatInputWheel(-120);
  std::vector<PlatMsg> got = Drain();
  // ButtonUp follows ButtonDown directly because the release is at the same place and adds no
  // move. The second press is one column away, so a MouseMove has to come before it.
  ASSERT_EQ(got.size(), 8u);
  EXPECT_EQ(got[0].kind, PlatMsgKind::SetCursor);
  EXPECT_EQ(got[1].kind, PlatMsgKind::MouseMove);
  EXPECT_EQ(got[1].x, 30);
  EXPECT_EQ(got[1].y, 40);
  EXPECT_EQ(got[2].kind, PlatMsgKind::ButtonDown);
  EXPECT_EQ(got[2].value, PlatButtonRight);
  EXPECT_EQ(got[3].kind, PlatMsgKind::ButtonUp);
  // the move to x 31 comes before the second press
  EXPECT_EQ(got[5].kind, PlatMsgKind::MouseMove);
  EXPECT_EQ(got[5].x, 31);
  EXPECT_EQ(got[6].kind, PlatMsgKind::ButtonDouble);
  EXPECT_EQ(got[7].kind, PlatMsgKind::Wheel);
  EXPECT_EQ(got[7].value, -120);
  EXPECT_EQ(got[7].x, 31);
  EXPECT_EQ(got[7].y, 40);
}

TEST_F(WindowTest, SecondPressBecomesADoubleClickOnlyForClassesThatAskForIt) {
  for (uint32_t classStyle : {PlatClassDoubleClicks, 0u}) {
    // Starts the layer afresh for each class style, so that neither the window nor the presses of
    // the first round can affect the second.
    PlatWindowShutdown();
    PlatWindowStartup(PlatBackend::Headless);
    Make(640, 480, classStyle);
    Drain();
    PlatInputButton(PlatButtonLeft, true, 10, 10);
    PlatInputButton(PlatButtonLeft, false, 10, 10);
    PlatInputButton(PlatButtonLeft, true, 10, 10);
    std::vector<PlatMsg> got = Drain();
    ASSERT_FALSE(got.empty());
    // The same three inputs end in ButtonDouble for the class that asked for it and in a second
    // plain ButtonDown for the other.
    EXPECT_EQ(got.back().kind, classStyle ? PlatMsgKind::ButtonDouble : PlatMsgKind::ButtonDown);
  }
}

TEST_F(WindowTest, PointerOutsideTheClientAreaSendsNoMouseMessages) {
  PlatWindow win = Make();
  Drain();
  // Five columns left of the client area, turned into screen coordinates because that is what the
  // move call takes.
  int32_t x = -5, y = 10;
  PlatWindowClientToScreen(win, &x, &y);
  PlatInputMoveScreen(x, y);
  EXPECT_TRUE(Drain().empty());
  int32_t sx, sy;
  ASSERT_TRUE(PlatCursorGetPos(&sx, &sy));
  // The pointer's place is updated even though no window was told of the move.
  EXPECT_EQ(sx, x);
  // Warping the pointer into the window moves it there as the user would.
  int32_t cx = 50, cy = 60;
  PlatWindowClientToScreen(win, &cx, &cy);
  EXPECT_TRUE(PlatCursorSetPos(cx, cy));
  std::vector<PlatMsg> got = Drain();
  // Two messages come from one move, and the second holds the pointer's place turned back into
  // client coordinates.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].x, 50);
  EXPECT_EQ(got[1].y, 60);
}

TEST_F(WindowTest, PointerIsShownWhileTheCountIsNotBelowZero) {
  EXPECT_TRUE(PlatHostCursorVisible());
  // The call returns the count after the change, starting from 0. Hides add up: after two of them,
  // one show brings the count only to -1, and the pointer is still hidden until the second show.
  EXPECT_EQ(PlatCursorShowCount(false), -1);
  EXPECT_FALSE(PlatHostCursorVisible());
  EXPECT_EQ(PlatCursorShowCount(false), -2);
  EXPECT_EQ(PlatCursorShowCount(true), -1);
  EXPECT_EQ(PlatCursorShowCount(true), 0);
  EXPECT_TRUE(PlatHostCursorVisible());
}

TEST_F(WindowTest, DisplaySwitchReportsTheSmallScreenAndTellsEveryWindow) {
  PlatWindow win = Make();
  // Gives the host a screen larger than 640 by 480, so that the switch changes something and there
  // is a size to return to at the end.
  PlatHostSetScreen(1024, 768);
  Drain();
  EXPECT_TRUE(PlatDisplaySwitch640(true));
  PlatMetrics m;
  PlatGetMetrics(&m);
  EXPECT_EQ(m.screenWidth, 640);
  EXPECT_EQ(m.screenHeight, 480);
  std::vector<PlatMsg> got = Drain();
  // One window is open, so there is one message, and it carries the new screen width.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].kind, PlatMsgKind::DisplayChange);
  EXPECT_EQ(got[0].window, win);
  EXPECT_EQ(got[0].x, 640);
  EXPECT_TRUE(PlatDisplaySwitch640(true));  // already there: nothing to do
  EXPECT_TRUE(Drain().empty());
  // Makes the next switch fail. The display must then still report the small screen, and the same
  // request must succeed when repeated.
  PlatHostFailDisplaySwitches(1);
  EXPECT_FALSE(PlatDisplaySwitch640(false));
  EXPECT_TRUE(PlatDisplayIs640());
  EXPECT_TRUE(PlatDisplaySwitch640(false));
  PlatGetMetrics(&m);
  EXPECT_EQ(m.screenWidth, 1024);
  EXPECT_EQ(m.screenHeight, 768);
}

// A class name already running, the name searched for, and whether the search should find it.
struct InstanceCase {
  const char* running;
  const char* asked;
  bool found;
};

// Shows both names, as a failure depends on the pair.
void PrintTo(const InstanceCase& c, std::ostream* os) {
  *os << "running " << c.running << " asked " << c.asked;
}

class InstanceTest : public WindowTest, public ::testing::WithParamInterface<InstanceCase> {};

TEST_P(InstanceTest, ARunningCopyCountsWhenItsClassNameBeginsWithOurs) {
  const InstanceCase& c = GetParam();
  // Stands in for another copy of the program that is already running under this class name.
  PlatHostSeedInstance(c.running);
  EXPECT_EQ(PlatInstanceRaise(c.asked), c.found);
  // A hit reports the running copy's full name, which may be longer than the name asked for; a
  // miss leaves it empty.
  EXPECT_STREQ(PlatHostLastRaised(), c.found ? c.running : "");
}

// The match goes one way only: asking for game finds a running game2, but asking for game2 does
// not find a running game.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstanceTest,
    ::testing::Values(InstanceCase{"Marrowline_Quarnel_game", "Marrowline_Quarnel_game", true},
                      InstanceCase{"Marrowline_Quarnel_game2", "Marrowline_Quarnel_game", true},
                      InstanceCase{"Marrowline_Quarnel_game", "Marrowline_Quarnel_game2", false},
                      InstanceCase{"Marrowline_Quarnel_other", "Marrowline_Quarnel_game", false}));

TEST_F(WindowTest, OwnWindowIsFoundAndBroughtToTheFront) {
  PlatWindow first = Make(640, 480, 0, "Marrowline_Quarnel_game");
  PlatWindow other = Make(640, 480, 0, "Something_else");
  // Moves the focus to the second window, so that finding the first one has to bring the focus
  // back.
  PlatWindowSetFocus(other);
  EXPECT_TRUE(PlatInstanceRaise("Marrowline_Quarnel_game"));
  EXPECT_TRUE(PlatWindowHasFocus(first));
  // One letter longer than the open window's class name, so that name no longer begins with the
  // one asked for.
  EXPECT_FALSE(PlatInstanceRaise("Marrowline_Quarnel_gamex"));
}

}  // namespace

namespace {

// Covers a plain item, a greyed one and one inside a sub-menu. The 5 entries are counted by hand
// where the menu is made.
const PlatMenuTemplate kPopupMenu[] = {
    {PlatMenuEntry::Item, 1, "Save", 0},   {PlatMenuEntry::Item, 2, "Load", PlatMenuGrayed},
    {PlatMenuEntry::Popup, 0, "Speed", 0}, {PlatMenuEntry::Item, 3, "Fast", PlatMenuChecked},
    {PlatMenuEntry::End, 0, nullptr, 0},
};

// When queued is false the popup is shown with no answer waiting, and answer is not used.
struct PopupCase {
  bool queued;
  int32_t answer;
  int32_t want;
};

// Leaves the answer out when none is queued, since it means nothing there.
void PrintTo(const PopupCase& c, std::ostream* os) {
  if (c.queued)
    *os << "answer " << c.answer;
  else
    *os << "nothing queued";
}

class PopupTest : public WindowTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(PopupTest, AnsweredFromTheQueueOnlyWithAnItemItOffers) {
  PlatWindow win = Make();
  PlatMenu menu = PlatMenuCreate(kPopupMenu, 5);
  if (GetParam().queued) {
    ASSERT_TRUE(PlatHostQueuePopupAnswer(GetParam().answer));
  }
  int32_t before = PlatHostPopupCount();
  EXPECT_EQ(PlatMenuTrackPopup(win, menu, 10, 10), GetParam().want);
  // The popup counts as shown whether or not its answer was accepted.
  EXPECT_EQ(PlatHostPopupCount(), before + 1);
  // The answer is used up either way.
  EXPECT_EQ(PlatMenuTrackPopup(win, menu, 10, 10), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PopupTest,
                         ::testing::Values(PopupCase{false, 0, 0},  // nothing queued: dismissed
                                           PopupCase{true, 1, 1},
                                           PopupCase{true, 3, 3},   // inside a sub-menu
                                           PopupCase{true, 2, 0},   // greyed
                                           PopupCase{true, 99, 0},  // not in this menu
                                           PopupCase{true, 0, 0}));

// A popup the player answers at the display is kept with its answer, as one answered from the
// queue is, so that both can be written to the popup log.
int32_t gPlayerChoice = 0;
// Plays the part of a player at the display. The reply is read from a global, so a test can change
// it between two popups without a new presenter.
int32_t PlayerChooses(PlatWindow, PlatMenu, int32_t, int32_t) { return gPlayerChoice; }

TEST_F(WindowTest, APopupThePlayerAnswersIsKeptWithItsAnswer) {
  PlatWindow win = Make();
  PlatMenu menu = PlatMenuCreate(kPopupMenu, 5);
  // The result is dropped: this empties the list, so that the one taken at the end holds only the
  // two popups below.
  WinModelTakePopups();
  WinPresenter player{};
  player.trackPopup = PlayerChooses;
  WinModelSetPresenter(&player);
  // The reply 3 is an item of the sub-menu, and 0 stands for a popup dismissed without a choice;
  // both have to be kept.
  for (int32_t choice : {3, 0}) {
    gPlayerChoice = choice;
    EXPECT_EQ(PlatMenuTrackPopup(win, menu, 10, 10), choice);
  }
  // player is a local handed over by address, so it is taken out again before the test returns.
  WinModelSetPresenter(nullptr);
  const std::vector<WinPopupShown> shown = WinModelTakePopups();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].answer, 3);
  EXPECT_EQ(shown[1].answer, 0);
  // The kept popup includes the menu's entries, not just the answer.
  EXPECT_EQ(shown[0].nodes.size(), WinModelMenu(menu)->nodes.size());
}

TEST_F(WindowTest, PopupWithoutOwnerOrMenuShowsNothing) {
  PlatWindow win = Make();
  // With a valid answer waiting, a popup that was really shown would return 1. The two zeros
  // therefore come from the missing menu and the missing owner.
  PlatHostQueuePopupAnswer(1);
  EXPECT_EQ(PlatMenuTrackPopup(win, 0, 0, 0), 0);
  EXPECT_EQ(PlatMenuTrackPopup(0, PlatMenuCreate(kPopupMenu, 5), 0, 0), 0);
  EXPECT_EQ(PlatHostPopupCount(), 0);
}

// A pointer picture's size and hot spot, and whether making it should succeed.
struct CursorCase {
  int32_t w, h, hotX, hotY;
  bool made;
};
// The case's name in the test's: its numbers, never its bytes (the padding after made is not
// set, and would give the test another name in another build).
void PrintTo(const CursorCase& c, std::ostream* out) {
  *out << c.w << "x" << c.h << " hot " << c.hotX << "," << c.hotY
       << (c.made ? " made" : " refused");
}

class CursorTest : public WindowTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CursorTest, PointerPicturesAreCheckedWhenMade) {
  const CursorCase& c = GetParam();
  // Sizes are raised to at least 1, so that the zero-width case still passes a real pointer and is
  // refused for its size alone.
  std::vector<uint8_t> px(static_cast<size_t>(std::max(c.w, 1)) * std::max(c.h, 1) * 4, 255);
  EXPECT_EQ(PlatCursorCreate(px.data(), c.w, c.h, c.hotX, c.hotY) != 0, c.made);
}

// Marks both sides of each limit: 128 wide is accepted and 129 refused, and in a picture 32 wide a
// hot spot at 31 is inside while 32 is one past the edge.
INSTANTIATE_TEST_SUITE_P(Cases, CursorTest,
                         ::testing::Values(CursorCase{32, 32, 0, 0, true},
                                           CursorCase{32, 32, 31, 31, true},
                                           CursorCase{128, 128, 5, 5, true},
                                           CursorCase{32, 32, 32, 0, false},  // hot spot outside
                                           CursorCase{32, 32, 0, -1, false},
                                           CursorCase{0, 32, 0, 0, false},
                                           CursorCase{129, 32, 0, 0, false}));

TEST_F(WindowTest, PointerPictureShownUntilDestroyed) {
  std::vector<uint8_t> px(32 * 32 * 4, 255);
  PlatCursor a = PlatCursorCreate(px.data(), 32, 32, 1, 1);
  PlatCursor b = PlatCursorCreate(px.data(), 32, 32, 2, 2);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, a);
  PlatCursorSetImage(a);
  EXPECT_EQ(PlatCursorGetImage(), a);
  // Destroying a picture that is not on show leaves the shown one alone.
  PlatCursorDestroy(b);
  EXPECT_EQ(PlatCursorGetImage(), a);
  PlatCursorDestroy(a);
  EXPECT_EQ(PlatCursorGetImage(), 0);  // back to the arrow
  PlatCursorSetImage(a);               // a destroyed picture cannot be shown
  EXPECT_EQ(PlatCursorGetImage(), 0);
}

}  // namespace

namespace {

TEST_F(WindowTest, AChildAreaKeepsItsPicturesFromTheWindowsPainting) {
  PlatWindow win = Make(8, 6);
  // White for the window and grey for the child area, so one byte of a pixel tells which of them
  // drew it. The row lengths passed below are width times 4: 32 for white and 12 for grey.
  std::vector<uint8_t> white(8 * 6 * 4, 255), grey(3 * 2 * 4, 128);
  PlatRect area = {2, 1, 5, 3};
  PlatWindowShowChild(win, area, PlatImage{grey.data(), 3, 2, 12});
  // A whole-window stretch and a copy both leave the area alone.
  PlatPaintStretch(win, PlatImage{white.data(), 8, 6, 32}, 0, 0, 8, 6, 0, 0, 8, 6);
  PlatPaintCopy(win, PlatImage{white.data(), 8, 6, 32}, 0, 0, 8, 6, 0, 0);
  int32_t w = 0, h = 0;
  const uint8_t* image = PlatWindowImage(win, &w, &h);
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 8; ++x) {
      // Left and top belong to the area, right and bottom do not, which gives columns 2 to 4 and
      // rows 1 and 2.
      bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
      EXPECT_EQ(image[(y * 8 + x) * 4], inside ? 128 : 255) << x << "," << y;
    }
  PlatRect got;
  ASSERT_TRUE(PlatWindowGetChild(win, &got));
  // Packs four one-digit edges into one number to compare them together: 2, 1, 5 and 3 make 2153.
  EXPECT_EQ(got.left * 1000 + got.top * 100 + got.right * 10 + got.bottom, 2153);
  // Uses up the whole-window paint pending since the window was shown. Otherwise the bounds
  // checked after the child is hidden would cover the whole window instead of its area alone.
  PlatPaintBegin(win, nullptr);  // nothing left to paint
  PlatPaintEnd(win);
  PlatWindowHideChild(win);  // the area is the window's again and must be painted
  EXPECT_FALSE(PlatWindowGetChild(win, &got));
  PlatRect bounds;
  PlatPaintBegin(win, &bounds);
  EXPECT_EQ(bounds.left * 1000 + bounds.top * 100 + bounds.right * 10 + bounds.bottom, 2153);
  PlatPaintCopy(win, PlatImage{white.data(), 8, 6, 32}, 0, 0, 8, 6, 0, 0);
  PlatPaintEnd(win);
  // Column 3 of row 2 was grey and is white now, so the window paints there again. The image
  // pointer fetched earlier is used once more; the window has kept its size since then.
  EXPECT_EQ(image[(2 * 8 + 3) * 4], 255);
}

}  // namespace
