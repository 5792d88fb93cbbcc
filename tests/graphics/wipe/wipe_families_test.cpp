// The transition families: what the start prepares for each (masks, offsets, parts, anchors,
// strips, ripples, tiles, mosaics), the counters the armed frame starts, and the second phases.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "core/config/graphics.h"
#include "graphics/wipe/wipe_families.h"
#include "graphics/wipe/wipe_strips.h"
#include "tests/graphics/wipe/wipe_fixture.h"
#include "tests/graphics/wipe/wipe_reference.h"

namespace {

// Drives a transition in stages: `Prepared` runs the frame that fills `gWipeWork`, `Armed` the two
// frames after which the counters run, and `RunToEnd` finishes it before the next one starts.
// Start values must be read before `Armed`, because the counters change them afterwards.
class WipeFamilyTest : public WipeTest {
 protected:
  // The frame of process 80 has prepared the transition.
  static void Prepared(int32_t effect, int32_t sub = 0, int32_t p1 = 0, int32_t p2 = 0,
                       int32_t p3 = 0, int32_t duration = 1000, DirtyRect r = {0, 0, 639, 479}) {
    Start(effect, sub, p1, p2, p3, duration, r);
    Frame();
  }
  // The frames of processes 81 and 82 have composed the work banks and started the counters.
  static void Armed() {
    Frame();
    Frame();
  }
  // The span is passed separately because it does not follow from the two ends by one rule. A
  // level from 0 to 255 has span 256, counting both ends, while a half moving from 640 to 0 has
  // span 640.
  static void ExpectCounter(const TimedCounter& c, int32_t from, int32_t to, int32_t span,
                            int32_t ms) {
    EXPECT_EQ(c.current, from);
    EXPECT_EQ(c.target, to);
    EXPECT_EQ(c.span, span);
    EXPECT_EQ(c.duration, ms);
  }
  // Returns a copy, so the delays can still be examined after the transition has ended. A null
  // array gives an empty list, whatever its count says.
  static std::vector<int32_t> Delays() {
    const WipeIntArray& a = gWipeIntArrays[0];
    return a.data ? std::vector<int32_t>(a.data, a.data + a.count) : std::vector<int32_t>{};
  }
};

TEST_F(WipeFamilyTest, MaskEffectsBuildTheirMasks) {
  // A mask needs just one row or column where the wipe is uniform in the other direction: effect
  // 10 uses 1 x 480 for sub-kinds 0 and 1 and 640 x 1 for 2 and 3, and the odd ones invert it.
  // Sizes from the parameters are bounded: effect 64 with 70 and 47 gets 64 x 48.
  const struct {
    int32_t effect, sub, p2, p3;
    int32_t width, height, invert;
  } cases[] = {
      {4, 0, 0, 0, 4, 4, 0},       {5, 1, 2, 3, 8, 12, 0},      {10, 0, 0, 0, 1, 480, 0},
      {10, 1, 0, 0, 1, 480, 1},    {10, 2, 0, 0, 640, 1, 0},    {10, 3, 0, 0, 640, 1, 1},
      {25, 1, 0, 0, 640, 480, 1},  {27, 0, 0, 0, 640, 480, 0},  {30, 1, 2, 0, 640, 1, 0},
      {30, 0, 2, 0, 1, 480, 0},    {31, 0, 5, 0, 12, 480, 0},   {31, 1, 5, 0, 640, 12, 0},
      {40, 2, 0, 0, 640, 480, 1},  {45, 1, 0, 0, 640, 480, 1},  {61, 0, 0, 0, 4, 4, 0},
      {62, 1, 9, 2, 36, 8, 1},     {63, 0, 0, 33, 32, 34, 0},   {64, 2, 70, 47, 64, 48, 1},
      {65, 0, 40, 0, 40, 32, 0},   {100, 0, 0, 0, 1, 8, 0},     {100, 2, 9, 0, 10, 1, 0},
      {101, 1, 3, 0, 4, 4, 0},     {101, 0, 3, 0, 8, 2, 0},     {102, 2, 0, 40, 64, 80, 0},
      {102, 1, 33, 0, 66, 64, 1},  {110, 1, 0, 0, 640, 1, 0},   {111, 0, 0, 0, 1, 480, 1},
      {120, 3, 0, 0, 640, 1, 1},   {120, 0, 0, 0, 1, 480, 0},   {130, 2, 0, 0, 640, 480, 0},
      {140, 1, 0, 0, 640, 480, 1}, {150, 0, 0, 0, 640, 480, 0}, {180, 0, 0, 0, 640, 480, 0},
      {181, 1, 5, 0, 640, 480, 0}, {54, 0, 0, 0, 640, 480, 1},  {54, 1, 0, 0, 640, 480, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "effect " << c.effect << " sub " << c.sub);
    Prepared(c.effect, c.sub, 4, c.p2, c.p3, 100);
    EXPECT_EQ(gWipeWork.family, kWipeMask);
    EXPECT_NE(gWipeMask.data, nullptr);
    EXPECT_EQ(gWipeMask.width, c.width);
    EXPECT_EQ(gWipeMask.height, c.height);
    // p1 is 4 in these cases, yet the mask's own `param1` stays 0; p1 acts on the ramp instead, as
    // the next test shows.
    EXPECT_EQ(gWipeMask.param1, 0);
    EXPECT_EQ(gWipeWork.maskInvert, c.invert);
    RunToEnd();
  }
}

TEST_F(WipeFamilyTest, TheSoftEdgeSetsTheMaskRampAndTheFirstFrameShowsItsStart) {
  // The shift is 8 - p1 held to 0..8, and the start level is -(255 << shift). For p1 = 4 that is
  // shift 4 and -(255 x 16) = -4080; 12 is treated like 8, and -3 like 0.
  const struct {
    int32_t p1, shift, start;
  } cases[] = {{0, 8, -65280}, {4, 4, -4080}, {8, 0, -255}, {12, 0, -255}, {-3, 8, -65280}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.p1);
    Prepared(4, 0, c.p1, 0, 0, 800, {8, 8, 207, 107});
    EXPECT_EQ(gWipeWork.maskShift, c.shift);
    EXPECT_EQ(gWipeWork.maskLevel, c.start);
    Frame();
    // The first composed frame is the start of the wipe: the old picture everywhere.
    EXPECT_EQ(Shown(8, 8), InBank(0, 8, 8));
    EXPECT_EQ(Shown(207, 107), InBank(0, 207, 107));
    Frame();
    // The counter appears one frame after the first composed picture. Its span counts both ends:
    // from -4080 to 255 it is 256 + 4080 = 4336.
    ExpectCounter(gWipeWork.maskCounter, c.start, 255, 256 - c.start, 800);
    RunToEnd();
  }
}

