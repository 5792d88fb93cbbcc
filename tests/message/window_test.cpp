// Message window records: the text buffer's size rule, the size, pitch and colour setters, the
// placement on the screen, dragging, the room tests and the states that come back from a file.
#include <climits>
#include <cstring>
#include <iterator>

#include "core/window/keys.h"
#include "core/window/sizemode.h"
#include "core/window/window.h"
#include "tests/message/mw_fixture.h"

namespace {

using WindowTest = MwTest;

TEST_F(WindowTest, TheTextBufferHoldsTheColumnsAndAHalfAndTheRows) {
  struct Case {
    const char* what;
    int32_t size, repX, repY, columns, rows;
    int32_t advance, lineAdvance, bufWidth, bufHeight, width, height;
  } cases[] = {
      {"the usual window", 28, -1, 0, 20, 3, 27, 28, 582, 86, 20 * 27 + 48 + 8, 3 * 28 + 16},
      {"a size above 64 is held at 64", 100, 0, 0, 2, 1, 64, 64, 64 * 3 + 32 + 2, 66,
       2 * 64 + 8 + 32 + 64 + 8, 64 + 16},
      // A pitch that would make the advance negative leaves one pixel a character.
      {"a negative advance", 28, -40, -30, 5, 2, 1, 1, 1 * 6 + 0 + 2, 2 + 2, 5 + 8 + 1 + 8, 2 + 16},
  };
  for (const Case& c : cases) {
    Configure(0, [&](MwConfig& m) {
      m.mojiSize = c.size, m.mojiRepX = c.repX, m.mojiRepY = c.repY;
      m.mojiCntX = c.columns, m.mojiCntY = c.rows;
    });
    const MwRuntime& r = R(0);
    EXPECT_EQ(r.advance, c.advance) << c.what;
    EXPECT_EQ(r.lineAdvance, c.lineAdvance) << c.what;
    EXPECT_EQ(r.bufWidth, c.bufWidth) << c.what;
    EXPECT_EQ(r.bufHeight, c.bufHeight) << c.what;
    EXPECT_EQ(r.width, c.width) << c.what;
    EXPECT_EQ(r.height, c.height) << c.what;
    EXPECT_EQ(MemOsSize(r.text.handle), c.bufWidth * c.bufHeight * 4) << c.what;
    EXPECT_LE(gMwConfig[0].mojiSize, 64);
  }
  // A text size whose positions would not fit the log's 16 bits is held to what fits.
  Configure(1, [](MwConfig& m) { m.mojiSize = 64, m.mojiCntX = 5000, m.mojiCntY = 5000; });
  EXPECT_LE(R(1).bufWidth, 32767);
  EXPECT_LE(R(1).bufHeight, 32767);
  // The size held is the configured size to the text output: its page is not made again (and its
  // cursor sent home) before every character.
  S(1).cursorX = 128;
  const MemHandle buffer = R(1).text.handle;
  MwApplyConfigTextSize(1);
  EXPECT_EQ(S(1).cursorX, 128);
  EXPECT_EQ(R(1).text.handle, buffer);
  // Either count 0 changes nothing.
  const int32_t columns = R(1).columns;
  MwSetTextSize(1, 0, 3);
  EXPECT_EQ(R(1).columns, columns);
}

TEST_F(WindowTest, AWindowSetUpAgainStartsWithNoPageStateLeft) {
  // What the last page left (characters timed, a hover, a drag) is not carried into the window
  // made again: its first character is timed from the clock of its own page.
  MwRuntime& r = R(2);
  r.printed = 40;
  r.timingStart = 0xFFFFFF00u;
  r.hoverAny = r.hoverMove = 1;
  r.dragging = 2;
  Configure(2, [](MwConfig&) {});
  EXPECT_EQ(r.printed, 0);
  EXPECT_EQ(r.timingStart, 0u);
  EXPECT_EQ(r.hoverAny + r.hoverMove + r.dragging, 0);
  EXPECT_EQ(r.selHighlight, -1);
  EXPECT_EQ(r.speakerPos, -1);
}

TEST_F(WindowTest, SizePitchAndColourSetters) {
  Configure(2, [](MwConfig& m) {
    m.mojiSize = 20, m.mojiRepX = -1, m.mojiRepY = 4;
    m.textColor = 7, m.shadowColor = 8;
  });
  struct Size {
    int32_t size, px, py;
    int32_t wantSize, wantPx, wantPy;
  } sizes[] = {{100, -1, 70, 64, -1, 64}, {2, 5, -3, 8, 5, 0}, {-1, -1, -1, 20, -1, 4}};
  for (const Size& c : sizes) {
    MwSetCharSize(2, c.size, c.px, c.py);
    EXPECT_EQ(S(2).charSize, c.wantSize);
    EXPECT_EQ(S(2).pitchX, c.wantPx);
    EXPECT_EQ(S(2).pitchY, c.wantPy);
    EXPECT_EQ(R(2).advance, c.wantSize + c.wantPx);
  }
  struct Colour {
    int32_t colour, shadow;
    int32_t wantColour, wantShadow;
  } colours[] = {{3, 4, 3, 4}, {-2, 300, 3, 4}, {-1, -1, 7, 8}, {256, -5, 7, 8}, {0, 255, 0, 255}};
  for (const Colour& c : colours) {
    MwSetTextColour(2, c.colour, c.shadow);
    EXPECT_EQ(S(2).textColor, c.wantColour) << c.colour;
    EXPECT_EQ(S(2).shadowColor, c.wantShadow) << c.shadow;
  }
  MwSetWakuNo(2, 5);
  MwSetWakuNo(2, 9);
  int32_t v = -7;
  MwGetWakuNo(2, &v);
  EXPECT_EQ(v, 5);
  MwSetAttr(2, 0x1FF, -1, 3, 0x100, 9);
  int32_t a[5] = {};
  MwGetAttr(2, &a[0], &a[1], &a[2], &a[3], &a[4]);
  EXPECT_EQ(std::vector<int32_t>(a, a + 5), (std::vector<int32_t>{0xFF, 0xFF, 3, 0, 9}));
  // A window outside 0..63 writes nothing.
  v = -7;
  MwGetWakuNo(64, &v);
  MwGetAttr(-1, &a[0], &a[1], &a[2], &a[3], &a[4]);
  EXPECT_EQ(v, -7);
  EXPECT_EQ(a[0], 0xFF);
}

// Window 3 as a 200 x 100 window without a frame set.
void Window200x100() {
  MwSetTextBufferRaw(3, 200, 100, 16, 16, 0, 0);
  gMwState[3].wakuSetNo = -1;
}

TEST_F(WindowTest, APlacementIsARectangleMeasuredFromTheCornerItsModeNames) {
  Window200x100();
  struct Case {
    int32_t mode;
    int32_t left, top, right, bottom;
  } cases[] = {
      {0, 8, 8, 207, 107},     {1, 432, 8, 631, 107},   {2, 8, 372, 207, 471},
      {3, 432, 372, 631, 471}, {7, 432, 372, 631, 471},  // any other mode: both from the right and
                                                         // bottom
  };
  for (const Case& c : cases) {
    MwPlace(3, c.mode, 8, 8);
    const MwState& s = S(3);
    EXPECT_EQ(s.placeLeft, c.left) << c.mode;
    EXPECT_EQ(s.placeTop, c.top) << c.mode;
    EXPECT_EQ(s.placeRight, c.right) << c.mode;
    EXPECT_EQ(s.placeBottom, c.bottom) << c.mode;
    int32_t mode = -1, x = 0, y = 0;
    MwGetPlace(3, &mode, &x, &y);
    EXPECT_EQ(mode, c.mode == 7 ? 3 : c.mode);
  }
}

// Window 4 with a frame set of type 0 around a text of 10 x 2 characters of 8 pixels: a frame of
// 128 x 64.
void FramedWindow4() {
  gMwState[4].wakuSetNo = 0;
  MwSetTextSize(4, 10, 2);
  MwLayout(4, 0);
}

TEST_F(WindowTest, LayoutAppliesTheRequestAndKeepsTheFrameOnTheScreen) {
  FramedWindow4();
  const MwRuntime& r = R(4);
  ASSERT_EQ(r.frameW, 128);
  ASSERT_EQ(r.frameH, 64);
  MwSetPos(4, 3, 20, 30);
  MwLayout(4, 1);
  EXPECT_EQ(r.frameX + r.frameW - 1, 640 - 20 - 1);
  EXPECT_EQ(r.frameY + r.frameH - 1, 480 - 30 - 1);
  EXPECT_EQ(r.originX, S(4).x + r.marginLeft);
  // A placement off the screen is not taken: the clamped move refuses it.
  MwPlace(4, 0, 600, -50);
  MwLayout(4, 0);
  EXPECT_EQ(r.frameX, 640 - 20 - 128);
  EXPECT_EQ(r.frameY, 480 - 30 - 64);
  // A window pushed off the screen is brought back inside.
  MwMove(4, 200, 0, 0);
  MwLayout(4, 0);
  EXPECT_EQ(r.frameX + r.frameW - 1, 639);
  // A window without a frame set stays at the top left of NOVELBACK whatever is asked.
  gMwState[5].wakuSetNo = -1;
  gMwConfig[5].novelBackLeft = 33;
  gMwConfig[5].novelBackTop = 44;
  MwMove(5, 100, 100, 0);
  EXPECT_EQ(S(5).x, 33);
  EXPECT_EQ(S(5).y, 44);
}

TEST_F(WindowTest, AClampedMoveInFullScreenKeepsTheTopBelowTheMenuStrip) {
  FramedWindow4();
  MwPlace(4, 0, 100, 30);
  MwLayout(4, 0);
  const MwRuntime& r = R(4);
  const int32_t x = r.frameX, y = r.frameY;
  gFullScreen = 1;
  MwMove(4, 5, -15, 1);  // the top would be 15
  gFullScreen = 0;
  EXPECT_EQ(r.frameX, x + 5);
  EXPECT_EQ(r.frameY, y);
  MwMove(4, 0, -15, 1);  // in a window 15 is inside
  EXPECT_EQ(r.frameY, y - 15);
}

TEST_F(WindowTest, ADraggedWindowFollowsThePointerAndIsPlacedFromTheNearerEdges) {
  FramedWindow4();
  MwPlace(4, 0, 10, 10);
  MwLayout(4, 0);
  MwRuntime& r = R(4);
  r.dragging = 1;
  r.dragMouseX = 50, r.dragMouseY = 50;
  r.dragWinX = S(4).x, r.dragWinY = S(4).y;
  gKeyState.records[kKeyLeftButton].down = 1;
  gMouseFocus = 0;
  gMouseX = 50 + 400, gMouseY = 50 + 300;
  MwLayout(4, 0);
  EXPECT_EQ(S(4).x, r.dragWinX + 400);
  int32_t mode = -1, x = -1, y = -1;
  MwGetPlace(4, &mode, &x, &y);
  EXPECT_EQ(mode, 3);  // farther from the left and the top than from the right and the bottom
  EXPECT_EQ(x, 639 - (r.frameX + r.frameW - 1));
  EXPECT_EQ(y, 479 - (r.frameY + r.frameH - 1));
  // Releasing the button ends the drag.
  gKeyState.records[kKeyLeftButton].down = 0;
  const int32_t changes = r.obj.changeCounter;
  MwLayout(4, 0);
  EXPECT_EQ(r.dragging, 0);
  EXPECT_EQ(r.obj.changeCounter, changes + 1);  // drawn again whole where it was dropped
}

TEST_F(WindowTest, RoomTestsCompareTheCursorWithTheBuffer) {
  Configure(6, [](MwConfig& m) {
    m.mojiSize = 10, m.mojiRepX = m.mojiRepY = 0;
    m.mojiCntX = 4, m.mojiCntY = 2;
  });
  // Buffer 10 x 5 + 5 + 2 = 57 wide, 22 high.
  MwState& s = S(6);
  struct Case {
    int32_t x, kind, room;
  } cases[] = {{30, 0, 1}, {40, 0, 0}, {40, 1, 1}, {50, 1, 0}, {20, 2, 1}, {30, 2, 0}, {99, 7, 1}};
  for (const Case& c : cases) {
    s.cursorX = c.x;
    EXPECT_EQ(MwHasCharRoom(6, c.kind), c.room) << c.x << " kind " << c.kind;
  }
  s.cursorX = 0;
  s.cursorY = 0;
  EXPECT_EQ(MwHasLineRoom(6), 1);
  s.cursorY = 10;
  EXPECT_EQ(MwHasLineRoom(6), 0);
  s.cursorY = 0;
  EXPECT_EQ(MwHasRoom(6), 1);
  MwRequestNewPage(6);
  EXPECT_EQ(MwHasRoom(6), 0);  // even on an empty page
  gPlaySettings.keywaitPCursor = 40;
  EXPECT_EQ(MwHasKeyCursorRoom(6, 1), 0);
  EXPECT_EQ(MwHasCharRoom(64, 0), 0);
}

TEST_F(WindowTest, StatesFromASavedGameArePutInRange) {
  for (MwState& s : gSaveBlock.mwState) s.stackOrder = 7;  // every window at one order
  S(0).stackOrder = -5;
  S(1).stackOrder = 900;
  S(2).wakuSetNo = 99;
  S(2).wakuNo = -3;
  S(2).charSize = 1000;
  S(2).textColor = 256;
  S(2).cursorX = -8;  // where a cursor command may put it
  S(2).cursorY = INT32_MIN;
  S(2).lineStartX = INT32_MAX;
  std::memset(S(3).faces[0].name, 'A', sizeof S(3).faces[0].name);
  S(3).faces[1].name[18] = '\x82';  // a lead byte at the end of the field
  std::memset(S(3).faces[1].name, 'B', 18);
  S(3).faces[1].name[19] = 'x';
  // Every position field and face offset, one window per stored value: held to the position
  // range, kept when within it.
  struct Value {
    int32_t stored, held;
  };
  const Value values[] = {{INT32_MIN, -kMwPosLimit},    {-kMwPosLimit - 1, -kMwPosLimit},
                          {-kMwPosLimit, -kMwPosLimit}, {-7, -7},
                          {kMwPosLimit, kMwPosLimit},   {kMwPosLimit + 1, kMwPosLimit},
                          {INT32_MAX, kMwPosLimit}};
  int32_t MwState::*const positions[] = {
      &MwState::reqX,      &MwState::reqY,     &MwState::placeX,     &MwState::placeY,
      &MwState::placeLeft, &MwState::placeTop, &MwState::placeRight, &MwState::placeBottom,
      &MwState::x,         &MwState::y};
  constexpr int32_t kFirst = 8;  // windows 0..3 hold the cases above
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(values)); ++i) {
    MwState& s = S(kFirst + i);
    for (int32_t MwState::*field : positions) s.*field = values[i].stored;
    for (MwFaceSlot& f : s.faces) f.x = f.y = values[i].stored;
  }
  MwNormalizeStates();
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(values)); ++i) {
    const MwState& s = S(kFirst + i);
    for (size_t k = 0; k < std::size(positions); ++k)
      EXPECT_EQ(s.*positions[k], values[i].held) << values[i].stored << " field " << k;
    for (const MwFaceSlot& f : s.faces) {
      EXPECT_EQ(f.x, values[i].held) << values[i].stored;
      EXPECT_EQ(f.y, values[i].held) << values[i].stored;
    }
  }
  bool seen[64] = {};
  for (const MwState& s : gSaveBlock.mwState) {
    ASSERT_GE(s.stackOrder, 0);
    ASSERT_LT(s.stackOrder, 64);
    EXPECT_FALSE(seen[s.stackOrder]);
    seen[s.stackOrder] = true;
  }
  EXPECT_EQ(S(0).stackOrder, 0);   // the lowest stays lowest
  EXPECT_EQ(S(1).stackOrder, 63);  // the highest highest
  EXPECT_EQ(S(2).wakuSetNo, -1);
  EXPECT_EQ(S(2).wakuNo, 0);
  EXPECT_EQ(S(2).charSize, 64);
  EXPECT_EQ(S(2).textColor, R(2).cfgTextColor);
  EXPECT_EQ(S(2).cursorX, -8);
  EXPECT_EQ(S(2).cursorY, -kMwCursorLimit);
  EXPECT_EQ(S(2).lineStartX, kMwCursorLimit);
  // Text goes on from such a cursor, clipped to the buffer.
  MwLayout(2, 1);
  MwPutChar(2, 0x82A0, 0, 1);
  MwNewLine(2);
  MwPutChar(2, 'a', 1, 1);
  MwShowKeyCursor(2, 1);
  EXPECT_EQ(std::strlen(S(3).faces[0].name), 19u);
  EXPECT_EQ(std::strlen(S(3).faces[1].name), 18u);
  MwSortStack();
  EXPECT_EQ(gMwDrawOrder[0], 0);
  EXPECT_EQ(gMwDrawOrder[63], 1);
}

