// One pixel of a compositor loop member of blend modes 0 to 2: the coverage (source alpha,
// opacity, mask), the colour steps (grey, negative, tint, tone) on the source colour, then the
// combine of the mode. The one-pixel form of every member, and the tail of each row of the vector
// forms.
#pragma once
#include <cstdint>

#include "blit/color.h"
#include "blit/compose.h"
#include "blit/loop.h"
#include "blit/walk.h"

// One pixel of member F of mode Mode; m is the pixel's mask byte.
template <uint32_t Mode, uint32_t F>
inline void BltPixel(const BltState& st, int32_t* const* B, int32_t* const* L, uint8_t* d,
                     const uint8_t* s, uint8_t m) {
  constexpr bool E = F & kBltSrcAlpha, P = F & kBltOpacity, T = F & kBltTint, N = F & kBltTone;
  constexpr bool M = F & kBltMono, G = F & kBltNega, K = F & kBltMask;
  constexpr bool colour = T || N || M || G;
  constexpr bool weighted = E || P || K;
  // Members without colour effects and without opacity write a fully covered pixel whole.
  constexpr bool wholeWord = Mode == 0 && !colour && !P;
  const int32_t o = st.opacity;
  int32_t c = 255;
  if constexpr (E) {
    c = s[3];
    if (c == 0) return;
  }
  if constexpr (P) {
    c = E ? L[c][o] : o;
    if (c == 0) return;
  }
  if constexpr (K) {
    const int32_t mv = st.maskValue[m];
    if (mv == 0) return;
    c = (E || P) ? L[mv][c] : mv;
    if (c == 0) return;
  }
  if constexpr (wholeWord) {
    if (c == 255) {
      BltCopyPixel(d, s);
      return;
    }
  }
  int32_t x[3];
  if constexpr (colour) {
    BltChainApply<M, G, T, N>(st.chain, s, x);
  } else {
    x[0] = s[0];
    x[1] = s[1];
    x[2] = s[2];
  }
  if constexpr (Mode == 0) {
    if constexpr (!weighted) {
      d[0] = uint8_t(x[0]);
      d[1] = uint8_t(x[1]);
      d[2] = uint8_t(x[2]);
    } else {
      const int32_t* row = P && !E && !K ? st.opacityRow : B[c];
      for (int k = 0; k < 3; ++k) d[k] = uint8_t(d[k] + row[x[k] - d[k]]);
    }
  } else {
    const int32_t* lv = L[c];
    for (int k = 0; k < 3; ++k) {
      const int32_t add = weighted ? lv[x[k]] : x[k];
      if constexpr (Mode == 1) {
        const int32_t v = d[k] + add;
        d[k] = uint8_t(v > 255 ? 255 : v);
      } else {
        const int32_t v = d[k] - add;
        d[k] = uint8_t(v < 0 ? 0 : v);
      }
    }
  }
}
