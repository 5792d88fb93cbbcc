// The input method of the main window and the clipboard.
#pragma once

#include <cstdint>

// Opens or closes the input method of the active window, and allows or forbids it for the
// program. Desktop: the window's input context follows (an input method that is closed or
// forbidden is not offered while the game has the keyboard); headless: recorded only.
void PlatImeSetOpen(bool open);
void PlatImeSetEnabled(bool enabled);
bool PlatImeIsOpen();
bool PlatImeIsEnabled();

// Puts a Shift-JIS text on the clipboard (converted to UTF-8 for the host; characters with no
// form become "?"). False when the clipboard cannot be had. Headless: kept in memory.
bool PlatClipboardSetText(const char* sjis);
// The clipboard's text as Shift-JIS (characters with no form dropped), cut to size bytes with
// its NUL; returns its length, -1 when the clipboard holds no text.
int32_t PlatClipboardGetText(char* out, int32_t size);
