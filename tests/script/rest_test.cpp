// How long the frame loop may rest after a frame step: until input at a still screen, a halted
// or never started script and a click wait; until the time of a timed wait runs out; until the
// key-wait cursor's or an animation's next frame; never while something moves frame by frame.
#include "core/config/sound.h"
#include "core/window/keys.h"
#include "graphics/object/anm.h"
#include "graphics/object/object.h"
#include "message/cursor.h"
#include "script/frame.h"
#include "script/wait.h"
#include "sound/koe.h"
#include "sound/movie.h"
#include "tests/script/fixture.h"

namespace {

class RestTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    gDebugMode = 0;
    gKeyState = KeyState{};
    gMovDevice = -1;
    gMsgSkipping = 0;
    gMsgVoiceOnly = 0;
    gPlaySettings.messageKeyWaitUse = 0;
    // The voice-end timers have run out, as they have a moment after the start.
    gVoiceBgmRestore.state = gVoiceWaitEnd.state = 2;
    gKeyCursorSprite.obj.shown = 0;
    gFrameClock = 0x7FFFFFC0;  // near the wrap, so that unsigned differences are needed
    gGameClock = -30;
  }
  // A key wait showing cursor 2 of the given frames over one cycle.
  static void KeyWait(int32_t frames, int32_t cycleMs) {
    gKeyCursors[2].frameCount = frames;
    gKeyCursors[2].cycleMs = cycleMs;
    gPlaySettings.keywaitRCursor = 2;
    MwShowKeyCursor(0, 0);
    ProcPushCurrent();
    ProcSet(ProcTextWait, nullptr);
  }
};

TEST_F(RestTest, AScriptThatDoesNotRunRestsUntilInput) {
  EXPECT_EQ(ProcRestMs(), kRestUntilInput);  // no scene was ever loaded
  Load("#Z00:\nset A[0] = 1\nend");
  EXPECT_EQ(ProcRestMs(), 0);  // a script that runs goes on frame by frame
  gScriptState.halted = 1;
  EXPECT_EQ(ProcRestMs(), kRestUntilInput);
}

TEST_F(RestTest, TimedWaitsRestUntilTheirTimeRunsOut) {
  struct Case {
    int32_t code, kind;
    bool frameClock;
  };
  const Case cases[] = {
      {ProcWaitTime, 0, false},      {ProcWaitTimeKey, 0, false}, {ProcWaitTimerA, 3, true},
      {ProcWaitTimerAKey, 3, true},  {ProcWaitTimerB, 4, false},  {ProcWaitTimerBKey, 4, false},
      {ProcWaitClickTime, 2, false}, {ProcCharWait, 1, true},
  };
  for (const Case& c : cases) {
    StartOver();
    int32_t* clock = c.frameClock ? &gFrameClock : &gGameClock;
    StartWait(c.code, c.kind, Before(*clock, 100), 300);
    EXPECT_EQ(ProcRestMs(), 200) << c.code;
    Advance(clock, 199);  // across the wrap of the frame clock
    EXPECT_EQ(ProcRestMs(), 1) << c.code;
    Advance(clock, 1);
    EXPECT_EQ(ProcRestMs(), 0) << c.code;  // it ends in the next frame
  }
  for (int32_t code : {ProcWaitClick, ProcWaitArea}) {
    StartOver();
    StartWait(code, 0, gGameClock, 0);
    EXPECT_EQ(ProcRestMs(), kRestUntilInput) << code;
  }
}

TEST_F(RestTest, AKeyWaitRestsUntilTheCursorsNextFrame) {
  KeyWait(8, 800);
  EXPECT_EQ(ProcRestMs(), 100);
  Advance(&gGameClock, 30);
  EXPECT_EQ(ProcRestMs(), 70);
  Advance(&gGameClock, 70);
  EXPECT_EQ(ProcRestMs(), 0);
  ProcRunFrame();  // the cursor shows its next frame
  EXPECT_EQ(gKeyCursorSprite.obj.part, 1);
  EXPECT_EQ(ProcRestMs(), 100);
  // A cursor of one frame never changes; one not shown is not stepped.
  StartOver();
  KeyWait(1, 800);
  EXPECT_EQ(ProcRestMs(), kRestUntilInput);
  StartOver();
  KeyWait(8, 800);
  MwHideKeyCursor();
  EXPECT_EQ(ProcRestMs(), kRestUntilInput);
}

