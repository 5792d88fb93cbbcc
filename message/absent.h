// Stand-ins for what the message subsystem has not built yet: the per-frame input, skip and auto
// modes, choices, the backlog and its panel, the system-command menu, the text-input boxes, the
// player's settings dialogs (the name-entry dialog among them) and the mouse cursors. No box
// takes a click, no choice runs, the backlog holds no page, the arrow is the pointer and no
// text-input box exists.
#pragma once
#include <cstdint>

#include "core/config/settings.h"
#include "core/services/mem.h"
#include "script/saveblock.h"

struct ScriptState;

// Input, skip and auto-mode state the interpreter, the waits and the text output read and write.
extern int32_t gMsgNoWait;
extern int32_t gMsgSkipMode;
extern int32_t gMsgSkipping;
extern int32_t gMsgVoiceOnly;
// gMsgAutoMode, gMsgAutoCharTime and gMsgAutoMinTime live in the settings file.
extern int32_t gMsgCharsSinceWait;
extern int32_t gMsgAutoPhase;
extern int32_t gMsgAutoStart;
extern int32_t gMsgCtrlSkip;         // the frame's Ctrl-skip state
extern int32_t gMsgBoxHover;         // the mouse is over a window box this frame
extern int32_t gMsgContinueRequest;  // single-step continuation request
extern int32_t gMsgSelRightCancel;   // the running choice accepts a right-click cancel
extern int32_t gSelCursorMode;       // the running choice marks its highlight with the cursor
extern int32_t gBackView;
extern int32_t gMsgSpeed;  // 0..6
extern int32_t gMsgHideRequest;

extern int32_t gMsgAbsentMenuCount;  // times the system-command menu was opened
// Clears the input state and the call record.
void MsgAbsentReset();

void MsgTrackClick();
void MsgCancelSkip();
void MsgUpdateSkip();
void MsgSetSkipClock();
int32_t MwCheckMoveBox();
int32_t MwCheckClearBox();
int32_t BackCheckEnter();
void CurAnimMouse();
void SelRunInput(int32_t window);
void SelRunFlash(int32_t window);
void MwRunMoveWait();
void MwRunHiddenWait();
void BackRunBrowse();
void BackRunPanelDrag();
void BackRunPanelMouse();
void BackShowPage(int32_t pagesBack, int32_t fromLog, int32_t logColours);
// Commits the live pages (advance 1) or takes their snapshot (advance 0): nothing is stored.
void BackStorePage(int32_t advance);
void SysComRunMenu();
void EditRestoreAll();
void SelCommand(ScriptContext* context, ScriptState* state);

void CurOnSetCursor();
int32_t EditUnderMouse();
// 1 when the keyboard focus is on the control of a text-input box in use.
int32_t EditHasFocus();

// 0 missing, 1 present, 2 not set; the name copied out when missing.
int32_t CurCheckMouseFile(int32_t n, char* outName);
int32_t BackCheckPanelFile(char* outName);
void EditInitAll();
void EditStoreAll();
void BackLoadPanel();
void BackFreePanel();
void CurLoadMouse(int32_t n);
// The system-command menu's slot popup: the slot chosen, -1 for cancel.
int32_t SysComPickSlot(int32_t forLoad);
extern int32_t gSysComAbsentPick;  // what the stand-in popup answers

// Calls that do nothing else are written to a call record, so a caller can see what was asked.
constexpr int32_t kMsgAbsentCallsSize = 4096;
extern char gMsgAbsentCalls[kMsgAbsentCallsSize];  // "Name(a,b) Name(c) ..."
void MsgAbsentCall(const char* text);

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

// The backlog panel inside the frame composition: none is shown.
void BackPrepPanel();
void BackDrawPanel();
void BackCommitPanel();
