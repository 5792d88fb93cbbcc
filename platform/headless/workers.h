// The headless backend's worker threads, run in step with the virtual clock (plat_thread.h).
#pragma once

#include <cstdint>
#include <thread>

// The virtual time (ms since the process started, never wrapping) at which the next sleeping
// worker wakes; false when none sleeps.
bool HlWorkersNextWake(uint64_t* at);
// Runs, one after the other in start order, every worker whose wake time is at or before `now`,
// each until it sleeps again or ends; workers that sleep 0 ms run again at the same moment.
void HlWorkersRunDue(uint64_t now);
// On a worker thread: sleeps ms of virtual time; true. On any other thread: false.
bool HlWorkerSleep(uint64_t now, uint32_t ms);

// A worker due at `now`: its first pass runs the next time the clock moves (or when it is joined).
std::thread HlThreadStart(uint64_t now, void (*main)());
void HlThreadJoin(std::thread* thread);
