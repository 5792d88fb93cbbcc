// What the interpreter asks of the rooms above it. The program's life fills these in where a
// program starts (life/hooks.cpp); an empty one is skipped, and one that answers answers 0.
#pragma once
#include <cstdint>

// The debug tools: they look into the interpreter and are told when it changes.
struct ScriptDbgHooks {
  void (*callStackShowRow)(int32_t frame, int32_t select);    // a CALL frame was pushed
  void (*callStackClearRow)(int32_t frame, int32_t select);   // a CALL frame was popped
  void (*callStackClearFrom)(int32_t frame, int32_t select);  // the CALL stack was emptied
  void (*refreshFlagWindows)(int32_t force);  // a statement ran: the flag windows show the banks
  void (*refreshWindows)(int32_t force);      // a game was loaded: every tool window shows it
  // The debug message window is open: a halted script is said there, not in a box as well.
  int32_t (*messageWindowOpen)();
  int32_t (*stepKey)();  // in step mode the script runs in a frame where a step key was released
};
inline ScriptDbgHooks gScriptDbgHooks;

// The program's life: loading a saved game and returning to a scene release and re-initialise
// the whole game state, and saving writes the settings file too.
struct ScriptLifeHooks {
  void (*release)();          // the game state, before a load
  void (*init)();             // ... and again, after its release
  int32_t (*saveSettings)();  // the settings file, after a slot is written
};
inline ScriptLifeHooks gScriptLifeHooks;
