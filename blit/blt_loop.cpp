// Pixel loops of blend modes 0 (blend), 1 (add) and 2 (subtract): one member per combination of
// the seven features, each generated from one template so that a pixel runs only the steps of its
// member's features. Per pixel: the coverage (source alpha, opacity, mask), the colour steps (grey,
// negative, tint, tone) on the source colour, then the combine of the mode.
#include "blit/blt_loop.h"

#include <array>
#include <cstring>
#include <utility>

#include "blit/blt_walk.h"

namespace {

template <uint32_t Mode, uint32_t F>
void BltLoopT() {
  constexpr bool E = F & kBltSrcAlpha, P = F & kBltOpacity, T = F & kBltTint, N = F & kBltTone;
  constexpr bool M = F & kBltMono, G = F & kBltNega, K = F & kBltMask;
  constexpr bool colour = T || N || M || G;
  constexpr bool weighted = E || P || K;
  // Members without colour effects and without opacity write a fully covered pixel whole.
  constexpr bool wholeWord = Mode == 0 && !colour && !P;

  const BltState st = gBltState;  // locals: byte stores would otherwise force reloads
  if constexpr (Mode == 0 && F == 0) {
    BltCopyRows(st);
    return;
  }
  int32_t* const* const B = gBlendTable;
  int32_t* const* const L = gLevelTable;
  const int32_t o = st.opacity;

  BltWalk<K>(st, [&](uint8_t* d, const uint8_t* s, uint8_t m) {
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
    if constexpr (wholeWord && weighted) {
      if (c == 255) {
        std::memcpy(d, s, 4);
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
  });
}

template <uint32_t Mode, uint32_t... I>
constexpr std::array<BltLoopFn, 128> BltMakeLoops(std::integer_sequence<uint32_t, I...>) {
  return {&BltLoopT<Mode, I>...};
}

const std::array<BltLoopFn, 128> gBltLoops[3] = {
    BltMakeLoops<0>(std::make_integer_sequence<uint32_t, 128>{}),
    BltMakeLoops<1>(std::make_integer_sequence<uint32_t, 128>{}),
    BltMakeLoops<2>(std::make_integer_sequence<uint32_t, 128>{}),
};

}  // namespace

BltLoopFn BltLoopMember(uint32_t mode, uint32_t index) { return gBltLoops[mode][index]; }
