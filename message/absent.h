// Stand-ins for what the message subsystem has not built yet: the system-command menu, the
// text-input boxes, the player's settings dialogs (the name-entry dialog among them) and the mouse
// cursors. The arrow is the pointer and no text-input box exists.
#pragma once
#include <cstdint>

#include "core/config/settings.h"
#include "core/services/mem.h"
#include "script/saveblock.h"

extern int32_t gMsgAbsentMenuCount;  // times the system-command menu was opened
// Clears the stand-ins' state and the call record.
void MsgAbsentReset();

void CurAnimMouse();
void SysComRunMenu();
void EditRestoreAll();

void CurOnSetCursor();
int32_t EditUnderMouse();
// 1 when the keyboard focus is on the control of a text-input box in use.
int32_t EditHasFocus();

// 0 missing, 1 present, 2 not set; the name copied out when missing.
int32_t CurCheckMouseFile(int32_t n, char* outName);
void EditInitAll();
void EditStoreAll();
void CurLoadMouse(int32_t n);
// The system-command menu's slot popup: the slot chosen, -1 for cancel.
int32_t SysComPickSlot(int32_t forLoad);
extern int32_t gSysComAbsentPick;  // what the stand-in popup answers

// Calls that do nothing else are written to a call record, so a caller can see what was asked.
constexpr int32_t kMsgAbsentCallsSize = 4096;
extern char gMsgAbsentCalls[kMsgAbsentCallsSize];  // "Name(a,b) Name(c) ..."
void MsgAbsentCall(const char* text);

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
