/*
 * Records why the script stopped and reports it. ScriptErrorWindow words one particular error and
 * passes it to ScriptError, which logs it, halts through ScriptHalt and prints the halt line. The
 * reason stays in the state, so the line can be built again later.
 */
#include "state/runstate.h"

#include <cstdio>

#include "core/config/system.h"
#include "core/services/sjis.h"
#include "core/services/trace.h"
#include "platform/plat_sys.h"
#include "state/saveblock.h"
#include "state/saved/message.h"
#include "state/texts.h"

ScriptState gScriptState;
int32_t gMsgSkipping;
int32_t gCtrlSkip;

void ScriptHalt(ScriptState* state, const char* why) {
  state->halted = 1;
  // Outside debug mode each new halt may show its box again; in debug mode the mark is kept.
  if (!gDebugMode) state->haltBoxShown = 0;
  StrCopyLimit(state->haltWhy, why ? why : "", sizeof state->haltWhy);
}

void ScriptError(ScriptState* state, const char* text, const char* detail, const char* why) {
  if (text) DbgMessage(text, detail, 1);
  ScriptHalt(state, why);
  // A halted script runs no more, so this is said once for each halt.
  char line[kScriptHaltLineSize];
  // This must follow ScriptHalt, because the line is built from the haltWhy stored there.
  ScriptHaltLine(state, line, sizeof line);
  PlatErrorLine(line);
}

void ScriptHaltLine(const ScriptState* state, char* out, int32_t size) {
  // The position comes from the global saved context, not from the state passed in.
  std::snprintf(out, static_cast<size_t>(size), "scene %d line %d: the script stops: %s",
                gScriptContext.scene, gScriptContext.line, state->haltWhy);
}

void ScriptErrorWindow(ScriptState* state, int32_t window) {
  char why[96];
  std::snprintf(why, sizeof why, "the message window %d does not exist (the windows are 0 to %d)",
                window, kMwWindowCount - 1);
  ScriptError(state, kTxtBadWindow, nullptr, why);
}
