// Stand-ins for the message windows, the text output and the player interface while that
// subsystem is not built: no window is shown, nothing is in transition, no box takes a click.
// The text output consumes the script's text as the real one does (one or two bytes a unit,
// the ＊ name codes through the pending text) and records what it printed, so a caller can read
// the text a script produced.
#pragma once
#include <cstdint>
#include "core/config/settings.h"
#include "core/services/mem.h"
#include "script/saveblock.h"

struct ScriptState;

constexpr int32_t kMwWindowCount = 64;
constexpr int32_t kMsgAbsentOutSize = 65536;

// The speaker name a window is typing (【name】 blocks).
struct MwSpeaker {
  int32_t readPos;  // -1: no name waiting to be output
  char name[64];
  int32_t afterName;  // 1 after a name inside the text, 2 after a name in a name window
  int32_t drawn;
};

// The parts of a window's run-time record, state and configuration the interpreter reads.
struct MwRunRecord {
  int32_t lineBreakRequest;
  MwSpeaker speaker;
  int32_t wakuSetNo;  // WAKU_SETNO of the window's state, -1 none
  int32_t nameMod;    // NAME_MOD of the window's configuration
  int32_t nameWakuSetNo;
};
extern MwRunRecord gMwRun[kMwWindowCount];

// Text-output state the interpreter and the waits read and write.
extern int32_t gMsgTextState;  // 0 printing, 1 set-up pending, 2 set up
extern int32_t gMsgClickState;
extern int32_t gMsgNoWait;
extern int32_t gMsgSkipMode;
extern int32_t gMsgSkipping;
extern int32_t gMsgVoiceOnly;
// gMsgAutoMode, gMsgAutoCharTime and gMsgAutoMinTime live in the settings file.
extern int32_t gMsgInstantText;
extern int32_t gMsgCharsSinceWait;
extern int32_t gMsgAutoPhase;
extern int32_t gMsgAutoStart;
extern int32_t gMsgCtrlSkip;         // the frame's Ctrl-skip state
extern int32_t gMsgBoxHover;         // the mouse is over a window box this frame
extern int32_t gMsgContinueRequest;  // single-step continuation request
extern int32_t gMsgSelRightCancel;   // the running choice accepts a right-click cancel
extern int32_t gBackView;
extern int32_t gFontChanged;

// What the stand-in printed, in Shift-JIS, NUL-terminated; and whether a window transition is
// reported pending (a caller sets it to stand for a window being shown or hidden).
extern char gMsgAbsentOut[kMsgAbsentOutSize];
extern int32_t gMsgAbsentOutLength;
extern int32_t gMwAbsentTransition;
extern int32_t gMsgAbsentMenuCount;  // times the system-command menu was opened
// Clears the record, the text-output state and the windows.
void MsgAbsentReset();

int32_t MsgPrintChar(ScriptContext* context, ScriptState* state, int32_t singleByte);
int32_t MsgSetSpeaker(ScriptContext* context, ScriptState* state);
int32_t MsgPutNameVar(ScriptContext* context, ScriptState* state);
void MsgTrackClick();
void MsgCancelSkip();
void MsgUpdateSkip();
void MsgSetSkipClock();

int32_t MwSyncShowHide(int32_t testOnly);
void MwRunPendingClears(int32_t force);
void MwResetIndent(int32_t window);
void MwClearName(int32_t window);
int32_t MwHasLineRoom(int32_t window);
void MwNewLine(int32_t window);
void MwRequestNewPage(int32_t window);
void MwAllocNameWin(int32_t window, const char* name);
void MwDrawName(int32_t window, const char* name, int32_t fullStyle);
void MwLayoutAll();
void MwResetBoxHover();
int32_t MwCheckMoveBox();
int32_t MwCheckClearBox();
int32_t BackCheckEnter();
void MwAnimKeyCursor();
void MwAnimSelCursor();
void MwHideKeyCursor();
void CurAnimMouse();
void SelRunInput(int32_t window);
void SelRunFlash(int32_t window);
void MwRunMoveWait();
void MwRunHiddenWait();
void BackRunBrowse();
void BackRunPanelDrag();
void BackRunPanelMouse();
void MwRunShowHide();
void BackShowPage(int32_t pagesBack, int32_t fromLog, int32_t logColours);
int32_t MwCurWakuNo(int32_t window);
void WakuFree(int32_t set, int32_t number);
void SysComRunMenu();
void EditRestoreAll();

