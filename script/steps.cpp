/*
 * Does one frame's work for processes that mix script or wait handling with window layout and
 * drawing. Arguments come from gProc.args. After running the script, the process that is now
 * current decides whether the frame is composed.
 */
#include "script/steps.h"

#include "core/services/trace.h"
#include "core/window/pacing.h"
#include "graphics/frame.h"
#include "message/message.h"
#include "script/run.h"
#include "script/saveslot.h"
#include "script/wait.h"
#include "sound/command.h"
#include "sound/movie.h"
#include "state/names.h"
#include "state/proc.h"
#include "state/runstate.h"
#include "state/texts.h"

void ProcStepScript() {
  MwLayoutAll();
  ProcRunScript();
  if (gStopScript) return;
  MwLayoutAll();
  const int32_t code = gProc.code;
  // A frame sync, a text yield, or a yield with a non-zero refresh mode keeps the old picture;
  // anything else gets a composed frame.
  if (code == ProcSyncFrame || code == ProcTextYield || (code == ProcYield && gGrpRefreshMode != 0))
    return;
  GrpComposeFrame(0);
}

void ProcStepRedraw() {
  MwLayoutAll();
  GrpComposeFrame(1);
  ProcPop();
}

void ProcStepTextWait() {
  MwLayoutAll();
  if (!MwBoxTakesClick()) ProcRunTextWait();
  MwLayoutAll();
  MwAnimKeyCursor();
  GrpComposeFrame(1);
}

void ProcStepLoadSlot() {
  // A slot that cannot be loaded leaves the game as it was: the screen comes back.
  if (SaveLoadSlot(gProc.args[0], 0, 0) != 1) {
    DbgMessage(kTxtErrLoad, kTxtLoadFailed, 1);
    SaveReportRefused(gProc.args[0]);
    ProcSet(ProcFadeIn, nullptr);
  }
}

void ProcStepReturnScene() { SaveReturnToScene(gProc.args[0]); }

void ProcStepMovieStart() {
  GrpComposeFrame(1);
  // Popped before ProcSet1 below; popping afterwards would take the movie wait away instead.
  ProcPop();
  MovPlay(gMovRequest.name, gMovRequest.x1, gMovRequest.y1, gMovRequest.x2, gMovRequest.y2,
          gMovRequest.loop);
  // Mode 2 passes 1, a wait that keys can end; mode 1 passes 0; other modes set no wait.
  if (gMovRequest.waitMode == 1 || gMovRequest.waitMode == 2) {
    ScriptFlushKeys(-2);
    ProcSet1(ProcMovieWait, gMovRequest.waitMode == 2 ? 1 : 0);
  }
}

int32_t ProcScriptRestMs() {
  return gScriptState.halted || gScriptState.scene.data == nullptr ? kRestUntilInput : 0;
}
