// Window states: show and hide fades on the game clock, the stacking order and the composition
// drawing the windows in it, page clears with the speaker name's keep flag, pending clears in the
// frame runner, frame boxes and faces.
#include <algorithm>
#include <cstring>
#include <vector>

#include "message/state.h"
#include "tests/message/draw_fixture.h"

namespace {

// Masks off the top byte, so the screen checks compare only red, green and blue.
constexpr uint32_t kRgb = 0x00FFFFFF;
constexpr uint32_t kBackground = 0xFF404040;

using StateTest = MwTest;

// Each case starts one show or hide from the opposite state, then calls MwRunShowHide in 10 ms
// steps and samples the opacity along the way. Opacity grows in proportion to elapsed time: 250 of
// 500 ms gives about 128 of 255, and 490 ms about 250.
TEST_F(StateTest, ShowAndHideFadeOnTheGameClock) {
  // The frame runner steps the fade every 10 ms of game clock; at these times it is looked at.
  struct Step {
    int32_t ms;  // since the start
    int32_t opacity;
    bool running;
  };
  struct Case {
    const char* what;
    int32_t show, anm, time, skipping, noAnim;
    std::vector<Step> steps;
  } cases[] = {
      {"fade in",
       1,
       1,
       500,
       0,
       0,
       {{0, 0, true}, {250, 128, true}, {490, 250, true}, {500, 255, false}}},
      {"shown at once while skipping", 1, 1, 500, 1, 0, {{0, 255, false}}},
      {"shown at once without ANM_MOD", 1, 0, 500, 0, 0, {{0, 255, false}}},
      {"shown at once without fades", 1, 1, 500, 0, 1, {{0, 255, false}}},
      // A hide fade takes 300 ms whatever ANM_TIME says.
      {"fade out", 0, 1, 2000, 0, 0, {{0, 255, true}, {150, 128, true}, {300, 255, false}}},
      {"hidden at once while skipping", 0, 1, 500, 1, 0, {{0, 255, false}}},
  };
  for (const Case& c : cases) {
    StartOver();
    Configure(3, [&](MwConfig& m) { m.anmMod = c.anm, m.anmTime = c.time; });
    MwRuntime& r = R(3);
    // The window starts in the state opposite to its target; otherwise MwSyncShowHide would find
    // no change to make and return 0.
    r.shown = r.obj.shown = c.show ? 0 : 1;
    r.showTarget = c.show;
    gMsgSkipping = c.skipping;
    gMwNoAnim = c.noAnim;
    gGameClock = 5000;
    // The script process must be current before the sync, because the show/hide process hands
    // control back to it when the fade ends.
    ProcSet(ProcScript, nullptr);
    ASSERT_EQ(MwSyncShowHide(0), 1) << c.what;
    ASSERT_EQ(gProc.code, ProcMwShowHide) << c.what;
    // A fade needs anmMod 1 and neither skipping nor the no-animation flag. In the other cases the
    // change is complete straight after the sync.
    const bool fades = c.anm == 1 && !c.skipping && !c.noAnim;
    // The object is already visible while fading in and still visible while fading out; only a
    // hide without a fade takes it off at once.
    EXPECT_EQ(r.obj.shown, c.show || fades ? 1 : 0) << c.what;
    // Only a fade in starts from opacity 0. A finished hide also ends at 255, since it is the
    // shown flag, not the opacity, that keeps the window off the screen.
    EXPECT_EQ(r.obj.opacity, c.show && fades ? 0 : 255) << c.what;
    int32_t ms = 0;
    for (const Step& s : c.steps) {
      // ms carries on from one sample to the next, so the clock never runs backwards within a
      // case. The bound is inclusive: the last call before a check runs at exactly s.ms.
      for (; ms <= s.ms; ms += 10) {
        gGameClock = 5000 + ms;
        MwRunShowHide();
      }
      EXPECT_NEAR(r.obj.opacity, s.opacity, 3) << c.what << " at " << s.ms;
      EXPECT_EQ(r.fadeCode != kMwFadeNone, s.running) << c.what << " at " << s.ms;
      EXPECT_EQ(gProc.code, s.running ? ProcMwShowHide : ProcScript) << c.what << " at " << s.ms;
    }
    EXPECT_EQ(r.obj.shown, c.show) << c.what;
    EXPECT_EQ(r.shown, c.show) << c.what;
    EXPECT_EQ(MwSyncShowHide(0), 0) << c.what;  // nothing more is due
  }
  // The last case leaves skipping on, so both globals are put back before other tests run.
  gMsgSkipping = gMwNoAnim = 0;
}

// At the start each window's order equals its number. Moving 5 to 63 lowers windows 6 to 63 by
// one, so 6 gets 5 and 63 gets 62; moving 60 to 2 raises windows 2 to 59 by one. Windows outside
// the moved span stay put.
TEST_F(StateTest, AWindowTakesItsStackingOrderAndTheOthersCloseUp) {
  struct Case {
    int32_t window, order;
    std::vector<std::pair<int32_t, int32_t>> want;  // window, order
  } cases[] = {
      {5, 63, {{5, 63}, {6, 5}, {63, 62}, {4, 4}}},
      {60, 2, {{60, 2}, {2, 3}, {59, 60}, {61, 61}, {1, 1}}},
      {5, 64, {{5, 5}, {63, 63}}},  // out of range: nothing moves
      {5, -1, {{5, 5}, {0, 0}}},
      {5, 5, {{5, 5}}},
  };
  for (const Case& c : cases) {
    StartOver();
    const int32_t changes = R(c.window).obj.changeCounter;
    MwSetStackOrder(c.window, c.order);
    for (const auto& [w, order] : c.want)
      EXPECT_EQ(S(w).stackOrder, order) << c.window << "->" << c.order << ": " << w;
    // The change counter must move only for a real change: an order out of range or equal to the
    // present one leaves it alone. Comparing with c.window works because the starting order is the
    // window number.
    EXPECT_EQ(R(c.window).obj.changeCounter != changes,
              c.order >= 0 && c.order < 64 && c.order != c.window);
    MwSortStack();
    // Finding order i at every place i shows that the orders are still a permutation, with no gap
    // or duplicate after the move.
    for (int32_t i = 0; i < kMwWindowCount; ++i)
      ASSERT_EQ(S(gMwDrawOrder[i]).stackOrder, i) << c.window << "->" << c.order;
  }
}

TEST_F(StateTest, KeepClearsKeepTheSpeakerAndFullClearsFreeItUnlessKept) {
  struct Case {
    const char* what;
    int32_t mode;  // 0 keep clear, 1 full clear request, 2 forced full clear
    int32_t speakerKeep;
    bool nameKept, markKept;
  } cases[] = {
      {"keep clear", 0, 0, true, true},
      {"keep clear, name kept", 0, 1, true, true},
      {"full clear request drops the name's keep", 1, 1, false, false},
      {"forced full clear", 2, 0, false, false},
      {"forced full clear, name kept", 2, 1, true, false},
  };
  for (const Case& c : cases) {
    StartOver();
    Load("#Z00:\ntext \"\xe3\x80\x90\xe3\x82\xb1\xe3\x83\xb3\xe3\x80\x91\xe3\x81\x82\"\nend");
    Run();
    MwRuntime& r = R(0);
    ASSERT_NE(r.speaker.data, nullptr) << c.what;
    // Both marks are set by hand so that the checks below can tell a cleared value from one that
    // was never set.
    r.savepointMark = 1;
    S(0).keep = 1;
    if (c.mode == 0) MwSetClearMode(0, 0);
    if (c.mode == 1) MwSetClearMode(0, 1);
    // Set after MwSetClearMode, so that call cannot alter the value under test. In mode 1 the
    // field stays as the call left it.
    r.speakerKeep = c.mode == 1 ? r.speakerKeep : c.speakerKeep;
    // Mode 2 sets no clear mode and relies on the force argument alone. The final 1 carries the
    // clear out now; the pending test below passes 0 to defer it.
    EXPECT_EQ(MwRequestClear(0, c.mode == 2, 0, 1), 1) << c.what;
    EXPECT_EQ(r.speaker.data != nullptr, c.nameKept) << c.what;
    EXPECT_EQ(r.savepointMark, c.markKept ? 1 : 0) << c.what;
    EXPECT_EQ(r.speakerKeep, c.mode == 0 ? c.speakerKeep : 0) << c.what;  // a keep clear keeps it
    EXPECT_EQ(r.inUse, 0) << c.what;
    EXPECT_EQ(S(0).keep, 0) << c.what;
    EXPECT_EQ(S(0).cursorX, 0) << c.what;
    EXPECT_EQ(r.clearMode, kMwClearNone) << c.what;
    EXPECT_EQ(r.indentState, kMwIndentPageStart) << c.what;
  }
  // Without a clear mode and unforced nothing happens.
  StartOver();
  EXPECT_EQ(MwRequestClear(0, 0, 0, 1), 0);
  EXPECT_EQ(R(0).inUse, 1);
}

TEST_F(StateTest, PendingClearsWaitForTheirWindowToBeHidden) {
  for (int32_t w : {1, 2}) {
    // Window 1 asks for a full clear and window 2 for a keep clear, so the two pending codes can
    // be told apart.
    MwSetClearMode(w, w == 1);
    EXPECT_EQ(MwRequestClear(w, 0, 0, 0), 1);
  }
  EXPECT_EQ(R(1).clearPending, kMwPendingFull);
  EXPECT_EQ(R(2).clearPending, kMwPendingKeep);
  EXPECT_EQ(MwIsHolding(1), 0);
  R(2).shown = 0;
  // With 0 only hidden windows are cleared, so window 2 goes and window 1 waits. With 1, further
  // down, a window still shown is cleared too.
  MwRunPendingClears(0);
  EXPECT_EQ(R(1).clearPending, kMwPendingFull);  // still shown
  EXPECT_EQ(R(2).clearPending, 0);
  EXPECT_EQ(MwAnyPendingClear(), 1);
  MwRunPendingClears(1);
  EXPECT_EQ(MwAnyPendingClear(), 0);
  EXPECT_EQ(R(1).inUse, 0);
}

TEST_F(StateTest, FrameBoxesAreMeasuredFromTheCornerTheirModeNames) {
  struct Case {
    int32_t mode;
    int32_t left, top;  // the box is 20 x 20
  } cases[] = {{0, 104, 304}, {1, 376, 304}, {2, 104, 396}, {3, 376, 396}, {4, -1, -1}};
  for (const Case& c : cases) {
    StartOver();
    gWakuConfigs[2][0].moveBox = WakuBox{c.mode, 4, 4, 20, 20};
    S(6).wakuSetNo = 2, S(6).wakuMod = 1, S(6).wakuNo = 0;
    MwRuntime& r = R(6);
    r.frameX = 100, r.frameY = 300, r.frameW = 300, r.frameH = 120;
    if (c.left < 0) {
      // A step of 4 pixels is finer than the 20-pixel box, so a box anywhere inside the frame
      // would be hit.
      for (int32_t y = 300; y < 420; y += 4)
        for (int32_t x = 100; x < 400; x += 4) ASSERT_EQ(MwHitBox(6, x, y, 0), 0);
      continue;
    }
    EXPECT_EQ(MwHitBox(6, c.left, c.top, 0), 1) << c.mode;
    // The box covers left to left + 19; one pixel before the left edge or 20 below the top is
    // already outside.
    EXPECT_EQ(MwHitBox(6, c.left + 19, c.top + 19, 0), 1) << c.mode;
    EXPECT_EQ(MwHitBox(6, c.left - 1, c.top, 0), 0) << c.mode;
    EXPECT_EQ(MwHitBox(6, c.left, c.top + 20, 0), 0) << c.mode;
    EXPECT_EQ(MwHitBox(6, c.left, c.top, 1), 0) << c.mode;  // the clear box is not set
  }
  S(6).wakuSetNo = -1;
  EXPECT_EQ(MwHitBox(6, 104, 304, 0), 0);
}

TEST_F(StateTest, SettingAFaceUpperCasesACopyAndIgnoresSlotsOutsideTheTable) {
  char name[] = "face01";
  MwSetFace(4, 2, name, 0, 1);
  EXPECT_STREQ(name, "face01");
  EXPECT_STREQ(S(4).faces[2].name, "FACE01");
  EXPECT_STREQ(R(4).live.faces[2].name, "FACE01");
  for (int32_t slot : {-1, 8, 1000}) MwSetFace(4, slot, name, 0, 1);
  // Reading back the whole table shows that the bad slot numbers did not spill into a neighbouring
  // slot.
  for (int32_t k = 0; k < kMwFaceSlots; ++k)
    EXPECT_STREQ(S(4).faces[k].name, k == 2 ? "FACE01" : "") << k;
}

// A face set while a clear is scheduled waits for that clear and then wins over keep, even when it
// is a removal. With nothing waiting, only a full clear without keep empties the slot.
TEST_F(StateTest, AFaceSetBeforeAClearComesWithItAndKeepDecidesWhatAFullClearLeaves) {
  struct Case {
    int32_t keep, full;
    const char* pending;  // set while the clear is scheduled; null none, "" removal
    const char* after;
  } cases[] = {
      {0, 0, nullptr, "A"}, {0, 1, nullptr, ""}, {1, 1, nullptr, "A"}, {0, 0, "b", "B"},
      {1, 1, "b", "B"},     {0, 1, "", ""},      {1, 1, "", ""},
  };
  for (const Case& c : cases) {
    StartOver();
    gMwConfig[4].faces[1].keep = c.keep;
    MwInitFace(4, 1);
    MwSetFace(4, 1, "a", 0, 1);
    MwSetClearMode(4, c.full);
    // An empty string in the table becomes a null name, which is how a removal is requested.
    if (c.pending != nullptr) MwSetFace(4, 1, c.pending[0] ? c.pending : nullptr, 0, 1);
    EXPECT_STREQ(S(4).faces[1].name, "A") << c.keep << c.full;  // not before the clear
    MwRequestClear(4, 0, 0, 1);
    EXPECT_STREQ(S(4).faces[1].name, c.after) << c.keep << c.full;
    EXPECT_STREQ(R(4).live.faces[1].name, c.after) << c.keep << c.full;
    EXPECT_EQ(R(4).pendingSet[1], 0);
  }
}

class StackDrawTest : public DrawTest {};

// Windows 1 and 2 paint their backs over one another; the one higher in the stack is seen.
TEST_F(StackDrawTest, TheCompositionDrawsTheWindowsInTheirStackingOrder) {
  const uint32_t colours[2] = {0xFF102030, 0xFF405060};
  for (int32_t w : {1, 2}) {
    MwTest::Configure(w, [&](MwConfig& c) {
      c.wakuSetNo = -1;
      c.attrMod = 1, c.attrAlpha = 255, c.attrFilter = 1;
      c.attrR = (colours[w - 1] >> 16) & 0xFF;
      c.attrG = (colours[w - 1] >> 8) & 0xFF;
      c.attrB = colours[w - 1] & 0xFF;
      // Window 1 covers x 120 to 220 and window 2 x 140 to 240. So x 130 lies in window 1 alone,
      // 170 in both, 230 in window 2 alone and 90 in neither.
      c.novelBackLeft = 100 + w * 20, c.novelBackTop = 100;
      c.novelBackRight = 200 + w * 20, c.novelBackBottom = 200;
    });
    MwLayout(w, 1);
    // Shown state and opacity are written directly, so no fade has to run before the windows are
    // drawn opaque.
    gMwRuntime[w].obj.shown = 1;
    gMwRuntime[w].obj.opacity = 255;
  }
  struct Case {
    int32_t raise;  // the window moved to the top first
    uint32_t overlap;
  } cases[] = {{2, colours[1]}, {1, colours[0]}, {2, colours[1]}};
  // The order carries over between cases, as nothing is reset here. The third case therefore
  // raises window 2 over a window 1 that really was on top.
  for (const Case& c : cases) {
    MwSetStackOrder(c.raise, 63);
    Compose(kBackground);
    EXPECT_EQ(Screen(170, 150) & kRgb, c.overlap & kRgb) << c.raise;
    EXPECT_EQ(Screen(130, 150) & kRgb, colours[0] & kRgb) << c.raise;  // window 1 alone
    EXPECT_EQ(Screen(230, 150) & kRgb, colours[1] & kRgb) << c.raise;  // window 2 alone
    EXPECT_EQ(Screen(90, 150) & kRgb, kBackground & kRgb) << c.raise;
  }
}

}  // namespace
