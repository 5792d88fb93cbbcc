// The per-pixel work that the compositor and the effect primitives share: the colour
// effect chain (grey, negative, tint, tone in that order), the folding of a brightness into the
// tones, and the value of a tiled 8-bit mask byte. Everything here is prepared once per call; the
// inline steps are what a pixel loop runs.
#pragma once
#include <cstdint>

#include "blit/tables.h"

// The prepared rows of the colour-effect chain; arrays are indexed by pixel byte (0 blue, 1 green,
// 2 red).
struct BltColorChain {
  const int32_t* monoRow;     // B[255 - mono]
  const int32_t* negaRow;     // B[255 - nega]
  const int32_t* tintRow;     // B[255 - tint level]
  int32_t tint[3];            // tint colour bytes (0 when the tint level is 0)
  const int32_t* toneRow[3];  // B[255 - t] toward 255 or B[255 + t] toward 0
  int32_t toneTarget[3];      // 255 or 0
};

// The colour-effect settings as a caller gives them; low bytes count where noted. The defaults
// switch every step off.
struct BltColorSteps {
  int32_t mono = 0;   // low byte; grey strength, 255 full grey
  int32_t nega = 0;   // low byte; negative strength
  int32_t tintR = 0;  // low bytes
  int32_t tintG = 0;
  int32_t tintB = 0;
  int32_t tintLevel = 0;  // low byte; 0 off, 255 the tint colour replaces the colour
  int32_t toneR = 0;      // -255..255
  int32_t toneG = 0;
  int32_t toneB = 0;
  int32_t brightness = 0;  // -255..255, folded into the tones
};

// Clamps the three tones (red, green, blue) and the brightness to -255..255 and folds the
// brightness into the tones; with negate (subtract mode, paint mode 2) the results are negated.
// Returns true when any folded tone is non-zero.
bool BltFoldTones(int32_t tone[3], int32_t brightness, bool negate);

// Fills the chain rows from the low bytes of mono, nega and the tint values and from folded tones
// given in red, green, blue order. A step whose strength is 0 gets the identity row B[255], so the
// whole chain may run on a colour and change only what is switched on.
void BltPrepareChain(BltColorChain* chain, int32_t mono, int32_t nega, int32_t tintR, int32_t tintG,
                     int32_t tintB, int32_t tintLevel, const int32_t foldedTone[3]);

// Folds the tones of the settings (negated with negateTones) and fills the chain from them.
// Returns true when any folded tone is non-zero.
bool BltPrepareSteps(BltColorChain* chain, const BltColorSteps& steps, bool negateTones);

// Grey of a pixel from its blue, green and red bytes.
inline int32_t BltGrey(const uint8_t* px) {
  return (gMonoTableB[px[0]] + gMonoTableG[px[1]] + gMonoTableR[px[2]]) >> 8;
}

// Runs the enabled steps of the chain on the colour bytes of px into out[0..2].
template <bool Mono, bool Nega, bool Tint, bool Tone>
inline void BltChainApply(const BltColorChain& c, const uint8_t* px, int32_t out[3]) {
  int32_t g = 0;
  if constexpr (Mono) g = BltGrey(px);
  for (int k = 0; k < 3; ++k) {
    int32_t x = px[k];
    if constexpr (Mono) x = g + c.monoRow[x - g];
    if constexpr (Nega) {
      const int32_t n = 255 - x;
      x = n + c.negaRow[x - n];
    }
    if constexpr (Tint) x = c.tint[k] + c.tintRow[x - c.tint[k]];
    if constexpr (Tone) x = c.toneTarget[k] + c.toneRow[k][x - c.toneTarget[k]];
    out[k] = x;
  }
}

// Mask limits: the shift is the low byte, at most 8; the level is clamped to -(255 << shift)..255.
struct BltMaskLimits {
  int32_t shift;
  int32_t level;
  int32_t lowEnd;  // -(255 << shift): a mask at this level lets no pixel count
};
BltMaskLimits BltLimitMask(int32_t shiftField, int32_t levelField);

// The value of every mask byte m: ((invert ? 255 - m : m) << shift) + level, clamped to 0..255.
void BltPrepareMaskValues(uint8_t values[256], int32_t invert, int32_t shift, int32_t level);

// The non-negative remainder of a position difference by a tile size of at least 1.
int32_t BltPhase(int64_t diff, int32_t size);