TEST_F(WipeFamilyTest, AMaskFileEffectWithoutAMaskNameCrossFadesOverItsDuration) {
  // With the name table cleared, p2 = 3 finds an empty name, so the effect must fall back to a
  // cross-fade like the other two values.
  std::memset(gMaskNames, 0, sizeof gMaskNames);
  for (const int32_t p2 : {70, -1, 3}) {
    // The comparison adds 1 for p2 = 3, so the fallback is tried with effect 901 as well as 900.
    Prepared(900 + (p2 == 3), 0, 4, p2, 0, 300);
    EXPECT_EQ(gWipeWork.family, kWipeCrossFade);
    EXPECT_EQ(gWipeWork.level, 0);
    EXPECT_EQ(gWipeWork.maskShift, 0) << "no soft edge is set";
    Armed();
    ExpectCounter(gWipeWork.levelCounter, 0, 255, 256, 300);
    const int32_t armed = gGameClock;
    RunToEnd();
    // The clock moves in whole frames, so the end is noticed at a frame near 300 ms; the tolerance
    // allows for that.
    EXPECT_NEAR(gGameClock - armed, 300, 32);
  }
  // The same p2 now selects a filled entry, and p1, ignored by the fallback, takes effect again:
  // shift 8 - 4 = 4. Sub-kind 1 turns the mask over.
  std::strcpy(gMaskNames[3], "MASK03");
  Prepared(901, 1, 4, 3);
  EXPECT_EQ(gWipeWork.family, kWipeMask);
  EXPECT_EQ(gWipeWork.maskInvert, 1);
  EXPECT_EQ(gWipeWork.maskShift, 4);
  RunToEnd();
  // The name table is global, so the entry is emptied again.
  gMaskNames[3][0] = '\0';
}

