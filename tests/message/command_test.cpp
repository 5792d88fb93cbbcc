// The message-window commands of control module 3: new pages, the pause and page waits with their
// key-wait cursors and skips, colours and sizes, the current window, closing and clearing
// windows, the text cursor commands, faces, a bad window and an unknown opcode.
#include <string>

#include "script/frame.h"
#include "sound/koe.h"
#include "state/texts.h"
#include "tests/message/mw_fixture.h"

namespace {

class MwCommandTest : public MwTest {
 protected:
  void SetUp() override {
    MwTest::SetUp();
    for (int32_t c : {1, 2}) {
      gKeyCursors[c].frameWidth = gKeyCursors[c].frameHeight = 8;
      gKeyCursors[c].frameCount = 1;
    }
    gPlaySettings.keywaitPCursor = 1;
    gPlaySettings.keywaitRCursor = 2;
    gPlaySettings.messageKeyWaitUse = 0;
    gKoeActive = 0;
  }
  // "cmd 0 3 OP FORM ARGS" and what follows it, run from entry 0.
  static void RunCmd(int32_t op, int32_t form, const std::string& args = "",
                     const std::string& after = "") {
    Load("#Z00:\ncmd 0 3 " + std::to_string(op) + " " + std::to_string(form) + " " + args + "\n" +
         after + "\nend");
    gScriptState.halted = 0;
    ProcSet(ProcScript, nullptr);
    Run();
  }
  // Window 0 as a page of three columns and two rows of 8-pixel characters.
  static void SmallPage() {
    Configure(0, [](MwConfig& c) {
      c.mojiSize = 8, c.mojiRepX = c.mojiRepY = 0, c.mojiCntX = 3, c.mojiCntY = 2;
    });
  }
};

TEST_F(MwCommandTest, NewPagesStartALineOrAskForAPage) {
  struct Case {
    int32_t op, cursorY;
    int32_t wantX, wantY, wantLineStart, wantPageRequest;
  } cases[] = {
      {3, 0, 0, 8, 0, 0},    // the indent goes, the line starts at the left
      {202, 0, 0, 8, 0, 0},  //
      {201, 0, 8, 8, 8, 0},  // the indent stays
      {3, 8, 16, 8, 0, 1},   // no room for a line: a page is asked for
  };
  for (const Case& c : cases) {
    StartOver();
    SmallPage();
    S(0).cursorX = 16, S(0).cursorY = c.cursorY, S(0).lineStartX = 8;
    R(0).nameLine = 1;
    gMwRuntime[1].clearMode = kMwClearFull;  // another window's scheduled clear
    RunCmd(c.op, 0);
    EXPECT_EQ(S(0).cursorX, c.wantX) << c.op;
    EXPECT_EQ(S(0).cursorY, c.wantY) << c.op;
    EXPECT_EQ(S(0).lineStartX, c.wantLineStart) << c.op;
    EXPECT_EQ(R(0).newPageRequest, c.wantPageRequest) << c.op;
    EXPECT_EQ(R(0).nameLine, 0) << c.op;
    EXPECT_EQ(gMwRuntime[1].clearPending, kMwPendingFull) << c.op;
    EXPECT_EQ(gProc.code, ProcScript) << c.op;
  }
}

TEST_F(MwCommandTest, PauseWaitsShowTheirCursorUnlessSkippedOrInstant) {
  struct Case {
    const char* what;
    int32_t op, skipping, speed, voice;
    bool waits;
    int32_t cursor, keep;
  } cases[] = {
      {"pause", 15, 0, 2, 0, true, 1, 0},
      {"pause 205", 205, 0, 2, 0, true, 1, 0},
      {"pause 206", 206, 0, 2, 0, true, 1, 0},
      {"keeping pause", 207, 0, 2, 0, true, 2, 1},
      {"skipping", 15, 1, 2, 0, false, -1, 0},
      {"skipping a keeping pause", 207, 1, 2, 0, false, -1, 1},
      {"instant speed", 15, 0, 6, 0, false, -1, 0},
      {"instant speed with a voice", 15, 0, 6, 1, true, 1, 0},
      {"instant speed, keeping pause", 207, 0, 6, 0, true, 2, 1},
  };
  for (const Case& c : cases) {
    StartOver();
    // Skipping by Ctrl, which each statement's skip update keeps (the scene's line marker comes
    // before the command).
    gCtrlSkip = gMsgSkipping = c.skipping;
    gMsgSpeed = c.speed;
    gKoeActive = c.voice;
    gKeyCursorSprite.window = -1;
    RunCmd(c.op, 0, "", "set A[7] = 1");
    EXPECT_EQ(R(0).waited, 1) << c.what;
    EXPECT_EQ(S(0).keep, c.keep) << c.what;
    if (c.waits) {
      EXPECT_EQ(gProc.code, ProcTextWait) << c.what;
      EXPECT_EQ(gProc.args[0], 1) << c.what;  // the voice stops when the wait ends
      EXPECT_EQ(Var(0, 7), 0) << c.what;
      EXPECT_EQ(gKeyCursorSprite.window, 0) << c.what;
      EXPECT_EQ(gKeyCursorSprite.cursor, c.cursor) << c.what;
      EXPECT_EQ(gKeyCursorSprite.pause, c.cursor == 1 ? 1 : 0) << c.what;
    } else {
      EXPECT_EQ(Var(0, 7), 1) << c.what;  // the script went on
      EXPECT_EQ(gKeyCursorSprite.window, -1) << c.what;
    }
  }
  gCtrlSkip = gMsgSkipping = 0;
  gMsgSpeed = 2;
}

TEST_F(MwCommandTest, AWaitStartsANewLineWhenItsCursorDoesNotFitBehindTheText) {
  struct Case {
    int32_t op;
    bool full;  // fewer than 8 pixels left on the line
    int32_t wantY;
  } cases[] = {
      {15, false, 0},  // room: the cursor goes behind the text
      {15, true, 8},   // a full line: a new one first
      {210, true, 8},  // also before a page wait
      {207, true, 8},
  };
  for (const Case& c : cases) {
    StartOver();
    SmallPage();
    const int32_t x = c.full ? R(0).bufWidth - 4 : R(0).bufWidth - 8;
    S(0).cursorX = x;
    RunCmd(c.op, 0);
    EXPECT_EQ(S(0).cursorX, c.full ? 0 : x) << c.op << " " << c.full;
    EXPECT_EQ(S(0).cursorY, c.wantY) << c.op << " " << c.full;
    EXPECT_EQ(gProc.code, ProcTextWait) << c.op;
  }
}

TEST_F(MwCommandTest, TheKeyWaitTimesOutOnlyWhenBothKeysAskForIt) {
  struct Case {
    int32_t use, time, want;
  } cases[] = {{1, 3000, 3000}, {0, 3000, 0}, {1, 0, 0}};
  for (const Case& c : cases) {
    StartOver();
    gPlaySettings.messageKeyWaitUse = c.use;
    gPlaySettings.messageKeyWaitTime = c.time;
    gFrameClock = 700;
    RunCmd(15, 0);
    EXPECT_EQ(gWaitTimes.start[1], 700);
    EXPECT_EQ(gWaitTimes.length[1], c.want) << c.use << "/" << c.time;
  }
  gPlaySettings.messageKeyWaitUse = 0;
}

TEST_F(MwCommandTest, APageWaitClearsEveryWindowInFullAtItsNextClear) {
  for (int32_t skipping : {0, 1}) {
    StartOver();
    gCtrlSkip = gMsgSkipping = skipping;  // Ctrl skip, kept by each statement's skip update
    gMwRuntime[5].speakerKeep = 1;
    S(0).cursorX = 16;
    RunCmd(210, 0, "", "text \"z\"");
    for (int32_t w : {0, 5, 63}) EXPECT_EQ(gMwRuntime[w].clearMode, kMwClearFull) << w;
    EXPECT_EQ(gMwRuntime[5].speakerKeep, 0);
    EXPECT_EQ(gLastMessageLen, 1);
    EXPECT_EQ(gProc.code, skipping ? ProcRedraw : ProcTextWait) << skipping;
    if (skipping) continue;
    EXPECT_EQ(gKeyCursorSprite.cursor, 2);
    // The key ends the wait; the text's save point schedules the clears and stops, the frame
    // runner hides the windows and carries the clears out, then the character comes at the top
    // of a clean page.
    ProcSet(ProcScript, nullptr);
    Run();
    EXPECT_EQ(Printed(), "");
    for (int32_t w : {0, 5, 63}) EXPECT_EQ(gMwRuntime[w].clearPending, kMwPendingFull) << w;
    for (int32_t frame = 0; frame < 5 && Printed().empty(); ++frame) ProcRunFrame();
    for (int32_t w : {0, 5, 63}) EXPECT_EQ(gMwRuntime[w].clearPending, 0) << w;
    ASSERT_EQ(Printed(), "z");
    EXPECT_EQ(static_cast<const MojiEntry*>(R(0).live.log.data)[0].x, 0);
  }
  gCtrlSkip = gMsgSkipping = 0;
}

TEST_F(MwCommandTest, TheRCommandGoesOnOnTheSamePageOnlyWhenTheWindowSaysSo) {
  struct Case {
    int32_t rCommand;
    bool full;  // fewer than 8 pixels left on the line
    int32_t wantProcess, wantBreakRequest, wantY, wantClear, wantNameLine;
  } cases[] = {
      {1, false, ProcTextWait, 1, 0, kMwClearNone, 1},  // a line break before the next text
      {1, true, ProcTextWait, 0, 8, kMwClearNone, 1},   // no room: a new line at once
      {0, false, ProcTextWait, 0, 0, kMwClearFull, 0},  // a page wait
  };
  for (const Case& c : cases) {
    StartOver();
    SmallPage();
    gMwConfig[0].rCommandMod = c.rCommand;
    const int32_t x = c.full ? R(0).bufWidth - 4 : 0;
    S(0).cursorX = x;
    R(0).firstClass = 2;
    RunCmd(17, 0);
    EXPECT_EQ(gProc.code, c.wantProcess) << c.rCommand << "/" << c.full;
    EXPECT_EQ(R(0).lineBreakRequest, c.wantBreakRequest) << c.rCommand << "/" << c.full;
    EXPECT_EQ(S(0).cursorX, c.full ? 0 : x) << c.rCommand << "/" << c.full;
    EXPECT_EQ(S(0).cursorY, c.wantY) << c.rCommand << "/" << c.full;
    EXPECT_EQ(R(0).clearMode, c.wantClear) << c.rCommand << "/" << c.full;
    EXPECT_EQ(R(0).nameLine, c.wantNameLine) << c.rCommand << "/" << c.full;
    if (c.wantNameLine) {
      EXPECT_EQ(R(0).pausedClass, 2);  // the opening the text had
    }
    EXPECT_EQ(R(0).waited, c.rCommand) << c.rCommand << "/" << c.full;
  }
}

TEST_F(MwCommandTest, ColourSizeAndCurrentWindow) {
  struct Case {
    const char* what;
    int32_t op, form;
    const char* args;
    int32_t wantColour, wantShadow, wantSize, wantWindow;
  } cases[] = {
      {"colour and shadow", 100, 0, "(3, 4)", 3, 4, 16, 0},
      {"colour", 100, 1, "(3)", 3, 0, 16, 0},
      {"colour out of range", 100, 1, "(300)", 5, 0, 16, 0},
      {"configured colours", 100, 2, "", 1, 0, 16, 0},
      {"another form", 100, 3, "", 5, 6, 16, 0},
      {"size", 101, 0, "(24)", 5, 6, 24, 0},
      {"configured size", 101, 1, "", 5, 6, 8, 0},
      {"another size form", 101, 2, "", 5, 6, 16, 0},
      {"window", 102, 0, "(5)", 5, 6, 16, 5},
      {"window 64", 102, 0, "(64)", 5, 6, 16, 0},
      {"window -1", 102, 0, "(-1)", 5, 6, 16, 0},
  };
  for (const Case& c : cases) {
    StartOver();
    gMwConfig[0].textColor = 1;
    gMwConfig[0].shadowColor = 0;
    MwRelease(0);  // made again from the changed colours
    MwInit(0);
    MwSetTextColour(0, 5, 6);
    MwSetCharSize(0, 16, -1, -1);
    RunCmd(c.op, c.form, c.args);
    EXPECT_EQ(S(0).textColor, c.wantColour) << c.what;
    EXPECT_EQ(S(0).shadowColor, c.wantShadow) << c.what;
    EXPECT_EQ(S(0).charSize, c.wantSize) << c.what;
    EXPECT_EQ(gScriptContext.window, c.wantWindow) << c.what;
  }
}

TEST_F(MwCommandTest, InstantTextRunsUntilTurnedOff) {
  RunCmd(103, 0);
  EXPECT_EQ(gMsgInstantText, 1);
  EXPECT_EQ(gProc.code, ProcScript);
  RunCmd(104, 0);
  EXPECT_EQ(gMsgInstantText, 0);
  EXPECT_EQ(gProc.code, ProcRedraw);
}

TEST_F(MwCommandTest, ClosingWindowsCommitsThePagesOnceAndHidesEach) {
  struct Case {
    const char* what;
    int32_t op, count;
    const char* args;
    int32_t windows[3];
    int32_t wantPending, wantProcess;
  } cases[] = {
      {"close the current window", 151, 0, "", {0, -1, -1}, kMwPendingFull, ProcRedraw},
      {"close a list", 151, 2, "(1, -1)", {1, 0, -1}, kMwPendingFull, ProcRedraw},
      {"clear a list in full", 152, 2, "(1, 2)", {1, 2, -1}, 0, ProcScript},
  };
  for (const Case& c : cases) {
    StartOver();
    gLastMessageLen = 9;
    gMsgCharsSinceWait = 9;
    RunCmd(c.op, 0, std::string("count=") + std::to_string(c.count) + " " + c.args);
    for (int32_t w : c.windows) {
      if (w < 0) continue;
      if (c.op == 151) {
        EXPECT_EQ(R(w).clearPending, c.wantPending) << c.what << " " << w;
        EXPECT_EQ(R(w).showTarget, 0) << c.what << " " << w;
        EXPECT_EQ(R(w).open, 0) << c.what << " " << w;
      } else {
        EXPECT_EQ(R(w).clearMode, kMwClearFull) << c.what << " " << w;
        EXPECT_EQ(R(w).clearPending, 0) << c.what << " " << w;
      }
    }
    EXPECT_EQ(R(3).showTarget, 1) << c.what;  // a window not named stays
    EXPECT_EQ(R(3).clearPending, 0) << c.what;
    EXPECT_EQ(gLastMessageLen, 1) << c.what;
    EXPECT_EQ(gMsgCharsSinceWait, 0) << c.what;
    EXPECT_EQ(gProc.code, c.wantProcess) << c.what;
  }
}

TEST_F(MwCommandTest, ClearingAllHidesEveryWindowOrSchedulesFullClears) {
  RunCmd(161, 0);
  for (int32_t w : {0, 17, 63}) {
    EXPECT_EQ(R(w).clearPending, kMwPendingFull) << w;
    EXPECT_EQ(R(w).showTarget, 0) << w;
  }
  EXPECT_EQ(gProc.code, ProcRedraw);
  StartOver();
  RunCmd(162, 0);
  for (int32_t w : {0, 17, 63}) {
    EXPECT_EQ(R(w).clearMode, kMwClearFull) << w;
    EXPECT_EQ(R(w).clearPending, 0) << w;
    EXPECT_EQ(R(w).showTarget, 1) << w;
  }
  EXPECT_EQ(gProc.code, ProcScript);
}

TEST_F(MwCommandTest, TextCursorCommands) {
  struct Case {
    int32_t op;
    const char* args;
    int32_t wantX, wantY;
  } cases[] = {
      {310, "(40, 16)", 40, 16},
      {311, "(40)", 40, 8},
      {312, "(16)", 24, 16},
      {320, "(-8, 8)", 16, 16},
      {321, "(-8)", 16, 8},
      {322, "(-8)", 24, 0},
      // Far positions are held to the buffer's range either side of its corner.
      {311, "(2147483647)", 32767, 8},
      {321, "(2147483647)", 32767, 8},
      {320, "(-2147483647, -2147483647)", -32767, -32767},
  };
  for (const Case& c : cases) {
    StartOver();
    S(0).cursorX = 24, S(0).cursorY = 8;
    R(0).nameLine = 1;
    RunCmd(c.op, 0, c.args);
    EXPECT_EQ(S(0).cursorX, c.wantX) << c.op;
    EXPECT_EQ(S(0).cursorY, c.wantY) << c.op;
    EXPECT_EQ(R(0).nameLine, 0) << c.op;
  }
  // A move from the far end of the range stays within it.
  StartOver();
  RunCmd(311, 0, "(2147483647)", "cmd 0 3 321 0 (1)");
  EXPECT_EQ(S(0).cursorX, 32767);
  // 330 reads the cursor into two variables; 300 starts the hanging indent where it is.
  StartOver();
  S(0).cursorX = 24, S(0).cursorY = 8;
  R(0).indentState = kMwIndentAfterName;
  RunCmd(330, 0, "(A[3], B[4])", "cmd 0 3 300 0");
  EXPECT_EQ(Var(0, 3), 24);
  EXPECT_EQ(Var(1, 4), 8);
  EXPECT_EQ(S(0).lineStartX, 24);
  EXPECT_EQ(R(0).indentState, kMwIndentNone);
}

TEST_F(MwCommandTest, FaceCommandsSetAndRemoveASlotsPicture) {
  RunCmd(1000, 0, "(\"face_a\")");
  EXPECT_STREQ(S(0).faces[0].name, "FACE_A");
  RunCmd(1000, 1, "(\"face_b\", 3)");
  EXPECT_STREQ(S(0).faces[3].name, "FACE_B");
  RunCmd(1000, 1, "(\"face_c\", 8)");  // no slot 8: nothing changes
  for (int32_t k = 0; k < kMwFaceSlots; ++k)
    EXPECT_STREQ(S(0).faces[k].name, k == 0 ? "FACE_A" : k == 3 ? "FACE_B" : "") << k;
  RunCmd(1001, 0, "(3)");
  EXPECT_STREQ(S(0).faces[3].name, "");
  RunCmd(1001, 1);
  EXPECT_STREQ(S(0).faces[0].name, "");
  // While a clear is scheduled the change waits for it.
  R(0).clearMode = kMwClearKeep;
  RunCmd(1000, 0, "(\"face_d\")");
  EXPECT_STREQ(S(0).faces[0].name, "");
  EXPECT_EQ(R(0).pendingSet[0], 1);
}

TEST_F(MwCommandTest, ABadCurrentWindowHaltsTheCommandsThatUseIt) {
  for (int32_t op : {300, 310, 311, 320, 322, 330, 1000, 1001}) {
    StartOver();
    gScriptContext.window = 64;
    const std::string args = op == 310 || op == 320 ? "(1, 2)"
                             : op == 330            ? "(A[0], A[1])"
                             : op == 1000           ? "(\"F\")"
                             : op == 1001           ? "(0)"
                             : op == 300            ? ""
                                                    : "(1)";
    Load("#Z00:\ncmd 0 3 " + std::to_string(op) + " 0 " + args + "\ntext \"z\"\nend");
    gScriptContext.window = 64;
    ProcSet(ProcScript, nullptr);
    Run();
    EXPECT_TRUE(Halted()) << op;
    EXPECT_TRUE(Reported(kTxtBadWindow)) << op;
    EXPECT_EQ(Printed(), "") << op;
  }
}

TEST_F(MwCommandTest, AnUnknownOpcodeHaltsTheScript) {
  RunCmd(999, 0, "", "text \"z\"");
  EXPECT_TRUE(Halted());
  EXPECT_EQ(Printed(), "");
}

}  // namespace
