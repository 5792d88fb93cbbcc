// One-colour painting of a rectangle, a line or a box outline, solid or blended by a constant
// alpha and a tiled 8-bit pattern. The colour passes once per call through the colour-effect chain
// (grey, negative, tint, tone with brightness). Not re-entrant: main thread only.
#pragma once
#include <cstdint>

#include "blit/color.h"
#include "effect/walk.h"

// The argument record. The defaults are "whole picture, solid black, no effect".
struct EffPaintParams {
  EffArea area =
      {};           // the picture, the rectangle, line or box, the clip and the pattern (its mask)
  int32_t red = 0;  // low bytes
  int32_t green = 0;
  int32_t blue = 0;
  BltColorSteps steps = {};  // run once on the colour
  int32_t alpha = 255;       // low byte; 0 draws nothing
  int32_t mode = 0;          // 2 negates the folded tones
};

// The prepared state of one call.
struct EffPaintState {
  uint8_t color[3];  // final colour, bytes blue, green, red
  uint32_t word;     // the solid colour word, alpha byte 255
  int32_t alpha;
  const int32_t* alphaRow;
  EffRectWalk rect;
  EffLineWalk line;
  EffMaskTile pattern;
};
extern EffPaintState gEffPaintState;

void EffPaintRect(EffPaintParams p);
void EffPaintLine(EffPaintParams p);
void EffPaintBox(EffPaintParams p);
