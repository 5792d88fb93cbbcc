// Timed counters, time interpolation, the sine table, rectangles and line clipping.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "core/services/math.h"
#include "core/window/pacing.h"

namespace {

class TmrTest : public ::testing::Test {
 protected:
  void SetUp() override { gGameClock = 10000; }
  // Advances the game clock and steps the counter.
  int32_t After(TimedCounter* c, int32_t ms) {
    gGameClock += ms;
    return TmrStep(c);
  }
};

TEST_F(TmrTest, InitDerivesRateAndCap) {
  TimedCounter c{};
  TmrInit(&c, 255, 1, 0, 1000, 255, 0, 0, kTmrClockGame);
  EXPECT_EQ(c.msPerUnit256, 1003);
  EXPECT_EQ(c.maxUnits, 63);
  EXPECT_EQ(c.previous, -1);
  EXPECT_EQ(c.end1, 255);
  EXPECT_EQ(c.lastClock, 10000);
  // The first step 500 ms later is capped at 63 units; the remainder of the elapsed time is kept
  // modulo one unit, the rest dropped.
  EXPECT_EQ(After(&c, 500), kTmrMoved);
  EXPECT_EQ(c.current, 63);
  EXPECT_EQ(c.remainder, 619);
  EXPECT_EQ(c.previous, 0);
}

TEST_F(TmrTest, SpanZeroCountsAsOne) {
  TimedCounter c{};
  TmrInit(&c, 0, 10, 0, 100, 50, 0, 0, kTmrClockGame);
  EXPECT_EQ(c.msPerUnit256, 25600);
  EXPECT_EQ(c.maxUnits, 1);
  EXPECT_EQ(After(&c, 100), kTmrMoved);
  EXPECT_EQ(c.current, 10);
}

TEST_F(TmrTest, OneShotEnds) {
  TimedCounter c{};
  TmrInit(&c, 100, 1, 253, 100, 255, 0, 0, kTmrClockGame);  // 1 ms a unit
  EXPECT_EQ(After(&c, 3), kTmrFinished);                    // passes the target
  EXPECT_EQ(c.current, 255);
  TmrInit(&c, 100, 1, 253, 100, 255, 0, 0, kTmrClockGame);
  EXPECT_EQ(After(&c, 2), kTmrMoved);  // lands on it
  EXPECT_EQ(c.current, 255);
  EXPECT_EQ(After(&c, 5), kTmrAtTarget);
  // Downwards.
  TmrInit(&c, 100, 4, 10, 100, 0, 255, 0, kTmrClockGame);
  EXPECT_EQ(After(&c, 2), kTmrMoved);
  EXPECT_EQ(c.current, 2);
  EXPECT_EQ(After(&c, 1), kTmrFinished);
  EXPECT_EQ(c.current, 0);
}

TEST_F(TmrTest, NoTimeIsLostBelowTheCap) {
  TimedCounter c{};
  TmrInit(&c, 10, 1, 0, 80, 10, 0, 0, kTmrClockGame);  // 8 ms a unit
  EXPECT_EQ(After(&c, 2), kTmrNoUnit);
  EXPECT_EQ(After(&c, 2), kTmrNoUnit);
  EXPECT_EQ(After(&c, 2), kTmrNoUnit);
  EXPECT_EQ(c.current, 0);
  EXPECT_EQ(After(&c, 2), kTmrMoved);
  EXPECT_EQ(c.current, 1);
}

TEST_F(TmrTest, AtTargetAndZeroDuration) {
  TimedCounter c{};
  TmrInit(&c, 10, 1, 5, 100, 5, 0, 0, kTmrClockGame);
  EXPECT_EQ(After(&c, 50), kTmrAtTarget);
  EXPECT_EQ(c.current, 5);
  EXPECT_EQ(c.previous, 5);
  TmrInit(&c, 10, 1, 0, 0, 9, 0, 0, kTmrClockGame);
  EXPECT_EQ(TmrStep(&c), kTmrFinished);
  EXPECT_EQ(c.current, 9);
}

TEST_F(TmrTest, WrapAndBounceRunBetweenTheEndpoints) {
  struct ModeCase {
    int32_t mode;
    std::vector<int32_t> values;
  };
  const ModeCase cases[] = {
      {kTmrWrap, {1, 2, 3, 0, 1, 2, 3, 0}},
      {kTmrBounce, {1, 2, 3, 2, 1, 0, 1, 2}},
  };
  for (const ModeCase& m : cases) {
    TimedCounter c{};
    TmrInit(&c, 10, 1, 0, 10, 3, 0, m.mode, kTmrClockGame);  // 1 ms a unit
    EXPECT_EQ(c.mode, m.mode);
    for (int32_t v : m.values) {
      EXPECT_EQ(After(&c, 1), kTmrMoved);
      EXPECT_EQ(c.current, v) << "mode " << m.mode;
    }
  }
  // A wrap counter whose target equals endpoint 2 is a one-shot.
  TimedCounter c{};
  TmrInit(&c, 10, 1, 0, 10, 3, 3, kTmrWrap, kTmrClockGame);
  EXPECT_EQ(c.mode, kTmrOneShot);
}

TEST_F(TmrTest, OnlyTheModesLowByteIsWrittenAndRead) {
  // A counter of a stored block whose mode field holds more than its byte.
  TimedCounter c{};
  c.mode = 0x12345600;
  TmrInit(&c, 10, 1, 0, 10, 3, 0, 0x7701, kTmrClockGame);  // wrap, 1 ms a unit
  EXPECT_EQ(c.mode, 0x12345601);
  const std::vector<int32_t> wrap = {1, 2, 3, 0};
  for (int32_t v : wrap) {
    EXPECT_EQ(After(&c, 1), kTmrMoved);
    EXPECT_EQ(c.current, v);
  }
  TmrInit(&c, 10, 1, 0, 10, 3, 3, kTmrWrap, kTmrClockGame);
  EXPECT_EQ(c.mode, 0x12345600);
}

TEST_F(TmrTest, ClockKindsAndBadSavedState) {
  gFrameClock = 111;
  gThreadClock = 222;
  gGameClock = 333;
  EXPECT_EQ(TmrGetClock(kTmrClockFrame), 111);
  EXPECT_EQ(TmrGetClock(kTmrClockThread), 222);
  EXPECT_EQ(TmrGetClock(kTmrClockGame), 333);
  EXPECT_EQ(TmrGetClock(99), 333);
  // A counter from a damaged save (zero rate and cap) neither divides by zero nor stalls.
  TimedCounter c{};
  c.target = 5;
  c.step = 1;
  c.duration = 10;
  c.lastClock = gGameClock;
  EXPECT_EQ(After(&c, 1), kTmrMoved);
  EXPECT_EQ(c.current, 1);
  // A clock that wrapped still measures the elapsed time.
  TmrInit(&c, 100, 1, 0, 100, 50, 0, 0, kTmrClockGame);
  gGameClock = INT32_MAX;
  c.lastClock = INT32_MAX - 1;
  gGameClock = INT32_MIN;  // two ms after INT32_MAX - 1
  EXPECT_EQ(TmrStep(&c), kTmrMoved);
  EXPECT_EQ(c.current, 2);
}

TEST(MathLerpTime, InterpolatesAndClamps) {
  struct Case {
    int32_t start, now, duration, from, to, expected;
  };
  const Case cases[] = {
      {1000, 1500, 1000, 0, 255, 127},
      {1000, 2000, 1000, 0, 255, 255},
      {1000, 900, 1000, 0, 255, 255},
      {1000, 1250, 1000, 255, 0, 192},
      {0, 5, 0, 3, 9, 9},
      {1000, 1000, 1000, 7, 7, 7},
      {INT32_MAX, INT32_MIN, 4, 0, 8, 2},  // the start wraps
      // Ranges wider than int32: the difference and the product wrap in 32 bits.
      {0, 500, 1000, INT32_MIN, INT32_MAX, -2143188682},
      {0, 500, 1000, INT32_MAX, INT32_MIN, 2143188681},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MathLerpTime(c.start, c.now, c.duration, c.from, c.to), c.expected)
        << c.start << " " << c.now;
}

TEST(MathSin, UsesTheTable) {
  struct Case {
    int32_t degrees, expected;
  };
  const Case cases[] = {{0, 0},       {30, 16256},    {90, 32640},   {88, 32640},
                        {150, 16256}, {180, 0},       {210, -16256}, {270, -32640},
                        {360, 0},     {361, 128 * 4}, {450, 32640},  {720, 0}};
  for (const Case& c : cases) EXPECT_EQ(MathSin(c.degrees), c.expected) << c.degrees;
  for (int32_t a : {-1, -90, -360, -100000, INT32_MIN, INT32_MAX}) {
    int32_t v = MathSin(a);
    EXPECT_GE(v, -32640);
    EXPECT_LE(v, 32640);
  }
}

struct Rect {
  int32_t x1, y1, x2, y2;
  bool operator==(const Rect&) const = default;
};

TEST(MathRect, NormalizeClipAndUnion) {
  struct NormCase {
    Rect in, out;
  };
  const NormCase norm[] = {{{-1, -1, -1, -1}, {0, 0, 639, 479}},
                           {{700, -5, 10, 20}, {10, 0, 639, 20}},
                           {{5, 6, 7, 8}, {5, 6, 7, 8}},
                           {{-1, -1, -1, 0}, {0, 0, -1, 0}}};  // wholly outside: not detected
  for (const NormCase& c : norm) {
    Rect r = c.in;
    MathRectNormalize(640, 480, &r.x1, &r.y1, &r.x2, &r.y2);
    EXPECT_EQ(r, c.out);
  }
  struct ClipCase {
    Rect clip, in, out;
    int32_t result;
  };
  const ClipCase clip[] = {
      {{0, 0, 9, 9}, {10, 10, 20, 20}, {10, 10, 20, 20}, 0},
      {{0, 0, 10, 10}, {10, 10, 20, 20}, {10, 10, 10, 10}, 1},
      {{10, 10, 0, 0}, {20, 20, 5, 5}, {5, 5, 10, 10}, 1},
      {{0, 0, 100, 100}, {-5, 50, -1, 60}, {-5, 50, -1, 60}, 0},
      {{0, 0, 100, 100}, {20, 30, 40, 50}, {20, 30, 40, 50}, 1},
  };
  for (const ClipCase& c : clip) {
    Rect r = c.in;
    EXPECT_EQ(MathRectClip(c.clip.x1, c.clip.y1, c.clip.x2, c.clip.y2, &r.x1, &r.y1, &r.x2, &r.y2),
              c.result);
    EXPECT_EQ(r, c.out);
  }
  Rect u{-1, -1, -1, -1};
  MathRectUnion(&u.x1, &u.y1, &u.x2, &u.y2, 30, 40, 10, 20);
  EXPECT_EQ(u, (Rect{10, 20, 30, 40}));
  MathRectUnion(&u.x1, &u.y1, &u.x2, &u.y2, 0, 50, 5, 45);
  EXPECT_EQ(u, (Rect{0, 20, 30, 50}));
}

TEST(MathLineStep, StepsAlongTheLine) {
  struct Case {
    Rect line;
    int32_t steps, x, y;
  };
  const Case cases[] = {
      {{0, 0, 10, 5}, 4, 4, 2},
      {{0, 0, 0, 10}, 20, 0, 10},
      {{0, 0, 10, 5}, 0, 0, 0},
      {{0, 0, 10, 5}, 99, 10, 5},
      {{10, 5, 0, 0}, 4, 6, 3},
      {{0, 0, 3, 9}, 3, 1, 3},
      {{5, 5, -5, 5}, 3, 2, 5},
      {{0, 0, 4, 4}, 2, 2, 2},
      // A negative count steps back along an axis, never off it; a slanted line stays put.
      {{7, -40, 7, 520}, -40, 7, -80},
      {{7, -40, 7, 520}, 600, 7, 520},
      {{5, 5, -5, 5}, -2, 7, 5},
      {{0, 0, 10, 5}, -3, 0, 0},
      {{3, 3, 3, 3}, -5, 3, 3},
  };
  for (const Case& c : cases) {
    int32_t x = -99, y = -99;
    MathLineStep(c.line.x1, c.line.y1, c.line.x2, c.line.y2, &x, &y, c.steps);
    EXPECT_EQ(x, c.x) << c.steps;
    EXPECT_EQ(y, c.y) << c.steps;
  }
}

TEST(MathClipLine, ClipsToTheRectangle) {
  struct Case {
    Rect in;
    int32_t result;
    Rect out;
  };
  const Case cases[] = {
      {{-10, 5, 10, 5}, 1, {0, 5, 10, 5}},         {{-10, -10, -1, 50}, 0, {-10, -10, -1, 50}},
      {{-10, 50, 110, 50}, 1, {0, 50, 100, 50}},   {{20, 30, 40, 50}, 1, {20, 30, 40, 50}},
      {{-10, -10, 10, 10}, 1, {0, 0, 10, 10}},     {{50, -20, 50, 120}, 1, {50, 0, 50, 100}},
      {{-50, 40, 40, -50}, 0, {-50, 40, 40, -50}},  // passes outside the corner
      {{10, 10, 10, 10}, 1, {10, 10, 10, 10}},     {{200, 200, 300, 300}, 0, {200, 200, 300, 300}},
  };
  for (const Case& c : cases) {
    Rect r = c.in;
    EXPECT_EQ(MathClipLine(&r.x1, &r.y1, &r.x2, &r.y2, 0, 0, 100, 100), c.result)
        << c.in.x1 << "," << c.in.y1 << " " << c.in.x2 << "," << c.in.y2;
    EXPECT_EQ(r, c.out);
  }
}

TEST(MathClipBisect, FindsThePointWithoutOverflow) {
  EXPECT_EQ(MathClipBisect(-10, 5, 10, 5, 0), 5);
  EXPECT_EQ(MathClipBisect(0, 0, 100, 200, 50), 100);
  EXPECT_EQ(MathClipBisect(0, 0, 1, 10, 1), 7);  // the interval cannot shrink: the last midpoint
  int32_t v = MathClipBisect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0);
  EXPECT_GE(v, -2);
  EXPECT_LE(v, 2);
}

TEST(MathRandom, ModesKeepOrAdvanceTheState) {
  gFrameClock = 5000;
  MathRandom(0);
  int32_t a = MathRandom(2);
  EXPECT_EQ(MathRandom(7), a);  // other modes read the state
  int32_t b = MathRandom(2);    // a second draw in the same frame moves on
  EXPECT_NE(a, b);
  EXPECT_EQ(MathRandom(-1), b);
  // Many draws in one frame keep their counters in range and never stop changing the state.
  int32_t last = b;
  int32_t changes = 0;
  for (int32_t i = 0; i < 5000; ++i) {
    int32_t v = MathRandom(2);
    changes += v != last;
    last = v;
  }
  EXPECT_GT(changes, 4900);
}

TEST(SysGetLocalTime, SkipsNullOutputs) {
  int32_t year = 0, month = 0, second = -1;
  SysGetLocalTime(&year, &month, nullptr, nullptr, nullptr, nullptr, &second, nullptr);
  EXPECT_GE(year, 2000);
  EXPECT_GE(month, 1);
  EXPECT_LE(month, 12);
  EXPECT_GE(second, 0);
  SysDateTime t{};
  SysGetLocalDateTime(&t);
  EXPECT_EQ(t.year, year);
}

}  // namespace
