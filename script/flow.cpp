/*
 * Moves the script's position: jumps inside a scene, jumps and calls between scenes, and returns.
 * ScriptCmdFlow decodes the operands at the code pointer and hands the target to a helper, which
 * either overwrites the position or goes through CallJump, where the old position is pushed as a
 * frame first. A return pops that frame into the context, and ScriptFixOffset then looks for the
 * saved code sample around the saved offset before the code pointer is set again. A call therefore
 * has to move the code pointer behind its operands before it stores the position. Operands that
 * cannot be read and places that cannot be reached end in ScriptError.
 */
#include "script/flow.h"

#include <cstring>
#include <optional>

#include "core/services/fmt.h"
#include "core/services/trace.h"
#include "script/hooks.h"
#include "script/savepoint.h"
#include "script/seen.h"
#include "script/texts.h"
#include "state/code.h"
#include "state/command.h"
#include "state/expr.h"

namespace {

void Report(const char* text, const char* detail, int32_t alert) {
  DbgMessage(text, detail, alert);
}

// The call-stack window of the debug tools follows each change of the stack.
void ShowRow(int32_t frame) {
  if (gScriptDbgHooks.callStackShowRow) gScriptDbgHooks.callStackShowRow(frame, 1);
}
void ClearRow(int32_t frame) {
  if (gScriptDbgHooks.callStackClearRow) gScriptDbgHooks.callStackClearRow(frame, 0);
}

// Goes to an offset of the loaded scene; an offset outside the code halts the script.
void FlowGoto(ScriptContext* context, ScriptState* state, int32_t offset) {
  // ScriptSetCodePtr works from the context, so the offset has to be stored there before the call,
  // even if it then proves to be outside the code.
  context->offset = offset;
  if (!ScriptSetCodePtr(context, state))
    ScriptError(state, kTxtBadPosition, nullptr, "the jump goes outside the scene's code");
}

// '(' expression ')' at p.
int32_t ReadParenExpr(const uint8_t* p, const uint8_t** next, int32_t* value) {
  const uint8_t* q;
  // The tests run left to right, and q is set by ExprEval before the closing bracket is looked
  // for. On failure *next stays as it was.
  if (CodeByte(p) != '(' || !ExprEval(p + 1, &q, value, 0) || CodeByte(q) != ')') return 0;
  *next = q + 1;
  return 1;
}

// '(' condition ')' at p; a condition that cannot be read counts as false.
int32_t ReadParenCondition(const uint8_t* p, const uint8_t** next, int32_t* result) {
  if (ExprCondition(p, next, result)) return 1;
  *result = 0;
  // Skipping the bracket still finds the jump offset behind it, so an unreadable condition makes
  // GOTO_IF fall through and GOTO_UNLESS jump.
  return ExprSkipBracket(p, next);
}

// A case table: count - 1 cases of '(' expr ')' offset, then the default '(' ')' offset.
// Finds the target for v: the first matching case, or with evaluateAll (GOSUB_CASE) every case
// is evaluated and a matching case whose offset is 0 does not count. *end is behind the
// default's offset.
int32_t ReadCases(const uint8_t* p, int32_t count, int32_t v, bool evaluateAll, int32_t* target,
                  const uint8_t** end) {
  const uint8_t* q = p;
  std::optional<int32_t> match;
  // With a count of 3 this reads two cases and leaves the third entry as the default; a count of 1
  // or less goes straight to the default.
  for (int32_t i = 0; i + 1 < count; ++i) {
    int32_t c;
    if (!ReadParenExpr(q, &q, &c)) return 0;
    const int32_t offset = CodeInt32(q);
    q += 4;
    // For v = 5 and the cases (5) 0 and (5) 200, GOTO_CASE takes offset 0, while GOSUB_CASE passes
    // over the first case and takes 200.
    if (!match && c == v && (!evaluateAll || offset != 0)) {
      // GOTO_CASE can stop in the middle of the table because it leaves this place and its caller
      // does not use *end. GOSUB_CASE has to read on, since it returns to the code behind the
      // table.
      if (!evaluateAll) {
        *target = offset;
        *end = q;
        return 1;
      }
      match = offset;
    }
  }
  // The default entry is six bytes: two brackets and a four-byte offset. It is checked even when a
  // case has matched, so a GOSUB_CASE whose default is malformed fails as a whole.
  if (CodeByte(q) != '(' || CodeByte(q + 1) != ')') return 0;
  *target = match.value_or(CodeInt32(q + 2));
  *end = q + 6;
  return 1;
}

// A GOSUB from the current code pointer (the return point) to offset.
void FlowGosub(ScriptContext* context, ScriptState* state, int32_t offset) {
  // The order matters: the stored position gives the offset the sample is taken at, and CallJump
  // copies both into the frame before it replaces the context's position with the target.
  ScriptStorePos(context, state);
  ScriptCopySample(state->codeBase, state->codeLength, context->offset, context->sample);
  CallJump(context, state, kCallKindGosub, context->scene, offset);
  if (state->codePtr == nullptr)
    ScriptError(state, kTxtBadPosition, nullptr, "the GOSUB goes outside the scene's code");
}

void FlowBadOperands(ScriptState* state) {
  ScriptError(state, kTxtBadPosition, nullptr, "the operands of the jump cannot be read");
}

void FlowReturn(ScriptContext* context, ScriptState* state) {
  // Each step needs the one before it: the pop fills the context's offset and sample, the search
  // corrects that offset, and the code pointer is made from the corrected one. The first failure
  // skips the rest.
  if (!CallReturn(context, state, kCallKindGosub) ||
      !ScriptFixOffset(state->codeBase, state->codeLength, &context->offset, context->sample) ||
      !ScriptSetCodePtr(context, state)) {
    ScriptError(state, kTxtErrReturn, nullptr,
                "RETURN has no GOSUB to return to, or the place to return to is lost");
  }
}

// Why a JUMP or FARCALL stops: its scene does not load (the loader has said why).
const char* SceneNotLoaded(const char* command, int32_t scene, char (&why)[64]) {
  // The text is written into the caller's array, so the returned pointer is good for as long as
  // that array lives.
  FmtString(why, sizeof why, "%s to scene %d: that scene does not load", command, scene);
  return why;
}

// Reads the scene (and entry) of JUMP and FARCALL; 0 for an overload that lists no arguments.
int32_t ReadSceneArgs(ScriptContext* context, ScriptState* state, const char* name, int32_t* scene,
                      int32_t* entry) {
  // An overload other than 0 or 1 makes the caller return without an error and without moving the
  // code pointer.
  if (gCmdOverload != 0 && gCmdOverload != 1) return 0;
  const uint8_t* next;
  ExprReadArgs(state->codePtr, &next, gCmdOverload == 0 ? "$" : "$$", gCmdArgs);
  // Has to be done before FARCALL stores its position, so that the return point lies behind the
  // arguments and not on them.
  state->codePtr = next;
  *scene = gCmdArgs[0].value;
  *entry = gCmdOverload == 1 ? gCmdArgs[1].value : 0;
  char detail[80];
  if (gCmdOverload == 0)
    FmtString(detail, sizeof detail, kTxtJumpDetail, context->scene, *scene);
  else
    FmtString(detail, sizeof detail, kTxtJumpEntryDetail, context->scene, *scene, *entry);
  Report(name, detail, 0);
  return 1;
}

// Leaves for another scene without pushing a frame, so the CALL stack stays as it is. The old
// scene is freed before the new one is loaded, which means a failed load has no scene to fall back
// on and halts with an error.
void FlowJump(ScriptContext* context, ScriptState* state) {
  int32_t scene, entry;
  char why[64];
  if (!ReadSceneArgs(context, state, "JUMP", &scene, &entry)) return;
  SeenFree(context, state);
  if (!SeenLoad(context, state, scene, 0)) {
    ScriptError(state, kTxtErrJump, nullptr, SceneNotLoaded("JUMP", scene, why));
    return;
  }
  ScriptSetEntry(context, state, scene, entry);
  ScriptSetCodePtr(context, state);
  SaveSetPoint(context, state, -1, kSavePointScene);
}

void FlowFarcall(ScriptContext* context, ScriptState* state) {
  int32_t scene, entry;
  char why[64];
  if (!ReadSceneArgs(context, state, "FARCALL", &scene, &entry)) return;
  // The return point and its sample have to be taken while the calling scene's code is still
  // loaded; after SeenFree there is nothing left to copy them from.
  ScriptStorePos(context, state);
  ScriptCopySample(state->codeBase, state->codeLength, context->offset, context->sample);
  SeenFree(context, state);
  if (!SeenLoad(context, state, scene, 0)) {
    ScriptError(state, kTxtErrFarcall, nullptr, SceneNotLoaded("FARCALL", scene, why));
    return;
  }
  // The entry is looked up in the scene just loaded, so this cannot move ahead of SeenLoad. The
  // lookup is done before CallJump pushes the frame and changes the position.
  CallJump(context, state, kCallKindFarcall, scene, SeenGetEntry(context, state, entry));
  SaveSetPoint(context, state, -1, kSavePointScene);
}

void FlowFarreturn(ScriptContext* context, ScriptState* state) {
  // Kept for the message at the end, because the pop overwrites context->scene with the caller's
  // scene.
  const int32_t left = context->scene;
  // The pop comes before SeenFree, so a FARRETURN without a fitting frame fails with the current
  // scene still loaded.
  if (!CallReturn(context, state, kCallKindFarcall)) {
    ScriptError(state, kTxtErrFarreturn, nullptr, "FARRETURN has no FARCALL to return to");
    return;
  }
  SeenFree(context, state);
  // The saved offset can be searched for only in the code of the scene being returned to, so the
  // load has to succeed first.
  if (!SeenLoad(context, state, context->scene, 0) ||
      !ScriptFixOffset(state->codeBase, state->codeLength, &context->offset, context->sample) ||
      !ScriptSetCodePtr(context, state)) {
    ScriptError(state, kTxtErrFarreturn, nullptr,
                "the scene FARRETURN returns to does not load, or the place in it is lost");
    return;
  }
  char detail[80];
  FmtString(detail, sizeof detail, kTxtFarreturnDetail, context->scene, left);
  Report("FARRETURN", detail, 0);
}

}  // namespace

