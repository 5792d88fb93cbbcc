// One reset of the interpreter's state for the interpreter tests and the scene fuzz target, so
// every case starts as a freshly initialised system and nothing a case held outlives it.
#pragma once
#include <cstdint>

// Frees what the last run held (see SupportScriptRelease), then sets the
// Gameexe.ini defaults, an empty save block, no scene, the script process, the initial
// variables, cleared stand-ins and message windows ready for text (tests/support/message_state.h).
// No debug log is written and no halt box is shown.
void SupportScriptReset(int32_t debugMode);
// Frees the scene, the pending text, the S variables and the debug reports.
void SupportScriptRelease();
