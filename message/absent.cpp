#include "message/absent.h"

#include <initializer_list>

#include "core/services/fmt.h"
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
  for (MwAbsentProps& p : gMwAbsentProps) p = MwAbsentProps{};
  gMsgAbsentCalls[0] = '\0';
  for (char* answer : gOptAbsentAnswers) answer[0] = '\0';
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
void BackLoadPanel() {}
void BackFreePanel() {}
void CurLoadMouse(int32_t) {}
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
MwAbsentProps gMwAbsentProps[kMwWindowCount];
char gMsgAbsentCalls[kMsgAbsentCallsSize];
char gOptAbsentAnswers[kOptNameRows][33];

void MsgAbsentCall(const char* text) {
  const int32_t used = StrSize(gMsgAbsentCalls) - 1;
  FmtString(gMsgAbsentCalls + used, kMsgAbsentCallsSize - used, used == 0 ? "%s" : " %s", text);
}

namespace {

template <class... A>
void Call(const char* format, A... args) {
  char text[256];
  FmtString(text, sizeof text, format, args...);
  MsgAbsentCall(text);
}

MwAbsentProps* Props(int32_t n) {
  return n >= 0 && n < kMwWindowCount ? &gMwAbsentProps[n] : nullptr;
}

struct OptNameRow {
  char label[13];
  char defaultName[33];
  char newName[33];
};
OptNameRow gOptRows[kOptNameRows];

}  // namespace

void MwGetPlace(int32_t n, int32_t* mode, int32_t* x, int32_t* y) {
  if (const MwAbsentProps* p = Props(n)) *mode = p->placeMode, *x = p->placeX, *y = p->placeY;
}
void MwPlace(int32_t n, int32_t mode, int32_t x, int32_t y) {
  if (MwAbsentProps* p = Props(n)) p->placeMode = mode, p->placeX = x, p->placeY = y;
}
void MwPlaceAtPos(int32_t n) {
  if (MwAbsentProps* p = Props(n)) MwPlace(n, p->posMode, p->posX, p->posY);
}
void MwGetPos(int32_t n, int32_t* mode, int32_t* x, int32_t* y) {
  if (const MwAbsentProps* p = Props(n)) *mode = p->posMode, *x = p->posX, *y = p->posY;
}
void MwSetPos(int32_t n, int32_t mode, int32_t x, int32_t y) {
  if (MwAbsentProps* p = Props(n)) p->posMode = mode, p->posX = x, p->posY = y;
}
void MwResetPos(int32_t n) {
  if (Props(n)) Call("MwResetPos(%d)", n);
}
void MwLayout(int32_t n, int32_t applyPos) {
  if (Props(n)) Call("MwLayout(%d,%d)", n, applyPos);
}
void MwGetWakuNo(int32_t n, int32_t* out) {
  if (const MwAbsentProps* p = Props(n)) *out = p->wakuNo;
}
void MwSetWakuNo(int32_t n, int32_t v) {
  if (MwAbsentProps* p = Props(n); p && v < 8) p->wakuNo = v;
}
int32_t MwGetWakuMod(int32_t n) { return Props(n) ? Props(n)->wakuMod : 0; }
void MwSetWakuMod(int32_t n, int32_t v) {
  if (MwAbsentProps* p = Props(n)) p->wakuMod = v;
}
void MwGetAttr(int32_t n, int32_t* r, int32_t* g, int32_t* b, int32_t* a, int32_t* filter) {
  if (const MwAbsentProps* p = Props(n))
    *r = p->attr[0], *g = p->attr[1], *b = p->attr[2], *a = p->attr[3], *filter = p->attr[4];
}
void MwSetAttr(int32_t n, int32_t r, int32_t g, int32_t b, int32_t a, int32_t filter) {
  MwAbsentProps* p = Props(n);
  if (p == nullptr) return;
  const int32_t values[5] = {r & 0xFF, g & 0xFF, b & 0xFF, a & 0xFF, filter};
  for (int32_t i = 0; i < 5; ++i) p->attr[i] = values[i];
}
int32_t MwGetAttrMod(int32_t n) { return Props(n) ? Props(n)->attrMod : 0; }
void MwSetAttrMod(int32_t n, int32_t v) {
  if (MwAbsentProps* p = Props(n)) p->attrMod = v;
}
void MwTouchAll() { Call("MwTouchAll"); }

