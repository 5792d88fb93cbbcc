/*
 * Carries out script commands picked by gCmdOpcode: read flags, the CALL stack, the system-command
 * menu, names and the choice snapshot. ScriptCmdServices does the short ones itself and passes
 * three opcode ranges to helpers, which read the arguments before they act; some also choose a
 * form by gCmdOverload. Results go back to the script through gStore or a string argument. The
 * return value tells the caller only whether the opcode belongs here, not whether the command had
 * an effect.
 */
#include "script/services.h"

#include "core/config/vars.h"
#include "core/window/window.h"
#include "message/message.h"
#include "platform/plat_window.h"
#include "script/flow.h"
#include "script/frame.h"
#include "script/run.h"
#include "script/seen.h"
#include "state/cmdargs.h"
#include "state/names.h"
#include "state/proc.h"
#include "state/readflag.h"
#include "state/saveblock.h"
#include "state/snapshot.h"

namespace {

constexpr int32_t kSysComCount = 32;
constexpr int32_t kSysComHidden = 0;
constexpr int32_t kSysComEnabled = 1;
constexpr int32_t kSysComGreyed = 2;

bool IsName(int32_t n) { return n >= 0 && n < kNameCount; }

// The index comes from the script; one outside 0 to 31 is ignored.
void SetSysComMode(int32_t i, int32_t mode) {
  if (i >= 0 && i < kSysComCount) gPlaySettings.syscomModes[i] = mode;
}

// The dialog's character limit for the name length limit (bytes with the NUL, two a character).
int32_t NameCharLimit() { return (gNameLengthLimit - 1) / 2; }

// A row's new name into its name slot, at most the name length limit with the NUL.
void TakeNameRow(int32_t row, int32_t slot) {
  char name[kNameSize] = {};
  // Held between 1 and kNameSize: a larger limit would let the row overrun the buffer, and a limit
  // of 0 still leaves room for the NUL.
  int32_t size = gNameLengthLimit;
  if (size > kNameSize) size = kNameSize;
  if (size < 1) size = 1;
  OptGetNameRow(row, name, size);
  NameSet(slot, name);
}

// The CALL stack commands (320-324).
void CallCommand(ScriptContext* context, ScriptState* state) {
  const int32_t form = gCmdOverload;
  switch (gCmdOpcode) {
    case 320:
      CallClearStack(&context->calls);
      return;
    case 321: {
      if (form != 0 && form != 1) return;
      if (form == 0) ScriptReadCmdArgs(state, "$");
      // Form 1 carries no argument and stands for a count of 1.
      const int32_t n = form == 0 ? ScriptArgInt(0) : 1;
      // The frame's offset and its code sample both come from context->offset, so the current
      // position must be stored before either is taken.
      ScriptStorePos(context, state);
      ScriptCopySample(state->codeBase, state->codeLength, context->offset, context->sample);
      CallPushDummy(&context->calls, context->scene, context->offset, context->sample,
                    context->line, n);
      return;
    }
    case 322:
      if (form != 0 && form != 1) return;
      if (form == 0) ScriptReadCmdArgs(state, "$");
      CallPopFrames(&context->calls, form == 0 ? ScriptArgInt(0) : 1);
      return;
    case 323:
      gStore = CallGetDepth();
      return;
    case 324:
      ScriptReadCmdArgs(state, "$");
      CallTruncate(ScriptArgInt(0));
      return;
    default:
      return;
  }
}

// The system-command menu (1210-1213).
void SysComCommand(ScriptState* state) {
  const int32_t form = gCmdOverload;
  switch (gCmdOpcode) {
    case 1210:
      gSysComRequest = 1;
      ProcSet(ProcYield, nullptr);
      return;
    case 1211:
    case 1212:
      // Form 0 changes the mode of one entry; form 1 reads no argument and sets syscomUse, leaving
      // the entries' modes alone.
      if (form == 0) {
        ScriptReadCmdArgs(state, "$");
        SetSysComMode(ScriptArgInt(0), gCmdOpcode == 1211 ? kSysComEnabled : kSysComHidden);
      } else if (form == 1) {
        gPlaySettings.syscomUse = gCmdOpcode == 1211 ? 1 : 0;
      }
      return;
    case 1213:
      ScriptReadCmdArgs(state, "$");
      SetSysComMode(ScriptArgInt(0), kSysComGreyed);
      return;
    default:
      return;
  }
}

// The names (1300-1303).
void NameCommand(ScriptState* state) {
  switch (gCmdOpcode) {
    case 1300:
      ScriptReadCmdArgs(state, "$&");
      // For a number that names no slot the script's string keeps its old content.
      if (IsName(ScriptArgInt(0))) ScriptArgSetStr(1, NameGet(ScriptArgInt(0)));
      return;
    case 1301:
      ScriptReadCmdArgs(state, "$S");
      NameSet(ScriptArgInt(0), ScriptArgText(1));
      return;
    case 1302: {
      ScriptReadCmdArgs(state, "$S");
      const int32_t n = ScriptArgInt(0);
      if (!IsName(n)) return;
      // The row is filled before the dialog opens and read back after it returns.
      OptSetNameRow(0, ExprArgText(&gCmdArgs[1]), NameGet(n));
      OptNameDialog(1, NameCharLimit());
      TakeNameRow(0, n);
      return;
    }
    case 1303: {
      // Maps dialog rows to name slots, because refused items leave no gap: with room for both,
      // items for names 3, -1 and 7 give slots 3 and 7 and two rows. Items beyond kOptNameRows are
      // read but dropped.
      int32_t slots[kOptNameRows];
      int32_t rows = 0;
      ScriptReadList(state, 1, "$S", 0, 0, [&](int32_t) {
        const int32_t n = ScriptArgInt(0);
        if (!IsName(n) || rows >= kOptNameRows) return;
        OptSetNameRow(rows, ExprArgText(&gCmdArgs[1]), NameGet(n));
        slots[rows++] = n;
      });
      if (rows == 0) return;
      OptNameDialog(rows, NameCharLimit());
      for (int32_t row = 0; row < rows; ++row) TakeNameRow(row, slots[row]);
      return;
    }
    default:
      return;
  }
}

}  // namespace

int32_t ScriptCmdServices(ScriptContext* context, ScriptState* state) {
  const int32_t op = gCmdOpcode;
  switch (op) {
    case 300:
      BackFree();
      BackInit();
      return 1;
    case 310:
      ReadSetAll();
      return 1;
    case 311:
      ReadClearAll();
      return 1;
    case 1200:
      PlatPostMessage(gMainWnd, PlatMsgKind::Destroy, 0);
      ProcSet(ProcYield, nullptr);
      gStopScript = 1;
      return 1;
    case 1220:
      gStore = gSaveBlock.choiceSnapshotUse;
      return 1;
    case 1221:
    case 1222:
      gSaveBlock.choiceSnapshotUse = op == 1221 ? 1 : 0;
      return 1;
    case 1230:
      SaveKeepChoicePoint(1);
      return 1;
    case 1231:
      // Clears just the flag; the snapshot's data is not touched here.
      gChoiceSnapshotPresent = 0;
      return 1;
    default:
      break;
  }
  // An opcode in one of these ranges counts as handled even when its helper ignores the form.
  if (op >= 320 && op <= 324) {
    CallCommand(context, state);
    return 1;
  }
  if (op >= 1210 && op <= 1213) {
    SysComCommand(state);
    return 1;
  }
  if (op >= 1300 && op <= 1303) {
    NameCommand(state);
    return 1;
  }
  return 0;
}
