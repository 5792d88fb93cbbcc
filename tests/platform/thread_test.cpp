// Worker threads on the headless backend run in step with the virtual clock.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/common/sys_backend.h"
#include "platform/plat_sys.h"
#include "platform/plat_thread.h"

namespace {

// What the workers saw, in the order they saw it (only one thread runs at a time).
std::vector<std::string> gSeen;
std::atomic<int32_t> gQuit{0};
uint32_t gStart = 0;

void Note(const char* who) { gSeen.push_back(who + std::to_string(PlatTickMs() - gStart)); }

void Every100() {
  for (;;) {
    Note("a");
    PlatSleepMs(100);
    if (gQuit.load()) return;
  }
}

void Every100Too() {
  for (;;) {
    Note("b");
    PlatSleepMs(100);
    if (gQuit.load()) return;
  }
}

void Every300() {
  for (;;) {
    Note("c");
    PlatSleepMs(300);
    if (gQuit.load()) return;
  }
}

void Once() { Note("once"); }

TEST(PlatThread, WorkersRunAtTheirVirtualTimesInStartOrder) {
  gSeen.clear();
  gQuit = 0;
  gStart = PlatTickMs();
  std::thread a = PlatThreadStart(Every100);
  EXPECT_TRUE(gSeen.empty());  // the first pass waits for the clock
  std::thread c = PlatThreadStart(Every300);
  std::thread b = PlatThreadStart(Every100Too);
  for (int i = 0; i < 20; ++i) PlatClockStep(16);  // 320 ms
  PlatSleepMs(80);                                 // main-thread sleeps count too: 400
  gQuit = 1;
  PlatThreadJoin(&a);
  PlatThreadJoin(&b);
  PlatThreadJoin(&c);
  const std::vector<std::string> want = {"a0",   "c0",   "b0",   "a100", "b100", "a200",
                                         "b200", "a300", "c300", "b300", "a400", "b400"};
  EXPECT_EQ(gSeen, want);
  EXPECT_FALSE(a.joinable());
}

TEST(PlatThread, JoinEndsASleepAtOnceAndAWorkerMayEndByItself) {
  gSeen.clear();
  gQuit = 0;
  gStart = PlatTickMs();
  std::thread once = PlatThreadStart(Once);
  std::thread slow = PlatThreadStart(Every300);
  gQuit = 1;
  PlatThreadJoin(&slow);  // returns though no clock moved: its one pass runs now
  PlatThreadJoin(&once);
  EXPECT_EQ(PlatTickMs() - gStart, 0u);
  EXPECT_EQ(gSeen, (std::vector<std::string>{"c0", "once0"}));
  PlatClockStep(1000);  // nothing is left to run
  EXPECT_EQ(gSeen.size(), 2u);
}

// A lock the workers below take, and what they found of it on each pass.
PlatWorkerMutex gShared;
std::atomic<int32_t> gPasses{0}, gFoundHeld{0};

// Looks every millisecond whether the lock is free (its own mutex, taken only if it is).
void Looker() {
  for (;;) {
    if (gShared.mutex.try_lock()) {
      gShared.mutex.unlock();
    } else {
      ++gFoundHeld;
    }
    ++gPasses;
    PlatSleepMs(1);
    if (gQuit.load()) return;
  }
}

// Holds the lock across a sleep of a second, then lets it go for one millisecond.
void Holder() {
  for (;;) {
    {
      std::lock_guard hold(gShared);
      ++gPasses;
      PlatSleepMs(1000);
    }
    PlatSleepMs(1);
    if (gQuit.load()) return;
  }
}

// A sleep under a lock a worker takes would make the clock wait for a worker that waits for the
// lock: the holder's sleep is not taken, on the main thread (the clock stays, no worker runs) and
// on a worker (the main thread finds the lock free again).
TEST(PlatThread, NoSleepIsTakenUnderALockAWorkerTakes) {
  gQuit = 0;
  gPasses = gFoundHeld = 0;
  std::thread looker = PlatThreadStart(Looker);
  const uint32_t start = PlatTickMs();
  {
    std::lock_guard hold(gShared);
    EXPECT_TRUE(PlatHoldsWorkerLock());
    PlatSleepMs(5);
    EXPECT_EQ(PlatTickMs(), start);
    EXPECT_EQ(gPasses.load(), 0);
  }
  EXPECT_FALSE(PlatHoldsWorkerLock());
  PlatSleepMs(5);  // the clock moves again, and the worker runs
  EXPECT_EQ(PlatTickMs() - start, 5u);
  EXPECT_EQ(gPasses.load(), 6);
  EXPECT_EQ(gFoundHeld.load(), 0);
  gQuit = 1;
  PlatThreadJoin(&looker);

  gQuit = 0;
  gPasses = 0;
  std::thread holder = PlatThreadStart(Holder);
  PlatClockStep(10);  // its first pass, and ten more
  EXPECT_EQ(gPasses.load(), 11);
  EXPECT_TRUE(gShared.mutex.try_lock());
  gShared.mutex.unlock();
  gQuit = 1;
  PlatThreadJoin(&holder);
}

}  // namespace

namespace {

// The desktop's real sleeps: a join ends the sleep a worker is in and every one it starts until
// the join is over, so a worker that pauses for a minute still ends at once.
TEST(DesktopSleep, AJoinEndsTheSleepsOfTheWorker) {
  std::atomic<int32_t> quit{0};
  std::thread worker([&] {
    while (!quit.load()) DtClockSleep(60000);
  });
  DtClockSleep(5);  // the worker is asleep, or about to be
  quit.store(1);
  const uint32_t before = DtClockNow();
  DtJoining(true);
  worker.join();
  DtJoining(false);
  EXPECT_LT(DtClockNow() - before, 30000u);
}

}  // namespace
