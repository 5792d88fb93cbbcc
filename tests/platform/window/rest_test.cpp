// The frame loop's rest: where it may be taken, and what ends it (a message, or its time). The
// toolkit's wait is stood in for by a presenter whose rest moves the virtual clock or posts a
// message, as the desktop's wait for an event would.
#include <gtest/gtest.h>

#include <vector>

#include "platform/common/window/window_clock.h"
#include "platform/common/window/window_model.h"
#include "platform/plat_runner.h"
#include "platform/plat_window.h"
#include "tests/platform/window/drain.h"

namespace {

std::vector<uint32_t> gRests;  // the length of every wait the presenter was asked for
int32_t gWakesBeforeMessage;   // toolkit wake-ups (no message) before a message comes
uint32_t gClockPerWake;        // what the virtual clock moves during one wait

void FakeRest(uint32_t ms) {
  gRests.push_back(ms);
  WinClockStep(static_cast<int32_t>(ms < gClockPerWake ? ms : gClockPerWake));
  if (gWakesBeforeMessage-- == 0) PlatPostMessage(1, PlatMsgKind::User, 0);
}

int32_t Ignore(const PlatMsg&) { return 0; }

// A presenter that can only wait.
const WinPresenter kResting = [] {
  WinPresenter p{};
  p.rest = FakeRest;
  return p;
}();

class RestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PlatWindowStartup(PlatBackend::Headless));
    PlatRunnerReset();
    // Hidden, so that no paint is queued: a paint ends a rest as any message does.
    PlatWindowDesc d = {"Marrowline_rest_test", "t", 0, 0, 0, 0, 64, 64, Ignore};
    ASSERT_EQ(PlatWindowCreate(d), 1);
    Drain();
    gRests.clear();
    gWakesBeforeMessage = -1;
    gClockPerWake = 0;
  }
  void TearDown() override {
    WinModelSetPresenter(nullptr);
    PlatRunnerReset();
    PlatWindowShutdown();
  }
};

TEST_F(RestTest, OnlyAPresenterThatCanWaitWithNothingScriptedLeftRests) {
  EXPECT_FALSE(PlatRestPossible());  // headless: the clock moves frame by frame
  PlatRestUntilInput(50);
  EXPECT_TRUE(gRests.empty());
  WinModelSetPresenter(&kResting);
  EXPECT_TRUE(PlatRestPossible());
  PlatRunnerSetFrames(20);  // a frame count to reach: every frame runs at once
  EXPECT_FALSE(PlatRestPossible());
  PlatRestUntilInput(50);
  EXPECT_TRUE(gRests.empty());
  PlatRunnerSetFrames(0);
  ASSERT_TRUE(PlatRunnerLoadInput("3 key down 65\n", nullptr));  // scripted input still to come
  EXPECT_FALSE(PlatRestPossible());
}

TEST_F(RestTest, AQueuedMessageEndsTheRestBeforeItBegins) {
  WinModelSetPresenter(&kResting);
  PlatPostMessage(1, PlatMsgKind::KeyDown, 65);
  PlatRestUntilInput(100);
  EXPECT_TRUE(gRests.empty());
}

TEST_F(RestTest, TheRestLastsUntilAMessageOrItsTime) {
  struct Case {
    int32_t wakesBeforeMessage;  // -1: no message comes
    uint32_t clockPerWake;
    std::vector<uint32_t> rests;
  };
  const Case cases[] = {
      {0, 10, {100}},           // input during the first wait
      {2, 10, {100, 90, 80}},   // the toolkit woke twice for itself: rest again
      {-1, 40, {100, 60, 20}},  // nothing comes: the time runs out
      {-1, 100, {100}},         // one wait covers it all
  };
  WinModelSetPresenter(&kResting);
  for (const Case& c : cases) {
    gRests.clear();
    gWakesBeforeMessage = c.wakesBeforeMessage;
    gClockPerWake = c.clockPerWake;
    const uint32_t start = WinClockNow();
    PlatRestUntilInput(100);
    EXPECT_EQ(gRests, c.rests) << c.wakesBeforeMessage << " " << c.clockPerWake;
    PlatMsg m;
    EXPECT_EQ(PlatPeekMessage(&m, true), c.wakesBeforeMessage >= 0);
    if (c.wakesBeforeMessage < 0) {
      EXPECT_EQ(WinClockNow() - start, 100u);
    }
  }
}

}  // namespace
