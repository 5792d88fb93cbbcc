// The transition engine: presets, the parameter record, the four processes and their timing on
// the game clock, ending at once, the undefined number's fallback and the end sequence.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "core/config/graphics.h"
#include "graphics/grpstack.h"
#include "graphics/wipe/wipe.h"
#include "graphics/wipe/wipe_families.h"
#include "tests/graphics/wipe/wipe_fixture.h"

namespace {

// ◆警告：未定義の表示番号です。(3)
constexpr char kUndefined3[] =
    "\x81\x9f\x8c\x78\x8d\x90\x81\x46\x96\xa2\x92\xe8\x8b\x60\x82\xcc\x95\x5c\x8e\xa6\x94\xd4\x8d"
    "\x86\x82\xc5\x82\xb7\x81\x42\x28\x33\x29";
// すでに表示されている背景なのでワイプしませんでした。
constexpr char kSameBackground[] =
    "\x82\xb7\x82\xc5\x82\xc9\x95\x5c\x8e\xa6\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xe9\x94\x77\x8c"
    "\x69\x82\xc8\x82\xcc\x82\xc5\x83\x8f\x83\x43\x83\x76\x82\xb5\x82\xdc\x82\xb9\x82\xf1\x82\xc5"
    "\x82\xb5\x82\xbd\x81\x42";

// Indexes below 0 or above 255 fall back to entry 0, while 255, the last entry, still answers for
// itself. WipeSelGetRect follows the same rule as WipeSelGet.
TEST_F(WipeTest, PresetsOutsideTheTableReadPresetZero) {
  // Copies by value, because the table is global: both entries are overwritten below and put back
  // at the end, so other tests see the table unchanged. The next name is a reference, so writes
  // through it land in the table itself.
  const SelConfig first = gSelConfigs[0], last = gSelConfigs[255];
  SelConfig& zero = gSelConfigs[0];
  zero = SelConfig{};
  zero.effect = 7;
  zero.x1 = 1, zero.y1 = 2, zero.x2 = 3, zero.y2 = 4, zero.dx = 5, zero.dy = 6, zero.rate = 77;
  gSelConfigs[255] = SelConfig{};
  gSelConfigs[255].effect = 9;
  SelConfig c{};
  for (int32_t n : {300, -1, 256}) EXPECT_EQ(WipeSelGet(n, &c)->effect, 7) << n;
  EXPECT_EQ(WipeSelGet(255, &c)->effect, 9);
  int32_t v[7] = {};
  WipeSelGetRect(1000, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
  const int32_t expected[7] = {1, 2, 3, 4, 5, 6, 77};
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(v[i], expected[i]) << i;
  gSelConfigs[0] = first;
  gSelConfigs[255] = last;
}

// The second call passes the same two corners in the opposite order, so the whole record, compared
// byte by byte, has to come out equal.
TEST_F(WipeTest, TheParametersAreTheSameForReversedCorners) {
  WipeSetParams(300, 200, 100, 50, 1, 40, 30, 0, 700, 10, 2, 3, 4, 5, 6, 7, 9);
  const WipeParams reversed = gWipeParams;
  // Setting the parameters also hands control to the first process of the transition.
  EXPECT_EQ(gProc.code, ProcWipeStart);
  WipeSetParams(100, 50, 300, 200, 1, 40, 30, 0, 700, 10, 2, 3, 4, 5, 6, 7, 9);
  EXPECT_EQ(std::memcmp(&reversed, &gWipeParams, sizeof reversed), 0);
  const WipeParams& p = gWipeParams;
  const int32_t fields[] = {p.effect,   p.sub,     p.p1,      p.p2,      p.p3,     p.p4,    p.p5,
                            p.duration, p.x1,      p.y1,      p.x2,      p.y2,     p.destX, p.destY,
                            p.srcBank,  p.dstBank, p.originX, p.originY, p.spanW,  p.spanH, p.dx1,
                            p.dy1,      p.dx2,     p.dy2,     p.width,   p.height, p.time,  p.done};
  // Corners are inclusive, so a span is one less than a size: 300 - 100 gives spanW 200 but width
  // 201. The destination's far corner adds the span to its near one: 40 + 200 = 240 and 30 + 150 =
  // 180.
  const int32_t expected[] = {10, 2, 3, 4, 5,   6,   7,  700, 100, 50,  300, 200, 40,  30,
                              1,  0, 0, 0, 200, 150, 40, 30,  240, 180, 201, 151, 700, 0};
  for (size_t i = 0; i < std::size(fields); ++i) EXPECT_EQ(fields[i], expected[i]) << i;
  // The object layer limit is 0..5.
  EXPECT_EQ(p.layerLimit, 5);
}

TEST_F(WipeTest, RectanglesAreCutToTheirBanks) {
  // A source bank larger than the 640 x 480 screen lets the cases tell a cut at the source's edge
  // from a cut at the destination's.
  Picture(1, 800, 600, 3);
  const struct {
    int32_t x1, y1, x2, y2, destX, destY;
    int32_t ex1, ey1, ex2, ey2, edx, edy;
  } cases[] = {
      {0, 0, 640, 480, 0, 0, 0, 0, 639, 479, 0, 0},                  // the screen bank is 640 x 480
      {0, 0, 900, 700, -200, -150, 200, 150, 799, 599, 0, 0},        // the source bank 800 x 600
      {-10, -5, 99, 99, 0, 0, 0, 0, 99, 99, 10, 5},                  // left of the source
      {700, 500, 799, 599, 600, 400, 700, 500, 739, 579, 600, 400},  // beyond the screen
      {0, 0, 99, 99, -30, -40, 30, 40, 99, 99, 0, 0},                // left of the destination
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN, 0, 0, 0, -1, -1, 0, 0},  // nothing left
      {900, 0, 999, 99, 0, 0, 0, 0, -1, -1, 0, 0},  // wholly outside the source
  };
  // A cut on one side moves the other with it, so the remaining pixels keep their places. Source x
  // -10 becomes 0 and destination x 0 becomes 10. In the fourth case only columns 600 to 639 fit
  // on the screen, 40 of them, so x2 is 700 + 39 = 739. An empty result is stored as 0, 0, -1, -1,
  // which makes the width 0.
  for (const auto& c : cases) {
    WipeSetParams(c.x1, c.y1, c.x2, c.y2, 1, c.destX, c.destY, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0);
    const WipeParams& p = gWipeParams;
    EXPECT_EQ(p.x1, c.ex1) << c.x1 << "," << c.y1;
    EXPECT_EQ(p.y1, c.ey1) << c.x1 << "," << c.y1;
    EXPECT_EQ(p.x2, c.ex2) << c.x1 << "," << c.y1;
    EXPECT_EQ(p.y2, c.ey2) << c.x1 << "," << c.y1;
    EXPECT_EQ(p.destX, c.edx) << c.x1 << "," << c.y1;
    EXPECT_EQ(p.destY, c.edy) << c.x1 << "," << c.y1;
    EXPECT_EQ(p.dx2, p.destX + p.x2 - p.x1);
    EXPECT_EQ(p.width, p.x2 - p.x1 + 1);
  }
  // Nothing left: the transition ends at once and copies nothing.
  const uint32_t before = InBank(0, 0, 0);
  // Continues with the parameters of the last case, whose rectangle is empty.
  Prepare();
  EXPECT_EQ(gWipeParams.done, 1);
  Frame();
  EXPECT_EQ(gProc.code, ProcScript);
  EXPECT_EQ(InBank(0, 0, 0), before);
}

TEST_F(WipeTest, ACrossFadeRunsTheFourProcessesOnTheGameClock) {
  Start(0, 0, 0, 0, 0, 1000);
  // Each of the first three frames moves on by one process: prepare, arm, run. The work banks
  // exist after the first.
  Frame();
  EXPECT_EQ(gProc.code, ProcWipePrepare);
  EXPECT_EQ(gBankTable[kBankWipeOld].width, 640);
  EXPECT_EQ(gBankTable[kBankWipeNew].height, 480);
  Frame();
  EXPECT_EQ(gProc.code, ProcWipeArm);
  EXPECT_EQ(Shown(10, 10), InBank(0, 10, 10)) << "level 0 shows the old picture";
  Frame();
  EXPECT_EQ(gProc.code, ProcWipeRun);
  // Read after the arming frame, since elapsed time counts from there.
  const int32_t armed = gGameClock;
  // A second of 50 ms frames: the level follows the clock, not the frame count.
  while (gGameClock - armed < 500) Frame(50);
  EXPECT_NEAR(gWipeWork.level, 128, 2);
  int32_t doneAt = 0;
  // The 2000 ms bound ends the loop even if the done flag is never set. From 500 ms, steps of 16
  // reach 996 and then 1012, and both lie in the range accepted below.
  while (!gWipeParams.done && gGameClock - armed < 2000) {
    Frame(16);
    doneAt = gGameClock - armed;
  }
  EXPECT_GE(doneAt, 990);
  EXPECT_LE(doneAt, 1016);
  EXPECT_EQ(gProc.code, ProcWipeRun) << "the end sequence runs in the next frame";
  EXPECT_NE(gBankTable[kBankWipeOld].pixels.data, nullptr);
  // Cleared first, so that the 1 found afterwards must come from the end sequence.
  gFullRedraw = 0;
  Frame();
  EXPECT_EQ(gProc.code, ProcScript);
  EXPECT_EQ(gBankTable[kBankWipeOld].pixels.data, nullptr);
  EXPECT_EQ(gBankTable[kBankWipeNew].pixels.data, nullptr);
  EXPECT_EQ(gBankTable[kBankWipeOld].width, 0);
  EXPECT_EQ(gFullRedraw, 1);
  // Samples 309 pixels instead of all 307200. Each step of 997 moves one row down and 357 columns
  // along, wrapping at the edge, so the samples spread over the whole picture.
  for (int32_t i = 0; i < 640 * 480; i += 997)
    EXPECT_EQ(InBank(0, i % 640, i / 640), InBank(1, i % 640, i / 640)) << i;
}

TEST_F(WipeTest, TheEndCopiesTheSourceRectangleToItsPlaceAndFreesTheWork) {
  // Read before the transition overwrites bank 0. The source is 100 x 50 pixels placed at (200,
  // 300), so it ends at (299, 349) and (300, 349) is the first pixel beyond its right edge.
  const uint32_t outside = InBank(0, 5, 5), right = InBank(0, 300, 349);
  Start(4, 0, 8, 0, 0, 100, {20, 30, 119, 79}, 200, 300);
  Prepare();
  // Shows that the mask was really built, so the null after the end means it was freed.
  EXPECT_NE(gWipeMask.data, nullptr);
  RunToEnd();
  EXPECT_EQ(gWipeMask.data, nullptr);
  EXPECT_EQ(gWipeMask.width, 0);
  EXPECT_EQ(gWipeIntArrays[0].handle, nullptr);
  EXPECT_EQ(InBank(0, 200, 300), InBank(1, 20, 30));
  EXPECT_EQ(InBank(0, 299, 349), InBank(1, 119, 79));
  EXPECT_EQ(InBank(0, 300, 349), right);
  EXPECT_EQ(InBank(0, 5, 5), outside);
}

TEST_F(WipeTest, ATransitionEndsAtOnceAfterItsThreeFrames) {
  const struct {
    const char* why;
    DirtyRect r;
    int32_t noAnim, ctrl, shift;
  } cases[] = {
      {"7 pixels wide", {100, 100, 106, 300}, 0, 0, 0},
      {"7 pixels high", {100, 100, 300, 106}, 0, 0, 0},
      {"no animations", {0, 0, 639, 479}, 1, 0, 0},
      {"Ctrl skip with Shift", {0, 0, 639, 479}, 0, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // The previous case left the new picture in bank 0, so the old one is painted again.
    Picture(0, 640, 480, 1);
    gMwNoAnim = c.noAnim;
    gPlaySettings.ctrlUse = c.ctrl != 0;
    gCtrlState = c.ctrl;
    gShiftDown = c.shift;
    Start(0, 0, 0, 0, 0, 5000, c.r);
    Frame();
    // The flag is set in the first frame, yet the remaining processes still take their turns, and
    // control returns to the script in the fourth.
    EXPECT_EQ(gWipeParams.done, 1);
    Frame();  // the first composed frame already shows the new picture
    EXPECT_EQ(Shown(c.r.x1, c.r.y1), InBank(1, c.r.x1, c.r.y1));
    EXPECT_EQ(Shown(c.r.x2, c.r.y2), InBank(1, c.r.x2, c.r.y2));
    Frame();
    Frame();  // the end sequence runs in the first frame of process 83
    EXPECT_EQ(gProc.code, ProcScript);
    EXPECT_EQ(InBank(0, c.r.x2, c.r.y2), InBank(1, c.r.x2, c.r.y2));
  }
}

TEST_F(WipeTest, TheSameBackgroundIsShownWithoutATransition) {
  gWipeSameBg = 1;
  // Five bytes include the terminator.
  std::memcpy(gBgName, "BG01", 5);
  Start(0);
  Frame();
  EXPECT_TRUE(Reported("BG(BG01)", kSameBackground));
  // The flag serves one transition only and is cleared when used, so the second half of the test
  // sets it again.
  EXPECT_EQ(gWipeSameBg, 0);
  EXPECT_EQ(gWipeParams.done, 1);
  EXPECT_EQ(RunToEnd(), 3);
  // A name that fills its field is still read within it.
  gWipeSameBg = 1;
  // Leaves no terminator in the field, so the reader has to stop at the field's size.
  std::memset(gBgName, 'A', sizeof gBgName);
  Start(0);
  Frame();
  EXPECT_TRUE(Reported("BG(AAAAAAAAAAAAAAAAAAA)", kSameBackground));
  RunToEnd();
}

TEST_F(WipeTest, AnUndefinedNumberIsWarnedAndCrossFadesIn500ms) {
  Start(3, 0, 0, 0, 0, 3000);
  Frame();
  EXPECT_TRUE(Reported(kUndefined3));
  // The fallback keeps the requested number in the record; only the behaviour changes, with 500 ms
  // replacing the 3000 asked for.
  EXPECT_EQ(gWipeParams.effect, 3);
  Frame();
  Frame();
  const int32_t armed = gGameClock;
  while (!gWipeParams.done && gGameClock - armed < 4000) Frame();
  EXPECT_NEAR(gGameClock - armed, 500, 16);
  EXPECT_EQ(WipeFamilyOf(3), kWipeUndefined);
}

TEST_F(WipeTest, TheInstantEffectShowsTheNewPictureFromItsFirstFrame) {
  // With a duration of 60000 ms, an end within five frames cannot come from the clock running out.
  Start(1, 0, 0, 0, 0, 60000);
  Frame();
  Frame();
  EXPECT_EQ(Shown(320, 240), InBank(1, 320, 240));
  Frame();
  Frame();  // the end test succeeds at once
  EXPECT_EQ(gProc.code, ProcWipeRun);
  Frame();  // and the end sequence runs in the second frame of process 83
  EXPECT_EQ(gProc.code, ProcScript);
}

TEST_F(WipeTest, EffectTwoShowsTheNewPictureThenWaitsItsDuration) {
  Start(2, 0, 0, 0, 0, 1000);
  Frame();
  Frame();
  EXPECT_EQ(Shown(1, 2), InBank(1, 1, 2));
  Frame();
  const int32_t armed = gGameClock;
  RunToEnd(20);
  // The 40 ms allowance is two frames of 20: one for passing the duration between frames, one for
  // the end sequence that follows.
  EXPECT_NEAR(gGameClock - armed, 1000, 40);
}

}  // namespace