// Expects the code pointer on the first operand byte. Commands that go on in place or call a
// subroutine set the code pointer behind their operands; the plain jumps leave that to FlowGoto.
void ScriptCmdFlow(ScriptContext* context, ScriptState* state) {
  const uint8_t* p = state->codePtr;
  const uint8_t* q;
  int32_t v;
  switch (gCmdOpcode) {
    case 0:  // GOTO
      FlowGoto(context, state, CodeInt32(p));
      return;
    case 1:  // GOTO_IF
    case 2:  // GOTO_UNLESS
    case 6:  // GOSUB_IF
    case 7:  // GOSUB_UNLESS
    {
      if (!ReadParenCondition(p, &q, &v)) return FlowBadOperands(state);
      const int32_t offset = CodeInt32(q);
      // Set before the decision, since this is both where an untaken jump goes on and where a
      // taken GOSUB returns to. A taken GOTO replaces it.
      state->codePtr = q + 4;
      const bool taken = (gCmdOpcode == 1 || gCmdOpcode == 6) ? v != 0 : v == 0;
      if (!taken) return;
      if (gCmdOpcode <= 2) return FlowGoto(context, state, offset);
      return FlowGosub(context, state, offset);
    }
    case 3:  // GOTO_ON
    case 8:  // GOSUB_ON
    {
      if (!ReadParenExpr(p, &q, &v)) return FlowBadOperands(state);
      // One byte separates the selector from the table of four-byte offsets, and GOSUB_ON has one
      // more byte behind the table. With three entries the end is table + 12 for GOTO_ON and table
      // + 13 for GOSUB_ON.
      const uint8_t* table = q + 1;
      const int32_t count = gCmdCount > 0 ? gCmdCount : 0;
      const uint8_t* end = table + 4 * count + (gCmdOpcode == 8 ? 1 : 0);
      state->codePtr = end;
      // An empty table goes on behind the command. It also has to leave here because the clamping
      // below needs at least one entry.
      if (count == 0) return;
      if (gCmdOpcode == 3) {
        // A selector past the table takes the last entry, a negative one the first.
        if (v >= count) v = count - 1;
        // With three entries a selector of 7 becomes 2 and one of -4 becomes 0.
        if (v < 0) v = 0;
        return FlowGoto(context, state, CodeInt32(table + 4 * v));
      }
      // Unlike GOTO_ON, a selector outside the table calls nothing, and the script goes on at end.
      if (v >= 0 && v < count) FlowGosub(context, state, CodeInt32(table + 4 * v));
      return;
    }
    case 4:  // GOTO_CASE
    case 9:  // GOSUB_CASE
    {
      int32_t target;
      const uint8_t* end;
      if (!ReadParenExpr(p, &q, &v) ||
          !ReadCases(q + 1, gCmdCount, v, gCmdOpcode == 9, &target, &end))
        return FlowBadOperands(state);
      if (gCmdOpcode == 4) return FlowGoto(context, state, target);
      // Passes the byte behind the last entry, so that RETURN comes back to the next command.
      state->codePtr = end + 1;
      return FlowGosub(context, state, target);
    }
    case 5:  // GOSUB
      // The return point is behind the four-byte offset; p still points at the offset, so it can
      // be read afterwards.
      state->codePtr = p + 4;
      return FlowGosub(context, state, CodeInt32(p));
    case 10:  // RETURN
      return FlowReturn(context, state);
    case 11:
      return FlowJump(context, state);
    case 12:
      return FlowFarcall(context, state);
    case 13:
      return FlowFarreturn(context, state);
    default:
      gCmdUnhandled = 1;
      return;
  }
}

