// The system command module over its opcodes: results in the store register and the variables,
// the play switches, the waits and input queries, the message-window properties, the date, the
// game services, CG flags, click areas and text-input boxes, and what it does with opcodes and
// forms it does not know.
#include <climits>

#include "core/config/settings.h"
#include "core/config/vars.h"
#include "core/window/display.h"
#include "core/window/keys.h"
#include "core/window/pacing.h"
#include "core/window/window.h"
#include "graphics/area.h"
#include "graphics/bank.h"
#include "graphics/cgtable.h"
#include "graphics/mouse.h"
#include "message/message.h"
#include "platform/headless/sys_host.h"
#include "platform/plat_dialog_host.h"
#include "platform/plat_window_host.h"
#include "resources/dialog.h"
#include "script/arith.h"
#include "script/flow.h"
#include "script/frame.h"
#include "script/texts.h"
#include "script/wait.h"
#include "state/names.h"
#include "state/readflag.h"
#include "state/snapshot.h"
#include "tests/script/module_fixture.h"
#include "tests/support/main_window.h"

namespace {

class SystemTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    gKeyState = KeyState{};
    gCgTable = CgTable{};
    gAreaSwitch = 0;
    NameResetAll();
    PlatHostDialogLogClear();
    gMwUserWakuNo = 0;
    for (int32_t i = 0; i < 5; ++i) gMwUserAttr[i] = 0;
    for (int32_t& r : gScriptKeyMap) r = kScriptKeyNone;
  }
  // A command of module 4.
  static std::string Cmd(int32_t op, int32_t form, const std::string& args = "") {
    return ModuleTest::Cmd(4, op, form, args);
  }
  // The player types a name into an edit field of the name dialog and presses OK.
  static void TypeName(int32_t edit, const std::string& text) {
    PlatHostQueueDialogAction(PlatDlgAction{kResDlgNames, PlatDlgVerb::Type, edit, 0, 0, text});
    PlatHostQueueDialogAction(PlatDlgAction{kResDlgNames, PlatDlgVerb::Click, 1252, 0, 0, {}});
  }
};

TEST_F(SystemTest, ArithmeticResults) {
  struct Case {
    int32_t op, form;
    const char* args;
    int32_t store;
  };
  const Case cases[] = {
      {1000, 0, "(-3)", 0},
      {1000, 0, "(0)", 0},
      {1001, 0, "(0, 0)", 100},
      {1001, 0, "(1, 3)", 33},
      {1001, 0, "(-1, 5)", 0},
      {1001, 0, "(7, 5)", 100},
      {1002, 0, "(-5)", 5},
      {1002, 0, "(0x80000000)", INT_MIN},  // abs of the most negative number stays itself
      {1003, 0, "(7)", 49},
      {1003, 0, "(0x10000)", 0},  // products wrap
      {1003, 1, "(5, 1)", 25},
      {1003, 1, "(5, -4)", 25},
      {1003, 1, "(2, 10)", 1024},
      {1003, 1, "(-7, 5)", -16807},
      {1003, 1, "(3, 0x7FFFFFFF)", -1431655765},  // two thousand million products, wrapped
      {1004, 0, "(90)", 32640},
      {1004, 0, "(450)", 32640},
      {1004, 0, "(-90)", -32640},  // a negative angle is the same angle within 0..359
      {1004, 0, "(-30)", MathSin(330)},
      {1004, 0, "(0x80000000)", MathSin(INT_MIN % 360 + 360)},
      {1004, 1, "(90, 255)", 128},
      {1004, 1, "(270, 0)", -32640},
      {1004, 1, "(90, -2)", 32640},
      {1005, 0, "(0, 0, 3, 4)", 6},
      {1005, 0, "(0, 0, 0, 10)", 11},
      {1005, 0, "(5, 0, -5, 0)", 11},
      {1005, 0, "(2, 2, 2, 2)", 1},
      {1006, 0, "(0, 0, 10, 0)", 90},
      {1006, 0, "(0, 0, 0, -10)", 0},
      {1006, 0, "(0, 0, 0, 10)", 180},
      {1006, 0, "(0, 0, -10, 0)", 270},
      {1006, 0, "(0, 0, 10, -10)", 44},
      {1006, 0, "(0, 0, -10, -10)", 315},
      {1006, 0, "(0, 0, 10, 10)", 135},
      {1006, 0, "(3, 3, 3, 3)", 0},
      {1007, 0, "(4, -2)", -2},
      {1008, 0, "(4, -2)", 4},
      {1009, 0, "(10, 50, 0)", 10},
      {1009, 0, "(0, -3, 10)", 0},
      {1009, 0, "(10, 7, 0)", 7},
  };
  for (const Case& c : cases) {
    StartOver();
    EXPECT_EQ(StoreAfter(Cmd(c.op, c.form, c.args)), c.store) << c.op << " " << c.args;
  }
}

TEST_F(SystemTest, RandomNumbersStayInTheirRange) {
  for (int32_t i = 0; i < 40; ++i) {
    gFrameClock += 7;
    const int32_t between = StoreAfter(Cmd(1000, 1, "(5, 2)"));
    EXPECT_GE(between, 2);
    EXPECT_LE(between, 5);
    const int32_t upTo = StoreAfter(Cmd(1000, 0, "(3)"));
    EXPECT_GE(upTo, 0);
    EXPECT_LE(upTo, 3);
  }
  // The whole 32-bit range has no width: the draw itself is the answer, never a division by 0.
  RunLines(Cmd(1000, 1, "(0x80000000, 0x7FFFFFFF)"));
  EXPECT_FALSE(Reported(kTxtUnhandled));
}