void BackInit() { Call("BackInit"); }
void BackFree() { Call("BackFree"); }
void CurSelectMouse(int32_t n) { Call("CurSelectMouse(%d)", n); }

void OptSetNameRow(int32_t row, const char* label, const char* defaultName) {
  if (row < 0 || row >= kOptNameRows) return;
  OptNameRow& r = gOptRows[row];
  StrCopyLimit(r.label, label != nullptr ? label : "", sizeof r.label);
  StrCopyLimit(r.defaultName, defaultName != nullptr ? defaultName : "", sizeof r.defaultName);
  StrCopyLimit(r.newName, r.defaultName, sizeof r.newName);
}
void OptNameDialog(int32_t rows, int32_t maxChars) {
  Call("OptNameDialog(%d,%d)", rows, maxChars);
  for (int32_t i = 0; i < rows && i < kOptNameRows; ++i) {
    Call("row(%s,%s)", gOptRows[i].label, gOptRows[i].defaultName);
    if (gOptAbsentAnswers[i][0] != '\0')
      StrCopyLimit(gOptRows[i].newName, gOptAbsentAnswers[i], sizeof gOptRows[i].newName);
  }
}
void OptGetNameRow(int32_t row, char* out, int32_t size) {
  if (row < 0 || row >= kOptNameRows) return;
  StrCopyLimit(out, gOptRows[row].newName, size);
}

void EditCreate(int32_t box, int32_t x, int32_t y, int32_t width, int32_t height, int32_t fontSize,
                int32_t textR, int32_t textG, int32_t textB, int32_t backR, int32_t backG,
                int32_t backB) {
  Call("EditCreate(%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d)", box, x, y, width, height, fontSize, textR,
       textG, textB, backR, backG, backB);
}
void EditDestroy(int32_t box, int32_t imeOffIfNone) {
  Call("EditDestroy(%d,%d)", box, imeOffIfNone);
}
void EditDestroyAll() { Call("EditDestroyAll"); }
void EditSetFocus(int32_t box) { Call("EditSetFocus(%d)", box); }
void EditSetText(int32_t box, const char* text) {
  Call("EditSetText(%d,%s)", box, text != nullptr ? text : "");
}
void EditGetText(int32_t, char* out, int32_t size) {
  if (size > 0) out[0] = '\0';
}

int32_t MsgExpandText(MemHandle* handle, char** data, const char* text) {
  return StrDupAlloc(handle, data, text != nullptr ? text : "", "QUV_FORMAT_STR_PRINT");
}

int32_t MsgFormatNumber(MemHandle* handle, char** data, int32_t value, int32_t zeroFill,
                        int32_t digits, int32_t fullWidth) {
  if (digits > 20) digits = 20;
  // The format is made by formatting: "^" makes the next byte literal.
  char format[16];
  FmtString(format, sizeof format, digits > 0 ? "^%^$%s%s%d^d" : "^%^$%s%s^d", fullWidth ? "!" : "",
            zeroFill && digits > 0 ? "0" : "", digits);
  char text[64];
  FmtString(text, sizeof text, format, value);
  return StrDupAlloc(handle, data, text, "QUV_FORMNOM");
}

int32_t gMwDrawOrder[kMwWindowCount] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
    22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
    44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};
int32_t MwAnyShown() { return 0; }
void MwSortStack() {}
void MwPrepareDraw(int32_t) {}
void MwDraw(int32_t) {}
void MwCommitDraw(int32_t) {}
void BackPrepPanel() {}
void BackDrawPanel() {}
void BackCommitPanel() {}
int32_t FontSelect(const char*, int32_t, int32_t, int32_t) { return 0; }
int32_t FontDrawChar(void*, void*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                     int32_t, int32_t) {
  return 0;
}
