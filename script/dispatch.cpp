#include "script/dispatch.h"

#include "core/config/system.h"
#include "debug/command.h"
#include "graphics/grpcmd.h"
#include "graphics/grpstack.h"
#include "graphics/object/objcmd.h"
#include "graphics/object/spdtcmd.h"
#include "message/message.h"
#include "script/flow.h"
#include "script/intblock.h"
#include "script/savepoint.h"
#include "script/strings.h"
#include "script/system.h"
#include "sound/sound.h"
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

ScriptCmdHandler FunctionHandler(int32_t module) {
  switch (module) {
    case kModSystem:
      return ScriptCmdSystem;
    case kModString:
      return ScriptCmdString;
    case kModIntBlock:
      return ScriptCmdIntBlock;
    case kModBgm:
      return BgmExecCommand;
    case kModPcm:
      return PcmExecCommand;
    case kModSe:
      return SeExecCommand;
    case kModKoe:
      return KoeExecCommand;
    case kModMovie:
      return MovExecCommand;
    case kModGrpStack:
      return GrpCmdStack;
    case kModGrpRefresh:
      return GrpCmdRefresh;
    case kModGrp:
      return GrpCmdGrp;
    case kModSpdt:
      return SpdtCmd;
    case kModPart:
      return PartCmd;
    case kModDbgNop:
      return DbgExecNopCommand;
    case kModDbg:
      return DbgExecCommand;
    default:
      return module >= kModEmptyFirst && module <= kModEmptyLast ? ScriptCmdEmpty : nullptr;
  }
}

// The object modules: each calls its family's handler for instance 0 of the objects (what the
// screen shows) or instance 1 (what the next transition hands over).
struct ObjectModule {
  int32_t module;
  void (*handler)(ScriptContext*, ScriptState*, int32_t);
  int32_t instance;
};
constexpr ObjectModule kObjectModules[] = {
    {60, ObjCmdDelete, 0}, {61, ObjCmdDelete, 0}, {62, ObjCmdDelete, 1}, {63, ObjCmdDelete, 0},
    {64, ObjCmdDelete, 1}, {70, ObjCmdAnm, 0},    {71, ObjCmdAnm, 0},    {72, ObjCmdAnm, 1},
    {73, ObjCmdAnm, 0},    {74, ObjCmdAnm, 1},    {80, ObjCmdAttr, 0},   {81, ObjCmdAttr, 0},
    {82, ObjCmdAttr, 1},   {83, ObjCmdAttr, 0},   {84, ObjCmdAttr, 0},   {85, ObjCmdAttr, 1},
};

const ObjectModule* FindObjectModule(int32_t module) {
  for (const ObjectModule& m : kObjectModules)
    if (m.module == module) return &m;
  return nullptr;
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
  if (gCmdType == kCmdControl) {
    switch (gCmdModule) {
      case kModFlow:
        ScriptCmdFlow(context, state);
        return;
      case kModChoice:
        SelCommand(context, state);
        return;
      case kModMessage:
        MwCommand(context, state);
        return;
      default:
        gCmdUnhandled = 1;
        return;
    }
  }
  if (gCmdType != kCmdFunction) {
    gCmdUnhandled = 1;
    return;
  }
  const ObjectModule* object = FindObjectModule(gCmdModule);
  const ScriptCmdHandler handler = object == nullptr ? FunctionHandler(gCmdModule) : nullptr;
  if (object == nullptr && handler == nullptr) {
    gCmdUnhandled = 1;
    return;
  }
  // The sound, graphics and object commands end the text output's pass; a module without a
  // handler leaves it alone.
  if (gCmdModule >= kModBgm && gCmdModule <= kModPart) {
    gMsgClickState = 0;
    gMsgTextState = kMsgTextSetUpPending;
  }
  if (object != nullptr)
    object->handler(context, state, object->instance);
  else
    handler(context, state);
}
