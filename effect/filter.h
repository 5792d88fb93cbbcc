// The effect filter: the colour-effect chain (grey, negative, colour, tone with light) applied in
// place to a rectangle, a line or a box outline of a 32-bit picture, weakened by a constant alpha
// and a tiled 8-bit mask. Only bytes 0 to 2 change. Not re-entrant: main thread only.
#pragma once
#include <cstdint>

#include "blit/color.h"
#include "effect/walk.h"

// The argument record. The defaults are "whole picture, full strength, no effect".
struct EffFilterParams {
  void* dst = nullptr;  // null draws nothing
  int32_t width = 0;
  int32_t height = 0;
  int32_t x1 = 0;  // rectangle corners (any order), line end points or box corners
  int32_t y1 = 0;
  int32_t x2 = 0;
  int32_t y2 = 0;
  int32_t clipX1 = -1;  // inclusive; all four -1 = the whole picture
  int32_t clipY1 = -1;
  int32_t clipX2 = -1;
  int32_t clipY2 = -1;
  int32_t bottomUp = 0;
  const uint8_t* mask = nullptr;
  int32_t maskShift = 0;   // low byte, at most 8
  int32_t maskOffset = 0;  // clamped to -(255 << shift)..255; 255 ignores the mask
  int32_t maskWidth = 0;   // a mask of width or height below 1 counts as absent
  int32_t maskHeight = 0;
  int32_t maskOriginX = 0;
  int32_t maskOriginY = 0;
  int32_t maskInvert = 0;
  int32_t mono = 0;  // low bytes
  int32_t nega = 0;
  int32_t colorR = 0;
  int32_t colorG = 0;
  int32_t colorB = 0;
  int32_t colorLevel = 0;
  int32_t toneR = 0;  // -255..255
  int32_t toneG = 0;
  int32_t toneB = 0;
  int32_t light = 0;    // -255..255, folded into the tones
  int32_t alpha = 255;  // low byte
  int32_t mode = 0;     // must be 0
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