TEST_F(SystemTest, TheDateAndTimeOfOneInstant) {
  PlatClockSetLocalTime(PlatLocalTime{2026, 3, 14, 0, 15, 9, 26, 535});
  int32_t parts[8];
  for (int32_t i = 0; i < 8; ++i) parts[i] = StoreAfter(Cmd(1100 + i, 0));
  EXPECT_EQ(parts[0], 2026);
  EXPECT_EQ(parts[1], 3);
  EXPECT_EQ(parts[2], 14);
  EXPECT_EQ(parts[3], 6);  // a Saturday
  EXPECT_EQ(parts[4], 15);
  EXPECT_EQ(parts[5], 9);
  EXPECT_EQ(parts[6], 26);
  EXPECT_GE(parts[7], 535);  // the clock may move between the commands
  RunLines(Cmd(1110, 0, "(A[0], B[0], C[0], D[0])") + "\n" +
           Cmd(1111, 0, "(A[1], B[1], C[1], D[1])") + "\n" +
           Cmd(1112, 0, "(E[0], E[1], E[2], E[3], E[4], E[5], E[6], E[7])"));
  const int32_t want[8] = {2026, 3, 14, 6, 15, 9, 26};
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(Var(i, 0), want[i]) << i;
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Var(i, 1), want[4 + i]) << i;
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(Var(4, i), want[i]) << i;
}

TEST_F(SystemTest, SmallQueries) {
  gMwNoAnim = 1;
  gSaveConfirm = 0;
  EXPECT_EQ(StoreAfter(Cmd(2001, 0)), 1);
  EXPECT_EQ(StoreAfter(Cmd(2003, 0)), 0);
  StartOver();
  Load("#Z00:\n" + Cmd(1120, 0) + "\nend", 42);
  Run();
  EXPECT_EQ(gStore, 42);
}