void SelCommand(ScriptContext* context, ScriptState* state);
void MwCommand(ScriptContext* context, ScriptState* state);

// The window's font and pointer services, and the text-input boxes: no font is made, the arrow
// is the pointer, no box exists.
extern int32_t gMsgSpeed;  // 0..6
// The font in use and the player's choice of it (face, shadow, quality 0..2, bold).
extern char gFontFace[32];
extern char gFontUserFace[32];
extern int32_t gFontShadow, gFontUserShadow, gFontQuality, gFontUserQuality, gFontBold;
void FontInit();
void FontRelease();
void CurOnSetCursor();
int32_t EditUnderMouse();
// 1 when the keyboard focus is on the control of a text-input box in use.
int32_t EditHasFocus();

// What the system's start-up, initialisation, release, save points and loading call: no window
// exists, so none is shown, kept or blocks a save point; no picture or cursor is loaded.
extern int32_t gMwHidden;
extern int32_t gMsgHideRequest;
void MsgInitEmoji();
void MsgLoadEmoji();
void MsgFreeEmoji();
// 0 missing, 1 present, 2 not set; the name copied out when missing.
int32_t MsgCheckEmojiFile(int32_t n, char* outName);
int32_t CurCheckMouseFile(int32_t n, char* outName);
int32_t CurCheckKeyFile(int32_t n, char* outName);
int32_t BackCheckPanelFile(char* outName);
int32_t WakuCheckFile(int32_t set, int32_t number, char* outName);
int32_t WakuCheckBackFile(int32_t set, int32_t number, char* outName);
void EditInitAll();
void EditStoreAll();
void BackLoadPanel();
void BackFreePanel();
void CurLoadMouse(int32_t n);
void CurLoadKey(int32_t n);
void CurFreeKey(int32_t n);
void WakuClear(int32_t set, int32_t number);
void WakuCheckFixedSize();
void MwInit(int32_t window);
void MwRelease(int32_t window);
void MwInitCursorSprite(int32_t which);  // 0 the key-wait cursor, 1 the choice cursor
void MwCalcAdvance(int32_t window);
void MwReloadFaces();
// 1 when the window is set to be shown.
int32_t MwIsShowTarget(int32_t window);
void MwSetClearMode(int32_t window, int32_t mode);
void MwClearAll(int32_t a, int32_t b);
void MwHideAll(int32_t a);
void MwShowAll(int32_t a);
void MwOpen(int32_t window);
void MwMarkSavepoint(int32_t window);
// The windows marked for a save point since the last reset, oldest first (kept for callers that
// check them).
constexpr int32_t kMwAbsentMarkMax = 64;
extern int32_t gMwAbsentMarks[kMwAbsentMarkMax];
extern int32_t gMwAbsentMarkCount;
// 1 when a shown window keeps a save point from being taken (strict: choices).
int32_t MwAnyBlocksSave(int32_t strict);
// The system-command menu's slot popup: the slot chosen, -1 for cancel.
int32_t SysComPickSlot(int32_t forLoad);
extern int32_t gSysComAbsentPick;  // what the stand-in popup answers
// What the system commands reach: the windows' placement, frame and background properties, the
// player's frame and background choice, the backlog, the mouse cursor, the name-entry dialog, the
// text-input boxes and the print expansion. Without window records a table keeps each window's
// properties as they were last set; the backlog holds no page, no cursor is loaded, the dialog
// shows nothing (a row's new name stays its default unless a caller answers for the player), no
// box exists and print codes are not expanded. The player's own frame and background choice live
// in the settings file. Every call that does nothing else is written to a
// call record, so a caller can see what was asked.
struct MwAbsentProps {
  int32_t placeMode, placeX, placeY;  // current placement
  int32_t posMode, posX, posY;        // requested position
  int32_t wakuNo, wakuMod;
  int32_t attr[5];  // red, green, blue, transparency, filter flag
  int32_t attrMod;
};
extern MwAbsentProps gMwAbsentProps[kMwWindowCount];

