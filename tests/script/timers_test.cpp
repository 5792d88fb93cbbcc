// The script's timers and counters on the frame and game clocks, frame by frame: the start
// handshake that lines a start up with the frame in which the script goes on, the timer waits,
// the counters' modes and lists, and numbers outside the tables.
#include "script/timers.h"
#include "core/window/keys.h"
#include "core/window/pacing.h"
#include "script/frame.h"
#include "script/wait.h"
#include "tests/script/fixture.h"

namespace {

constexpr int32_t kFrameMs = 16;

class TimersTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    gFrameSync = 0;
    gFrameClock = 0x7FFFFFF0;  // the frame clock wraps while the tests run
    gGameClock = 1000;
    ScriptInitTimers();
  }
  // Loads the lines as the running script; after them the script yields frame after frame.
  static void Start(const std::string& lines) {
    Load("#Z00:\n" + lines + "\nidle:\ncmd 1 4 130 0\ngoto @idle");
    gScriptState.halted = 0;
    ProcSet(ProcScript, nullptr);
    gStore = -7;
  }
  // One frame of the game: the frame runner, then both clocks move on.
  static void Frame(int32_t gameMs = kFrameMs) {
    ProcRunFrame();
    gFrameClock = static_cast<int32_t>(static_cast<uint32_t>(gFrameClock) + kFrameMs);
    gGameClock += gameMs;
  }
  static const TimedCounter& Counter(int32_t family, int32_t n) {
    return gSaveBlock.scriptCounters[family][n];
  }
  static std::string Cmd(int32_t op, int32_t form, const std::string& args = "") {
    return "cmd 1 4 " + std::to_string(op) + " " + std::to_string(form) + " " + args;
  }
};

TEST_F(TimersTest, AStartWaitsForTheFrameInWhichTheScriptGoesOn) {
  for (int32_t family = 0; family < 2; ++family) {
    StartOver();
    const int32_t start = 110 + 10 * family, read = 114 + 10 * family;
    Start(Cmd(start, 0, "(5)") + "\n" + Cmd(read, 0, "(5)") + "\nset A[0] = store\nset A[9] = 1");
    Frame();  // the script asks for the start and syncs
    EXPECT_EQ(gProc.code, ProcSyncFrame);
    EXPECT_EQ(gTimerRequests[family][5], 1);
    EXPECT_EQ(Var(0, 9), 0);
    Frame();  // the sync frame
    EXPECT_EQ(gFrameSync, 1);
    EXPECT_EQ(Var(0, 9), 0);
    Frame();  // the request is applied, then the script goes on
    EXPECT_EQ(gTimerRequests[family][5], 0);
    EXPECT_EQ(Var(0, 9), 1);
    EXPECT_EQ(Var(0, 0), 0) << family;  // no time has passed for the script
  }
}

TEST_F(TimersTest, AStartInStepWithTheFrameIsAtOnce) {
  gFrameSync = 1;
  Start(Cmd(110, 1) + "\n" + Cmd(120, 0, "(255)") + "\nset A[9] = 1");
  Frame();
  EXPECT_EQ(Var(0, 9), 1);
  EXPECT_EQ(gSaveBlock.scriptTimers[0][0], 0x7FFFFFF0);
  EXPECT_EQ(gSaveBlock.scriptTimers[1][255], 1000);
  Frame(100);
  Start(Cmd(114, 1) + "\nset A[0] = store\n" + Cmd(124, 0, "(255)") + "\nset A[1] = store");
  Frame();
  EXPECT_EQ(Var(0, 0), 2 * kFrameMs);  // across the wrap of the frame clock
  EXPECT_EQ(Var(0, 1), kFrameMs + 100);
}

TEST_F(TimersTest, TimerNumbersOutsideTheTable) {
  gSaveBlock.scriptTimers[0][0] = 0x7FFFFFF0 - 50;
  // A start of timer 300 starts nothing and does not yield; the reads of it store 0.
  Start(Cmd(110, 0, "(300)") + "\n" + Cmd(114, 0, "(300)") + "\nset A[0] = store\n" +
        Cmd(115, 1, "(0, 256)") + "\nset A[1] = store\n" + Cmd(125, 1, "(0, -1)") +
        "\nset A[2] = store\n" + Cmd(111, 1, "(10, 300)") + "\nset A[9] = 1");
  Frame();
  EXPECT_EQ(Var(0, 9), 1);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Var(0, i), 0) << i;
  for (const auto& requests : gTimerRequests)
    for (int32_t r : requests) EXPECT_EQ(r, 0);
}

