// Volume factors and fades: every sound output (each sound channel, each MP3 channel and the CD
// output) has six factors 0 to 255, each an independent reason to make it quieter and each with
// a fade of its own on the thread clock; the output volume is their product through one
// attenuation curve. The output families wrap these records: DsSetFactor, DsFadeFactor,
// DsStepFades and DsIsFadingOut for the sound channels, the Media* operations for the MP3
// channels and VolSetCdFactor, VolFadeCdFactor, VolStepCdFades and VolIsCdFadingOut for the CD.
#pragma once
#include <cstdint>
#include "core/services/math.h"

constexpr int32_t kVolFactorCount = 6;
constexpr int32_t kVolMax = 255;
constexpr int32_t kVolSilent = -10000;  // hundredths of a decibel

// Roles of the factors on every output (0 and 1 are always 255).
constexpr int32_t kVolFactorDuck = 2;      // BGM lowered while a voice plays
constexpr int32_t kVolFactorRequest = 3;   // the script's volume of the sound line
constexpr int32_t kVolFactorFade = 4;      // fade in and fade out
constexpr int32_t kVolFactorCategory = 5;  // the player's volume of the category

// Fade states.
constexpr int32_t kVolNoFade = 0;
constexpr int32_t kVolFading = 1;
constexpr int32_t kVolFadingToStop = 2;  // factor 4 only: the output stops at 0

// Volume modes of the apply operations.
constexpr int32_t kVolModeSilent = 0;
constexpr int32_t kVolModeFactors = 1;
constexpr int32_t kVolModeFull = 2;

struct VolumeFactors {
  int32_t fade[kVolFactorCount];
  int32_t factor[kVolFactorCount];
  TimedCounter counter[kVolFactorCount];
};

// What one step of the fades did (VolStepFactorFades).
constexpr int32_t kVolStepChanged = 1;  // a factor was fading: apply the volume
constexpr int32_t kVolStepStop = 2;     // factor 4's fade ended at 0: stop the output

// All six factors 255, no fades: a freshly cleared or stopped output.
void VolClearFactors(VolumeFactors* factors);
// Clamps the value to 0..255 and stores it; a factor outside 0..5 does nothing (0 returned).
int32_t VolSetFactorValue(VolumeFactors* factors, int32_t factor, int32_t value);
// Starts a fade of the factor: from 0 or more sets it first (at most 255), -1 starts from its
// value; the target is clamped; the factor moves by one per ms / 255 of the thread clock, at
// most 63 per step. The fade state becomes 1.
void VolStartFade(VolumeFactors* factors, int32_t factor, int32_t from, int32_t to, int32_t ms);
// One volume-thread step of every running fade; returns kVolStep* flags.
int32_t VolStepFactorFades(VolumeFactors* factors);
// The volume-thread step of a family of `count` outputs: each output's fades step; one whose
// factors moved gets apply(output, kVolModeFactors), one whose fade of factor 4 ended at 0 is
// stopped.
void VolStepOutputs(int32_t count, VolumeFactors* (*factorsOf)(int32_t output),
                    void (*apply)(int32_t output, int32_t mode), void (*stop)(int32_t output));
// An output starting to play: no fade of factor 4, which takes `initial` (at most 255) unless it
// is -1. VolFadeToTarget then fades factor 4 from there to `target` over ms when they differ.
void VolBeginPlay(VolumeFactors* factors, int32_t initial);
void VolFadeToTarget(VolumeFactors* factors, int32_t target, int32_t ms);
// Fades factor 4 to 0 over ms and marks the fade as the output's stop, unless such a fade
// already runs.
void VolFadeToStop(VolumeFactors* factors, int32_t ms);
// 1 while factor 4 fades toward 0.
int32_t VolIsFadingOutFactors(const VolumeFactors* factors);
// The output volume in hundredths of a decibel: the product of the factors through the
// attenuation curve (mode 1), -10000 (mode 0) or 0 (mode 2).
int32_t VolAttenuation(const VolumeFactors* factors, int32_t mode);
// The CD's linear scaling: value x factor / 255 for each factor in turn, truncating.
uint32_t VolScaleLinear(uint32_t value, const VolumeFactors* factors);
