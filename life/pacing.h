// The frame's pacing and the volume thread: the last step of every frame pass, and the thread
// that steps every sound output's fades ten times a second.
#pragma once
#include <cstdint>
#include <mutex>

#include "core/window/pacing.h"

// The last step of every frame pass: clocks, CPU-load stretching, the pause before the next frame.
void SysFramePace();
// The volume thread: started by the window's creation, stopped first by its destruction.
void SysVolumeThreadStart();
void SysVolumeThreadStop();
// One fade step of every sound output (the thread runs it under gVolThreadLock).
void SysVolumeTick();
// Held by the volume thread for one whole tick.
extern std::mutex gVolThreadLock;
// 1 while the volume thread runs.
int32_t SysVolumeThreadRunning();
