// Four pixels at a time with SSE2, bit for bit equal to the table rules: every weighting is
// computed as floor(n / 255) = (n x 0x8081) >> 23, which is exact for 0 <= n <= 65535, so
// B[c](k) = sign(k) floor(c |k| / 255) and L[i][n] = floor(i n / 255) come out as the tables hold
// them. The grey still comes from the grey-weight tables. Used by the compositor's loops and the
// effect filter on rectangles; without SSE2 they keep their one-pixel form only.
#pragma once
#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstdint>

#include "blit/color.h"

// floor(n / 255) in 16-bit lanes.
inline __m128i BltDiv255(__m128i n) {
  return _mm_srli_epi16(_mm_mulhi_epu16(n, _mm_set1_epi16(short(0x8081))), 7);
}

// from + B[r](x - from) in 16-bit lanes, the positive and negative differences weighted apart.
inline __m128i BltLerp16(__m128i from, __m128i x, __m128i r) {
  const __m128i up = BltDiv255(_mm_mullo_epi16(_mm_subs_epu16(x, from), r));
  const __m128i down = BltDiv255(_mm_mullo_epi16(_mm_subs_epu16(from, x), r));
  return _mm_sub_epi16(_mm_add_epi16(from, up), down);
}

// The colour-effect chain's strengths and colours in 16-bit lanes (two pixels of four lanes; the
// alpha lane's result is never used).
struct BltQuadChain {
  __m128i mono, nega, tint, tintColour, tone, toneTarget;
};

inline __m128i BltLanes(int32_t b, int32_t g, int32_t r) {
  return _mm_set_epi16(0, short(r), short(g), short(b), 0, short(r), short(g), short(b));
}

// A row's strength is its entry at 255: B[a](255) = a.
inline BltQuadChain BltQuadChainOf(const BltColorChain& c) {
  BltQuadChain q;
  q.mono = _mm_set1_epi16(short(c.monoRow[255]));
  q.nega = _mm_set1_epi16(short(c.negaRow[255]));
  q.tint = _mm_set1_epi16(short(c.tintRow[255]));
  q.tintColour = BltLanes(c.tint[0], c.tint[1], c.tint[2]);
  q.tone = BltLanes(c.toneRow[0][255], c.toneRow[1][255], c.toneRow[2][255]);
  q.toneTarget = BltLanes(c.toneTarget[0], c.toneTarget[1], c.toneTarget[2]);
  return q;
}

// Grey, negative, tint and tone on two pixels in 16-bit lanes; grey0 and grey1 are their greys.
template <bool M, bool G, bool T, bool N>
inline __m128i BltQuadChainHalf(const BltQuadChain& q, __m128i x, int32_t grey0, int32_t grey1) {
  if constexpr (M) {
    const __m128i g = _mm_set_epi16(short(grey1), short(grey1), short(grey1), short(grey1),
                                    short(grey0), short(grey0), short(grey0), short(grey0));
    x = BltLerp16(g, x, q.mono);
  }
  if constexpr (G) x = BltLerp16(_mm_sub_epi16(_mm_set1_epi16(255), x), x, q.nega);
  if constexpr (T) x = BltLerp16(q.tintColour, x, q.tint);
  if constexpr (N) x = BltLerp16(q.toneTarget, x, q.tone);
  return x;
}

template <bool M, bool G, bool T, bool N>
inline __m128i BltQuadChainApply(const BltQuadChain& q, __m128i sv, const uint8_t* s) {
  int32_t g[4] = {0, 0, 0, 0};
  if constexpr (M)
    for (int i = 0; i < 4; ++i) g[i] = BltGrey(s + 4 * i);
  const __m128i zero = _mm_setzero_si128();
  return _mm_packus_epi16(BltQuadChainHalf<M, G, T, N>(q, _mm_unpacklo_epi8(sv, zero), g[0], g[1]),
                          BltQuadChainHalf<M, G, T, N>(q, _mm_unpackhi_epi8(sv, zero), g[2], g[3]));
}

// d + B[c](x - d) per colour byte of four pixels, with the coverage c in 16-bit lanes (cLo for
// pixels 0 and 1, cHi for 2 and 3; an alpha lane of 0 keeps byte 3 of d).
inline __m128i BltQuadBlend(__m128i dv, __m128i xv, __m128i cLo, __m128i cHi) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i pos = _mm_subs_epu8(xv, dv), neg = _mm_subs_epu8(dv, xv);
  const auto half = [](__m128i p, __m128i n, __m128i d, __m128i c) {
    return _mm_sub_epi16(_mm_add_epi16(d, BltDiv255(_mm_mullo_epi16(p, c))),
                         BltDiv255(_mm_mullo_epi16(n, c)));
  };
  return _mm_packus_epi16(half(_mm_unpacklo_epi8(pos, zero), _mm_unpacklo_epi8(neg, zero),
                               _mm_unpacklo_epi8(dv, zero), cLo),
                          half(_mm_unpackhi_epi8(pos, zero), _mm_unpackhi_epi8(neg, zero),
                               _mm_unpackhi_epi8(dv, zero), cHi));
}

// Spreads four 32-bit coverages (0..255) over the colour lanes of two 16-bit halves; the alpha
// lanes get 0.
inline void BltQuadSpread(__m128i c, __m128i* lo, __m128i* hi) {
  const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  __m128i c16 = _mm_packs_epi32(c, c);
  c16 = _mm_unpacklo_epi16(c16, c16);
  *lo = _mm_and_si128(_mm_unpacklo_epi32(c16, c16), colourLanes);
  *hi = _mm_and_si128(_mm_unpackhi_epi32(c16, c16), colourLanes);
}

#endif