TEST_F(WipeFamilyTest, SlidesMoveTheNewPictureInFromTheirSide) {
  // The offset carries the side the picture comes from, while the span is a plain distance:
  // sub-kind 0 starts at -480 with a span of 480. Sub-kind 9 behaves like 3.
  const struct {
    int32_t sub, offsetX, offsetY, spanX, spanY;
  } cases[] = {{0, 0, -480, 0, 480},
               {1, 0, 480, 0, 480},
               {2, -640, 0, 640, 0},
               {3, 640, 0, 640, 0},
               {9, 640, 0, 640, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sub);
    Prepared(15, c.sub);
    // A reference to the global state, so the checks after later frames see the moved offsets.
    const WipeWork& w = gWipeWork;
    EXPECT_EQ(w.offsetX, c.offsetX);
    EXPECT_EQ(w.offsetY, c.offsetY);
    EXPECT_EQ(w.spanX, c.spanX);
    EXPECT_EQ(w.spanY, c.spanY);
    Armed();
    const int32_t armed = gGameClock;
    while (gGameClock - armed < 500) Frame(20);
    // After 500 of 1000 ms half the way is left, for example -240 of -480 for sub-kind 0.
    EXPECT_NEAR(w.offsetX, c.offsetX / 2, 2);
    EXPECT_NEAR(w.offsetY, c.offsetY / 2, 2);
    RunToEnd();
    // One of the two offsets is 0 from the start, so a zero sum shows that the moving one has
    // arrived.
    EXPECT_EQ(w.offsetX + w.offsetY, 0);
  }
}

TEST_F(WipeFamilyTest, HalvesArriveOrLeaveThroughBands) {
  // Effect 34 brings the halves in from -640 and 640 to 0; effect 35 below sends them from 0 out
  // to -480 and 480.
  Prepared(34, 1, 8);
  EXPECT_EQ(gWipeWork.halfX1, -640);
  EXPECT_EQ(gWipeWork.halfX2, 640);
  EXPECT_EQ(gWipeWork.halfTarget1, 0);
  EXPECT_EQ(gWipeWork.spanX, 640);
  // Width and height are packed into one number: 116 means 1 x 16. The mask holds one pair of
  // bands, so bands of 8 rows need 16.
  EXPECT_EQ(gWipeMask.width * 100 + gWipeMask.height, 116) << "horizontal bands of 8 rows";
  EXPECT_EQ(gWipeWork.maskLevel, 0);
  Armed();
  ExpectCounter(gWipeWork.halfX2Counter, 640, 0, 640, 1000);
  RunToEnd();
  Prepared(35, 0, 4);
  EXPECT_EQ(gWipeWork.halfY1, 0);
  EXPECT_EQ(gWipeWork.halfTarget1, -480);
  EXPECT_EQ(gWipeWork.halfTarget2, 480);
  EXPECT_EQ(gWipeMask.width * 100 + gWipeMask.height, 801) << "vertical stripes of 4 columns";
  RunToEnd();
  Prepared(36, 0, 0);
  // With p1 = 0 the mask is 1 x 4, a pair of 2-row bands. Sub-kind 0 gives horizontal bands here
  // but vertical stripes in effect 35.
  EXPECT_EQ(gWipeMask.width * 100 + gWipeMask.height, 104) << "the sub-kind is turned over";
  RunToEnd();
  Prepared(37, 1, 100);
  // 128 x 1 is a pair of stripes 64 wide, so a p1 of 100 is cut to 64.
  EXPECT_EQ(gWipeMask.width * 100 + gWipeMask.height, 12801);
  RunToEnd();
  Prepared(38, 1);
  EXPECT_EQ(gWipeWork.level, 160);
  // Effect 38 works without bands: it has a level but no mask.
  EXPECT_EQ(gWipeMask.data, nullptr);
  RunToEnd();
}

