// The two small input dialogs of the script's debug commands: a string or a number asked of the
// person at the keyboard while the script waits. Both are modal over the main window, centred,
// fixed in size, and end only through their OK button (no close box; Escape and Enter do
// nothing).
#pragma once
#include <cstdint>

#include "core/services/mem.h"
#include "platform/plat_dialog.h"

constexpr int32_t kDbgInputTextSize = 2048;  // bytes an entered text may hold with the NUL

// Shows the string dialog (the input method on while it runs). A text that is not empty is
// copied into a new block tagged "DEBUG_STR_INPUT" whose handle and text go through the two
// out-parameters; an empty one leaves them as they were. A null prompt shows the default one.
void DbgInputString(const char* prompt, const char* initial, MemHandle* handle, char** text);
// Shows the number dialog with the up-down range minimum..maximum; *result is the signed number
// the field holds when OK is pressed (0 for a text that is no number), not clamped to the range.
void DbgInputNumber(const char* prompt, const int32_t* initial, int32_t* result, int32_t minimum,
                    int32_t maximum);

int32_t DbgInputStringProc(const PlatDlgMsg& msg);
int32_t DbgInputNumberProc(const PlatDlgMsg& msg);
