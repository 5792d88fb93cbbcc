// The effect filter on rectangles, lines and boxes. A dispatcher checks, clips and prepares every
// row and phase once per call; one loop per combination of effect set and form (opaque, mask,
// alpha, alpha and mask) then does the pixels, for rectangles and for lines.
#include "effect/filter.h"

#include <array>
#include <utility>

#include "blit/quad.h"

EffFilterState gEffFilterState;

namespace {

// Effect bits of a loop member; the member index is 4 x (effect bits - 1) + form, so the fifteen
// non-empty effect sets in four forms give sixty members.
constexpr uint32_t kEffMono = 1, kEffNega = 2, kEffTint = 4, kEffTone = 8;
constexpr uint32_t kEffFormMask = 1, kEffFormAlpha = 2;

using EffLoopFn = void (*)();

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

#if defined(__SSE2__)
// The rectangle four pixels at a time (blit/quad.h, exact to the tables), the rest of each row
// one by one. Each pixel depends only on itself, so reading four ahead in place is safe.
template <uint32_t Set, uint32_t Form>
void EffFilterRectQuads(const EffFilterState& st, int32_t* const* B, int32_t* const* L) {
  constexpr bool Mask = Form & kEffFormMask, Alpha = Form & kEffFormAlpha;
  constexpr bool M = Set & kEffMono, G = Set & kEffNega, C = Set & kEffTint, N = Set & kEffTone;
  const BltQuadChain chain = BltQuadChainOf(st.chain);
  const __m128i zero = _mm_setzero_si128();
  const __m128i alpha = _mm_set1_epi32(st.alpha);
  const __m128i colourBytes = _mm_set1_epi32(0x00FFFFFF);
  const EffRectWalk& w = st.rect;
  const EffMaskTile& m = st.mask;
  int32_t row = m.row0;
  ptrdiff_t rowOff = 0;
  for (int32_t y = 0; y < w.rows; ++y, rowOff += w.rowStep) {
    uint8_t* p = w.first + rowOff;
    const uint8_t* maskRow = Mask ? m.data + ptrdiff_t(row) * m.width : nullptr;
    int32_t col = m.col0;
    int32_t x = 0;
    for (; x + 4 <= w.cols; x += 4, p += 16) {
      const __m128i pv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      __m128i level = alpha;
      if constexpr (Mask) {
        int32_t mv[4];
        for (int i = 0; i < 4; ++i) {
          mv[i] = m.value[maskRow[col]];
          if (++col == m.width) col = 0;
        }
        level = _mm_setr_epi32(mv[0], mv[1], mv[2], mv[3]);
        if constexpr (Alpha) level = BltDiv255(_mm_mullo_epi16(level, alpha));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(level, zero)) == 0xFFFF) continue;
      }
      const __m128i xv = BltQuadChainApply<M, G, C, N>(chain, pv, p);
      __m128i out;
      if constexpr (!Mask && !Alpha) {
        out = _mm_or_si128(_mm_and_si128(xv, colourBytes), _mm_andnot_si128(colourBytes, pv));
      } else {
        __m128i cLo, cHi;
        BltQuadSpread(level, &cLo, &cHi);
        out = BltQuadBlend(pv, xv, cLo, cHi);
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p), out);
    }
    for (; x < w.cols; ++x, p += 4) {
      EffFilterPixel<Set, Form>(st, B, L, p, Mask ? maskRow[col] : uint8_t(0));
      if (Mask && ++col == m.width) col = 0;
    }
    if constexpr (Mask) {
      if (++row == m.height) row = 0;
    }
  }
}
#endif

template <uint32_t Member>
void EffFilterRectLoop() {
  constexpr uint32_t Set = (Member >> 2) + 1, Form = Member & 3;
  const EffFilterState st = gEffFilterState;  // locals: see the compositor loops
  int32_t* const* const B = gBlendTable;
  int32_t* const* const L = gLevelTable;
#if defined(__SSE2__)
  EffFilterRectQuads<Set, Form>(st, B, L);
#else
  EffWalkRect<(Form & kEffFormMask) != 0>(
      st.rect, st.mask, [&](uint8_t* p, uint8_t m) { EffFilterPixel<Set, Form>(st, B, L, p, m); });
#endif
}

template <uint32_t Member>
void EffFilterLineLoop() {
  constexpr uint32_t Set = (Member >> 2) + 1, Form = Member & 3;
  const EffFilterState st = gEffFilterState;  // locals: see the compositor loops
  int32_t* const* const B = gBlendTable;
  int32_t* const* const L = gLevelTable;
  EffWalkLine<(Form & kEffFormMask) != 0>(
      st.line, st.mask, [&](uint8_t* p, uint8_t m) { EffFilterPixel<Set, Form>(st, B, L, p, m); });
}

template <uint32_t... I>
constexpr std::array<EffLoopFn, 60> EffMakeRectLoops(std::integer_sequence<uint32_t, I...>) {
  return {&EffFilterRectLoop<I>...};
}
template <uint32_t... I>
constexpr std::array<EffLoopFn, 60> EffMakeLineLoops(std::integer_sequence<uint32_t, I...>) {
  return {&EffFilterLineLoop<I>...};
}
const std::array<EffLoopFn, 60> gEffFilterRectLoops =
    EffMakeRectLoops(std::make_integer_sequence<uint32_t, 60>{});
const std::array<EffLoopFn, 60> gEffFilterLineLoops =
    EffMakeLineLoops(std::make_integer_sequence<uint32_t, 60>{});

// The checks and preparations that rectangles and lines share, up to the clip. Returns false when
// the call draws nothing.
bool EffFilterLimits(const EffFilterParams& p) {
  if (!EffMaskSetup(&gEffFilterState.mask, p.area)) return false;
  return p.area.dst != nullptr;
}

// Effect rows, tones and the form; returns the member index, or -1 when there is no effect or the
// mode is not 0.
int32_t EffFilterPrepare(const EffFilterParams& p, int32_t firstX, int32_t firstY) {
  EffFilterState& st = gEffFilterState;
  const bool anyTone = BltPrepareSteps(&st.chain, p.steps, false);
  st.alpha = p.alpha & 0xFF;
  st.alphaRow = gBlendTable[st.alpha];
  EffMaskPhase(&st.mask, firstX, firstY);
  const BltColorSteps& e = p.steps;
  const uint32_t set = ((e.mono & 0xFF) ? kEffMono : 0) | ((e.nega & 0xFF) ? kEffNega : 0) |
                       ((e.tintLevel & 0xFF) ? kEffTint : 0) | (anyTone ? kEffTone : 0);
  if (set == 0 || p.mode != 0) return -1;
  const uint32_t form = (st.mask.data ? kEffFormMask : 0) | (st.alpha != 255 ? kEffFormAlpha : 0);
  return int32_t((set - 1) * 4 + form);
}

}  // namespace

void EffFilterRect(EffFilterParams p) {
  EffFilterState& st = gEffFilterState;
  if (!EffFilterLimits(p) || !EffClipRect(p.area, &st.rect)) return;
  const int32_t member = EffFilterPrepare(p, st.rect.x1, st.rect.y1);
  if (member >= 0) gEffFilterRectLoops[member]();
}

void EffFilterLine(EffFilterParams p) {
  EffFilterState& st = gEffFilterState;
  if (!EffFilterLimits(p) || !EffClipLine(p.area, &st.line)) return;
  const int32_t member = EffFilterPrepare(p, st.line.x1, st.line.y1);
  if (member >= 0) gEffFilterLineLoops[member]();
}

void EffFilterBox(EffFilterParams p) { EffBoxOf(p, EffFilterLine); }