TEST_F(WipeFamilyTest, QuartersSplitTheRectangleInTwoHalves) {
  // 9 pixels wide: the left parts are 4 pixels, the right parts 5.
  Prepared(112, 1, 0, 0, 0, 1000, {100, 10, 108, 59});
  // Points into the global state, so after the second `Prepared` the same pointer shows the new
  // transition's quarters.
  const WipeQuarter* q = gWipeWork.quarters;
  // The columns are x1, x2, offset, target, span, ux1 and ux2. The first two quarters end at
  // offset 0 and the last two start there. The odd pixel goes to the right part: 9 / 2 = 4
  // columns, 100 to 103, leaves 5 for 104 to 108, and the distances follow these widths.
  const int32_t expected[4][7] = {{100, 103, -4, 0, 4, 100, 103},
                                  {104, 108, 5, 0, 5, 104, 108},
                                  {100, 103, 0, 4, 4, 100, 103},
                                  {104, 108, 0, -5, 5, 104, 108}};
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t got[7] = {q[i].x1,   q[i].x2,  q[i].offset, q[i].target,
                            q[i].span, q[i].ux1, q[i].ux2};
    for (int32_t k = 0; k < 7; ++k) EXPECT_EQ(got[k], expected[i][k]) << i << "," << k;
    EXPECT_EQ(q[i].y1, 10);
    EXPECT_EQ(q[i].y2, 59);
  }
  RunToEnd();
  // 11 pixels high, the other offsets: the new parts move out from the middle.
  Prepared(113, 0, 0, 0, 0, 1000, {0, 100, 99, 110});
  EXPECT_EQ(q[0].y2, 104);
  EXPECT_EQ(q[1].y1, 105);
  // The rectangle is 11 rows high, so the upper part has 5 and the lower 6. The new parts start 5
  // down and 6 up, which puts both at the middle, and the old ones leave by the same distances.
  const int32_t offsets[4][2] = {{5, 0}, {-6, 0}, {0, -5}, {0, 6}};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(q[i].offset, offsets[i][0]) << i;
    EXPECT_EQ(q[i].target, offsets[i][1]) << i;
  }
  RunToEnd();
}

TEST_F(WipeFamilyTest, ZoomsGrowFromAndShrinkToTheAnchorOfTheirSubKind) {
  // Destination (10, 20)-(109, 69): 100 x 50.
  const struct {
    // `edges` has one bit for each entry of `cur`: 1 for x1, 2 for y1, 4 for x2 and 8 for y2. 0xA
    // therefore moves only the top and bottom, 0x5 only the left and right. The centre of 100 x 50
    // at (10, 20) is the pixel pair 59/60 by 44/45.
    int32_t sub, x1, y1, x2, y2, edges;
  } cases[] = {{0, 59, 44, 60, 45, 0xF}, {1, 10, 20, 10, 20, 0xF},   {2, 109, 20, 109, 20, 0xF},
               {3, 10, 69, 10, 69, 0xF}, {4, 109, 69, 109, 69, 0xF}, {5, 10, 44, 109, 45, 0xA},
               {6, 59, 20, 60, 69, 0x5}, {7, 10, 20, 109, 20, 0xA},  {8, 10, 69, 109, 69, 0xA},
               {9, 10, 20, 10, 69, 0x5}, {10, 109, 20, 109, 69, 0x5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sub);
    EXPECT_EQ(WipeZoomEdges(c.sub), c.edges);
    Prepared(160, c.sub, 0, 0, 0, 1000, {10, 20, 109, 69});
    // A pointer into the global state: it gives the anchor now and the final edges after
    // `RunToEnd`.
    const int32_t* cur = gWipeWork.cur;
    const int32_t expected[4] = {c.x1, c.y1, c.x2, c.y2};
    for (int32_t e = 0; e < 4; ++e) EXPECT_EQ(cur[e], expected[e]) << e;
    EXPECT_EQ(gWipeWork.level, 0);
    RunToEnd();
    const int32_t whole[4] = {10, 20, 109, 69};
    // Only the edges named by the bits are compared with the whole rectangle.
    for (int32_t e = 0; e < 4; ++e)
      if (c.edges & (1 << e)) {
        EXPECT_EQ(cur[e], whole[e]) << e;
      }
  }
  // Shrinking to a centre line moves only its two edges, toward the centre of sub-kind 0.
  Prepared(161, 5, 0, 0, 0, 1000, {10, 20, 109, 69});
  EXPECT_EQ(gWipeWork.goal[1], 44);
  EXPECT_EQ(gWipeWork.goal[3], 45);
  // The shrinking zoom starts at level 255, where the growing ones above start at 0.
  EXPECT_EQ(gWipeWork.level, 255);
  RunToEnd();
  const int32_t line[4] = {10, 44, 109, 45};
  for (int32_t e = 0; e < 4; ++e) EXPECT_EQ(gWipeWork.cur[e], line[e]) << e;
  Prepared(163, 0, 0, 0, 0, 1000);
  Armed();
  // The level of effect 163 takes three quarters of the duration, 750 of 1000 ms.
  ExpectCounter(gWipeWork.levelCounter, 0, 255, 256, 750);
  RunToEnd();
  Prepared(164, 0);
  Armed();
  ExpectCounter(gWipeWork.levelCounter, 319, 0, 320, 1000);
  RunToEnd();
}