// Positions at the ends of the range, from a saved game and from the position commands: held in
// range, so laying the windows out and drawing them never overflows.
TEST_F(WindowTest, FarPositionsAreHeldInRangeBeforeTheLayout) {
  std::memcpy(&S(0).reqX, "\x1d\xff\xff\x7f", 4);
  S(1).reqX = INT32_MIN;
  S(1).placeY = INT32_MAX;
  S(1).x = INT32_MIN;
  S(1).faces[0].x = INT32_MAX;
  S(1).faces[0].y = INT32_MIN;
  MwNormalizeStates();
  EXPECT_EQ(S(0).reqX, kMwPosLimit);
  EXPECT_EQ(S(1).reqX, -kMwPosLimit);
  EXPECT_EQ(S(1).placeY, kMwPosLimit);
  EXPECT_EQ(S(1).faces[0].y, -kMwPosLimit);
  for (int32_t n : {0, 1}) MwLayout(n, 1);
  MwSetPos(2, 3, INT32_MAX, INT32_MIN);
  int32_t mode = 0, x = 0, y = 0;
  MwGetPos(2, &mode, &x, &y);
  EXPECT_EQ(x, kMwPosLimit);
  EXPECT_EQ(y, -kMwPosLimit);
  MwLayout(2, 1);
  MwPlace(3, 0, INT32_MIN, INT32_MAX);
  MwLayout(3, 0);
  MwSetPos(4, 0, 100, 50);  // within range: kept as given
  MwGetPos(4, &mode, &x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
}

}  // namespace
