#include "script/dispatch.h"

#include "core/config/system.h"
#include "message/message.h"
#include "script/modules.h"
#include "script/savepoint.h"
#include "state/code.h"
#include "state/command.h"

namespace {

// Save points some commands take before they run. Returns 0 when the command must wait for a
// window transition (the code pointer stays on its header); headerLength may grow by the choice
// window's bracket.
int32_t TakeCommandSavePoints(ScriptContext* context, ScriptState* state, int32_t* headerLength) {
  const uint8_t* after = state->codePtr + kCmdHeaderSize;
  if (gCmdType == kCmdFunction && gCmdModule == kModString && gCmdOpcode == kOpPrint) {
    SaveSetPoint(context, state, context->window, kSavePointPrint);
    return !MwSyncShowHide(1);
  }
  if (gCmdType == kCmdControl && gCmdModule == kModChoice &&
      (gCmdOpcode == kOpChoice || gCmdOpcode == kOpChoiceCursor || gCmdOpcode == kOpChoiceCancel ||
       gCmdOpcode == kOpChoiceCursorCancel)) {
    if (CodeByte(after) == '(') {
      ScriptArg window{};
      const uint8_t* next;
      ExprReadArgs(after, &next, "$", &window);
      state->choiceWindow = window.value;
      *headerLength = static_cast<int32_t>(next - state->codePtr);
    } else {
      state->choiceWindow = gCmdOpcode == kOpChoice || gCmdOpcode == kOpChoiceCancel
                                ? gIniDefaultSelWindow
                                : context->window;
    }
    // A choice in no window takes no save point: the choice itself reports the window and stores
    // -2, and the script goes on.
    if (state->choiceWindow < 0 || state->choiceWindow >= kMwWindowCount) return 1;
    SaveSetPoint(context, state, state->choiceWindow, kSavePointChoice);
    return 1;
  }
  if (gCmdType == kCmdControl && gCmdModule == kModMessage &&
      (gCmdOpcode == kOpPauseWait || gCmdOpcode == kOpPauseOrPageWait ||
       gCmdOpcode == kOpPauseWaitB || gCmdOpcode == kOpPauseWaitC || gCmdOpcode == kOpPageWait)) {
    SaveSetPoint(context, state, state->choiceWindow, kSavePointWait);
    return !MwSyncShowHide(1);
  }
  return 1;
}

}  // namespace

void ScriptExecCommand(ScriptContext* context, ScriptState* state) {
  const uint8_t* p = state->codePtr;
  gCmdType = CodeByte(p + 1);
  gCmdModule = CodeByte(p + 2);
  gCmdOpcode = CodeByte(p + 3) | CodeByte(p + 4) << 8;
  gCmdCount = CodeInt16(p + 5);
  gCmdOverload = CodeByte(p + 7);
  int32_t headerLength = kCmdHeaderSize;
  if (!TakeCommandSavePoints(context, state, &headerLength)) return;
  state->codePtr = p + headerLength;
  const ScriptModule* module = ScriptFindModule(gCmdType, gCmdModule);
  if (module == nullptr) {
    gCmdUnhandled = 1;
    return;
  }
  // The sound, graphics and object commands end the text output's pass; a module without a
  // handler leaves it alone.
  if (gCmdType == kCmdFunction && gCmdModule >= kModBgm && gCmdModule <= kModPart) {
    gMsgClickState = 0;
    gMsgTextState = kMsgTextSetUpPending;
  }
  if (module->objectHandler != nullptr)
    module->objectHandler(context, state, module->instance);
  else
    module->handler(context, state);
}