// Only the count is reset. The old frames keep their contents until a push overwrites them.
void CallInitStack(CallStack* stack) {
  stack->count = 0;
  Report(kTxtCallInit, nullptr, 0);
  if (gScriptDbgHooks.callStackClearFrom) gScriptDbgHooks.callStackClearFrom(0, 0);
}

void CallClearStack(CallStack* stack) { CallInitStack(stack); }

// Stores a return point together with the target of the call. On a full stack it reports the
// overflow, changes nothing and returns 0.
int32_t CallPushFrame(CallStack* stack, int32_t scene, int32_t offset, const uint8_t* sample,
                      int32_t line, int32_t kind, int32_t targetScene, int32_t targetOffset) {
  if (stack->count < 0 || stack->count >= kCallStackSize) {
    char text[96];
    FmtString(text, sizeof text, kTxtCallOverflow, kCallStackSize);
    Report(text, nullptr, 1);
    return 0;
  }
  CallFrame& f = stack->frames[stack->count];
  f.scene = scene;
  f.offset = offset;
  f.line = line;
  std::memcpy(f.sample, sample, kCodeSampleSize);
  f.kind = kind;
  f.targetScene = targetScene;
  f.targetOffset = targetOffset;
  // Shown before the count grows, while the count is still the new frame's index.
  ShowRow(stack->count);
  ++stack->count;
  return 1;
}

