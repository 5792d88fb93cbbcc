// The script's timers and counters: two families of 256 timers (start times) and of 256 timed
// counters, family A on the frame clock and family B on the game clock. A start made while the
// script has run on since the last frame sync is lined up with the next frame: the command leaves
// a start request and syncs, and the frame runner applies the request at the start of the frame
// in which the script goes on.
#pragma once
#include <cstdint>
#include "state/runstate.h"

constexpr int32_t kScriptCounterCount = 256;
constexpr int32_t kScriptCounterIdle = -99999;

// Opcodes 110-125 (timers) and 500-630 (counters); 1 when the opcode is one of them.
int32_t ScriptCmdTimers(ScriptState* state);
// System initialisation: no start request left, every counter still at -99999 on its family's
// clock. The timers keep their values.
void ScriptInitTimers();
// A counter moves toward its target: one-shot and not there yet.
int32_t ScriptCounterRunning(int32_t family, int32_t n);
