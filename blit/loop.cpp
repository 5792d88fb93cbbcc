// Pixel loops of blend modes 0 (blend), 1 (add) and 2 (subtract): one member per combination of
// the seven features, each generated from one template so that a pixel runs only the steps of its
// member's features. Per pixel: the coverage (source alpha, opacity, mask), the colour steps (grey,
// negative, tint, tone) on the source colour, then the combine of the mode.
#include "blit/loop.h"

#include <array>
#include <cstring>
#include <utility>

#include "blit/quad.h"
#include "blit/walk.h"

namespace {

// One pixel of member F of mode Mode.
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

#if defined(__SSE2__)
// Every member also has a four-pixel form (blit/quad.h), exact to the tables. It reads four
// source and destination pixels ahead, so it runs only when the two areas do not share memory.

// Whether the source and destination areas of the prepared call share any byte.
inline bool BltAreasOverlap(const BltState& st) {
  const ptrdiff_t rowBytes = ptrdiff_t(st.cols) * 4;
  const ptrdiff_t srcSpan = (st.srcStep + rowBytes) * (st.rows - 1) + rowBytes;
  const ptrdiff_t dstRow = st.dstStep + rowBytes;
  const uintptr_t s0 = reinterpret_cast<uintptr_t>(st.src), s1 = s0 + uintptr_t(srcSpan);
  uintptr_t d0 = reinterpret_cast<uintptr_t>(st.dst);
  uintptr_t d1 = d0 + uintptr_t(dstRow * (st.rows - 1) + rowBytes);
  if (dstRow < 0) {
    d1 = d0 + uintptr_t(rowBytes);
    d0 = d0 - uintptr_t(-dstRow * (st.rows - 1));
  }
  return s0 < d1 && d0 < s1;
}

template <uint32_t Mode, uint32_t F>
void BltQuadRows(const BltState& st) {
  constexpr bool E = F & kBltSrcAlpha, P = F & kBltOpacity, T = F & kBltTint, N = F & kBltTone;
  constexpr bool M = F & kBltMono, G = F & kBltNega, K = F & kBltMask;
  constexpr bool colour = T || N || M || G;
  constexpr bool weighted = E || P || K;
  constexpr bool wholeWord = Mode == 0 && !P && !colour;
  // BltCopy prepares no chain; only members with colour effects read it.
  BltQuadChain chain{};
  if constexpr (colour) chain = BltQuadChainOf(st.chain);
  int32_t* const* const B = gBlendTable;
  int32_t* const* const L = gLevelTable;
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi32(255);
  const __m128i opacity = _mm_set1_epi32(st.opacity);
  const __m128i colourBytes = _mm_set1_epi32(0x00FFFFFF);
  const ptrdiff_t dstRow = st.dstStep + ptrdiff_t(st.cols) * 4;
  const ptrdiff_t srcRow = st.srcStep + ptrdiff_t(st.cols) * 4;
  const uint8_t* maskRow = st.maskRow;
  ptrdiff_t dOff = 0, sOff = 0;
  for (int32_t y = 0; y < st.rows; ++y, dOff += dstRow, sOff += srcRow) {
    uint8_t* d = st.dst + dOff;
    const uint8_t* s = st.src + sOff;
    int32_t col = st.maskCol0;
    int32_t x = 0;
    for (; x + 4 <= st.cols; x += 4, d += 16, s += 16) {
      const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
      __m128i out;
      if constexpr (weighted) {
        // Coverage per pixel in 32-bit lanes: source alpha, then opacity, then the mask.
        __m128i c = E ? _mm_srli_epi32(sv, 24) : full;
        if constexpr (P) c = E ? BltDiv255(_mm_mullo_epi16(c, opacity)) : opacity;
        if constexpr (K) {
          int32_t mv[4];
          for (int i = 0; i < 4; ++i) {
            mv[i] = st.maskValue[maskRow[col]];
            if (++col == st.maskWidth) col = 0;
          }
          const __m128i m = _mm_setr_epi32(mv[0], mv[1], mv[2], mv[3]);
          c = (E || P) ? BltDiv255(_mm_mullo_epi16(m, c)) : m;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(c, zero)) == 0xFFFF) continue;
        const __m128i isFull = _mm_cmpeq_epi32(c, full);
        if (wholeWord && _mm_movemask_epi8(isFull) == 0xFFFF) {
          _mm_storeu_si128(reinterpret_cast<__m128i*>(d), sv);
          continue;
        }
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        const __m128i xv = colour ? BltQuadChainApply<M, G, T, N>(chain, sv, s) : sv;
        __m128i cLo, cHi;
        BltQuadSpread(c, &cLo, &cHi);
        if constexpr (Mode == 0) {
          out = BltQuadBlend(dv, xv, cLo, cHi);
          if constexpr (wholeWord)
            out = _mm_or_si128(_mm_and_si128(isFull, sv), _mm_andnot_si128(isFull, out));
        } else {
          const __m128i v =
              _mm_packus_epi16(BltDiv255(_mm_mullo_epi16(_mm_unpacklo_epi8(xv, zero), cLo)),
                               BltDiv255(_mm_mullo_epi16(_mm_unpackhi_epi8(xv, zero), cHi)));
          out = Mode == 1 ? _mm_adds_epu8(dv, v) : _mm_subs_epu8(dv, v);
        }
      } else {
        // Full coverage: the colour bytes take the effects' result, byte 3 stays.
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        const __m128i xv = colour ? BltQuadChainApply<M, G, T, N>(chain, sv, s) : sv;
        const __m128i v = _mm_and_si128(xv, colourBytes);
        if constexpr (Mode == 0)
          out = _mm_or_si128(v, _mm_andnot_si128(colourBytes, dv));
        else
          out = Mode == 1 ? _mm_adds_epu8(dv, v) : _mm_subs_epu8(dv, v);
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), out);
    }
    for (; x < st.cols; ++x, d += 4, s += 4) {
      BltPixel<Mode, F>(st, B, L, d, s, K ? maskRow[col] : uint8_t(0));
      if (K && ++col == st.maskWidth) col = 0;
    }
    if constexpr (K) {
      maskRow += st.maskWidth;
      if (maskRow == st.maskEnd) maskRow = st.mask;
    }
  }
}
#endif

template <uint32_t Mode, uint32_t F>
void BltLoopT() {
  const BltState st = gBltState;  // locals: byte stores would otherwise force reloads
  if constexpr (Mode == 0 && F == 0) {
    BltCopyRows(st);
    return;
  }
#if defined(__SSE2__)
  if (!BltAreasOverlap(st)) {
    BltQuadRows<Mode, F>(st);
    return;
  }
#endif
  int32_t* const* const B = gBlendTable;
  int32_t* const* const L = gLevelTable;
  BltWalk<(F & kBltMask) != 0>(
      st, [&](uint8_t* d, const uint8_t* s, uint8_t m) { BltPixel<Mode, F>(st, B, L, d, s, m); });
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