TEST_F(SystemTest, TheLastBackgroundNameKeeps19BytesOfWholeCharacters) {
  struct Case {
    const char* name;
    const char* stored;
  };
  // 18 ASCII bytes, then a two-byte character that would end at byte 20: cut before it.
  const Case cases[] = {
      {"BG01", "BG01"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRS"},
      {"ABCDEFGHIJKLMNOPQR\xe3\x81\x82", "ABCDEFGHIJKLMNOPQR"},
  };
  for (const Case& c : cases) {
    StartOver();
    RunLines(Cmd(1131, 0, std::string("(\"") + c.name + "\")") + "\n" + Cmd(1130, 0, "(S[3])"));
    EXPECT_STREQ(gSaveBlock.lastBgName, c.stored) << c.name;
    EXPECT_STREQ(VarStrText(3), c.stored) << c.name;
  }
  // A saved name that fills its field without a NUL reads as its first 19 bytes.
  StartOver();
  std::memset(gSaveBlock.lastBgName, 'Q', sizeof gSaveBlock.lastBgName);
  RunLines(Cmd(1130, 0, "(S[3])"));
  EXPECT_EQ(std::string(VarStrText(3)), std::string(19, 'Q'));
  // A name with a path in it is refused and the old one kept.
  for (const char* bad : {"..\\\\X", "A/B", "C:X", "A..B"}) {
    StartOver();
    std::strcpy(gSaveBlock.lastBgName, "OLD");
    RunLines(Cmd(1131, 0, std::string("(\"") + bad + "\")"));
    EXPECT_STREQ(gSaveBlock.lastBgName, "OLD") << bad;
    EXPECT_TRUE(Reported(kTxtBadFileName)) << bad;
  }
}

TEST_F(SystemTest, UnknownOpcodesHaltAndUnlistedFormsDoNothing) {
  for (int32_t op : {1, 99, 103, 116, 503, 999, 1010, 1421, 2999, 3504}) {
    StartOver();
    RunLines(Cmd(op, 0));
    EXPECT_TRUE(Reported(kTxtUnhandled)) << op;
  }
  // A known opcode in a form its row does not list reads nothing (the bracket that follows is
  // then text) and leaves the store register alone.
  for (int32_t op : {110, 114, 115, 513, 514, 1000, 1003, 1004, 1211, 1509}) {
    StartOver();
    RunLines(Cmd(op, 2, "(1, 2)"));
    EXPECT_FALSE(Reported(kTxtUnhandled)) << op;
    EXPECT_EQ(gStore, kMark) << op;
    EXPECT_EQ(Printed().substr(0, 1), "(") << op;
  }
  // Modules 5 to 9 know no opcode.
  for (int32_t module = 5; module <= 9; ++module) {
    StartOver();
    RunLines("cmd 1 " + std::to_string(module) + " 0 0");
    EXPECT_TRUE(Reported(kTxtUnhandled)) << module;
  }
}

TEST_F(SystemTest, PlaySwitches) {
  PlaySettings& p = gPlaySettings;
  struct Case {
    int32_t op;
    int32_t* field;
    int32_t before, after;
  };
  const Case cases[] = {
      {200, &p.mouseMove, 0, 1},
      {201, &p.mouseMove, 1, 0},
      {210, &p.wipeWindowClose, 0, 1},
      {211, &p.wipeWindowClose, 1, 0},
      {215, &p.grpcomWindowClose, 0, 1},
      {216, &p.grpcomWindowClose, 1, 0},
      {220, &p.selFlushUse, 0, 1},
      {221, &p.selFlushUse, 1, 0},
      {222, &p.selWaitUse, 0, 1},
      {223, &p.selWaitUse, 1, 0},
      {224, &p.selMouseSet, 0, 1},
      {225, &p.selMouseSet, 1, 0},
      {226, &p.selWindowClose, 0, 1},
      {227, &p.selWindowClose, 1, 0},
      {230, &p.selWindowClear, 0, 1},
      {231, &p.selWindowClear, 1, 0},
      {343, &p.messageKeyWaitUse, 0, 1},
      {344, &p.messageKeyWaitUse, 1, 0},
      {361, &p.returnCursorDisp, 0, 1},
      {362, &p.returnCursorDisp, 1, 0},
      {431, &p.windowMoveUse, 0, 1},
      {432, &p.windowMoveUse, 1, 0},
      {441, &p.windowClearUse, 0, 1},
      {442, &p.windowClearUse, 1, 0},
      {451, &p.windowMsgbkUse, 0, 1},
      {452, &p.windowMsgbkUse, 1, 0},
      {330, &gSaveBlock.msgSkipLock, 1, 0},
      {1520, &gSaveBlock.cgAutoMark, 0, 1},
      {1521, &gSaveBlock.cgAutoMark, 1, 0},
      {1221, &gSaveBlock.choiceSnapshotUse, 0, 1},
      {1222, &gSaveBlock.choiceSnapshotUse, 1, 0},
      {1211, &p.syscomUse, 0, 1},
      {1212, &p.syscomUse, 1, 0},
  };
  for (const Case& c : cases) {
    StartOver();
    *c.field = c.before;
    const int32_t form = c.op == 1211 || c.op == 1212 ? 1 : 0;
    RunLines(Cmd(c.op, form));
    EXPECT_EQ(*c.field, c.after) << c.op;
    EXPECT_EQ(gStore, kMark) << c.op;
  }
  // The queries of the same switches and values.
  struct Query {
    int32_t op;
    int32_t* field;
  };
  const Query queries[] = {{206, &p.mouseCursor},
                           {228, &p.selCursor},
                           {340, &p.messageKeyWaitTime},
                           {342, &p.messageKeyWaitUse},
                           {350, &p.ctrlUse},
                           {360, &p.returnCursorDisp},
                           {430, &p.windowMoveUse},
                           {440, &p.windowClearUse},
                           {450, &p.windowMsgbkUse},
                           {1220, &gSaveBlock.choiceSnapshotUse},
                           {410, &gMwUserWakuNo},
                           {332, &gMsgSkipMode}};
  for (const Query& q : queries) {
    StartOver();
    *q.field = 77;
    EXPECT_EQ(StoreAfter(Cmd(q.op, 0)), 77) << q.op;
  }
}

TEST_F(SystemTest, CursorsKeyWaitTimeAndSkipping) {
  PlaySettings& p = gPlaySettings;
  // A choice cursor outside 0..31 is none; the mouse cursor keeps the number the script gave.
  for (const auto& [n, stored] : {std::pair{5, 5}, {31, 31}, {32, -1}, {-7, -1}}) {
    StartOver();
    RunLines(Cmd(229, 0, "(" + std::to_string(n) + ")"));
    EXPECT_EQ(p.selCursor, stored) << n;
  }
  RunLines(Cmd(207, 0, "(99)") + "\n" + Cmd(206, 0));
  EXPECT_EQ(gStore, 99);
  EXPECT_EQ(gMouseCursorNo, 0);  // beyond the 64 cursors: cursor 0
  RunLines(Cmd(341, 0, "(-1)"));
  EXPECT_EQ(p.messageKeyWaitTime, 0);
  RunLines(Cmd(341, 0, "(2500)"));
  EXPECT_EQ(p.messageKeyWaitTime, 2500);
  // Stopping the skip locks read-skip out until it is unlocked.
  gMsgSkipMode = 1;
  RunLines(Cmd(331, 0));
  EXPECT_EQ(gMsgSkipMode, 0);
  EXPECT_EQ(gSaveBlock.msgSkipLock, 1);
  RunLines(Cmd(333, 0));
  EXPECT_EQ(gMsgSkipMode, 1);
  EXPECT_EQ(gSaveBlock.msgSkipLock, 1);
  RunLines(Cmd(334, 0));
  EXPECT_EQ(gMsgSkipMode, 0);
  // The skip switch redraws the screen before the script goes on.
  for (int32_t op : {351, 352}) {
    StartOver();
    gMsgSkipMode = 1;
    gFullRedraw = 0;
    RunLines(Cmd(op, 0) + "\nset A[0] = 1");
    EXPECT_EQ(p.ctrlUse, op == 351 ? 1 : 0);
    EXPECT_EQ(gFullRedraw, 1);
    EXPECT_EQ(gMsgSkipMode, 0);
    EXPECT_EQ(gProc.code, ProcRedraw);
    EXPECT_EQ(Var(0, 0), 0);
  }
  gCtrlState = 2;
  gShiftDown = 0;
  EXPECT_EQ(StoreAfter(Cmd(353, 0)), 1);
  EXPECT_EQ(StoreAfter(Cmd(354, 0)), 0);
  gCtrlState = 0;
  gShiftDown = 1;
  EXPECT_EQ(StoreAfter(Cmd(353, 0)), 0);
  EXPECT_EQ(StoreAfter(Cmd(354, 0)), 1);
}

TEST_F(SystemTest, MousePositionAndPointer) {
  gMouseX = 123;
  gMouseY = 45;
  RunLines(Cmd(202, 0, "(B[3], C[4])"));
  EXPECT_EQ(Var(1, 3), 123);
  EXPECT_EQ(Var(2, 4), 45);
  RunLines(Cmd(205, 0));
  EXPECT_EQ(gPlaySettings.mouseDisp, 0);
  RunLines(Cmd(204, 0));
  EXPECT_EQ(gPlaySettings.mouseDisp, 1);
}

TEST_F(SystemTest, TheTitleKeeps127BytesOfWholeCharacters) {
  // 126 ASCII bytes and a two-byte character: the character does not fit whole.
  const std::string title = std::string(126, 'T') + "\xe3\x81\x82" + std::string(70, 'U');
  RunLines(Cmd(0, 0, "(\"" + title + "\")"));
  EXPECT_EQ(std::string(gSaveBlock.title), std::string(126, 'T'));
  RunLines(Cmd(0, 0, "(\"\xe3\x81\x82\xe3\x81\x84\")"));
  EXPECT_STREQ(gSaveBlock.title, "\x82\xa0\x82\xa2");
}

TEST_F(SystemTest, TimeWaitsArmTheirKindAndProcess) {
  struct Case {
    int32_t op;
    const char* args;
    int32_t process;
    int32_t kind;
    int32_t length;
  };
  const Case cases[] = {
      {100, "(300)", ProcWaitTime, 0, 300},
      {100, "(-5)", ProcWaitTime, 0, 0},
      {101, "(40)", ProcWaitTimeKey, 0, 40},
      {102, "(40)", ProcWaitTimeKey, 0, 40},
      {132, "(70, A[1], A[2])", ProcWaitClickTime, 2, 70},
  };
  for (const Case& c : cases) {
    StartOver();
    gGameClock = 5000;
    RunLines(Cmd(c.op, 0, c.args) + "\nset A[0] = 1");
    EXPECT_EQ(gProc.code, c.process) << c.op;
    EXPECT_EQ(gWaitTimes.start[c.kind], 5000) << c.op;
    EXPECT_EQ(gWaitTimes.length[c.kind], c.length) << c.op;
    EXPECT_EQ(Var(0, 0), 0) << c.op;  // the script waits
    // Input is flushed by every key and click wait except 102's.
    EXPECT_EQ(gKeyState.reset, c.op == 100 || c.op == 102 ? 0 : 1) << c.op;
  }
}

TEST_F(SystemTest, AZeroWaitGoesOnInAFollowingFrame) {
  RunLines(Cmd(100, 0, "(-5)") + "\nset A[0] = 1\nset A[1] = 1");
  EXPECT_EQ(gProc.code, ProcWaitTime);
  ProcRunFrame();  // the wait ends, the script does not run in this frame
  EXPECT_EQ(Var(0, 0), 0);
  ProcRunFrame();
  EXPECT_EQ(Var(0, 0), 1);
}

TEST_F(SystemTest, AKeyEndedWaitStoresHowItEnded) {
  gGameClock = 1000;
  RunLines(Cmd(101, 0, "(500)"));
  gKeyState.records[kKeyDecide].releaseLatch = 1;
  ProcRunFrame();
  EXPECT_EQ(gProc.code, ProcScript);
  EXPECT_EQ(gStore, 1);
  StartOver();
  gGameClock = 1000;
  RunLines(Cmd(102, 0, "(500)"));
  gGameClock = 1600;
  ProcRunFrame();
  EXPECT_EQ(gStore, 0);
}

TEST_F(SystemTest, ClickWaitsCarryTheirVariables) {
  RunLines(Cmd(131, 0, "(B[7], Z[9])"));
  EXPECT_EQ(gProc.code, ProcWaitClick);
  const int32_t want[4] = {1, 7, 25, 9};
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(gProc.args[i], want[i]) << i;
  EXPECT_EQ(gKeyState.reset, 1);
}

TEST_F(SystemTest, InputQueriesYield) {
  gScriptKeyMap[5] = kKeyDecide;
  gScriptKeyMap[4] = kKeyCancel;
  gScriptKeyMap[20] = kKeyVkBase + 'A';
  gKeyState.records[kKeyDecide].pressLatch = 1;
  gKeyState.records[kKeyDecide].down = 1;
  gKeyState.records[kKeyVkBase + 'A'].down = 1;
  gMouseX = 10;
  gMouseY = 20;
  struct Case {
    std::string lines;
    int32_t kind, index, value;
  };
  const Case cases[] = {
      {Cmd(133, 0, "(A[0], A[1], A[2], A[3])"), 0, 0, 10},
      {Cmd(133, 0, "(A[0], A[1], A[2], A[3])"), 0, 2, 1},
      {Cmd(133, 0, "(A[0], A[1], A[2], A[3])"), 0, 3, 0},
      {Cmd(151, 1, "(B[0], 20)"), 1, 0, 0},  // held, its press already taken
      {Cmd(152, 1, "(B[0], 20)"), 1, 0, 1},  // down now
      {Cmd(151, 1, "(B[0], 5)"), 1, 0, 1},
      {Cmd(152, 0, "(C[100])"), 2, 120, 1},   // every script key from C[100] on
      {Cmd(151, 1, "(B[0], 299)"), 1, 0, 0},  // a key not offered
  };
  for (const Case& c : cases) {
    gProc.code = ProcScript;
    VarSet(c.kind, c.index, -1);
    RunLines(c.lines + "\nset A[9] = 1");
    EXPECT_EQ(Var(c.kind, c.index), c.value) << c.lines;
    EXPECT_EQ(gProc.code, ProcYield) << c.lines;
    EXPECT_EQ(Var(0, 9), 0) << c.lines;
  }
  // Every form of 150 yields, also the one that reads nothing.
  for (int32_t form : {0, 1, 2}) {
    StartOver();
    RunLines(Cmd(150, form, form == 0 ? "(-2)" : ""));
    EXPECT_EQ(gProc.code, ProcYield) << form;
    EXPECT_EQ(gKeyState.reset, form == 2 ? 0 : 1) << form;
  }
}

// Window 3 with a frame set of type 0 around a text of 10 x 2 characters: a 128 x 64 frame.
void FrameWindow3() {
  gMwState[3].wakuSetNo = 0;
  MwSetTextSize(3, 10, 2);
}

TEST_F(SystemTest, WindowPlacementAndPosition) {
  FrameWindow3();
  MwSetPos(3, 2, 30, 40);
  RunLines(Cmd(401, 0, "(3, 1, 10, 20)") + "\n" + Cmd(400, 0, "(3, A[0], B[0], C[0])"));
  EXPECT_EQ(Var(0, 0), 1);
  EXPECT_EQ(Var(1, 0), 10);
  EXPECT_EQ(Var(2, 0), 20);
  // Placed now: 10 pixels from the right edge, 20 from the top.
  const MwRuntime& r = gMwRuntime[3];
  EXPECT_EQ(r.frameX + r.frameW - 1, 640 - 10 - 1);
  EXPECT_EQ(r.frameY, 20);
  StartOver();
  FrameWindow3();
  RunLines(Cmd(404, 0, "(3, 3, 7, 8)") + "\n" + Cmd(402, 0, "(3)") + "\n" +
           Cmd(403, 0, "(3, A[0], A[1], A[2])"));
  EXPECT_EQ(Var(0, 0), 3);
  EXPECT_EQ(Var(0, 1), 7);
  EXPECT_EQ(Var(0, 2), 8);
  EXPECT_EQ(r.frameX + r.frameW - 1, 640 - 7 - 1);
  EXPECT_EQ(r.frameY + r.frameH - 1, 480 - 8 - 1);
  // Back to the configured position (8, 8 from the top left).
  RunLines(Cmd(405, 0, "(3)"));
  EXPECT_EQ(r.frameX, 8);
  EXPECT_EQ(r.frameY, 8);
  // Window 64 is none: nothing changes, no variable is written.
  StartOver();
  VarSet(0, 0, -1);
  RunLines(Cmd(400, 0, "(64, A[0], A[1], A[2])") + "\n" + Cmd(401, 0, "(64, 1, 2, 3)") + "\n" +
           Cmd(405, 0, "(-1)"));
  EXPECT_EQ(Var(0, 0), -1);
}

TEST_F(SystemTest, WindowFramesAndBackgrounds) {
  gMwState[5].wakuNo = 4;
  gMwState[5].wakuMod = 1;
  gMwState[5].attrMod = 2;
  struct Case {
    std::string lines;
    int32_t store;
  };
  const Case cases[] = {
      {Cmd(412, 0, "(5)"), 4}, {Cmd(412, 0, "(70)"), 0},      // out of range: 0
      {Cmd(414, 0, "(5)"), 1}, {Cmd(414, 0, "(70)"), kMark},  // out of range: unchanged
      {Cmd(424, 0, "(5)"), 2}, {Cmd(424, 0, "(-1)"), kMark},
  };
  for (const Case& c : cases) EXPECT_EQ(StoreAfter(c.lines), c.store) << c.lines;
  // The player's frame: 0..7 only, and a change redraws every shown window.
  gMwRuntime[0].obj.shown = 1;
  const int32_t& changes = gMwRuntime[0].obj.changeCounter;
  const int32_t before = changes;
  RunLines(Cmd(411, 0, "(8)"));
  EXPECT_EQ(gMwUserWakuNo, 0);
  EXPECT_EQ(changes, before);
  RunLines(Cmd(411, 0, "(7)"));
  EXPECT_EQ(gMwUserWakuNo, 7);
  EXPECT_EQ(changes, before + 1);
  StartOver();
  gMwRuntime[0].obj.shown = 1;
  const int32_t start = changes;
  RunLines(Cmd(413, 0, "(5, 6)") + "\n" + Cmd(415, 0, "(5)") + "\n" + Cmd(426, 0, "(5)"));
  EXPECT_EQ(gMwState[5].wakuNo, 6);
  EXPECT_EQ(gMwState[5].wakuMod, 0);
  EXPECT_EQ(gMwState[5].attrMod, 1);
  EXPECT_EQ(changes, start + 3);
  for (const auto& [op, mod] : {std::pair{416, 1}, {425, 0}, {427, 2}}) {
    StartOver();
    RunLines(Cmd(op, 0, "(9)"));
    EXPECT_EQ(op == 416 ? gMwState[9].wakuMod : gMwState[9].attrMod, mod) << op;
  }
  // Backgrounds: the player's five values and a window's own, each variable in its own bank.
  StartOver();
  RunLines(Cmd(421, 0, "(1, 2, 3, 4, 5)") + "\n" + Cmd(420, 0, "(A[0], B[0], C[0], D[0], E[0])"));
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(gMwUserAttr[i], i + 1);
    EXPECT_EQ(Var(i, 0), i + 1);
  }
  RunLines(Cmd(423, 0, "(2, 0x1FF, 2, 3, 4, 9)") + "\n" +
           Cmd(422, 0, "(2, A[1], A[2], A[3], A[4], A[5])"));
  const int32_t want[5] = {0xFF, 2, 3, 4, 9};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(Var(0, 1 + i), want[i]) << i;
}

