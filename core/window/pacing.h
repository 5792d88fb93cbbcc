// The three clocks: the frame clock (real time), the game clock (real time capped at 250 ms a
// frame and changed by the debug speed keys) and the thread clock (advanced by the volume thread,
// which steps every volume fade ten times a second; life/pacing.h). Also the routine that stops a
// worker thread.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

// Clocks in milliseconds. They wrap: compare them only by differences taken in uint32_t.
extern int32_t gFrameClock;
extern int32_t gFramePrevClock;  // gFrameClock before the last advance
extern int32_t gGameClock;
extern int32_t gGamePrevClock;  // gGameClock before the last advance
// Written by the volume thread, read by timed counters on the main thread.
extern std::atomic<int32_t> gThreadClock;

// Game-clock state (stored with the environment record and the saved game).
extern int32_t gClockSkip;      // milliseconds dropped from the next game-clock advance
extern int32_t gClockStarted;   // 0: the next frame does not advance the game clock
extern int32_t gClockMaxStep;   // largest game-clock advance per frame before shifting; <= 0 no cap
extern int32_t gClockSlowDown;  // this frame: 0 none, 2 quarter, 3 eighth, -1 stopped
extern int32_t gClockSpeedUp;   // this frame: 0 none, 1 double, 2 fourfold, 3 eightfold

// Ticks of the frame timing: now, and at the end of the previous frame's timing.
extern uint32_t gTickNow;
extern uint32_t gTickLast;

// Player settings read by the pacing.
extern int32_t gCpuLoad;   // 0..12: stretch each frame so the game leaves the rest of the machine
extern int32_t gPriority;  // 0 coexist (always pause 5 ms), 1 top (no pause while nothing plays)

constexpr int32_t kClockMaxStepDefault = 250;
constexpr int32_t kVolumeTickMs = 100;

// The frame loop's rest: how long it may wait for input before the next frame pass because
// nothing on the screen can change sooner, in milliseconds; 0 not at all (something moves every
// frame), kRestUntilInput until input comes (nothing timed is running).
constexpr int32_t kRestUntilInput = -1;
// The sooner of two rests.
int32_t SysRestSooner(int32_t a, int32_t b);
// The rest until a span of length ms begun at start ends, on a clock that reads now: 0 once it
// has (the span ends when the unsigned difference reaches the length, as the waits test it).
int32_t SysRestUntilEnd(int32_t start, int32_t now, int32_t length);

// The clock advance and the CPU-load stretching (SysFramePace only).
void SysFrameTiming();
// Sets the clock state a fresh start has: both clocks anywhere in -16777216..16777214, the
// game-clock state cleared and the ticks read now.
void SysClockStartup();

// Stops a worker thread: sets its quit flag, waits for it to end, then clears the flag. The
// caller must not hold a lock the thread takes before it tests its quit flag.
void SysStopThread(std::thread* thread, std::atomic<int32_t>* quit);
