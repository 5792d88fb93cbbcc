// The run loop: executes the statements of the loaded scene from the context's resume offset
// until a command sets another process, a window transition is pending, the watchdog yields or
// the script halts on an error. Called once per frame by the handler of process 3.
#pragma once
#include <cstdint>
#include "state/runstate.h"
#include "state/saveblock.h"

constexpr int32_t kScriptWatchdogStatements = 10000;
constexpr uint32_t kScriptWatchdogMs = 1000;
// A call also yields after this many statements whatever the clock says: on a clock that does not
// move within a frame (the headless virtual clock) the second would never pass.
constexpr int32_t kScriptWatchdogCap = 1000000;

extern int32_t gStopScript;  // the game is quitting
// The millisecond tick the watchdog reads (the platform tick; a test may count statements).
extern uint32_t (*gScriptTick)();

void ScriptRun(ScriptContext* context, ScriptState* state);
void ProcRunScript();
