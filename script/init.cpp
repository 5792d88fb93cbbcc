#include "script/init.h"

#include "core/window/pacing.h"
#include "script/frame.h"
#include "script/run.h"
#include "script/seen.h"
#include "state/runstate.h"
#include "state/saveblock.h"

void ScriptInitStart() {
  gStopScript = 0;
  gScriptContext.scene = -1;
}

void ScriptClearFrameRequests() {
  gFrameSync = gSysComRequest = 0;
  // The arrow keys' pointer steps count from now, not from a frame before the initialisation.
  gMouseStepTime = gGameClock;
}

void ScriptInitGame() {
  ScriptInitContext(&gScriptContext, &gScriptState);
  gScriptState.haltBoxShown = 0;
}
