/*
 * Combines several factors of 0 to 255 into one volume per output and runs their timed fades.
 * Setting a factor or starting a fade changes only the VolumeFactors record; VolStepOutputs has to
 * be called repeatedly to move the fades, apply the changed outputs and stop those whose play has
 * faded to 0. VolAttenuation and VolScaleLinear turn the factors into an output value.
 */
#include "sound/volume.h"
#include <algorithm>

void VolClearFactors(VolumeFactors* factors) {
  for (int32_t i = 0; i < kVolFactorCount; ++i) {
    factors->fade[i] = kVolNoFade;
    factors->factor[i] = kVolMax;
    factors->counter[i] = TimedCounter{};
  }
}

int32_t VolSetFactorValue(VolumeFactors* factors, int32_t factor, int32_t value) {
  if (factor < 0 || factor >= kVolFactorCount) return 0;
  factors->factor[factor] = std::clamp(value, 0, kVolMax);
  return 1;
}

void VolStartFade(VolumeFactors* factors, int32_t factor, int32_t from, int32_t to, int32_t ms) {
  if (factor < 0 || factor >= kVolFactorCount) return;
  // A negative from keeps the factor's present value, so a new fade takes over from a running one
  // without a jump.
  if (from >= 0) factors->factor[factor] = std::min(from, kVolMax);
  TmrInit(&factors->counter[factor], kVolMax, 1, factors->factor[factor], ms,
          std::clamp(to, 0, kVolMax), -1, kTmrOneShot, kTmrClockThread);
  factors->fade[factor] = kVolFading;
}

int32_t VolStepFactorFades(VolumeFactors* factors) {
  int32_t result = 0;
  for (int32_t i = 0; i < kVolFactorCount; ++i) {
    if (factors->fade[i] == kVolNoFade) continue;
    result |= kVolStepChanged;
    TimedCounter* c = &factors->counter[i];
    int32_t r = TmrStep(c);
    if (r == kTmrAtTarget || r == kTmrFinished || c->current == c->target) {
      factors->factor[i] = c->target;
      factors->fade[i] = kVolNoFade;
      // Any fade of this factor that ends at 0 asks for a stop, also one begun by VolFadeToTarget.
      if (i == kVolFactorFade && c->target == 0) result |= kVolStepStop;
    } else {
      factors->factor[i] = c->current;
    }
  }
  return result;
}

void VolStepOutputs(int32_t count, VolumeFactors* (*factorsOf)(int32_t output),
                    void (*apply)(int32_t output, int32_t mode), void (*stop)(int32_t output)) {
  for (int32_t output = 0; output < count; ++output) {
    const int32_t step = VolStepFactorFades(factorsOf(output));
    if (step & kVolStepChanged) apply(output, kVolModeFactors);
    if (step & kVolStepStop) stop(output);
  }
}

void VolBeginPlay(VolumeFactors* factors, int32_t initial) {
  // Drops a fade left from the previous play, which could otherwise stop the new one.
  factors->fade[kVolFactorFade] = kVolNoFade;
  if (initial >= 0) factors->factor[kVolFactorFade] = std::min(initial, kVolMax);
}

void VolFadeToTarget(VolumeFactors* factors, int32_t target, int32_t ms) {
  if (target != factors->factor[kVolFactorFade])
    VolStartFade(factors, kVolFactorFade, -1, target, ms);
}

void VolFadeToStop(VolumeFactors* factors, int32_t ms) {
  // A repeated call must not start the fade time afresh.
  if (factors->fade[kVolFactorFade] == kVolFadingToStop) return;
  VolStartFade(factors, kVolFactorFade, -1, 0, ms);
  factors->fade[kVolFactorFade] = kVolFadingToStop;
}

int32_t VolIsFadingOutFactors(const VolumeFactors* factors) {
  // The target counts only while a fade runs, since the counter keeps it afterwards.
  return factors->fade[kVolFactorFade] != kVolNoFade && factors->counter[kVolFactorFade].target == 0
             ? 1
             : 0;
}

int32_t VolAttenuation(const VolumeFactors* factors, int32_t mode) {
  if (mode == kVolModeSilent) return kVolSilent;
  if (mode == kVolModeFull) return 0;
  int32_t v = 3000;
  for (int32_t i = 0; i < kVolFactorCount; ++i) v = v * factors->factor[i] / kVolMax;
  // Both formulas give 2500 at v = 500, so the curve has no step there. One factor at 128 gives v
  // = 1505 and a result of -1495; from v = 58 down it is -10000.
  int32_t attenuation = v >= 500 ? 3000 - v : std::min(11000 - 17 * v, 10000);
  return -attenuation;
}

uint32_t VolScaleLinear(uint32_t value, const VolumeFactors* factors) {
  // The 64-bit product keeps large values from overflowing; 1000 with one factor at 128 gives 501.
  for (int32_t i = 0; i < kVolFactorCount; ++i)
    value = static_cast<uint32_t>(uint64_t{value} * static_cast<uint32_t>(factors->factor[i]) /
                                  kVolMax);
  return value;
}
