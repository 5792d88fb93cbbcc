// One pixel of an effect filter loop member: the colour-effect chain, then the combine of the
// member's form (opaque, mask, alpha, alpha and mask). The one-pixel form of every member, and the
// tail of each row of the vector forms.
#pragma once
#include <cstdint>

#include "blit/color.h"
#include "effect/filter.h"

// Effect bits of a loop member; the member index is 4 x (effect bits - 1) + form, so the fifteen
// non-empty effect sets in four forms give sixty members.
constexpr uint32_t kEffMono = 1, kEffNega = 2, kEffTint = 4, kEffTone = 8;
constexpr uint32_t kEffFormMask = 1, kEffFormAlpha = 2;

// The chain on one pixel, then the combine of its form. The grey comes from the pixel before any
// byte changes.
template <uint32_t Set, uint32_t Form>
inline void EffFilterPixel(const EffFilterState& st, int32_t* const* B, int32_t* const* L,
                           uint8_t* p, uint8_t m) {
  constexpr bool Mask = Form & kEffFormMask, Alpha = Form & kEffFormAlpha;
  int32_t v = 255;
  if constexpr (Mask) {
    const int32_t mv = st.mask.value[m];
    if (mv == 0) return;
    v = Alpha ? L[mv][st.alpha] : mv;
    if (v == 0) return;
  }
  int32_t x[3];
  BltChainApply<(Set & kEffMono) != 0, (Set & kEffNega) != 0, (Set & kEffTint) != 0,
                (Set & kEffTone) != 0>(st.chain, p, x);
  if constexpr (Mask || Alpha) {
    const int32_t* row = Mask ? B[v] : st.alphaRow;
    for (int k = 0; k < 3; ++k) p[k] = uint8_t(p[k] + row[x[k] - p[k]]);
  } else {
    for (int k = 0; k < 3; ++k) p[k] = uint8_t(x[k]);
  }
}
