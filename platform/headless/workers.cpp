// Worker threads in lock step with the virtual clock: at most one of the main thread and the
// workers runs at any moment, and the main thread hands the processor to each worker whose wake
// time the clock reaches, in a fixed order.
#include "platform/headless/workers.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace {

enum class WorkerState { Running, Sleeping, Ended };

struct Worker {
  uint64_t order = 0;  // start order: breaks ties between workers due at the same moment
  std::thread::id id;
  WorkerState state = WorkerState::Running;
  uint64_t wake = 0;
  bool released = false;  // being joined: sleeps end at once
};

std::mutex gLock;
std::condition_variable gChanged;
std::vector<std::shared_ptr<Worker>> gWorkers;
uint64_t gNextOrder = 0;
thread_local Worker* tWorker = nullptr;

// The sleeping worker due first at or before now, else null. Caller holds gLock.
Worker* DueWorker(uint64_t now) {
  Worker* best = nullptr;
  for (const auto& w : gWorkers)
    if (w->state == WorkerState::Sleeping && !w->released && w->wake <= now &&
        (!best || w->wake < best->wake || (w->wake == best->wake && w->order < best->order)))
      best = w.get();
  return best;
}

// Caller holds the lock in `hold`: waits until w has left the running state.
void WaitWhileRunning(std::unique_lock<std::mutex>& hold, Worker* w) {
  gChanged.wait(hold, [w] { return w->state != WorkerState::Running || w->released; });
}

}  // namespace

bool HlWorkersNextWake(uint64_t* at) {
  std::lock_guard hold(gLock);
  bool any = false;
  for (const auto& w : gWorkers)
    if (w->state == WorkerState::Sleeping && !w->released && (!any || w->wake < *at)) {
      *at = w->wake;
      any = true;
    }
  return any;
}

void HlWorkersRunDue(uint64_t now) {
  std::unique_lock hold(gLock);
  while (Worker* w = DueWorker(now)) {
    w->state = WorkerState::Running;
    gChanged.notify_all();
    WaitWhileRunning(hold, w);
  }
}

bool HlWorkerSleep(uint64_t now, uint32_t ms) {
  Worker* w = tWorker;
  if (!w) return false;
  std::unique_lock hold(gLock);
  if (w->released) return true;
  w->wake = now + ms;
  w->state = WorkerState::Sleeping;
  gChanged.notify_all();
  gChanged.wait(hold, [w] { return w->state == WorkerState::Running || w->released; });
  w->state = WorkerState::Running;
  return true;
}

std::thread HlThreadStart(uint64_t now, void (*main)()) {
  auto w = std::make_shared<Worker>();
  std::lock_guard hold(gLock);
  w->order = gNextOrder++;
  w->state = WorkerState::Sleeping;  // due at once: it makes its first pass when the clock moves
  w->wake = now;
  gWorkers.push_back(w);
  std::thread t([w, main] {
    tWorker = w.get();
    {
      std::unique_lock wait(gLock);
      gChanged.wait(wait, [&] { return w->state == WorkerState::Running || w->released; });
      w->state = WorkerState::Running;
    }
    main();
    std::lock_guard end(gLock);
    w->state = WorkerState::Ended;
    gChanged.notify_all();
  });
  w->id = t.get_id();
  return t;
}

void HlThreadJoin(std::thread* thread) {
  if (!thread->joinable()) return;
  std::thread::id id = thread->get_id();
  {
    std::lock_guard hold(gLock);
    for (const auto& w : gWorkers)
      if (w->id == id) w->released = true;
    gChanged.notify_all();
  }
  thread->join();
  std::lock_guard hold(gLock);
  gWorkers.erase(std::remove_if(gWorkers.begin(), gWorkers.end(),
                                [id](const std::shared_ptr<Worker>& w) { return w->id == id; }),
                 gWorkers.end());
}