TEST_F(SystemTest, BacklogReadFlagsAndQuitting) {
  // The backlog-clear command empties the backlog: its rings come back with no page stored.
  BackInit();
  gBackCount = 7;
  gBackRingIndex = 12;
  RunLines(Cmd(300, 0));
  EXPECT_EQ(gBackCount, 0);
  EXPECT_EQ(gBackRingIndex, 0);
  EXPECT_NE(gBackRings[0].data, nullptr);
  BackFree();
  // Scenes 1 and 9999 with 16 markers each.
  for (int32_t scene : {1, 9999}) {
    ReadFlagEntry& e = gReadFlags[scene];
    ASSERT_TRUE(MemAlloc(&e.bits.handle, &e.bits.data, 2, "QUV_READ_FLAG"));
    e.bitCount = 16;
    e.byteCount = 2;
  }
  RunLines(Cmd(310, 0));
  EXPECT_EQ(ReadTestFlag(1, 0), 1);
  EXPECT_EQ(ReadTestFlag(9999, 15), 1);
  RunLines(Cmd(311, 0));
  EXPECT_EQ(ReadTestFlag(1, 15), 0);
  EXPECT_EQ(ReadTestFlag(9999, 0), 0);
  ReadFreeFlags();
  RunLines(Cmd(1200, 0) + "\nset A[0] = 1");
  EXPECT_EQ(gStopScript, 1);
  EXPECT_EQ(gProc.code, ProcYield);
  EXPECT_EQ(Var(0, 0), 0);
}

