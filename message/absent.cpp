#include "message/absent.h"

#include <initializer_list>

#include "core/services/mem.h"
#include "core/services/sjis.h"
#include "script/code.h"
#include "script/command.h"
#include "script/names.h"
#include "script/proc.h"
#include "script/run.h"

MwRunRecord gMwRun[kMwWindowCount];
int32_t gMsgTextState;
int32_t gMsgClickState;
int32_t gMsgNoWait;
int32_t gMsgSkipMode;
int32_t gMsgSkipping;
int32_t gMsgVoiceOnly;
int32_t gMsgInstantText;
int32_t gMsgCharsSinceWait;
int32_t gMsgAutoPhase;
int32_t gMsgAutoStart;
int32_t gMsgCtrlSkip;
int32_t gMsgBoxHover;
int32_t gMsgContinueRequest;
int32_t gMsgSelRightCancel;
int32_t gBackView;
int32_t gFontChanged;

char gMsgAbsentOut[kMsgAbsentOutSize];
int32_t gMsgAbsentOutLength;
int32_t gMwAbsentTransition;
int32_t gMsgAbsentMenuCount;

void MsgAbsentReset() {
  for (int32_t* v :
       {&gMsgTextState, &gMsgClickState, &gMsgNoWait, &gMsgSkipMode, &gMsgSkipping, &gMsgVoiceOnly,
        &gMsgAutoMode, &gMsgAutoCharTime, &gMsgAutoMinTime, &gMsgInstantText, &gMsgCharsSinceWait,
        &gMsgAutoPhase, &gMsgAutoStart, &gMsgCtrlSkip, &gMsgBoxHover, &gMsgContinueRequest,
        &gMsgSelRightCancel, &gBackView, &gFontChanged})
    *v = 0;
  gMsgAbsentOut[0] = '\0';
  gMsgAbsentOutLength = 0;
  gMwAbsentTransition = 0;
  gMsgAbsentMenuCount = 0;
  gMwAbsentMarkCount = 0;
  for (MwRunRecord& w : gMwRun) {
    w = MwRunRecord{};
    w.speaker.readPos = -1;
    w.wakuSetNo = -1;
    w.nameWakuSetNo = -1;
  }
}

namespace {

void Record(const uint8_t* bytes, int32_t n) {
  for (int32_t i = 0; i < n && gMsgAbsentOutLength + 1 < kMsgAbsentOutSize; ++i)
    gMsgAbsentOut[gMsgAbsentOutLength++] = static_cast<char>(bytes[i]);
  gMsgAbsentOut[gMsgAbsentOutLength] = '\0';
}

// Full-width capitals Ａ..Ｚ are 0x82 0x60..0x79.
int32_t FullWidthLetter(const uint8_t* p) {
  if (CodeByte(p) != 0x82) return -1;
  const int32_t b = CodeByte(p + 1);
  return b >= 0x60 && b <= 0x79 ? b - 0x60 : -1;
}

}  // namespace

int32_t MsgPrintChar(ScriptContext* context, ScriptState* state, int32_t singleByte) {
  const int32_t n = singleByte ? 1 : 2;
  const int32_t w = context->window;
  if (w >= 0 && w < kMwWindowCount && gMwRun[w].speaker.readPos >= 0) {
    MwSpeaker& s = gMwRun[w].speaker;
    const int32_t room = static_cast<int32_t>(sizeof s.name) - s.readPos;
    const int32_t take = n < room ? n : room;
    Record(reinterpret_cast<const uint8_t*>(s.name + s.readPos), take);
    s.readPos += take;
    return 1;
  }
  if (state->pendingRead != nullptr && *state->pendingRead != '\0') {
    const char* p = state->pendingRead;
    const int32_t take = n == 2 && p[1] == '\0' ? 1 : n;
    Record(reinterpret_cast<const uint8_t*>(p), take);
    state->pendingRead = p + take;
    return 1;
  }
  if (state->codePtr == nullptr) return 0;
  uint8_t unit[2] = {CodeByte(state->codePtr), CodeByte(state->codePtr + 1)};
  Record(unit, n);
  state->codePtr += n;
  ++gMsgCharsSinceWait;
  return 1;
}

int32_t MsgSetSpeaker(ScriptContext*, ScriptState*) { return 0; }

int32_t MsgPutNameVar(ScriptContext*, ScriptState* state) {
  const uint8_t* p = state->codePtr;
  if (p == nullptr || CodeByte(p) != 0x81 || CodeByte(p + 1) != 0x96) return 0;
  const int32_t first = FullWidthLetter(p + 2);
  if (first < 0) return 0;
  const int32_t second = FullWidthLetter(p + 4);
  const int32_t slot = second < 0 ? first : 26 + 26 * first + second;
  MemFree(&state->pending.handle, &state->pending.data);
  char* text = nullptr;
  StrDupAlloc(&state->pending.handle, &text, NameGet(slot), "QUV_FORMAT_STR");
  state->pending.data = text;
  state->pendingRead = text;
  state->codePtr = p + (second < 0 ? 4 : 6);
  return 1;
}

