#include "script/savepoint.h"

#include "core/config/system.h"
#include "core/services/sjis.h"
#include "core/services/trace.h"
#include "core/window/pacing.h"
#include "graphics/bank.h"
#include "message/message.h"
#include "script/flow.h"
#include "script/save_texts.h"
#include "script/seen.h"
#include "sound/koe.h"
#include "state/snapshot.h"
#include "state/var.h"

namespace {

constexpr int32_t kGrpStackMax = 128;

bool IsAutomatic(int32_t type) { return type >= kSavePointChoice && type <= kSavePointScene; }
bool IsMessageKind(int32_t type) { return type >= kSavePointText && type <= kSavePointWait; }

// The scene's own word for the kind (1 on, 2 off, else the Gameexe.ini switch decides).
bool KindAllows(const ScriptState* state, int32_t type) {
  if (!state->header) return false;
  int32_t switchOn, word;
  if (type == kSavePointChoice) {
    switchOn = gIniSavePointSelCom;
    word = state->header->savePointModes[1];
  } else if (type == kSavePointScene) {
    switchOn = gIniSavePointSeenTop;
    word = state->header->savePointModes[2];
  } else {
    switchOn = gIniSavePointMessage;
    word = state->header->savePointModes[0];
  }
  return switchOn ? word != 2 : word == 1;
}

// The error line of the kinds the script asked for; automatic kinds are refused silently.
void ReportRefusal(int32_t type, const char* detail) {
  const char* text = type == kSavePointCommand    ? kTxtErrSavePoint
                     : type == kSavePointDataSave ? kTxtErrDataSavePoint
                     : type == kSavePointScene    ? kTxtErrScenePoint
                                                  : nullptr;
  if (text) DbgMessage(text, detail, 1);
}

const char* TypeDetail(int32_t type) {
  switch (type) {
    case kSavePointCommand:
      return kTxtPointCommand;
    case kSavePointDataSave:
      return kTxtPointDataSave;
    case kSavePointChoice:
      return kTxtPointChoice;
    case kSavePointPrint:
      return kTxtPointPrint;
    case kSavePointWait:
      return kTxtPointWait;
    case kSavePointScene:
      return kTxtPointScene;
    default:
      return kTxtPointUnknown;
  }
}

// True while the text being typed comes from a source the saved game does not hold: a quoted
// run (quote mode is the run loop's own state), the pending text of a name code or PRINT, or the
// current window's speaker name being typed.
bool TypingUnsavedText(const ScriptContext* context, const ScriptState* state) {
  return state->quoteMode || state->pendingRead != nullptr || MwTypingSpeaker(context->window);
}

// Takes the snapshot resuming at the code position, or, while unsaved text is typed, at the
// statement that text began with: after a load the run loop reads the quote, the speaker block,
// the name code or the PRINT again and types the same text, where resuming inside it would read
// the rest of a quoted run as statements. The live position stays the code position.
void TakeSnapshotAtResumePoint(ScriptContext* context, ScriptState* state, int32_t type) {
  ScriptStorePos(context, state);
  const int32_t live = context->offset;
  if (state->textStart >= 0 && TypingUnsavedText(context, state))
    context->offset = state->textStart;
  SaveTakeSnapshot(type);
  context->offset = live;
}

}  // namespace

void SaveTakeSnapshot(int32_t type) {
  ScriptCopySample(gScriptState.codeBase, gScriptState.codeLength, gScriptContext.offset,
                   gScriptContext.sample);
  const int32_t clocks[10] = {gGameClock,      gFrameClock,  gThreadClock.load(), gGamePrevClock,
                              gFramePrevClock, gClockSkip,   gClockStarted,       gClockMaxStep,
                              gClockSlowDown,  gClockSpeedUp};
  MemCopy(gSaveBlock.clocks, clocks, sizeof clocks);
  gSaveBlock.pointType = type;
  SavePackStrings(&gSaveBlock);
  EditStoreAll();
  gSnapshotValid = 1;
  MemCopy(&gSnapshot, &gSaveBlock, sizeof gSaveBlock);
  char sample[kCodeSampleSize + 1];
  const char* detail = TypeDetail(type);
  if (type == kSavePointText) {
    char raw[kCodeSampleSize + 1];
    MemCopy(raw, gScriptContext.sample, kCodeSampleSize);
    raw[kCodeSampleSize] = '\0';
    StrCopyLimit(sample, raw, sizeof sample);
    detail = sample;
  }
  DbgMessage(kTxtSavePoint, detail, 0);
  if (type == kSavePointChoice) gChoiceSnapshotArmed = 1;
  if (IsMessageKind(type)) gSnapshot.msgTextRead = 1;
}

void SaveSetPoint(ScriptContext* context, ScriptState* state, int32_t window, int32_t type) {
  bool refused = false;
  if (IsAutomatic(type)) refused = !KindAllows(state, type) || !gAutoSavePoints;
  const bool inRange = window >= 0 && window < kMwWindowCount;
  if (IsMessageKind(type) && inRange && gSaveBlock.mwState[window].keep) {
    gSaveBlock.mwState[window].keep = 0;
    MwSetClearMode(window, 1);
  }
  const bool reopen = inRange && MwIsShowTarget(window) && !gMsgVoiceOnly;
  if (type >= kSavePointChoice && type <= kSavePointWait) {
    MwClearAll(0, 0);
    MwHideAll(0);
    MwShowAll(0);
  }
  if (reopen) MwOpen(window);
  if (!refused) {
    if (gGrpStackCount >= kGrpStackMax) {
      ReportRefusal(type, kTxtGrpStackFull);
    } else if (BankAnyPushed()) {
      DbgMessage(kTxtBankPushed, nullptr, 1);
    } else if (MwAnyBlocksSave(type == kSavePointChoice)) {
      ReportRefusal(type, kTxtWindowShown);
    } else {
      TakeSnapshotAtResumePoint(context, state, type);
    }
  }
  if (type == kSavePointChoice) {
    MwMarkSavepoint(window);
    MwOpen(window);
  } else if (type == kSavePointText || type == kSavePointPrint) {
    MwMarkSavepoint(window);
    if (!gMsgVoiceOnly) MwOpen(window);
  } else if (type == kSavePointWait) {
    MwMarkSavepoint(window);
  }
}
