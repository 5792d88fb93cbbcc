// One reset of the interpreter's state for the interpreter tests and the scene fuzz target, so
// every case starts as a freshly initialised system and nothing a case held outlives it.
#pragma once
#include <cstdint>

// Frees what the last run held (see SupportScriptRelease), then sets the clocks as a test starts
// them (tests/support/clock_state.h), no key down, the pointer at the top-left corner and no wheel
// turn, the Gameexe.ini defaults, an empty save block, no scene, the script process, the initial
// variables, the auto mode off with its times and the font's change cleared, the text-input boxes
// initialised, message windows ready for text (tests/support/message_state.h) and a clean screen
// (no buffer remembered from a fade).
// No debug log is written and no halt box is shown.
void SupportScriptReset(int32_t debugMode);
// Frees the scene, the pending text, the S variables, the debug reports and the update
// rectangles.
void SupportScriptRelease();
