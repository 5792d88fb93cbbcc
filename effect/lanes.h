// The vector forms of the effect primitives (effect/lanes_rows.h), one set per form of
// blit/lanes.h, and the set of the form in use.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "effect/filter.h"

using EffFilterRowsFn = void (*)(const EffFilterState&);

struct EffLanesLoops {
  // The sixty members of the effect filter on rectangles, indexed as the one-pixel loops.
  std::array<EffFilterRowsFn, 60> filterRect;
  // The solid fill: rows of cols pixels from first, rowStep bytes apart, each pixel the word.
  void (*fill)(uint8_t* first, int32_t cols, int32_t rows, ptrdiff_t rowStep, uint32_t word);
  // One row of the stretched copy: destination pixel j becomes source pixel columns[j]. The two
  // rows must not share memory.
  void (*stretchRow)(uint8_t* d, const uint8_t* s, const int32_t* columns, int32_t count);
};
extern const EffLanesLoops gEffLanesSse2;
extern const EffLanesLoops gEffLanesAvx2;

// The vector form in use, or null for the one-pixel form.
const EffLanesLoops* EffLanes();