TEST_F(TimersTest, ElapsedTimeTests) {
  gSaveBlock.scriptTimers[0][3] = 0x7FFFFFF0 - 100;
  struct Case {
    int32_t ms;
    int32_t store;
  };
  // Compared as unsigned numbers: -10 counts as 0, so any time at all passes it.
  const Case cases[] = {{99, 1}, {100, 0}, {-10, 1}, {0x7FFFFFFF, 0}};
  for (const Case& c : cases) {
    Start(Cmd(115, 1, "(" + std::to_string(c.ms) + ", 3)") + "\nset A[0] = store");
    ProcRunFrame();
    EXPECT_EQ(Var(0, 0), c.store) << c.ms;
  }
  gSaveBlock.scriptTimers[0][3] = 0x7FFFFFF0;
  Start(Cmd(115, 1, "(-10, 3)") + "\nset A[0] = store");
  Frame();
  EXPECT_EQ(Var(0, 0), 0);  // no time has passed
}

TEST_F(TimersTest, TimerWaits) {
  struct Case {
    int32_t op, form;
    const char* args;
    int32_t process, kind, timerFamily, timer;
    bool flush;
  };
  const Case cases[] = {
      {111, 0, "(300)", ProcWaitTimerA, 3, 0, 0, false},
      {111, 1, "(300, 9)", ProcWaitTimerA, 3, 0, 9, false},
      {112, 1, "(300, 9)", ProcWaitTimerAKey, 3, 0, 9, true},
      {113, 0, "(300)", ProcWaitTimerAKey, 3, 0, 0, false},
      {121, 1, "(300, 9)", ProcWaitTimerB, 4, 1, 9, false},
      {122, 0, "(300)", ProcWaitTimerBKey, 4, 1, 0, true},
      {123, 1, "(300, 9)", ProcWaitTimerBKey, 4, 1, 9, false},
      {121, 0, "(-300)", ProcWaitTimerB, 4, 1, 0, false},
  };
  for (const Case& c : cases) {
    StartOver();
    gKeyState = KeyState{};
    for (int32_t f = 0; f < 2; ++f) gSaveBlock.scriptTimers[f][c.timer] = 1111 * (f + 1);
    Start(Cmd(c.op, c.form, c.args) + "\nset A[9] = 1");
    Frame();
    EXPECT_EQ(gProc.code, c.process) << c.op;
    EXPECT_EQ(gWaitTimes.start[c.kind], 1111 * (c.timerFamily + 1)) << c.op;
    EXPECT_EQ(gWaitTimes.length[c.kind], c.args[1] == '-' ? 0 : 300) << c.op;
    EXPECT_EQ(gKeyState.reset, c.flush ? 1 : 0) << c.op;
    EXPECT_EQ(Var(0, 9), 0) << c.op;
  }
}

TEST_F(TimersTest, ACounterRunsFromItsStartFrame) {
  for (int32_t family = 0; family < 2; ++family) {
    StartOver();
    const int32_t base = 20 * family;
    Start(Cmd(500 + base, 0, "(4, 0, 100, 1000)") + "\nset A[9] = 1\nloop:\n" +
          Cmd(510 + base, 0, "(4)") + "\nset A[0] = store\n" + Cmd(511 + base, 0, "count=1 (4)") +
          "\nset A[1] = store\ncmd 1 4 130 0\ngoto @loop");
    Frame();
    EXPECT_EQ(gCounterRequests[family][4], 1);
    EXPECT_EQ(gProc.code, ProcSyncFrame);
    Frame();
    Frame();  // restarted from this frame's clock, then stepped once
    EXPECT_EQ(Var(0, 9), 1);
    EXPECT_EQ(Var(0, 0), 0) << family;
    EXPECT_EQ(Var(0, 1), 1) << family;
    for (int32_t i = 0; i < 80; ++i) Frame();
    EXPECT_EQ(Var(0, 0), 100) << family;
    EXPECT_EQ(Var(0, 1), 0) << family;
  }
}

TEST_F(TimersTest, OnlyTheFamilysOwnClockMovesIt) {
  gFrameSync = 1;
  Start(Cmd(520, 0, "(7, 0, 50, 500)") + "\nloop:\n" + Cmd(530, 0, "(7)") +
        "\nset A[0] = store\ncmd 1 4 130 0\ngoto @loop");
  for (int32_t i = 0; i < 10; ++i) Frame(0);  // the frame clock moves, the game clock does not
  EXPECT_EQ(Var(0, 0), 0);
  for (int32_t i = 0; i < 12; ++i) Frame(50);  // the script steps it in every other frame
  EXPECT_EQ(Var(0, 0), 50);
}

