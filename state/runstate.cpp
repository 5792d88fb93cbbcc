#include "state/runstate.h"

#include "core/services/trace.h"

ScriptState gScriptState;
int32_t gMsgSkipping;
int32_t gCtrlSkip;

void ScriptError(ScriptState* state, const char* text, const char* detail) {
  DbgMessage(text, detail, 1);
  state->halted = 1;
}