// Takes the newest frame and writes its position to the outputs. A dummy frame serves either kind
// of return; a frame of the other kind gives 0 and leaves the outputs untouched, but it has
// already been removed.
int32_t CallPopFrame(CallStack* stack, int32_t* scene, int32_t* offset, uint8_t* sample,
                     int32_t* line, int32_t kind) {
  const bool gosub = kind == kCallKindGosub;
  if (stack->count <= 0 || stack->count > kCallStackSize) {
    Report(gosub ? kTxtErrReturn : kTxtErrFarreturn, gosub ? kTxtNoGosub : kTxtNoFarcall, 1);
    return 0;
  }
  --stack->count;
  ClearRow(stack->count);
  const CallFrame& f = stack->frames[stack->count];
  if (f.kind != kCallKindDummy && f.kind != kind) {
    Report(gosub ? kTxtErrReturn : kTxtErrFarreturn, gosub ? kTxtReturnFarcall : kTxtFarreturnGosub,
           1);
    return 0;
  }
  *scene = f.scene;
  *offset = f.offset;
  std::memcpy(sample, f.sample, kCodeSampleSize);
  *line = f.line;
  if (f.kind == kCallKindDummy)
    Report(gosub ? kTxtDummyReturn : kTxtDummyFarreturn, kTxtDummyDetail, 0);
  return 1;
}

void CallPushDummy(CallStack* stack, int32_t scene, int32_t offset, const uint8_t* sample,
                   int32_t line, int32_t n) {
  // The bounds are tested here as well, so filling the stack with dummies stops quietly instead of
  // raising the overflow alert.
  for (int32_t i = 0; i < n && stack->count >= 0 && stack->count < kCallStackSize; ++i)
    CallPushFrame(stack, scene, offset, sample, line, kCallKindDummy, 0, 0);
}

// Drops the newest n frames without going back to any of them; a larger n empties the stack.
void CallPopFrames(CallStack* stack, int32_t n) {
  for (int32_t i = 0; i < n && stack->count > 0; ++i) {
    --stack->count;
    ClearRow(stack->count);
  }
}

// Keeps the oldest n frames: with five on the stack and n = 2, three are dropped. A depth at or
// above the present one changes nothing.
void CallTruncate(int32_t n) {
  CallStack& stack = gScriptContext.calls;
  if (n < 0) n = 0;
  if (n < stack.count) CallPopFrames(&stack, stack.count - n);
}

int32_t CallGetDepth() { return gScriptContext.calls.count; }

