/*
 * Turns colour and mask settings into table rows and lookup values that pixel loops then index.
 * Brightness is folded into the tones first, because the tone rows are picked from the folded
 * results; likewise the mask values take a shift and level that are already limited.
 */
#include "blit/color.h"

#include <algorithm>

bool BltFoldTones(int32_t tone[3], int32_t brightness, bool negate) {
  const int32_t b = std::clamp(brightness, -255, 255);
  bool any = false;
  for (int i = 0; i < 3; ++i) {
    int32_t t = std::clamp(tone[i], -255, 255);
    // Integer division truncates toward zero, as the fold requires.
    if (b < 0) t += b * (t + 255) / 255;
    // Moves the tone by the brightness's share of the distance left to 255, so it cannot
    // overshoot: tone 100 with brightness 51 gives 100 + 51 * 155 / 255 = 131.
    if (b > 0) t += b * (255 - t) / 255;
    if (negate) t = -t;
    tone[i] = t;
    any = any || t != 0;
  }
  return any;
}

void BltPrepareChain(BltColorChain* chain, int32_t mono, int32_t nega, int32_t tintR, int32_t tintG,
                     int32_t tintB, int32_t tintLevel, const int32_t foldedTone[3]) {
  // The chain keeps pointers into gBlendTable, so the table must be filled first and outlive the
  // chain's use.
  chain->monoRow = gBlendTable[255 - (mono & 0xFF)];
  chain->negaRow = gBlendTable[255 - (nega & 0xFF)];
  // A tint level of 0 leaves the colour as it is: row B[255] with colour 0 is the identity.
  chain->tintRow = gBlendTable[255 - (tintLevel & 0xFF)];
  chain->tint[0] = chain->tint[1] = chain->tint[2] = 0;
  if ((tintLevel & 0xFF) != 0) {
    chain->tint[0] = tintB & 0xFF;
    chain->tint[1] = tintG & 0xFF;
    chain->tint[2] = tintR & 0xFF;
  }
  // Folded tones come red, green, blue; the chain is indexed by pixel byte (blue first).
  for (int k = 0; k < 3; ++k) {
    const int32_t t = foldedTone[2 - k];
    chain->toneTarget[k] = t >= 0 ? 255 : 0;
    // Needs a tone within -255..255 to stay inside the table: -55 picks row 200 with target 0.
    chain->toneRow[k] = gBlendTable[t >= 0 ? 255 - t : 255 + t];
  }
}

bool BltPrepareSteps(BltColorChain* chain, const BltColorSteps& steps, bool negateTones) {
  int32_t tone[3] = {steps.toneR, steps.toneG, steps.toneB};
  const bool any = BltFoldTones(tone, steps.brightness, negateTones);
  BltPrepareChain(chain, steps.mono, steps.nega, steps.tintR, steps.tintG, steps.tintB,
                  steps.tintLevel, tone);
  return any;
}

BltMaskLimits BltLimitMask(int32_t shiftField, int32_t levelField) {
  BltMaskLimits m;
  m.shift = std::min<int32_t>(shiftField & 0xFF, 8);
  // At this level even mask byte 255 comes to 0: with shift 1, 510 - 510.
  m.lowEnd = -(255 << m.shift);
  m.level = std::clamp(levelField, m.lowEnd, 255);
  return m;
}

void BltPrepareMaskValues(uint8_t values[256], int32_t invert, int32_t shift, int32_t level) {
  for (int32_t m = 0; m < 256; ++m) {
    const int32_t v = ((invert ? 255 - m : m) << shift) + level;
    values[m] = static_cast<uint8_t>(std::clamp(v, 0, 255));
  }
}

int32_t BltPhase(int64_t diff, int32_t size) {
  int64_t r = diff % size;
  // The remainder takes the sign of diff: -3 by 8 gives -3, corrected to 5.
  if (r < 0) r += size;
  return static_cast<int32_t>(r);
}