TEST_F(WipeFamilyTest, Zoom162ShrinksTheOldPictureThenGrowsTheNewOne) {
  Prepared(162, 4, 0, 0, 0, 1000);
  // The duration is divided between two phases, so the edges get 500 ms for each direction.
  EXPECT_EQ(gWipeWork.edgeTime, 500);
  Armed();
  const int32_t armed = gGameClock;
  while (gWipeWork.phase == 0 && gGameClock - armed < 2000) Frame();
  EXPECT_NEAR(gGameClock - armed, 500, 32);
  // Sub-kind 4 anchors at the bottom-right corner. The old picture has shrunk to that point when
  // the phase changes, and the new one grows from the same point.
  const int32_t corner[4] = {639, 479, 639, 479};
  for (int32_t e = 0; e < 4; ++e) EXPECT_EQ(gWipeWork.cur[e], corner[e]) << e;
  // The level would need 750 ms from here, but the whole transition ends near 1000 ms, 500 after
  // this point. The end therefore does not wait for the level to reach 255.
  ExpectCounter(gWipeWork.levelCounter, 0, 255, 256, 750);
  ExpectCounter(gWipeWork.edgeCounters[0], 639, 0, 640, 500);
  // The end of the first phase must not count as the end of the transition.
  EXPECT_EQ(gWipeParams.done, 0);
  RunToEnd();
  EXPECT_NEAR(gGameClock - armed, 1000, 48);
}

TEST_F(WipeFamilyTest, RipplesTakeTheirStripsWavesAndPeriodFromTheParameters) {
  // p1 is the strip size held to 1..16, and p3 the period held to 300..5000, with 0 meaning 800.
  // Sub-kind 0 divides the 640 columns, 1 and 2 the 480 rows: 640 / 16 = 40 and 480 / 3 = 160.
  // Count times step is 92160 per wave: 40 x 2304 is one wave, used for p2 = 0, and 480 x 384 is
  // two. With 80 strips, p2 = 100 is held to 32 waves.
  const struct {
    int32_t p1, p2, p3, sub, size, period, count, step;
  } cases[] = {{100, 0, 100, 0, 16, 300, 40, 2304},
               {-5, 2, 0, 1, 1, 800, 480, 384},
               {8, 100, 6000, 0, 8, 5000, 80, 36864},
               {3, 64, 301, 2, 3, 301, 160, 36864}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.p1);
    Prepared(194, c.sub, c.p1, c.p2, c.p3);
    const WipeWork& w = gWipeWork;
    EXPECT_EQ(w.stripSize, c.size);
    EXPECT_EQ(w.period, c.period);
    EXPECT_EQ(gWipeIntArrays[0].count, c.count);
    // A ripple uses the array's count for its strips but allocates no delays.
    EXPECT_EQ(gWipeIntArrays[0].data, nullptr);
    EXPECT_EQ(w.waveStep, c.step);
    Armed();
    // The angle starts over whenever its period has passed, so this counter has the period as its
    // duration, not the transition's.
    EXPECT_EQ(w.angleCounter.mode, kTmrWrap);
    EXPECT_EQ(w.angleCounter.duration, c.period);
    RunToEnd();
  }
  const struct {
    int32_t effect, damping, level;
  } starts[] = {{170, 4000, 511}, {171, 4000, 511}, {194, 600, 0},
                {196, 600, 0},    {195, 4000, 383}, {197, 4000, 383}};
  for (const auto& s : starts) {
    Prepared(s.effect);
    EXPECT_EQ(gWipeWork.damping, s.damping) << s.effect;
    EXPECT_EQ(gWipeWork.level, s.level) << s.effect;
    RunToEnd();
  }
}

