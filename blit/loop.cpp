// Pixel loops of blend modes 0 (blend), 1 (add) and 2 (subtract): one member per combination of
// the seven features, each generated from one template so that a pixel runs only the steps of its
// member's features. Per pixel: the coverage (source alpha, opacity, mask), the colour steps (grey,
// negative, tint, tone) on the source colour, then the combine of the mode.
#include "blit/loop.h"

#include <array>
#include <cstring>
#include <utility>

#include "blit/lanes.h"
#include "blit/pixel.h"
#include "blit/walk.h"

namespace {

template <uint32_t Mode, uint32_t F>
void BltLoopT() {
  const BltState st = gBltState;  // locals: byte stores would otherwise force reloads
  if constexpr (Mode == 0 && F == 0) {
    BltCopyRows(st);
    return;
  }
  const BltRowsFn rows = BltLanesRows(Mode, F);
  if (rows && !BltAreasOverlap(st)) {
    rows(st);
    return;
  }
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

BltRowsFn BltLanesRows(uint32_t mode, uint32_t index) {
  switch (gBltLanes) {
    case kBltLanesSse2:
      return gBltRowsSse2[mode][index];
    case kBltLanesAvx2:
      return gBltRowsAvx2[mode][index];
    default:
      return nullptr;
  }
}
