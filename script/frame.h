// The frame runner: each frame it runs the step of the current process's row in the table of
// processes (script/processes.h), and around it the housekeeping every frame shares (the
// pointer, the voice timers, the skip modes, the timer requests, the system-command menu), which
// the row's flags shape.
#pragma once
#include <cstdint>

// Frame-shared requests and flags (not saved).
extern int32_t gFrameSync;      // set by process 1, cleared in every frame of another process
extern int32_t gSysComRequest;  // the script asked for the system-command menu this frame
extern int32_t gTimerRequests[2][256];    // start requests of the script timers (frame, game clock)
extern int32_t gCounterRequests[2][256];  // restart requests of the script counters
extern int32_t gMouseStepTime;  // last time the arrow keys moved the pointer (the clock's value)

// The per-frame step of the game.
void ProcRunFrame();
// After a frame step: how long the frame loop may rest because nothing on the screen changes
// sooner (core/window/pacing.h): the rest of the current process's row. Only a halted or never
// started script and the waits rest; the objects, the message windows, the pointer and the voice
// timers may make the rest shorter, and anything that moves frame by frame (a held key, a voice,
// a movie, debug mode) forbids it.
int32_t ProcRestMs();
// After a frame step: what the game waits for when only input can end its wait (English, for the
// error stream; the current process's row says it): a key wait, a click wait, a choice, the
// backlog, hidden windows or a script that has ended (with why it stopped, when it halted on an
// error). Null while anything may go on by itself (a timed wait, auto mode, skipping, a voice or
// a movie playing, the script running).
const char* ProcInputWait();
