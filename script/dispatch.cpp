#include "script/dispatch.h"

#include "core/config/system.h"
#include "message/message.h"
#include "script/modules.h"
#include "script/savepoint.h"
#include "state/code.h"
#include "state/command.h"

namespace {

// The save point the command takes before it runs, as its module's row says. Returns 0 when the
// command must wait for a window transition (the code pointer stays on its header);
// headerLength may grow by the choice window's bracket.
int32_t TakeCommandSavePoint(const ScriptModule& module, ScriptContext* context, ScriptState* state,
                             int32_t* headerLength) {
  const int32_t takes =
      module.savePointOf != nullptr ? module.savePointOf(gCmdOpcode) : kCmdTakesNoSavePoint;
  const uint8_t* after = state->codePtr + kCmdHeaderSize;
  switch (takes) {
    case kCmdTakesPrintPoint:
      SaveSetPoint(context, state, context->window, kSavePointPrint);
      return !MwSyncShowHide(1);
    case kCmdTakesWaitPoint:
      SaveSetPoint(context, state, state->choiceWindow, kSavePointWait);
      return !MwSyncShowHide(1);
    case kCmdTakesChoicePoint:
    case kCmdTakesChoicePointHere:
      if (CodeByte(after) == '(') {
        ScriptArg window{};
        const uint8_t* next;
        ExprReadArgs(after, &next, "$", &window);
        state->choiceWindow = window.value;
        *headerLength = static_cast<int32_t>(next - state->codePtr);
      } else {
        state->choiceWindow =
            takes == kCmdTakesChoicePoint ? gIniDefaultSelWindow : context->window;
      }
      // A choice in no window takes no save point: the choice itself reports the window and
      // stores -2, and the script goes on.
      if (!MwValid(state->choiceWindow)) return 1;
      SaveSetPoint(context, state, state->choiceWindow, kSavePointChoice);
      return 1;
    default:
      return 1;
  }
}

}  // namespace

void ScriptExecCommand(ScriptContext* context, ScriptState* state) {
  const uint8_t* p = state->codePtr;
  gCmdType = CodeByte(p + 1);
  gCmdModule = CodeByte(p + 2);
  gCmdOpcode = CodeByte(p + 3) | CodeByte(p + 4) << 8;
  gCmdCount = CodeInt16(p + 5);
  gCmdOverload = CodeByte(p + 7);
  const ScriptModule* module = ScriptFindModule(gCmdType, gCmdModule);
  int32_t headerLength = kCmdHeaderSize;
  if (module != nullptr && !TakeCommandSavePoint(*module, context, state, &headerLength)) return;
  state->codePtr = p + headerLength;
  if (module == nullptr) {
    gCmdUnhandled = 1;
    return;
  }
  if (module->endsTextPass) {
    gMsgClickState = 0;
    gMsgTextState = kMsgTextSetUpPending;
  }
  if (module->objectHandler != nullptr)
    module->objectHandler(context, state, module->instance, module->form);
  else
    module->handler(context, state);
}
