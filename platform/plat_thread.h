// Worker threads that keep time with the platform's clock.
//
// Desktop: an ordinary thread; PlatSleepMs in it sleeps for real.
// Headless: a worker runs only while the main thread moves the virtual clock past its wake time,
// so every run of the same input interleaves the same way. A new worker makes its first pass the
// next time the clock moves (at the moment it was started); each PlatSleepMs in the worker lasts
// until the clock reaches the wake time; workers due at the same moment run one after the other
// in the order they were started. No thread may hold a lock a worker takes while it sleeps or
// steps the clock: the worker could not finish its pass, and on the virtual clock the one it
// waits for is the one waiting for the lock. Such locks are PlatWorkerMutex, whose holder's
// sleeps return at once.
#pragma once

#include <mutex>
#include <thread>

std::thread PlatThreadStart(void (*main)());
// Ends the worker's present and later sleeps at once (so that it sees its quit flag), then
// waits for its end. A thread that is not joinable is left alone.
void PlatThreadJoin(std::thread* thread);

// A lock that worker threads take too, used as a std::mutex (std::lock_guard takes it). While a
// thread holds one, PlatSleepMs returns at once for it (headless: the clock does not move).
struct PlatWorkerMutex {
  void lock();
  void unlock();
  std::mutex mutex;
};
// True while the calling thread holds a PlatWorkerMutex.
bool PlatHoldsWorkerLock();