TEST_F(SystemTest, TheCallStack) {
  RunLines("line 9\n" + Cmd(321, 0, "(3)") + "\n" + Cmd(323, 0));
  EXPECT_EQ(gStore, 3);
  const CallFrame& f = gScriptContext.calls.frames[2];
  EXPECT_EQ(f.kind, kCallKindDummy);
  EXPECT_EQ(f.scene, 1);
  EXPECT_EQ(f.line, 9);
  EXPECT_EQ(f.offset, 5 + 8 + 8);  // behind the line marker, the header and "(3)"
  EXPECT_EQ(std::memcmp(f.sample, gScriptState.codeBase + f.offset, 8), 0);
  struct Case {
    std::string lines;
    int32_t depth;
  };
  const Case cases[] = {
      {Cmd(321, 1), 1},
      {Cmd(321, 0, "(3)") + "\n" + Cmd(322, 0, "(2)"), 1},
      {Cmd(321, 0, "(3)") + "\n" + Cmd(322, 1), 2},
      {Cmd(321, 0, "(2)") + "\n" + Cmd(322, 0, "(0x7FFFFFFF)"), 0},
      {Cmd(321, 0, "(5)") + "\n" + Cmd(324, 0, "(2)"), 2},
      {Cmd(321, 0, "(2)") + "\n" + Cmd(324, 0, "(9)"), 2},
      {Cmd(321, 0, "(2)") + "\n" + Cmd(324, 0, "(-3)"), 0},
      {Cmd(321, 0, "(1000)"), kCallStackSize},
      {Cmd(321, 0, "(3)") + "\n" + Cmd(320, 0), 0},
  };
  for (const Case& c : cases) {
    StartOver();
    EXPECT_EQ(StoreAfter(c.lines + "\n" + Cmd(323, 0)), c.depth) << c.lines;
  }
}

