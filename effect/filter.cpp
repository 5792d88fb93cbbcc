// The effect filter on rectangles, lines and boxes. A dispatcher checks, clips and prepares every
// row and phase once per call; one loop per combination of effect set and form (opaque, mask,
// alpha, alpha and mask) then does the pixels, for rectangles and for lines.
#include "effect/filter.h"

#include <array>
#include <utility>

#include "effect/lanes.h"
#include "effect/pixel.h"

EffFilterState gEffFilterState;

namespace {

using EffLoopFn = void (*)();

template <uint32_t Member>
void EffFilterRectLoop() {
  constexpr uint32_t Set = (Member >> 2) + 1, Form = Member & 3;
  const EffFilterState st = gEffFilterState;  // locals: see the compositor loops
  int32_t* const* const B = gBlendTable;
  int32_t* const* const L = gLevelTable;
  if (const EffLanesLoops* lanes = EffLanes()) {
    lanes->filterRect[Member](st);
    return;
  }
  EffWalkRect<(Form & kEffFormMask) != 0>(
      st.rect, st.mask, [&](uint8_t* p, uint8_t m) { EffFilterPixel<Set, Form>(st, B, L, p, m); });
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
