// Worker threads: ordinary threads on the desktop, run in step with the virtual clock headless.
#include <cstdint>

#include "platform/common/sys_backend.h"
#include "platform/headless/workers.h"
#include "platform/plat_sys.h"
#include "platform/plat_thread.h"

namespace {

// Starts and joins worker threads through whichever backend is in use, and counts for each thread
// the PlatWorkerMutex locks it holds, so that PlatHoldsWorkerLock can answer without asking a
// mutex.
thread_local int32_t tWorkerLocksHeld = 0;

}  // namespace

std::thread PlatThreadStart(void (*main)()) {
  if (PlatBackendInUse() == PlatBackend::Headless) return HlThreadStart(HlClockElapsed(), main);
  return std::thread(main);
}

void PlatThreadJoin(std::thread* thread) {
  if (PlatBackendInUse() == PlatBackend::Headless) {
    HlThreadJoin(thread);
  } else if (thread->joinable()) {
    gDtFrontEnd.joining(true);
    thread->join();
    gDtFrontEnd.joining(false);
  }
}

void PlatWorkerMutex::lock() {
  mutex.lock();
  // Counted only once the mutex is held, and taken back before it is released.
  ++tWorkerLocksHeld;
}

void PlatWorkerMutex::unlock() {
  --tWorkerLocksHeld;
  mutex.unlock();
}

bool PlatHoldsWorkerLock() { return tWorkerLocksHeld > 0; }