TEST_F(RestTest, AKeyWaitWithATimeEndsAtTheSoonerOfItAndTheCursor) {
  gPlaySettings.messageKeyWaitUse = 1;
  gPlaySettings.messageKeyWaitTime = 1;
  gWaitTimes.start[1] = Before(gFrameClock, 50);
  gWaitTimes.length[1] = 90;
  KeyWait(8, 800);
  EXPECT_EQ(ProcRestMs(), 40);
  gWaitTimes.length[1] = 250;
  EXPECT_EQ(ProcRestMs(), 100);
  MwHideKeyCursor();
  EXPECT_EQ(ProcRestMs(), 200);
}

TEST_F(RestTest, WhatMovesFrameByFrameAllowsNoRest) {
  struct Case {
    const char* what;
    void (*make)();
  };
  const Case cases[] = {
      {"a held key", [] { gKeyState.records[kKeyDecide].down = 1; }},
      {"a repeating key", [] { gKeyState.records[kKeyVkBase + 40].state = kKeyRepeating; }},
      {"skipping", [] { gMsgSkipping = 1; }},
      {"the auto mode", [] { gMsgAutoMode = 1; }},
      {"a text that waits for its voice", [] { gMsgVoiceOnly = 1; }},
      {"debug mode", [] { gDebugMode = 1; }},
      {"a movie", [] { gMovDevice = 1; }},
      {"a voice-end timer that starts", [] { gVoiceWaitEnd.state = 0; }},
      {"a window that fades in", [] { gMwRuntime[3].fadeCode = kMwFadeIn; }},
  };
  for (const Case& c : cases) {
    StartOver();
    KeyWait(8, 800);
    ASSERT_EQ(ProcRestMs(), 100) << c.what;
    c.make();
    EXPECT_EQ(ProcRestMs(), 0) << c.what;
    gMsgAutoMode = 0;
    gMwRuntime[3].fadeCode = kMwFadeNone;
  }
}

TEST_F(RestTest, AnimationsAndTheVoiceTimerShortenTheRest) {
  struct Case {
    int32_t mode, paused, stepState, wait;
    int32_t want;  // with the script halted
  };
  const Case cases[] = {
      {kAnmLoop, 0, 0, 40, 30},                // its next frame in 30 ms
      {kAnmOnce, 0, 0, 5, 0},                  // due now
      {kAnmLoop, 1, 0, 40, kRestUntilInput},   // paused
      {kAnmLoop, 0, 1, 40, 0},                 // its start is pending
      {kAnmStill, 0, 0, 40, kRestUntilInput},  // a still frame
      {kAnmLipSync, 0, 0, 40, 0},              // follows the voice frame by frame
  };
  for (const Case& c : cases) {
    StartOver();
    gScriptState.halted = 1;
    GrpObjInstance& in = gGrpObjects[7].instances[1];
    in.kind = kObjKindAnm;
    in.player.mode = c.mode;
    in.player.paused = c.paused;
    in.player.stepState = c.stepState;
    in.player.wait = c.wait;
    in.player.lastStep = Before(gGameClock, 10);
    EXPECT_EQ(ProcRestMs(), c.want) << c.mode << " " << c.paused << " " << c.stepState;
  }
  StartOver();
  gScriptState.halted = 1;
  gVoiceBgmRestore = VoiceEndTimer{1, Before(gFrameClock, 10)};
  gIniBgmKoeFadeTime[1] = 60;
  EXPECT_EQ(ProcRestMs(), 50);
}

}  // namespace