TEST_F(WipeFamilyTest, Ripple170SwaysTheOldPictureOutThenTheNewOneIn) {
  Prepared(170, 0, 8, 2, 400, 1000);
  Armed();
  // The 1000 ms are divided into two phases of 500, and the old picture's level falls from 511 to
  // 0 in the first.
  ExpectCounter(gWipeWork.timeCounter, 0, 500, 501, 500);
  ExpectCounter(gWipeWork.levelCounter, 511, 0, 512, 500);
  const int32_t armed = gGameClock;
  while (gWipeWork.phase == 0 && gGameClock - armed < 2000) Frame();
  EXPECT_NEAR(gGameClock - armed, 500, 32);
  ExpectCounter(gWipeWork.timeCounter, 0, 500, 501, 500);
  // In the second phase the damping rises from 600 to 4000 while the new picture's level climbs,
  // so the sway dies down as the picture appears. The span counts both ends: 3400 + 1.
  ExpectCounter(gWipeWork.dampingCounter, 600, 4000, 3401, 500);
  ExpectCounter(gWipeWork.levelCounter, 0, 255, 256, 500);
  RunToEnd();
  EXPECT_NEAR(gGameClock - armed, 1000, 48);
}

TEST_F(WipeFamilyTest, TheRippleDivisorFollowsTheDampingTable) {
  // The divisor grows faster than the damping at the top of the range: 3500 gives itself, 3800 one
  // and a half times itself, 3925 twice and 4000 three times. The test's own reference model is
  // held to the same values, since a shared mistake in a comparison would otherwise go unnoticed.
  const struct {
    int32_t damping, divisor;
  } cases[] = {{600, 341},   {4000, 12000}, {100, 100},   {2200, 1241}, {2300, 1442},
               {3400, 3188}, {3500, 3500},  {3650, 4562}, {3800, 5700}, {3925, 7850}};
  for (const auto& c : cases) {
    EXPECT_EQ(WipeRippleDivisor(c.damping), c.divisor) << c.damping;
    EXPECT_EQ(RefRippleDivisor(c.damping), c.divisor) << c.damping;
  }
  // Integer division drops the rest: 32640 / 341 is 95.7 and gives 95, 32640 / 12000 is 2.72 and
  // gives 2.
  EXPECT_EQ(32640 / WipeRippleDivisor(600), 95);
  EXPECT_EQ(32640 / WipeRippleDivisor(4000), 2);
}

TEST_F(WipeFamilyTest, TilesTakeTheirSizeAndSpreadFromTheParameters) {
  // Two zero sizes mean 16 x 16, but a single zero stays 0 beside the other size. Other values are
  // held to 16..64: 3 becomes 16, 20 stays and 100 becomes 64. The spread is 55 steps for p3 = 0
  // and 27 for p3 = 1.
  const struct {
    int32_t p1, p2, p3, w, h, steps;
  } cases[] = {{0, 0, 0, 16, 16, 55},
               {0, 20, 0, 0, 20, 55},
               {2, 0, 0, 16, 0, 55},
               {100, 3, 0, 64, 16, 55},
               {-4, 70, 1, 16, 64, 27}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.p1);
    Prepared(190, 0, c.p1, c.p2, c.p3);
    EXPECT_EQ(gWipeWork.tileW, c.w);
    EXPECT_EQ(gWipeWork.tileH, c.h);
    EXPECT_EQ(gWipeWork.tileSteps, c.steps);
    EXPECT_EQ(gWipeWork.tileStep, c.steps) << "the tiles gather from the whole spread";
    EXPECT_EQ(gWipeWork.level, 0);
    RunToEnd();
  }
  Prepared(191);
  // Effect 191 runs the other way: the tiles start in place and scatter to step 55.
  EXPECT_EQ(gWipeWork.tileStep, 0);
  EXPECT_EQ(gWipeWork.level, 510);
  Armed();
  ExpectCounter(gWipeWork.tileCounter, 0, 55, 56, 1000);
  RunToEnd();
}