TEST_F(SystemTest, TheSystemCommandMenu) {
  SupportMainWindowOpen();
  gPlaySettings.syscomUse = 0;
  RunLines(Cmd(1210, 0) + "\nset A[0] = 1");
  EXPECT_EQ(gSysComRequest, 1);
  EXPECT_EQ(gProc.code, ProcYield);
  const int32_t popups = PlatHostPopupCount();
  ProcRunFrame();  // the menu opens at the end of the frame although it is switched off
  EXPECT_EQ(PlatHostPopupCount(), popups + 1);
  SupportMainWindowClose();
  int32_t* modes = gPlaySettings.syscomModes;
  struct Case {
    int32_t op;
    int32_t item;
    int32_t mode;
  };
  const Case cases[] = {{1211, 3, 1}, {1212, 31, 0}, {1213, 0, 2}, {1212, 40, 9}, {1211, -1, 9}};
  for (const Case& c : cases) {
    StartOver();
    for (int32_t i = 0; i < 32; ++i) modes[i] = 9;
    RunLines(Cmd(c.op, 0, "(" + std::to_string(c.item) + ")"));
    for (int32_t i = 0; i < 32; ++i) EXPECT_EQ(modes[i], i == c.item ? c.mode : 9) << c.op;
  }
}

TEST_F(SystemTest, TheChoiceSnapshot) {
  // Kept now, whatever the switch says, from the last save point.
  gSaveBlock.choiceSnapshotUse = 0;
  gSnapshotValid = 1;
  std::strcpy(gSnapshot.title, "at the point");
  gChoiceSnapshotPresent = 0;
  RunLines(Cmd(1230, 0));
  EXPECT_EQ(gChoiceSnapshotPresent, 1);
  EXPECT_STREQ(gChoiceSnapshot.title, "at the point");
  RunLines(Cmd(1231, 0));
  EXPECT_EQ(gChoiceSnapshotPresent, 0);
}

