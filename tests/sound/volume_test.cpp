/*
 * Checks how six volume factors become a device volume, and how a fade moves one of them over
 * time. The tables feed factor lists through With and compare the result for the attenuation curve
 * and for the CD's linear scale. The fade tests start a fade, advance gThreadClock by hand and
 * step it, so they need no real waiting.
 */
#include "sound/volume.h"

#include <gtest/gtest.h>

#include "core/window/pacing.h"

namespace {

// Values fill the factors from index 0 in list order; those not listed keep what VolClearFactors
// gave them, which is 255 for factor 4 as the last fade case shows.
VolumeFactors With(std::initializer_list<int32_t> values) {
  VolumeFactors f;
  VolClearFactors(&f);
  int32_t i = 0;
  for (int32_t v : values) VolSetFactorValue(&f, i++, v);
  return f;
}

TEST(VolumeCurve, TheProductOfTheFactorsGivesTheVolume) {
  struct Case {
    std::initializer_list<int32_t> factors;
    int32_t mode;
    int32_t volume;
  };
  // The expected numbers follow from v = 3000 scaled by each factor / 255. Above the knee the
  // volume is v - 3000, so 1505 gives -1495; below it 494 gives -(11000 - 8398) = -2602. Both
  // lines meet at v = 500. The last two rows show a mode overriding the factors.
  const Case cases[] = {
      {{255, 255, 255, 255, 255, 255}, kVolModeFactors, 0},
      {{255, 255, 255, 128, 255, 255}, kVolModeFactors, -1495},  // v = 1505
      {{255, 255, 140, 255, 255, 200}, kVolModeFactors, -1709},  // v = 1647, then 1291
      {{255, 255, 255, 43, 255, 255}, kVolModeFactors, -2495},   // v = 505: above the knee
      {{255, 255, 255, 42, 255, 255}, kVolModeFactors, -2602},   // v = 494: 11000 - 17 v
      {{255, 255, 255, 5, 255, 255}, kVolModeFactors, -10000},   // v = 58: held at -10000
      {{255, 255, 255, 0, 255, 255}, kVolModeFactors, -10000},
      {{255, 255, 255, 128, 255, 255}, kVolModeSilent, -10000},
      {{0, 0, 0, 0, 0, 0}, kVolModeFull, 0},
  };
  for (const Case& c : cases) {
    VolumeFactors f = With(c.factors);
    EXPECT_EQ(VolAttenuation(&f, c.mode), c.volume);
  }
}

TEST(VolumeCurve, FactorsAreClampedAndOnlySixExist) {
  VolumeFactors f = With({});
  EXPECT_EQ(VolSetFactorValue(&f, 3, 300), 1);
  EXPECT_EQ(f.factor[3], 255);
  EXPECT_EQ(VolSetFactorValue(&f, 3, -4), 1);
  EXPECT_EQ(f.factor[3], 0);
  EXPECT_EQ(VolSetFactorValue(&f, 6, 10), 0);
  EXPECT_EQ(VolSetFactorValue(&f, -1, 10), 0);
}

// The CD's device volume is scaled by factor 0, then 1, ... 5, each time x factor / 255 with the
// fraction dropped.
TEST(VolumeCurve, TheCdScalesFactorByFactorDroppingEachFraction) {
  struct Case {
    std::initializer_list<int32_t> factors;
    uint32_t value, scaled;
  };
  // In the last row 4294967295 x 254 exceeds 32 bits before the division by 255 brings it back to
  // 4278124286.
  const Case cases[] = {
      {{255, 255, 255, 255, 255, 255}, 65535, 65535},
      {{255, 255, 255, 128, 255, 200}, 65535, 25800},  // 32896, then 25800.8
      {{255, 255, 255, 0, 255, 255}, 65535, 0},
      {{200, 200, 255, 255, 255, 255}, 7, 3},  // 5.5, then 3.9 (4.3 in one step)
      {{128, 254, 255, 255, 255, 255}, 3, 0},  // 1.5, then 0.996
      {{254, 128, 255, 255, 255, 255}, 3, 1},  // 2.99, then 1.004: the order counts
      {{254, 255, 255, 255, 255, 255}, 0xFFFFFFFF, 4278124286u},  // no 32-bit overflow
  };
  for (const Case& c : cases) {
    VolumeFactors f = With(c.factors);
    EXPECT_EQ(VolScaleLinear(c.value, &f), c.scaled) << c.value;
  }
}

// Steps the fades every 100 ms of the thread clock until the factor's fade ends; the time it
// took and the flags of the last step.
struct FadeRun {
  int32_t ms;
  int32_t flags;
};
FadeRun RunFade(VolumeFactors* f, int32_t factor) {
  FadeRun run{0, 0};
  // The 60000 ms cap turns a fade that never ends into a failed time check instead of a hang.
  while (f->fade[factor] != kVolNoFade && run.ms < 60000) {
    gThreadClock += 100;
    run.ms += 100;
    run.flags = VolStepFactorFades(f);
  }
  return run;
}

TEST(VolumeFades, FadesRunOnTheThreadClock) {
  struct Case {
    const char* what;
    int32_t factor, from, to, ms;
    int32_t tookAtLeast, tookAtMost;
    bool stops;
  };
  // The time given is for the full range of 255, so going from 51 to 0 takes 51 / 255 of 1000 ms,
  // or 200. From 255 to 100 takes about 608 ms, which the 100 ms steps see at 700.
  const Case cases[] = {
      {"factor 4 over the whole range", 4, 255, 0, 1000, 1000, 1100, true},
      {"factor 4 over a fifth of it", 4, 51, 0, 1000, 200, 300, true},
      {"factor 3 to 0 stops nothing", 3, 255, 0, 1000, 1000, 1100, false},
      {"factor 4 up from 0", 4, 0, 255, 500, 500, 600, false},
      {"no time reaches the target at the next step", 4, 200, 0, 0, 100, 100, true},
      {"the current value is the start", 4, -1, 100, 1000, 600, 700, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VolumeFactors f = With({});
    VolStartFade(&f, c.factor, c.from, c.to, c.ms);
    EXPECT_EQ(f.fade[c.factor], kVolFading);
    // Only factor 4 on its way to 0 counts as fading out.
    EXPECT_EQ(VolIsFadingOutFactors(&f), c.factor == 4 && c.to == 0 ? 1 : 0);
    FadeRun run = RunFade(&f, c.factor);
    EXPECT_GE(run.ms, c.tookAtLeast);
    EXPECT_LE(run.ms, c.tookAtMost);
    EXPECT_EQ(f.factor[c.factor], c.to);
    EXPECT_TRUE(run.flags & kVolStepChanged);
    EXPECT_EQ((run.flags & kVolStepStop) != 0, c.stops);
    EXPECT_EQ(VolIsFadingOutFactors(&f), 0);
  }
}

TEST(VolumeFades, AFadeMovesAtMost63PerStep) {
  VolumeFactors f = With({});
  VolStartFade(&f, 4, 255, 0, 100);
  // Ten times the fade's length has passed, yet one step only goes from 255 to 192 and reports no
  // stop.
  gThreadClock += 1000;
  EXPECT_EQ(VolStepFactorFades(&f), kVolStepChanged);
  EXPECT_EQ(f.factor[4], 255 - 63);
}

}  // namespace
