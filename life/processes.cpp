#include "life/processes.h"

#include <iterator>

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
#include "state/proc.h"

namespace {

constexpr uint32_t kYield = kProcNoSharedWork | kProcNoSysCom;
constexpr uint32_t kWindowWait = kProcLaidOut | kProcNoSysCom;

// One of the interpreter's waits of script/wait.h: its handler, the frame composed unforced after
// it.
constexpr ScriptProcess TimedOrInputWait(int32_t code, void (*step)(), int32_t (*restMs)(),
                                         const char* inputWait = nullptr) {
  return {.code = code, .step = step, .compose = 0, .restMs = restMs, .inputWait = inputWait};
}
// A process whose handler is its whole step, the frame composed after it: the timed effects and
// the sound, movie, object and serial-picture waits.
constexpr ScriptProcess ThenComposed(int32_t code, void (*step)()) {
  return {.code = code, .step = step, .compose = 1};
}

// In the order of the codes: the yields, the script, the redraw and the interpreter's waits; the
// choice; the load, the return to a scene and the screen's fades; the transitions; the windows'
// and the backlog's processes; the movie's start; the timed effects; the sound and movie waits;
// the object and serial-picture waits. The yields and the window processes keep the right-click
// menu closed.
constexpr ScriptProcess kProcesses[] = {
    {.code = ProcYield, .step = ProcPop, .flags = kYield},
    {.code = ProcSyncFrame, .step = ProcPop, .flags = kYield},
    {.code = ProcTextYield, .step = ProcPop, .flags = kYield},
    {.code = ProcScript,
     .step = ProcStepScript,
     .restMs = ProcScriptRestMs,
     .inputWait = "the window to be closed (the script has ended)"},
    {.code = ProcRedraw, .step = ProcStepRedraw},
    {.code = ProcTextWait,
     .step = ProcStepTextWait,
     .restMs = ProcTextWaitRestMs,
     .inputWait = "a key or click after the text"},
    TimedOrInputWait(ProcCharWait, ProcRunCharWait, ProcCharWaitRestMs),
    TimedOrInputWait(ProcWaitTime, ProcRunWaitTime, ProcWaitTimeRestMs),
    TimedOrInputWait(ProcWaitTimerA, ProcRunWaitTimerA, ProcWaitTimerARestMs),
    TimedOrInputWait(ProcWaitTimerB, ProcRunWaitTimerB, ProcWaitTimerBRestMs),
    TimedOrInputWait(ProcWaitTimeKey, ProcRunWaitTimeKey, ProcWaitTimeRestMs),
    TimedOrInputWait(ProcWaitTimerAKey, ProcRunWaitTimerAKey, ProcWaitTimerARestMs),
    TimedOrInputWait(ProcWaitTimerBKey, ProcRunWaitTimerBKey, ProcWaitTimerBRestMs),
    TimedOrInputWait(ProcWaitClick, ProcRunWaitClick, ProcWaitClickRestMs, "a click"),
    TimedOrInputWait(ProcWaitClickTime, ProcRunWaitClickTime, ProcWaitClickTimeRestMs),
    TimedOrInputWait(ProcWaitArea, ProcRunWaitArea, ProcWaitClickRestMs, "a click on an area"),
    {.code = ProcSelInput,
     .step = SelStepInput,
     .compose = 1,
     .flags = kProcLaidOut | kProcKeepsSkip | kProcOwnsArrowKeys,
     .inputWait = "a choice",
     .takesCancel = SelTakesCancel},
    {.code = ProcSelFlash, .step = SelStepFlash, .compose = 1, .flags = kWindowWait},
    {.code = ProcLoadSlot, .step = ProcStepLoadSlot},
    {.code = ProcReturnScene, .step = ProcStepReturnScene},
    {.code = ProcFadeIn, .step = ProcRunFadeIn, .flags = kProcNoSysCom},
    {.code = ProcFadeOut, .step = ProcRunFadeOut, .flags = kProcNoSysCom},
    {.code = ProcWipeStart, .step = WipeStepStart},
    {.code = ProcWipePrepare, .step = WipeStepPrepare},
    {.code = ProcWipeArm, .step = WipeStartTimers},
    {.code = ProcWipeRun, .step = WipeStepRun},
    {.code = ProcMwMove, .step = MwRunMoveWait, .compose = 1, .flags = kWindowWait},
    {.code = ProcMwHidden,
     .step = MwRunHiddenWait,
     .compose = 1,
     .flags = kWindowWait | kProcKeepsSkip,
     .inputWait = "a key to show the hidden message windows"},
    {.code = ProcBackBrowse,
     .step = BackStepBrowse,
     .compose = 1,
     .flags = kWindowWait | kProcBacklogColours,
     .inputWait = "a key or click to leave the backlog"},
    {.code = ProcBackDrag, .step = BackStepDrag, .compose = 1, .flags = kWindowWait},
    {.code = ProcMwShowHide, .step = MwStepTransition, .compose = 1, .flags = kProcRunsShowHide},
    {.code = ProcMovieStart, .step = ProcStepMovieStart},
    ThenComposed(ProcGrpStretchMove, GrpStretchMoveProc),
    ThenComposed(ProcGrpFade, GrpFadeProc),
    ThenComposed(ProcGrpDelayCopy, GrpDelayCopyProc),
    ThenComposed(ProcGrpFlash, GrpFlashProc),
    ThenComposed(ProcGrpScroll, GrpScrollProc),
    ThenComposed(ProcGrpShift, GrpShiftProc),
    ThenComposed(ProcGrpSlide, GrpSlideProc),
    ThenComposed(ProcGrpShake, GrpShakeProc),
    ThenComposed(ProcBgmWait, BgmWaitEndProcess),
    ThenComposed(ProcBgmFadeWait, BgmWaitFadeProcess),
    ThenComposed(ProcPcmWait, ProcStepWithArg<PcmWaitEndProcess>),
    ThenComposed(ProcPcmFadeWait, ProcStepWithArg<PcmWaitFadeProcess>),
    ThenComposed(ProcKoeWait, KoeWaitEndProcess),
    ThenComposed(ProcMovieWait, ProcStepWithArg<ProcRunMovieWait>),
    ThenComposed(ProcObjAnmWait, ProcStepWithArgs<ObjAnmWaitProc>),
    ThenComposed(ProcSpdtWait, ProcStepWithArg<SpdtWaitProc>),
};
static_assert(std::size(kProcesses) <= kProcRowCount);

}  // namespace

void LifeInstallProcesses() {
  for (ScriptProcess& row : gScriptProcesses) row = ScriptProcess{};
  int32_t i = 0;
  for (const ScriptProcess& process : kProcesses) gScriptProcesses[i++] = process;
}