constexpr int32_t kMsgAbsentCallsSize = 4096;
extern char gMsgAbsentCalls[kMsgAbsentCallsSize];  // "Name(a,b) Name(c) ..."
void MsgAbsentCall(const char* text);

void MwGetPlace(int32_t n, int32_t* mode, int32_t* x, int32_t* y);
void MwPlace(int32_t n, int32_t mode, int32_t x, int32_t y);
void MwPlaceAtPos(int32_t n);
void MwGetPos(int32_t n, int32_t* mode, int32_t* x, int32_t* y);
void MwSetPos(int32_t n, int32_t mode, int32_t x, int32_t y);
void MwResetPos(int32_t n);
void MwLayout(int32_t n, int32_t applyPos);
void MwGetWakuNo(int32_t n, int32_t* out);
void MwSetWakuNo(int32_t n, int32_t v);  // v of 8 or more is ignored
int32_t MwGetWakuMod(int32_t n);
void MwSetWakuMod(int32_t n, int32_t v);
void MwGetAttr(int32_t n, int32_t* r, int32_t* g, int32_t* b, int32_t* a, int32_t* filter);
// Keeps the low 8 bits of the four colour values.
void MwSetAttr(int32_t n, int32_t r, int32_t g, int32_t b, int32_t a, int32_t filter);
int32_t MwGetAttrMod(int32_t n);
void MwSetAttrMod(int32_t n, int32_t v);
void MwTouchAll();

void BackInit();
void BackFree();
void CurSelectMouse(int32_t n);

constexpr int32_t kOptNameRows = 16;
// The player's answer per row of the name-entry dialog; an empty answer keeps the default.
extern char gOptAbsentAnswers[kOptNameRows][33];
void OptSetNameRow(int32_t row, const char* label, const char* defaultName);
void OptNameDialog(int32_t rows, int32_t maxChars);
void OptGetNameRow(int32_t row, char* out, int32_t size);

void EditCreate(int32_t box, int32_t x, int32_t y, int32_t width, int32_t height, int32_t fontSize,
                int32_t textR, int32_t textG, int32_t textB, int32_t backR, int32_t backG,
                int32_t backB);
void EditDestroy(int32_t box, int32_t imeOffIfNone);
void EditDestroyAll();
void EditSetFocus(int32_t box);
void EditSetText(int32_t box, const char* text);
void EditGetText(int32_t box, char* out, int32_t size);

// New blocks "QUV_FORMAT_STR_PRINT" and "QUV_FORMNOM"; false when none could be made.
int32_t MsgExpandText(MemHandle* handle, char** data, const char* text);
int32_t MsgFormatNumber(MemHandle* handle, char** data, int32_t value, int32_t zeroFill,
                        int32_t digits, int32_t fullWidth);

// Window drawing inside the frame composition: no window is shown, so nothing is drawn.
extern int32_t gMwDrawOrder[kMwWindowCount];  // window numbers from the bottom of the stack up
int32_t MwAnyShown();
void MwSortStack();
void MwPrepareDraw(int32_t window);
void MwDraw(int32_t window);
void MwCommitDraw(int32_t window);
void BackPrepPanel();
void BackDrawPanel();
void BackCommitPanel();
// No font is made: text drawn into a bank leaves the pixels as they are.
int32_t FontSelect(const char* face, int32_t size, int32_t shadow, int32_t quality);
int32_t FontDrawChar(void* pictureA, void* pictureB, int32_t width, int32_t height, int32_t code,
                     int32_t x, int32_t y, int32_t colourA, int32_t shadowA, int32_t colourB,
                     int32_t shadowB);
