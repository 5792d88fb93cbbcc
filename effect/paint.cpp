// One-colour paint primitives: the colour is settled once per call, then one of four forms (solid,
// alpha, pattern, pattern and alpha) walks the clipped rectangle or line.
#include "effect/paint.h"

#include <array>
#include <cstring>

#include "blit/color.h"
#include "effect/lanes.h"

EffPaintState gEffPaintState;

namespace {

constexpr uint32_t kPaintFormPattern = 1, kPaintFormAlpha = 2;
using EffPaintFn = void (*)();

// The final colour: the chain steps that are on, applied once to the given colour.
void EffPaintColor(const EffPaintParams& p) {
  EffPaintState& st = gEffPaintState;
  BltColorChain chain;
  BltPrepareSteps(&chain, p.steps, p.mode == 2);
  // Every step that is off is the identity (its row is B[255] or its tone 0), so the whole chain
  // runs once on the colour.
  const uint8_t in[3] = {uint8_t(p.blue), uint8_t(p.green), uint8_t(p.red)};
  int32_t out[3];
  BltChainApply<true, true, true, true>(chain, in, out);
  const uint8_t cur[3] = {uint8_t(out[0]), uint8_t(out[1]), uint8_t(out[2])};
  std::memcpy(st.color, cur, 3);
  st.word = 0xFF000000u | uint32_t(cur[2]) << 16 | uint32_t(cur[1]) << 8 | cur[0];
}

template <uint32_t Form>
inline void EffPaintPixel(const EffPaintState& st, int32_t* const* B, int32_t* const* L, uint8_t* p,
                          uint8_t m) {
  constexpr bool Pattern = Form & kPaintFormPattern, Alpha = Form & kPaintFormAlpha;
  const int32_t* row = st.alphaRow;
  if constexpr (Pattern) {
    const int32_t mv = st.pattern.value[m];
    if (mv == 0) return;
    const int32_t v = Alpha ? L[mv][st.alpha] : mv;
    if (v == 0) return;
    if (!Alpha && v == 255) {
      std::memcpy(p, &st.word, 4);
      return;
    }
    row = B[v];
  }
  if constexpr (!Pattern && !Alpha) {
    std::memcpy(p, &st.word, 4);
  } else {
    for (int k = 0; k < 3; ++k) p[k] = uint8_t(p[k] + row[st.color[k] - p[k]]);
  }
}

template <uint32_t Form>
void EffPaintRectLoop() {
  const EffPaintState st = gEffPaintState;  // locals: byte stores would otherwise force reloads
  if constexpr (Form == 0) {
    if (const EffLanesLoops* lanes = EffLanes()) {
      lanes->fill(st.rect.first, st.rect.cols, st.rect.rows, st.rect.rowStep, st.word);
      return;
    }
    // Solid: the first row word by word, every other row copied from it.
    const uint32_t word = st.word;
    uint8_t* const first = st.rect.first;
    for (int32_t x = 0; x < st.rect.cols; ++x) std::memcpy(first + ptrdiff_t(x) * 4, &word, 4);
    for (int32_t y = 1; y < st.rect.rows; ++y)
      std::memcpy(first + y * st.rect.rowStep, first, size_t(st.rect.cols) * 4);
  } else {
    int32_t* const* const B = gBlendTable;
    int32_t* const* const L = gLevelTable;
    EffWalkRect<(Form & kPaintFormPattern) != 0>(
        st.rect, st.pattern, [&](uint8_t* p, uint8_t m) { EffPaintPixel<Form>(st, B, L, p, m); });
  }
}

template <uint32_t Form>
void EffPaintLineLoop() {
  const EffPaintState st = gEffPaintState;
  int32_t* const* const B = gBlendTable;
  int32_t* const* const L = gLevelTable;
  EffWalkLine<(Form & kPaintFormPattern) != 0>(
      st.line, st.pattern, [&](uint8_t* p, uint8_t m) { EffPaintPixel<Form>(st, B, L, p, m); });
}

const std::array<EffPaintFn, 4> gEffPaintRectLoops = {&EffPaintRectLoop<0>, &EffPaintRectLoop<1>,
                                                      &EffPaintRectLoop<2>, &EffPaintRectLoop<3>};
const std::array<EffPaintFn, 4> gEffPaintLineLoops = {&EffPaintLineLoop<0>, &EffPaintLineLoop<1>,
                                                      &EffPaintLineLoop<2>, &EffPaintLineLoop<3>};

// The checks every shape makes before its clip; false when nothing is drawn.
bool EffPaintLimits(const EffPaintParams& p) {
  if (!EffMaskSetup(&gEffPaintState.pattern, p.area)) return false;
  return p.area.dst != nullptr && (p.alpha & 0xFF) != 0;
}

// Colour, alpha and pattern phases for the first pixel; returns the form.
uint32_t EffPaintPrepare(const EffPaintParams& p, int32_t firstX, int32_t firstY) {
  EffPaintState& st = gEffPaintState;
  EffPaintColor(p);
  st.alpha = p.alpha & 0xFF;
  st.alphaRow = gBlendTable[st.alpha];
  EffMaskPhase(&st.pattern, firstX, firstY);
  return (st.pattern.data ? kPaintFormPattern : 0) | (st.alpha != 255 ? kPaintFormAlpha : 0);
}

}  // namespace

void EffPaintRect(EffPaintParams p) {
  EffPaintState& st = gEffPaintState;
  if (!EffPaintLimits(p) || !EffClipRect(p.area, &st.rect)) return;
  gEffPaintRectLoops[EffPaintPrepare(p, st.rect.x1, st.rect.y1)]();
}

void EffPaintLine(EffPaintParams p) {
  EffPaintState& st = gEffPaintState;
  if (!EffPaintLimits(p) || !EffClipLine(p.area, &st.line)) return;
  gEffPaintLineLoops[EffPaintPrepare(p, st.line.x1, st.line.y1)]();
}

void EffPaintBox(EffPaintParams p) { EffBoxOf(p, EffPaintLine); }
