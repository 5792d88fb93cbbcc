// The frame and game clocks, the speed keys, the CPU-load stretching and the volume thread.
#include <ostream>

#include "tests/core/window/win_fixture.h"

namespace {

struct TimingCase {
  int32_t elapsed;
  int32_t started, slowDown, speedUp, skip;
  int32_t frameStep, gameStep;
};

void PrintTo(const TimingCase& c, std::ostream* os) {
  *os << c.elapsed << " ms started " << c.started << " slow " << c.slowDown << " speed "
      << c.speedUp << " skip " << c.skip;
}

class Timing : public ::testing::TestWithParam<TimingCase> {};

TEST_P(Timing, ClockAdvances) {
  const TimingCase& c = GetParam();
  gCpuLoad = 0;
  gClockMaxStep = 250;
  gFrameClock = 1000;
  gGameClock = -5;
  gClockStarted = c.started;
  gClockSlowDown = c.slowDown;
  gClockSpeedUp = c.speedUp;
  gClockSkip = c.skip;
  gTickLast = 0xFFFFFFF0u;  // the tick wraps within the frame
  gTickNow = gTickLast + static_cast<uint32_t>(c.elapsed);
  SysFrameTiming();
  EXPECT_EQ(gFrameClock - 1000, c.frameStep);
  EXPECT_EQ(gGameClock + 5, c.gameStep);
  EXPECT_EQ(gFramePrevClock, 1000);
  EXPECT_EQ(gGamePrevClock, -5);
  EXPECT_EQ(gClockStarted, 1);
  EXPECT_EQ(gClockSlowDown, 0);
  EXPECT_EQ(gClockSpeedUp, 0);
  EXPECT_EQ(gClockSkip, 0);
  EXPECT_EQ(gTickLast, gTickNow);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Timing,
    ::testing::Values(TimingCase{16, 1, 0, 0, 0, 16, 16}, TimingCase{400, 1, 0, 0, 0, 400, 250},
                      TimingCase{16, 0, 0, 0, 0, 16, 0},      // first frame: no game time
                      TimingCase{40, 1, 0, 2, 0, 40, 160},    // Insert: fourfold
                      TimingCase{100, 1, 0, 3, 0, 100, 800},  // cap shifted too
                      TimingCase{200, 1, 0, 3, 0, 200, 1600},
                      TimingCase{40, 1, 2, 0, 0, 40, 10},  // Home: quarter
                      TimingCase{4, 1, 3, 0, 0, 4, 1},     // End: 4 >> 3 raised to 1
                      TimingCase{40, 1, -1, 0, 0, 40, 0},  // Home and End: stopped
                      TimingCase{40, 1, 0, 0, 50, 40, 0},  // skip larger than the frame
                      TimingCase{40, 1, 0, 0, 15, 40, 25}));

TEST(Timing, ClocksWrapAtTheirLimit) {
  gCpuLoad = 0;
  gClockMaxStep = 250;
  gClockStarted = 1;
  gFrameClock = INT32_MAX;
  gGameClock = INT32_MAX - 5;
  gTickLast = 100;
  gTickNow = 110;
  SysFrameTiming();
  EXPECT_EQ(gFrameClock, INT32_MIN + 9);
  EXPECT_EQ(gGameClock, INT32_MIN + 4);
  EXPECT_EQ(static_cast<uint32_t>(gFrameClock) - static_cast<uint32_t>(gFramePrevClock), 10u);
}

struct LoadCase {
  int32_t load, work, frame;
};

void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << "load " << c.load << " work " << c.work;
}

class CpuLoad : public WinFixture, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(CpuLoad, FrameIsStretched) {
  gCpuLoad = GetParam().load;
  gClockStarted = 1;
  gFrameClock = 0;
  gTickLast = PlatTickMs();
  PlatSleepMs(static_cast<uint32_t>(GetParam().work));
  gTickNow = PlatTickMs();
  SysFrameTiming();
  EXPECT_EQ(gFrameClock, GetParam().frame);
  gCpuLoad = 0;
}

INSTANTIATE_TEST_SUITE_P(Loads, CpuLoad,
                         ::testing::Values(LoadCase{1, 20, 25}, LoadCase{2, 20, 30},
                                           LoadCase{3, 20, 35}, LoadCase{4, 10, 20},
                                           LoadCase{12, 30, 250},
                                           // The stretching sleeps at least once.
                                           LoadCase{1, 0, 1}));