int32_t CallJump(ScriptContext* context, ScriptState* state, int32_t kind, int32_t scene,
                 int32_t offset) {
  // The frame records the position the context holds now, so the push has to come before
  // ScriptSetPos. The result tells whether the frame was pushed.
  const int32_t pushed = CallPushFrame(&context->calls, context->scene, context->offset,
                                       context->sample, context->line, kind, scene, offset);
  ScriptSetPos(context, state, scene, offset);
  ScriptSetCodePtr(context, state);
  return pushed;
}

// Puts the frame's position into the context but does not touch the code pointer; the caller has
// to load the scene if needed, fix the offset and set the pointer.
int32_t CallReturn(ScriptContext* context, ScriptState*, int32_t kind) {
  return CallPopFrame(&context->calls, &context->scene, &context->offset, context->sample,
                      &context->line, kind);
}

void ScriptCopySample(const uint8_t* codeBase, int32_t codeLength, int32_t offset,
                      uint8_t* sample) {
  for (int32_t i = 0; i < kCodeSampleSize; ++i) {
    // Added in 64 bits so that an offset near the int32_t limit cannot overflow. Without code the
    // whole sample is 0.
    const int64_t at = static_cast<int64_t>(offset) + i;
    sample[i] = codeBase != nullptr && at >= 0 && at < codeLength ? codeBase[at] : 0;
  }
}

void ScriptMaskSample(uint8_t* sample) {
  for (int32_t i = 0; i < kCodeSampleSize;) {
    if (sample[i] == 0x40 || sample[i] == 0x0A) {
      // A marker at index 3 clears 4 to 7 and the scan goes on at 8; one at index 30 clears 31
      // alone, as the sample ends there.
      for (int32_t k = 1; k <= 4 && i + k < kCodeSampleSize; ++k) sample[i + k] = 0;
      i += 5;
    } else {
      ++i;
    }
  }
}

void ScriptCopyMasked(uint8_t* destination, const uint8_t* source) {
  std::memcpy(destination, source, kCodeSampleSize);
  ScriptMaskSample(destination);
}

namespace {

// The masking never clears a sample's first byte, so a position whose byte differs from it is
// refused before the window is copied and masked.
bool SampleMatches(const uint8_t* codeBase, int32_t codeLength, int32_t at, const uint8_t* masked) {
  // Reads the code directly, so the caller must have checked that the position is inside it.
  if (codeBase[at] != masked[0]) return false;
  uint8_t window[kCodeSampleSize];
  ScriptCopySample(codeBase, codeLength, at, window);
  ScriptMaskSample(window);
  return std::memcmp(window, masked, kCodeSampleSize) == 0;
}

}  // namespace

int32_t ScriptFixOffset(const uint8_t* codeBase, int32_t codeLength, int32_t* offset,
                        const uint8_t* sample) {
  if (codeBase == nullptr || codeLength <= 0) {
    Report(kTxtAddrNull, nullptr, 1);
    return 0;
  }
  uint8_t masked[kCodeSampleSize];
  ScriptCopyMasked(masked, sample);
  // Every position inside the code is a candidate, also within the last 32 bytes (the sample
  // was taken with the bytes past the end as 0).
  const int64_t start = *offset;
  // Searches outwards, so the nearest match wins, and the later one when both sides are equally
  // near. From offset 100 with matches at 97 and 104, the result is 97, found at d = 3.
  for (int32_t d = 0; d <= kFixOffsetRange; ++d) {
    const int64_t later = start + d;
    const int64_t earlier = start - d;
    const bool laterInside = later >= 0 && later < codeLength;
    const bool earlierInside = earlier >= 0 && earlier < codeLength;
    if (laterInside && SampleMatches(codeBase, codeLength, static_cast<int32_t>(later), masked)) {
      *offset = static_cast<int32_t>(later);
    } else if (earlierInside &&
               SampleMatches(codeBase, codeLength, static_cast<int32_t>(earlier), masked)) {
      *offset = static_cast<int32_t>(earlier);
    } else {
      // Both sides have left the code, so larger distances cannot match. From 20 in 50 bytes of
      // code this ends at d = 30.
      if (earlier < 0 && later >= codeLength) break;
      continue;
    }
    // A match at the saved offset is silent; a moved one is reported with its distance.
    if (d > 0) {
      char text[96];
      FmtString(text, sizeof text, kTxtAddrFixed, d);
      Report(text, kTxtAddrFixedDetail, 1);
    }
    return 1;
  }
  Report(kTxtAddr, nullptr, 1);
  return 0;
}