TEST_F(SystemTest, NamesAndTheNameDialog) {
  NameSet(0, "\x82\x60");  // Ａ
  RunLines(Cmd(1300, 0, "(0, S[1])") + "\n" + Cmd(1301, 0, "(27, \"Ken\")") + "\n" +
           Cmd(1300, 0, "(27, S[2])") + "\n" + Cmd(1300, 0, "(702, S[3])"));
  EXPECT_STREQ(VarStrText(1), "\x82\x60");
  EXPECT_STREQ(VarStrText(2), "Ken");
  EXPECT_EQ(VarStrText(3), nullptr);
  // A name is cut to the length limit; an empty string variable clears the slot.
  RunLines(Cmd(1301, 0, "(27, \"ABCDEFGHIJKLMNOP\")"));
  EXPECT_STREQ(NameGet(27), "ABCDEFGHIJKL");
  RunLines(Cmd(1301, 0, "(27, S[9])"));
  EXPECT_STREQ(NameGet(27), "");
  // The dialog of one row: the default stays unless the player types another name.
  StartOver();
  NameSet(4, "Old");
  RunLines(Cmd(1302, 0, "(4, \"Label\")"));
  ASSERT_EQ(PlatHostDialogLogCount(), 1);
  EXPECT_EQ(PlatHostDialogLogGet(0)->templateId, kResDlgNames);
  EXPECT_STREQ(gOptNameRows[0].label, "Label");
  EXPECT_STREQ(gOptNameRows[0].defaultName, "Old");
  EXPECT_STREQ(NameGet(4), "Old");
  // A typed name is cut to the slot's length limit.
  StartOver();
  TypeName(1269, "NEWNAMETOOLONGFORSLOT");
  RunLines(Cmd(1302, 0, "(4, \"Label\")") + "\n" + Cmd(1302, 0, "(800, \"X\")"));
  EXPECT_STREQ(NameGet(4), "NEWNAMETOOLO");
  EXPECT_EQ(PlatHostDialogLogCount(), 1);  // slot 800 opens nothing
  EXPECT_STREQ(gOptNameRows[0].defaultName, "\x82\x64");
  // A list: the slot out of range is skipped, the rows stay in order.
  StartOver();
  TypeName(1271, "Two");
  RunLines("cmd 1 4 1303 0 count=3 ((1, \"L1\") (800, \"L2\"), (2, \"L3\"))");
  EXPECT_STREQ(gOptNameRows[0].label, "L1");
  EXPECT_STREQ(gOptNameRows[1].label, "L3");
  EXPECT_STREQ(gOptNameRows[1].defaultName, "\x82\x62");
  EXPECT_STREQ(NameGet(2), "Two");
  EXPECT_STREQ(NameGet(1), "\x82\x61");
  // More than 16 rows: the rest are skipped; none at all: no dialog.
  StartOver();
  std::string items;
  for (int32_t i = 0; i < 18; ++i) items += "(" + std::to_string(i) + ", \"L\")";
  RunLines("cmd 1 4 1303 0 count=18 (" + items + ")");
  EXPECT_EQ(PlatHostDialogLogCount(), 1);
  EXPECT_STREQ(gOptNameRows[15].defaultName, NameGet(15));
  StartOver();
  RunLines("cmd 1 4 1303 0 count=1 ((900, \"L\"))");
  EXPECT_EQ(PlatHostDialogLogCount(), 0);
}

TEST_F(SystemTest, CgFlags) {
  const CgEntry entries[7] = {{"BG01", 10}, {"BG02", 11}, {"EV01", 12},  {"EV02", 13},
                              {"EV03", 14}, {"EV04", 15}, {"EV05", 1999}};
  gCgTable = CgTable{entries, 7, 7, {}};
  for (int32_t z : {10, 12, 14}) VarSet(25, z, 1);
  struct Case {
    std::string lines;
    int32_t store;
  };
  const Case cases[] = {
      {Cmd(1500, 0), 7},
      {Cmd(1501, 0), 3},
      {Cmd(1502, 0), 42},
      {Cmd(1503, 0, "(\"ev02\")"), 13},  // unseen, but in the table
      {Cmd(1503, 0, "(\"NONE\")"), -1},
      {Cmd(1504, 0, "(\"EV03\")"), 1},
      {Cmd(1504, 0, "(\"EV02\")"), 0},
      {Cmd(1504, 0, "(\"NONE\")"), -1},
      {Cmd(1505, 0, "(\"Ev02\")") + "\n" + Cmd(1504, 0, "(\"EV02\")"), 1},
      {Cmd(1506, 0, "(\"BG01\")") + "\n" + Cmd(1501, 0), 2},
      {Cmd(1507, 0) + "\n" + Cmd(1501, 0), 7},
      {Cmd(1508, 0) + "\n" + Cmd(1502, 0), 0},
  };
  for (const Case& c : cases) {
    for (int32_t i = 0; i < 7; ++i) VarSet(25, entries[i].flagIndex, i % 2 == 0 && i < 6);
    EXPECT_EQ(StoreAfter(c.lines), c.store) << c.lines;
  }
  gCgTable = CgTable{};
  EXPECT_EQ(StoreAfter(Cmd(1502, 0)), 100);  // no table
  EXPECT_EQ(StoreAfter(Cmd(1500, 0)), 0);
}

