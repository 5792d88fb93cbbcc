// Stand-ins for what the message subsystem has not built yet: the text-input boxes. No text-input
// box exists.
#pragma once
#include <cstdint>

#include "core/config/settings.h"
#include "core/services/mem.h"
#include "script/saveblock.h"

// Clears the stand-ins' state and the call record.
void MsgAbsentReset();

void EditRestoreAll();

int32_t EditUnderMouse();
// 1 when the keyboard focus is on the control of a text-input box in use.
int32_t EditHasFocus();

void EditInitAll();
void EditStoreAll();

// Calls that do nothing else are written to a call record, so a caller can see what was asked.
constexpr int32_t kMsgAbsentCallsSize = 4096;
extern char gMsgAbsentCalls[kMsgAbsentCallsSize];  // "Name(a,b) Name(c) ..."
void MsgAbsentCall(const char* text);

void EditCreate(int32_t box, int32_t x, int32_t y, int32_t width, int32_t height, int32_t fontSize,
                int32_t textR, int32_t textG, int32_t textB, int32_t backR, int32_t backG,
                int32_t backB);
void EditDestroy(int32_t box, int32_t imeOffIfNone);
void EditDestroyAll();
void EditSetFocus(int32_t box);
void EditSetText(int32_t box, const char* text);
void EditGetText(int32_t box, char* out, int32_t size);
