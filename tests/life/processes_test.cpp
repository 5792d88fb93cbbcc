// The interpreter's table of processes as the program fills it in: every process code the game
// sets reaches the step it had, with its composition, the frame's shared work it leaves out, its
// rest and its input wait; no other code has a row.
#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/object/object.h"
#include "graphics/object/spdt.h"
#include "graphics/timedfx.h"
#include "graphics/wipe/wipe.h"
#include "message/input.h"
#include "message/select.h"
#include "message/state.h"
#include "script/processes.h"
#include "script/steps.h"
#include "script/wait.h"
#include "sound/bgm.h"
#include "sound/koe.h"
#include "sound/pcm.h"

namespace {

// Goes in the compose column; the rows that do not use it hold 0 or 1 there.
constexpr int32_t kNone = kProcNoCompose;
constexpr uint32_t kYield = kProcNoSharedWork | kProcNoSysCom;
// Shared by codes 51 and 100 to 103, of which 101 and 102 each add one flag. Code 50 spells its
// flags out, since kProcNoSysCom is not among them.
constexpr uint32_t kWindow = kProcLaidOut | kProcNoSysCom;

// Codes as numbers, so that a code moved to another header keeps its number.
const ScriptProcess kCases[] = {
    {0, ProcPop, kNone, kYield},
    {1, ProcPop, kNone, kYield},
    {2, ProcPop, kNone, kYield},
    {3, ProcStepScript, kNone, 0, ProcScriptRestMs,
     "the window to be closed (the script has ended)"},
    {4, ProcStepRedraw, kNone},
    {10, ProcStepTextWait, kNone, 0, ProcTextWaitRestMs, "a key or click after the text"},
    {11, ProcRunCharWait, 0, 0, ProcCharWaitRestMs},
    {12, ProcRunWaitTime, 0, 0, ProcWaitTimeRestMs},
    {13, ProcRunWaitTimerA, 0, 0, ProcWaitTimerARestMs},
    {14, ProcRunWaitTimerB, 0, 0, ProcWaitTimerBRestMs},
    {15, ProcRunWaitTimeKey, 0, 0, ProcWaitTimeRestMs},
    {16, ProcRunWaitTimerAKey, 0, 0, ProcWaitTimerARestMs},
    {17, ProcRunWaitTimerBKey, 0, 0, ProcWaitTimerBRestMs},
    {18, ProcRunWaitClick, 0, 0, ProcWaitClickRestMs, "a click"},
    {19, ProcRunWaitClickTime, 0, 0, ProcWaitClickTimeRestMs},
    {20, ProcRunWaitArea, 0, 0, ProcWaitClickRestMs, "a click on an area"},
    {50, SelStepInput, 1, kProcLaidOut | kProcKeepsSkip | kProcOwnsArrowKeys, nullptr, "a choice",
     SelTakesCancel},
    {51, SelStepFlash, 1, kWindow},
    {60, ProcStepLoadSlot, kNone},
    {61, ProcStepReturnScene, kNone},
    {70, ProcRunFadeIn, kNone, kProcNoSysCom},
    {71, ProcRunFadeOut, kNone, kProcNoSysCom},
    {80, WipeStepStart, kNone},
    {81, WipeStepPrepare, kNone},
    {82, WipeStartTimers, kNone},
    {83, WipeStepRun, kNone},
    {100, MwRunMoveWait, 1, kWindow},
    {101, MwRunHiddenWait, 1, kWindow | kProcKeepsSkip, nullptr,
     "a key to show the hidden message windows"},
    {102, BackStepBrowse, 1, kWindow | kProcBacklogColours, nullptr,
     "a key or click to leave the backlog"},
    {103, BackStepDrag, 1, kWindow},
    {110, MwStepTransition, 1, kProcRunsShowHide},
    {120, ProcStepMovieStart, kNone},
    {1000, GrpStretchMoveProc, 1},
    {1001, GrpFadeProc, 1},
    {1002, GrpDelayCopyProc, 1},
    {1003, GrpFlashProc, 1},
    {1004, GrpScrollProc, 1},
    {1005, GrpShiftProc, 1},
    {1006, GrpSlideProc, 1},
    {1007, GrpShakeProc, 1},
    {2000, BgmWaitEndProcess, 1},
    {2001, BgmWaitFadeProcess, 1},
    {2002, ProcStepWithArg<PcmWaitEndProcess>, 1},
    {2003, ProcStepWithArg<PcmWaitFadeProcess>, 1},
    {2006, KoeWaitEndProcess, 1},
    {2008, ProcStepWithArg<ProcRunMovieWait>, 1},
    {3000, ProcStepWithArgs<ObjAnmWaitProc>, 1},
    {4000, ProcStepWithArg<SpdtWaitProc>, 1},
};

// Gives the first expected row with this code, or null when there is none. Fields a row leaves out
// keep the defaults of ScriptProcess, and the test compares those too: code 4 names no rest, so a
// rest function in the program's row for it would fail.
const ScriptProcess* FindCase(int32_t code) {
  for (const ScriptProcess& c : kCases)
    if (c.code == code) return &c;
  return nullptr;
}

TEST(ProcessesTest, EveryProcessHasItsStepAndNoOtherCodeHasOne) {
  // The range runs past both ends of the expected codes, 0 and 4000, and through the gaps between
  // them. Code 5, for example, has no expected row, so the lookup must give null for it.
  for (int32_t code = -1; code <= 5000; ++code) {
    const ScriptProcess* c = FindCase(code);
    const ScriptProcess* row = ScriptFindProcess(code);
    if (c == nullptr) {
      EXPECT_EQ(row, nullptr) << code;
      // Without an expected row there is nothing to compare, and c must not be read below.
      continue;
    }
    // An assertion, not an expectation: the lines below read through row, so a missing row ends
    // the test here.
    ASSERT_NE(row, nullptr) << code;
    EXPECT_EQ(row->step, c->step) << code;
    EXPECT_EQ(row->compose, c->compose) << code;
    EXPECT_EQ(row->flags, c->flags) << code;
    EXPECT_EQ(row->restMs, c->restMs) << code;
    // Compares the characters, not the pointers. Two nulls count as equal, but a null and an empty
    // string do not, so a row without an input wait must hold null.
    EXPECT_STREQ(row->inputWait, c->inputWait) << code;
    EXPECT_EQ(row->takesCancel, c->takesCancel) << code;
  }
}

// Looks up the code of each row that has a step and expects that very row back. The lookup returns
// one address for a code, so of two rows sharing a code at least one fails, even when their
// contents are the same.
TEST(ProcessesTest, NoCodeHasTwoRows) {
  for (const ScriptProcess& row : gScriptProcesses) {
    // A row without a step is passed over, so its code may repeat that of another row.
    if (row.step == nullptr) continue;
    EXPECT_EQ(ScriptFindProcess(row.code), &row) << row.code;
  }
}

}  // namespace
