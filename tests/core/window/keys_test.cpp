// The key table: edges, latches, repeat after 150 ms on the frame clock, the pointer focus and
// consume and reset requests.
#include <ostream>

#include "tests/core/window/win_fixture.h"

namespace {

// Drives the key table one frame at a time: Key queues an event, Update delivers it and refreshes
// gKeyState, and Rec reads the result. The tests move gFrameClock by hand, so a key repeats only
// when a test lets enough time pass.
class Keys : public WinFixture {
 protected:
  void SetUp() override {
    WinFixture::SetUp();
    Open();
    gFrameClock = 1000;
    Update();  // the reset that window creation requested
  }
  // One frame of input: the queued messages, then the table's update.
  void Update() {
    Pump();
    KeyUpdate(gMainWnd, &gKeyState);
  }
  void Key(int32_t vk, bool down) { PlatInputKey(vk, down); }
  const KeyRecord& Rec(int32_t i) { return gKeyState.records[i]; }
};

// A key has a record of its own at kKeyVkBase plus its code, apart from the logical records such
// as kKeyDecide that several keys can feed. Enter shows up in both.
constexpr int32_t kEnter = kKeyVkBase + PlatVkEnter;

TEST_F(Keys, HeldEnterRepeatsAfter150ms) {
  Key(PlatVkEnter, true);
  Update();
  for (int32_t r : {kEnter, kKeyDecide}) {
    EXPECT_EQ(Rec(r).pressed, 1) << r;
    EXPECT_EQ(Rec(r).pressLatch, 1) << r;
    EXPECT_EQ(Rec(r).state, kKeyIsDown) << r;
    EXPECT_EQ(Rec(r).time, 1000u) << r;
  }
  // 149 ms after the press at 1000 the key is still merely down; at 1150 exactly 150 ms have
  // passed and it repeats. The pressed edge lasts for one update only.
  gFrameClock = 1149;
  Update();
  EXPECT_EQ(Rec(kEnter).pressed, 0);
  EXPECT_EQ(Rec(kEnter).state, kKeyIsDown);
  gFrameClock = 1150;
  Update();
  EXPECT_EQ(Rec(kEnter).state, kKeyRepeating);
  // Entering the repeat state restarts the record's time, so repeatTime counts from 1150 and not
  // from the press: at 2000 it is 850.
  EXPECT_EQ(Rec(kEnter).time, 1150u);
  EXPECT_EQ(Rec(kEnter).repeatTime, 0u);
  gFrameClock = 2000;
  Update();
  EXPECT_EQ(Rec(kEnter).repeatTime, 850u);
  EXPECT_EQ(Rec(kEnter).down, 1);
  Key(PlatVkEnter, false);
  Update();
  EXPECT_EQ(Rec(kEnter).released, 1);
  EXPECT_EQ(Rec(kEnter).releaseLatch, 1);
  EXPECT_EQ(Rec(kEnter).state, kKeyIsUp);
  EXPECT_EQ(Rec(kEnter).pressLatch, 1);  // latches stay until consumed
  Update();
  EXPECT_EQ(Rec(kEnter).released, 0);
  EXPECT_EQ(Rec(kEnter).releaseLatch, 1);
}

TEST_F(Keys, RepeatWorksAcrossTheClockWrap) {
  gFrameClock = 0x7FFFFFF0;
  Key(PlatVkSpace, true);
  Update();
  // The sum passes INT32_MAX, so the clock turns negative. It is added unsigned because signed
  // overflow is undefined; the elapsed time must still come out as 150.
  gFrameClock = static_cast<int32_t>(0x7FFFFFF0u + 150u);
  Update();
  EXPECT_EQ(Rec(kKeySpace).state, kKeyRepeating);
}

// A key that was up and went down and up before the update gets both edges and both latches; one
// held before gets only its release, however many repeats came with it.
TEST_F(Keys, TapWithinOneFrameGivesAPressAndARelease) {
  const struct {
    bool heldBefore;
    int32_t pressed;
  } cases[] = {{false, 1}, {true, 0}};
  for (const auto& c : cases) {
    Update();
    if (c.heldBefore) {
      Key(PlatVkEnter, true);
      Update();
      // The setup press has set both latches, and they stay until cleared. Zeroing them here means
      // that a latch found later can only come from the frame under test.
      gKeyState.records[kEnter].pressLatch = gKeyState.records[kKeyDecide].pressLatch = 0;
    }
    Key(PlatVkEnter, true);  // a repeat of the held key, or the tap's press
    Key(PlatVkEnter, false);
    Update();
    for (int32_t r : {kEnter, kKeyDecide}) {
      EXPECT_EQ(Rec(r).pressed, c.pressed) << r << " held " << c.heldBefore;
      EXPECT_EQ(Rec(r).pressLatch, c.pressed) << r << " held " << c.heldBefore;
      EXPECT_EQ(Rec(r).released, 1) << r << " held " << c.heldBefore;
      EXPECT_EQ(Rec(r).releaseLatch, 1) << r << " held " << c.heldBefore;
      EXPECT_EQ(Rec(r).state, kKeyIsUp) << r << " held " << c.heldBefore;
      EXPECT_EQ(Rec(r).events, 0) << r << " held " << c.heldBefore;
    }
    // Clears the release latches too, which would otherwise carry over into the next case.
    gKeyState.reset = 1;
    Update();
  }
}

struct LogicalCase {
  int32_t vk;
  int32_t record;
};

void PrintTo(const LogicalCase& c, std::ostream* os) {
  *os << "vk " << c.vk << " record " << c.record;
}

class LogicalKeys : public Keys, public ::testing::WithParamInterface<LogicalCase> {};

// A press must reach both the logical record and the key's own. Digits 8, 6, 2 and 4 of the number
// pad act as the arrows, and several keys share cancel and decide.
TEST_P(LogicalKeys, EachKeyFeedsItsRecord) {
  Key(GetParam().vk, true);
  Update();
  EXPECT_EQ(Rec(GetParam().record).pressed, 1);
  EXPECT_EQ(Rec(kKeyVkBase + GetParam().vk).pressed, 1);
  Key(GetParam().vk, false);
  Update();
  EXPECT_EQ(Rec(GetParam().record).released, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LogicalKeys,
    ::testing::Values(LogicalCase{PlatVkUp, kKeyUp}, LogicalCase{PlatVkNumpad0 + 8, kKeyUp},
                      LogicalCase{PlatVkRight, kKeyRight},
                      LogicalCase{PlatVkNumpad0 + 6, kKeyRight}, LogicalCase{PlatVkDown, kKeyDown},
                      LogicalCase{PlatVkNumpad0 + 2, kKeyDown}, LogicalCase{PlatVkLeft, kKeyLeft},
                      LogicalCase{PlatVkNumpad0 + 4, kKeyLeft},
                      LogicalCase{PlatVkEscape, kKeyCancel}, LogicalCase{'Z', kKeyCancel},
                      LogicalCase{PlatVkBackspace, kKeyCancel},
                      LogicalCase{PlatVkEnter, kKeyDecide}, LogicalCase{'X', kKeyDecide},
                      LogicalCase{PlatVkSpace, kKeySpace}, LogicalCase{PlatVkPageUp, kKeyPageUp},
                      LogicalCase{PlatVkPageDown, kKeyPageDown}));

TEST_F(Keys, LeftButtonDecidesOnlyInsideTheGame) {
  PlatInputMove(100, 100);
  WinMouseFocusState(&gMouseFocus);
  ASSERT_EQ(gMouseFocus, 0);
  PlatInputButton(PlatButtonLeft, true, 100, 100);
  Update();
  EXPECT_EQ(Rec(kKeyDecide).pressed, 1);
  EXPECT_EQ(Rec(kKeyLeftButton).pressed, 1);
  EXPECT_EQ(gMouseView.leftHeld, 1);
  PlatInputButton(PlatButtonLeft, false, 100, 100);
  Update();
  // Outside the client area the button presses only its own record.
  PlatInputMoveScreen(-50, -50);
  WinMouseFocusState(&gMouseFocus);
  // Leaving the client area is reported in two steps: the first call outside gives 1, the next one
  // 2. Inside, the value is 0.
  EXPECT_EQ(gMouseFocus, 1);
  WinMouseFocusState(&gMouseFocus);
  EXPECT_EQ(gMouseFocus, 2);
  PlatInputButton(PlatButtonLeft, true, -10, -10);
  Update();
  EXPECT_EQ(Rec(kKeyDecide).down, 0);
  EXPECT_EQ(Rec(kKeyDecide).state, kKeyIgnored);
  EXPECT_EQ(Rec(kKeyLeftButton).pressed, 1);
  // Coming back inside with the button held keeps decide ignored until the release.
  PlatInputMove(100, 100);
  // The focus has to be refreshed before the update, since KeyUpdate is not given the pointer
  // position. Decide stays ignored, so a button pressed outside cannot turn into a decision by
  // being dragged in.
  WinMouseFocusState(&gMouseFocus);
  Update();
  EXPECT_EQ(Rec(kKeyDecide).pressed, 0);
  EXPECT_EQ(Rec(kKeyDecide).state, kKeyIgnored);
}

TEST_F(Keys, ConsumedKeyGivesNothingUntilPressedAgain) {
  Key(PlatVkSpace, true);
  Update();
  // The request takes effect at the next update, which drops the latch and ignores the key for as
  // long as it is held.
  gKeyState.records[kKeySpace].consume = 1;
  Update();
  EXPECT_EQ(Rec(kKeySpace).pressLatch, 0);
  EXPECT_EQ(Rec(kKeySpace).state, kKeyIgnored);
  // 500 ms is well past the repeat delay, yet an ignored key does not start to repeat.
  gFrameClock += 500;
  Update();
  EXPECT_EQ(Rec(kKeySpace).state, kKeyIgnored);
  EXPECT_EQ(Rec(kKeySpace).pressed, 0);
  Key(PlatVkSpace, false);
  Update();
  // Letting go of a consumed key gives no released edge; it only brings the record back to up, so
  // that the next press counts again.
  EXPECT_EQ(Rec(kKeySpace).released, 0);
  EXPECT_EQ(Rec(kKeySpace).state, kKeyIsUp);
  Key(PlatVkSpace, true);
  Update();
  EXPECT_EQ(Rec(kKeySpace).pressed, 1);
}

TEST_F(Keys, ResetClearsEveryRecord) {
  Key(PlatVkSpace, true);
  Update();
  // Space is still held during the reset, so its record goes to ignored; otherwise the held key
  // would count as a new press. The update clears the request itself.
  gKeyState.reset = 1;
  Update();
  EXPECT_EQ(Rec(kKeySpace).pressLatch, 0);
  EXPECT_EQ(Rec(kKeySpace).pressed, 0);
  EXPECT_EQ(Rec(kKeySpace).state, kKeyIgnored);
  EXPECT_EQ(gKeyState.reset, 0);
}

TEST_F(Keys, WithoutFocusEveryKeyIsUp) {
  Key(PlatVkEnter, true);
  Update();
  PlatWindowSetFocus(0);
  PlatInputFocus(false);
  Update();
  EXPECT_EQ(Rec(kEnter).down, 0);
  // No key-up event was queued: losing the focus alone ends the press, and the record still
  // reports the release edge.
  EXPECT_EQ(Rec(kEnter).released, 1);
  EXPECT_EQ(KeyIsDown(PlatVkEnter), 0);
}

TEST_F(Keys, CtrlAndShiftFollowTheKeys) {
  Key(PlatVkCtrl, true);
  Key(PlatVkShift, true);
  KeyPollCtrlShift();
  EXPECT_EQ(gCtrlState, 1);
  EXPECT_EQ(gShiftDown, 1);
  // The first poll with Ctrl down gives 1 and later ones give 2, which tells a new press from a
  // held key. Shift has no such step and reads 1 while down. Neither needs a KeyUpdate.
  KeyPollCtrlShift();
  KeyPollCtrlShift();
  EXPECT_EQ(gCtrlState, 2);
  Key(PlatVkCtrl, false);
  Key(PlatVkShift, false);
  KeyPollCtrlShift();
  EXPECT_EQ(gCtrlState, 0);
  EXPECT_EQ(gShiftDown, 0);
}

TEST(KeyMap, InvertPermutation) {
  const int32_t source[3] = {5, 0, 2};
  int32_t out[3] = {};
  // Each out[v] receives the index at which v stands in the source, or 10000 if it is absent. In
  // {5, 0, 2} the value 0 stands at index 1 and 2 at index 2, while 1 is missing; 5 has no slot in
  // out and is left aside.
  MathInvertPermutation(out, source, 3);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 10000);
  EXPECT_EQ(out[2], 2);
  const int32_t twice[3] = {1, 1, 0};
  MathInvertPermutation(out, twice, 3);
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[1], 0);  // the first j wins
  EXPECT_EQ(out[2], 10000);
}

}  // namespace
