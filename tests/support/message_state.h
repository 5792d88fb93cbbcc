// Message windows ready for the script's text, for the interpreter tests and the scene fuzz
// target: box glyphs in place of the installed faces, every window open, shown (but not drawn by
// the composition) and in use with a page wide enough for long runs of text, and characters
// printed without delays, so a script's text comes out in one run. Printed() reads what the windows
// printed (the echo text, kept in debug mode).
#pragma once
#include <cstdint>
#include <string>

// Text size of every window after a reset: columns and rows of 8-pixel characters.
constexpr int32_t kSupportMwColumns = 160;
constexpr int32_t kSupportMwRows = 4;
// The columns the reset gives: kSupportMwColumns unless a program sets a number of its own first
// (the scene fuzz target takes a game's width, so its lines wrap and its text buffers stay small).
extern int32_t gSupportMwColumns;

void SupportMessageReset();
// Frees the windows' buffers, the fonts and the pixel tables the reset made.
void SupportMessageRelease();
// The text printed since the reset (or since a command emptied the echo), line breaks as "\n".
std::string SupportPrinted();
// Makes window n hold no text and be due for a hide (1), or hidden (0): with 1 a window
// transition is pending.
void SupportMwTransitionPending(int32_t n, int32_t pending);
