// The frame loop's rest in the program's life: a frame pass that finds nothing to change asks
// for a rest, the loop takes it once, and input holds it off for the next frame passes. The
// toolkit's wait is stood in for by a presenter whose rest moves the virtual clock.
#include <vector>

#include "life/pacing.h"
#include "life/window.h"
#include "platform/common/window/window_clock.h"
#include "platform/common/window/window_model.h"
#include "platform/plat_runner.h"
#include "script/wait.h"
#include "state/proc.h"
#include "state/runstate.h"
#include "tests/core/window/win_fixture.h"

namespace {

std::vector<uint32_t> gRests;

void FakeRest(uint32_t ms) {
  gRests.push_back(ms);
  WinClockStep(static_cast<int32_t>(ms));
}

const WinPresenter kResting = [] {
  WinPresenter p{};
  p.rest = FakeRest;
  return p;
}();

class PacingRestTest : public WinFixture {
 protected:
  void SetUp() override {
    WinFixture::SetUp();
    Open();
    for (int32_t i = 0; i < 3; ++i) WinFramePass();  // the first frames and the key reset
    DrainPaints();
    // A game whose script halted, with the voice-end timers run out.
    gScriptState.halted = 1;
    ProcReset();
    gVoiceBgmRestore.state = gVoiceWaitEnd.state = 2;
    WinModelSetPresenter(&kResting);
    PlatRunnerSetStep(0);  // the rest alone moves the clock
    PassAndRest();         // from here on every frame's clock advance is the rest before it
    gRests.clear();
  }
  void TearDown() override {
    WinModelSetPresenter(nullptr);
    PlatRunnerSetStep(16);
    WinFixture::TearDown();
  }
  // Dispatches the paints the frame passes made, as the loop does before it rests.
  static void DrainPaints() {
    PlatMsg m;
    while (PlatPeekMessage(&m, false) && m.kind == PlatMsgKind::Paint) {
      PlatPeekMessage(&m, true);
      PlatDispatchMessage(m);
    }
  }
  // One turn of the loop with nothing queued: a frame pass, its paint, and the rest it asked.
  static bool PassAndRest() {
    WinFramePass();
    DrainPaints();
    return SysRestIfDue();
  }
};

TEST_F(PacingRestTest, AStillFrameRestsOnceAtMostTheLongestRest) {
  ASSERT_TRUE(PassAndRest());
  EXPECT_EQ(gRests, std::vector<uint32_t>{kRestMaxMs});
  EXPECT_FALSE(SysRestIfDue());  // taken once: the loop runs its next frame pass
}

TEST_F(PacingRestTest, ATimedWaitRestsUntilItsEndAndAShortGameClockStepShortensTheRest) {
  // The pass's clock advance is the rest before it (the longest one, in the set-up).
  gWaitTimes.start[0] = gGameClock;
  gWaitTimes.length[0] = kRestMaxMs + 30;
  ProcPushCurrent();
  ProcSet(ProcWaitTime, nullptr);
  ASSERT_TRUE(PassAndRest());
  ASSERT_EQ(gRests.size(), 1u);
  // Its end, and one tick more.
  EXPECT_EQ(gRests[0], 31u);
  ProcReset();
  gClockMaxStep = 50;
  gRests.clear();
  ASSERT_TRUE(PassAndRest());
  EXPECT_EQ(gRests, std::vector<uint32_t>{40});
  gClockMaxStep = kClockMaxStepDefault;
}

TEST_F(PacingRestTest, InputHoldsTheRestOffForTwoFramePasses) {
  WinFramePass();
  SysRestHold();  // a key came before the loop took the rest: it is dropped
  EXPECT_FALSE(SysRestIfDue());
  EXPECT_FALSE(PassAndRest());
  EXPECT_FALSE(PassAndRest());
  EXPECT_TRUE(PassAndRest());
  EXPECT_EQ(gRests.size(), 1u);
}

TEST_F(PacingRestTest, ARunnerWithFramesToCountNeverRests) {
  PlatRunnerSetFrames(100000);
  EXPECT_FALSE(PassAndRest());
  EXPECT_TRUE(gRests.empty());
}

}  // namespace