TEST_F(WipeFamilyTest, StripsTakeTheirCountSpreadAndDelaysFromTheParameters) {
  Prepared(202, 0, 0, 0, 1);
  EXPECT_EQ(gWipeIntArrays[0].count, 640);
  EXPECT_EQ(gWipeWork.stripSize, 1);
  // The travel is the spread of the delays plus the distance of one strip, so the last strip to
  // start can still arrive. With p2 = 0 the spread is four times that distance: 4 x 240 = 960.
  EXPECT_EQ(gWipeWork.travelLength, 960 + 240);
  Armed();
  ExpectCounter(gWipeWork.travelCounter, 0, 1200, 1201, 1000);
  RunToEnd();
  Prepared(230, 2, 8, 100, 1);
  EXPECT_EQ(gWipeIntArrays[0].count, 60);
  // The travel starts at its far end, the spread of 100 plus the width of 640.
  EXPECT_EQ(gWipeWork.travel, 740) << "the old strips are in at the start";
  RunToEnd();
  // The spread of 1920 over 10 columns gives steps of 192. Sub-kind 1 reverses the order. With p3
  // = 2 the even columns keep their place and odd column i gets (10 - i) x 192, so column 1 waits
  // 1728 and column 9 waits 192.
  const struct {
    int32_t sub, p3;
    std::vector<int32_t> delays;
  } cases[] = {
      {0, 1, {0, 192, 384, 576, 768, 960, 1152, 1344, 1536, 1728}},
      {1, 1, {1728, 1536, 1344, 1152, 960, 768, 576, 384, 192, 0}},
      {0, 2, {0, 1728, 384, 1344, 768, 960, 1152, 576, 1536, 192}},
  };
  for (const auto& c : cases) {
    Prepared(200, c.sub, 64, 0, c.p3);  // 10 columns, spread 4 x 480
    EXPECT_EQ(Delays(), c.delays) << c.sub << "," << c.p3;
    RunToEnd();
  }
  Prepared(241, 3, 4, 500, 0);
  // Random delays have no fixed list to compare with, so their number, 480 / 4 = 120, and their
  // range below p2 are checked.
  const std::vector<int32_t> random = Delays();
  ASSERT_EQ(random.size(), 120u);
  for (int32_t d : random) {
    EXPECT_GE(d, 0);
    EXPECT_LT(d, 500);
  }
  RunToEnd();
  // A spread too large for the travel is cut.
  Prepared(200, 0, 64, INT_MAX, 1);
  // The spread is limited to 2^24 before the 480 rows are added; INT_MAX + 480 would not fit in 32
  // bits.
  EXPECT_EQ(gWipeWork.travelLength, (1 << 24) + 480);
}

TEST_F(WipeFamilyTest, MosaicsStartTheirLevelsAndMosaic187HasASecondPhase) {
  Prepared(185);
  EXPECT_EQ(gWipeWork.mosaicLevel, 180);
  EXPECT_EQ(gWipeWork.level, 0);
  Armed();
  // The span counts both ends, so going from 180 to 90 gives 91.
  ExpectCounter(gWipeWork.mosaicCounter, 180, 90, 91, 1000);
  RunToEnd();
  Prepared(186);
  Armed();
  ExpectCounter(gWipeWork.mosaicCounter, 90, 180, 91, 1000);
  ExpectCounter(gWipeWork.levelCounter, 319, 0, 320, 1000);
  RunToEnd();
  Prepared(187);
  Armed();
  ExpectCounter(gWipeWork.mosaicCounter, 90, 180, 91, 500);
  const int32_t armed = gGameClock;
  while (gWipeWork.phase == 0 && gGameClock - armed < 2000) Frame();
  // The second phase does not continue from 180: it starts at 200 and falls to 70, with the other
  // 500 ms as its time.
  ExpectCounter(gWipeWork.mosaicCounter, 200, 70, 131, 500);
  RunToEnd();
  EXPECT_NEAR(gGameClock - armed, 1000, 48);
}

}  // namespace