TEST_F(TimersTest, ModesAndStillCounters) {
  struct Case {
    std::string lines;
    int32_t store;
  };
  const Case cases[] = {
      // Wrapping and bouncing counters never count as running.
      {Cmd(501, 0, "(1, 0, 10, 100)") + "\n" + Cmd(502, 0, "(2, 0, 10, 100)") + "\n" +
           Cmd(511, 0, "count=2 (1, 2)"),
       0},
      {Cmd(500, 0, "(1, 0, 10, 100)") + "\n" + Cmd(512, 0), 1},
      // A counter from a value to itself is one-shot and already there.
      {Cmd(502, 0, "(3, 5, 5, 100)") + "\n" + Cmd(511, 0, "count=1 (3)"), 0},
      {Cmd(513, 1, "(6, 7)") + "\n" + Cmd(510, 0, "(6)"), 7},
      {Cmd(513, 0, "(6)") + "\n" + Cmd(510, 0, "(6)"), 0},
      {Cmd(514, 0, "(-4)") + "\n" + Cmd(530, 0, "(200)") + "\n" + Cmd(510, 0, "(255)"), -4},
      {Cmd(534, 1) + "\n" + Cmd(530, 0, "(9)"), 0},
      {Cmd(512, 0), 0},  // every counter still after initialisation
      {Cmd(510, 0, "(0)"), kScriptCounterIdle},
      {Cmd(510, 0, "(256)"), -7},  // out of range: the store register as it was
      {Cmd(513, 1, "(-1, 3)") + "\n" + Cmd(510, 0, "(-1)"), -7},
  };
  for (const Case& c : cases) {
    StartOver();
    gFrameSync = 1;
    Start(c.lines + "\nset A[0] = store\nset A[9] = 1");
    Frame();
    EXPECT_EQ(Var(0, 9), 1) << c.lines;
    EXPECT_EQ(Var(0, 0), c.store) << c.lines;
  }
  // A still counter keeps its family's clock.
  EXPECT_EQ(Counter(0, 0).clockKind, kTmrClockFrame);
  EXPECT_EQ(Counter(1, 0).clockKind, 0);
}

TEST_F(TimersTest, CounterListsStartEveryItemAndSyncOnce) {
  Start("cmd 1 4 600 0 count=4 ((1, 0, 10, 100) (2, 5, 0, 100), (300, 0, 1, 1) (3, 1, 2, 100))" +
        std::string("\nset A[9] = 1"));
  Frame();
  EXPECT_EQ(gProc.code, ProcSyncFrame);
  EXPECT_EQ(Var(0, 9), 0);
  for (int32_t n : {1, 2, 3}) EXPECT_EQ(gCounterRequests[0][n], 1) << n;
  EXPECT_EQ(Counter(0, 2).current, 5);
  EXPECT_EQ(Counter(0, 2).target, 0);
  EXPECT_EQ(Counter(0, 2).span, 5);
  // A list with no item in the table still syncs; an empty list reads its brackets only.
  for (const char* list : {"cmd 1 4 621 0 count=1 ((999, 0, 1, 1))", "cmd 1 4 622 0 count=0 ()"}) {
    StartOver();
    Start(std::string(list) + "\nset A[9] = 1");
    Frame();
    EXPECT_EQ(gProc.code, ProcSyncFrame) << list;
    EXPECT_EQ(Counter(1, 999 % 256).current, kScriptCounterIdle) << list;
    Frame();
    Frame();
    EXPECT_EQ(Var(0, 9), 1) << list;
  }
  // A single counter out of range does nothing at all, not even a sync.
  StartOver();
  Start(Cmd(500, 0, "(256, 0, 1, 1)") + "\nset A[9] = 1");
  Frame();
  EXPECT_EQ(Var(0, 9), 1);
}

TEST_F(TimersTest, SteppingListsIntoVariables) {
  gFrameSync = 1;
  Start(Cmd(500, 0, "(1, 0, 64, 64)") + "\n" + Cmd(501, 0, "(2, 0, 64, 64)") +
        "\nloop:\ncmd 1 4 610 0 count=3 ((1, B[1]) (2, B[2]) (400, B[3]))\nset A[0] = store\n" +
        "cmd 1 4 130 0\ngoto @loop");
  VarSet(1, 3, -1);
  Frame();
  EXPECT_EQ(Var(0, 0), 1);
  for (int32_t i = 0; i < 3; ++i) Frame();
  EXPECT_GT(Var(1, 1), 0);
  EXPECT_EQ(Var(1, 1), Var(1, 2));
  EXPECT_EQ(Var(1, 3), -1);  // the item out of range is skipped
  for (int32_t i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(Var(1, 1), 64);
  EXPECT_EQ(Var(0, 0), 0);  // the one-shot counter ended; the wrapping one runs on
}

TEST_F(TimersTest, TheMostNegativeSpan) {
  gFrameSync = 1;
  Start(Cmd(500, 0, "(0, 0x80000000, 0, 100)") + "\n" + Cmd(510, 0, "(0)"));
  Frame();
  EXPECT_EQ(Counter(0, 0).span, INT32_MIN);
}

}  // namespace