TEST_F(SystemTest, CgEntriesIntoVariables) {
  const CgEntry entries[3] = {{"BG01", 10}, {"BG02", 11}, {"EV01", 12}};
  VarSet(25, 11, 5);
  struct Case {
    int32_t form;
    int32_t n;
    int32_t count;  // the table header's count
    int32_t rows;
  };
  const Case cases[] = {{0, 0, 3, 0},
                        {0, 2, 3, 2},
                        {1, 9, 3, 3},
                        {1, 9, 2, 2},
                        {1, 9, 80, 3}};  // a header that claims more than the table holds
  for (const Case& c : cases) {
    VarFreeStrings();
    for (int32_t i = 0; i < 4; ++i) VarSet(1, 20 + i, -1), VarSet(2, 30 + i, -1);
    gCgTable = CgTable{entries, 3, c.count, {}};
    const std::string n = std::to_string(c.n);
    RunLines(Cmd(1509, c.form,
                 c.form == 0 ? "(" + n + ", S[100], B[20])" : "(" + n + ", S[100], B[20], C[30])"));
    for (int32_t i = 0; i < 4; ++i) {
      const bool row = i < c.rows;
      EXPECT_STREQ(VarStrText(100 + i), row ? entries[i].name : nullptr) << c.n << " " << i;
      EXPECT_EQ(Var(1, 20 + i), row ? (i == 1 ? 5 : 0) : -1) << c.n << " " << i;
      EXPECT_EQ(Var(2, 30 + i), row && c.form == 1 ? entries[i].flagIndex : -1) << i;
    }
  }
}

TEST_F(SystemTest, ClickAreas) {
  gAreaSwitch = 0;
  RunLines(Cmd(1600, 0, "(\"MAP01\")"));
  EXPECT_EQ(gAreaSwitch, 1);  // turned on by the load, although there is no such map
  // A name with a path in it is never looked up.
  for (const char* bad : {"..\\\\X", "A/B", "C:X"}) {
    StartOver();
    RunLines(Cmd(1600, 0, std::string("(\"") + bad + "\")"));
    EXPECT_EQ(gAreaSwitch, 0) << bad;
    EXPECT_TRUE(Reported(kTxtBadFileName)) << bad;
  }
  StartOver();
  gPlaySettings.mouseCursor = 12;
  gMouseCursors[12].frames[0][0] = 1;  // a made-up handle: cursor 12 can be selected
  RunLines(Cmd(1602, 0));
  EXPECT_EQ(gAreaSwitch, 1);
  RunLines(Cmd(1603, 0) + "\n" + Cmd(1601, 0));
  EXPECT_EQ(gAreaSwitch, 0);
  EXPECT_EQ(gMouseCursorNo, 12);
  gMouseCursors[12] = MouseCursor{};
  gMouseCursorNo = -1;
  gAreaCode = 17;
  EXPECT_EQ(StoreAfter(Cmd(1610, 0)), 17);
  gAreaSwitch = 0;
  RunLines(Cmd(1620, 0));
  EXPECT_EQ(gProc.code, ProcWaitArea);
  EXPECT_EQ(gAreaSwitch, 1);
  EXPECT_EQ(gKeyState.reset, 1);
}

TEST_F(SystemTest, TextInputBoxes) {
  SupportMainWindowOpen();
  gClientWidth = 640, gClientHeight = 480;
  char text[kEditTextSize];
  RunLines(Cmd(1700, 0, "(3, 10, 20, 200, 30, 16, 1, 2, 3, 4, 5, 600)") + "\n" +
           Cmd(1710, 0, "(3, \"Hi\")"));
  ASSERT_EQ(gEditBoxes[3].inUse, 1);
  EXPECT_EQ(gEditBoxes[3].backB, 255);  // colours held to 0..255
  EditGetText(3, text, sizeof text);
  EXPECT_STREQ(text, "Hi");
  RunLines(Cmd(1711, 0, "(3, S[4])") + "\n" + Cmd(1710, 0, "(3, S[5])") + "\n" +
           Cmd(1703, 0, "(3)"));
  EXPECT_STREQ(VarStrText(4), "Hi");
  EditGetText(3, text, sizeof text);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(PlatEntryFocus(), gEditCtls[3].entry);
  RunLines(Cmd(1701, 0, "(3)"));
  EXPECT_EQ(gEditBoxes[3].inUse, 0);
  RunLines(Cmd(1700, 0, "(4, 0, 0, 50, 20, 12, 0, 0, 0, 9, 9, 9)") + "\n" + Cmd(1702, 0));
  EXPECT_EQ(gEditBoxes[4].inUse, 0);
  // A box that was never made empties the variable.
  VarSetStr(4, "old");
  RunLines(Cmd(1711, 0, "(7, S[4])"));
  EXPECT_EQ(VarStrText(4), nullptr);
  SupportMainWindowClose();
}

}  // namespace