TEST_F(WinFixture, DebugSpeedKeysSetTheShifts) {
  gDebugMode = 1;
  Open();
  struct Case {
    int32_t keys[2];
    int32_t slow, speed;
  };
  const Case cases[] = {{{PlatVkHome, 0}, 2, 0},
                        {{PlatVkHome, PlatVkEnd}, -1, 0},
                        {{PlatVkEnd, 0}, 3, 0},
                        {{PlatVkInsert, 0}, 0, 2},
                        {{PlatVkInsert, PlatVkDelete}, 0, 3},
                        {{PlatVkDelete, 0}, 0, 1},
                        {{PlatVkHome, PlatVkInsert}, 2, 2}};
  for (const Case& c : cases) {
    for (int32_t k : c.keys)
      if (k) PlatInputKey(k, true);
    Pump();
    gClockSlowDown = gClockSpeedUp = 0;
    SysFrameStep();
    EXPECT_EQ(gClockSlowDown, c.slow) << c.keys[0] << " " << c.keys[1];
    EXPECT_EQ(gClockSpeedUp, c.speed) << c.keys[0] << " " << c.keys[1];
    for (int32_t k : c.keys)
      if (k) PlatInputKey(k, false);
    Pump();
  }
}

TEST_F(WinFixture, SpeedKeysDoNothingOutsideDebugMode) {
  Open();
  PlatInputKey(PlatVkHome, true);
  Pump();
  gClockSlowDown = 0;
  SysFrameStep();
  EXPECT_EQ(gClockSlowDown, 0);
}

TEST_F(WinFixture, PaceSleepsByPriority) {
  Open();
  gSizeMode = 1;
  gPriority = 1;
  uint32_t before = PlatTickMs();
  SysFramePace();
  EXPECT_EQ(PlatTickMs() - before, 0u);
  gPriority = 0;
  before = PlatTickMs();
  SysFramePace();
  EXPECT_EQ(PlatTickMs() - before, 5u);
  gPriority = 1;
}

TEST(VolumeThread, StopsAndCanStartAgain) {
  SysVolumeThreadStart();
  EXPECT_EQ(SysVolumeThreadRunning(), 1);
  SysVolumeThreadStop();
  EXPECT_EQ(SysVolumeThreadRunning(), 0);
  SysVolumeThreadStart();
  SysVolumeThreadStop();
  SysVolumeThreadStop();  // a second stop finds nothing to stop
  EXPECT_EQ(SysVolumeThreadRunning(), 0);
}

TEST(VolumeThread, HeadlessTicksFollowTheVirtualClockExactly) {
  SysVolumeThreadStart();
  for (int32_t frame = 0; frame < 63; ++frame) PlatClockStep(16);  // 1008 ms
  EXPECT_EQ(gThreadClock.load(), 1000);  // a tick at every 100 ms, the last one at 1000
  PlatSleepMs(92);
  EXPECT_EQ(gThreadClock.load(), 1100);
  SysVolumeThreadStop();
}

TEST(VolumeThread, TickInProgressFinishesBeforeTheThreadEnds) {
  // Holding the lock keeps the thread inside its tick; the stop must wait for the tick and the
  // sleep after it, so it is made only after the lock is let go.
  std::unique_lock<std::mutex> hold(gVolThreadLock);
  SysVolumeThreadStart();
  std::thread stopper([] { SysVolumeThreadStop(); });
  hold.unlock();
  stopper.join();
  EXPECT_EQ(SysVolumeThreadRunning(), 0);
}

TEST(StopThread, SetsTheQuitFlagAndClearsItAfterTheEnd) {
  std::atomic<int32_t> quit{0};
  std::atomic<int32_t> rounds{0};
  std::thread worker([&] {
    while (!quit.load()) {
      rounds.fetch_add(1);
      std::this_thread::yield();
    }
  });
  SysStopThread(&worker, &quit);
  EXPECT_FALSE(worker.joinable());
  EXPECT_EQ(quit.load(), 0);
  SysStopThread(&worker, &quit);  // no thread: only the flag
  EXPECT_EQ(quit.load(), 0);
}

}  // namespace

namespace {

TEST_F(WinFixture, FramesOnTheVirtualClockCapTheGameClock) {
  Open();
  PlatRunnerSetStep(400);
  WinFramePass();  // the first frame's timing starts the game clock
  int32_t frame = gFrameClock;
  int32_t game = gGameClock;
  WinFramePass();
  WinFramePass();
  EXPECT_EQ(static_cast<uint32_t>(gFrameClock) - static_cast<uint32_t>(frame), 800u);
  EXPECT_EQ(static_cast<uint32_t>(gGameClock) - static_cast<uint32_t>(game), 500u);
}

TEST_F(WinFixture, HeldKeyRepeatsAfter150msOfFrames) {
  Open();
  PlatRunnerSetStep(16);
  WinFramePass();  // the key table's reset
  PlatInputKey(PlatVkEnter, true);
  Pump();
  WinFramePass();
  const KeyRecord& r = gKeyState.records[kKeyVkBase + PlatVkEnter];
  ASSERT_EQ(r.pressed, 1);
  uint32_t pressedAt = r.time;
  int32_t frames = 0;
  while (r.state != kKeyRepeating && frames < 100) {
    WinFramePass();
    ++frames;
  }
  EXPECT_EQ(r.state, kKeyRepeating);
  // 16 ms a frame: the tenth frame after the press is the first 150 ms or more after it.
  EXPECT_EQ(frames, 10);
  EXPECT_EQ(r.time - pressedAt, 160u);
}

}  // namespace