void MsgTrackClick() {}
void MsgCancelSkip() {}
void MsgUpdateSkip() {}
void MsgSetSkipClock() {}

int32_t MwSyncShowHide(int32_t testOnly) {
  if (!gMwAbsentTransition) return 0;
  if (!testOnly && gProc.code != ProcMwShowHide) {
    ProcPushCurrent();
    ProcSet(ProcMwShowHide, nullptr);
  }
  return 1;
}
void MwRunPendingClears(int32_t) {}
void MwResetIndent(int32_t) {}
void MwClearName(int32_t) {}
int32_t MwHasLineRoom(int32_t) { return 1; }
void MwNewLine(int32_t) { Record(reinterpret_cast<const uint8_t*>("\n"), 1); }
void MwRequestNewPage(int32_t) {}
void MwAllocNameWin(int32_t, const char*) {}
void MwDrawName(int32_t, const char*, int32_t) {}
void MwLayoutAll() {}
void MwResetBoxHover() {}
int32_t MwCheckMoveBox() { return 0; }
int32_t MwCheckClearBox() { return 0; }
int32_t BackCheckEnter() { return 0; }
void MwAnimKeyCursor() {}
void MwAnimSelCursor() {}
void MwHideKeyCursor() {}
void CurAnimMouse() {}
void SelRunInput(int32_t) {}
void SelRunFlash(int32_t) {}
void MwRunMoveWait() {}
void MwRunHiddenWait() {}
void BackRunBrowse() {}
void BackRunPanelDrag() {}
void BackRunPanelMouse() {}
void MwRunShowHide() {
  gMwAbsentTransition = 0;
  ProcPop();
}
void BackShowPage(int32_t, int32_t, int32_t) {}
int32_t MwCurWakuNo(int32_t) { return 0; }
void WakuFree(int32_t, int32_t) {}
void SysComRunMenu() { ++gMsgAbsentMenuCount; }
void EditRestoreAll() {}

void SelCommand(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
void MwCommand(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }

int32_t gMsgSpeed = 2;
char gFontFace[32];
char gFontUserFace[32];
int32_t gFontShadow, gFontUserShadow, gFontQuality, gFontUserQuality, gFontBold;
void FontSetDialogTitle(const char*) {}
void FontInit() {}
void FontRelease() {}
void CurOnSetCursor() {}
int32_t EditUnderMouse() { return 0; }
int32_t EditHasFocus() { return 0; }

int32_t gMwHidden;
int32_t gMsgHideRequest;
void MsgInitEmoji() {}
void MsgLoadEmoji() {}
void MsgFreeEmoji() {}
int32_t MsgCheckEmojiFile(int32_t, char*) { return 1; }
int32_t CurCheckMouseFile(int32_t, char*) { return 1; }
int32_t CurCheckKeyFile(int32_t, char*) { return 1; }
int32_t BackCheckPanelFile(char*) { return 1; }
int32_t WakuCheckFile(int32_t, int32_t, char*) { return 1; }
int32_t WakuCheckBackFile(int32_t, int32_t, char*) { return 1; }
void EditInitAll() {}
void EditStoreAll() {}
void EditDestroyAll() {}
void BackInit() {}
void BackFree() {}
void BackLoadPanel() {}
void BackFreePanel() {}
void CurLoadMouse(int32_t) {}
void CurSelectMouse(int32_t) {}
void CurLoadKey(int32_t) {}
void CurFreeKey(int32_t) {}
void WakuClear(int32_t, int32_t) {}
void WakuCheckFixedSize() {}
void MwInit(int32_t) {}
void MwRelease(int32_t) {}
void MwInitCursorSprite(int32_t) {}
void MwCalcAdvance(int32_t) {}
void MwReloadFaces() {}
int32_t MwIsShowTarget(int32_t) { return 0; }
void MwSetClearMode(int32_t, int32_t) {}
void MwClearAll(int32_t, int32_t) {}
void MwHideAll(int32_t) {}
void MwShowAll(int32_t) {}
void MwOpen(int32_t) {}
int32_t gMwAbsentMarks[kMwAbsentMarkMax];
int32_t gMwAbsentMarkCount;
void MwMarkSavepoint(int32_t window) {
  if (gMwAbsentMarkCount < kMwAbsentMarkMax) gMwAbsentMarks[gMwAbsentMarkCount++] = window;
}
int32_t MwAnyBlocksSave(int32_t) { return 0; }
// Without the menu the popup is cancelled; a test may queue the slot it stands for.
int32_t gSysComAbsentPick = -1;
int32_t SysComPickSlot(int32_t) { return gSysComAbsentPick; }
