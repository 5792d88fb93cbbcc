// The frame's pacing and the volume thread: the last step of every frame pass, and the thread
// that steps every sound output's fades ten times a second.
#pragma once
#include <cstdint>
#include <mutex>

#include "core/window/pacing.h"

// The last step of every frame pass: clocks, CPU-load stretching, the pause before the next frame.
// On the desktop, when nothing on the screen can change sooner (script/frame.h, ProcRestMs), the
// pause gives way to a rest until input, the next change or kRestMaxMs, whichever comes first,
// which the frame loop takes with SysRestIfDue.
void SysFramePace();
// Takes the rest the last frame pass asked for, once the messages are handled; false when none
// is due (the loop runs its next frame pass).
bool SysRestIfDue();
// A message other than a paint reached the main window: the rest asked for is dropped and the
// next frame passes run without one, so what the input set going shows before the loop rests.
void SysRestHold();
// The longest rest (shorter when the game clock may advance less in one frame, so that it keeps
// up with real time): a change the rest's reckoning missed shows at most this late.
constexpr int32_t kRestMaxMs = 200;
// The volume thread: started by the window's creation, stopped first by its destruction.
void SysVolumeThreadStart();
void SysVolumeThreadStop();
// One fade step of every sound output (the thread runs it under gVolThreadLock).
void SysVolumeTick();
// Held by the volume thread for one whole tick.
extern std::mutex gVolThreadLock;
// 1 while the volume thread runs.
int32_t SysVolumeThreadRunning();
