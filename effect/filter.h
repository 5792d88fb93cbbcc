// The effect filter: the colour-effect chain (grey, negative, tint, tone with brightness) applied
// in place to a rectangle, a line or a box outline of a 32-bit picture, weakened by a constant
// alpha and a tiled 8-bit mask. Only bytes 0 to 2 change. Not re-entrant: main thread only.
#pragma once
#include <cstdint>

#include "blit/color.h"
#include "effect/walk.h"

// The argument record. The defaults are "whole picture, full strength, no effect".
struct EffFilterParams {
  EffArea area = {};         // the picture, the rectangle, line or box, the clip and the mask
  BltColorSteps steps = {};  // the effect chain; a call with every step off draws nothing
  int32_t alpha = 255;       // low byte
  int32_t mode = 0;          // must be 0
};

// The prepared state of one call.
struct EffFilterState {
  EffRectWalk rect;
  EffLineWalk line;
  EffMaskTile mask;
  BltColorChain chain;
  int32_t alpha;
  const int32_t* alphaRow;  // B[alpha]
};
extern EffFilterState gEffFilterState;

void EffFilterRect(EffFilterParams p);
void EffFilterLine(EffFilterParams p);
void EffFilterBox(EffFilterParams p);
