// One-colour painting of a rectangle, a line or a box outline, solid or blended by a constant
// alpha and a tiled 8-bit pattern. The colour passes once per call through the colour-effect chain
// (grey, negative, tint, tone with brightness). Not re-entrant: main thread only.
#pragma once
#include <cstdint>

#include "effect/walk.h"

// The argument record. The defaults are "whole picture, solid black, no effect".
struct EffPaintParams {
  void* dst = nullptr;  // null draws nothing
  int32_t width = 0;
  int32_t height = 0;
  int32_t x1 = 0;  // rectangle corners, line end points (drawing order) or box corners
  int32_t y1 = 0;
  int32_t x2 = 0;
  int32_t y2 = 0;
  int32_t red = 0;  // low bytes
  int32_t green = 0;
  int32_t blue = 0;
  int32_t clipX1 = -1;  // inclusive; all four -1 = the whole picture
  int32_t clipY1 = -1;
  int32_t clipX2 = -1;
  int32_t clipY2 = -1;
  int32_t bottomUp = 0;
  const uint8_t* pattern = nullptr;
  int32_t patternShift = 0;  // low byte, at most 8
  int32_t patternBias = 0;   // clamped to -(255 << shift)..255; 255 ignores the pattern
  int32_t patternWidth = 0;  // a pattern of width or height below 1 counts as absent
  int32_t patternHeight = 0;
  int32_t patternOriginX = 0;
  int32_t patternOriginY = 0;
  int32_t patternInvert = 0;
  int32_t mono = 0;
  int32_t nega = 0;
  int32_t tintR = 0;
  int32_t tintG = 0;
  int32_t tintB = 0;
  int32_t tintLevel = 0;
  int32_t toneR = 0;  // -255..255
  int32_t toneG = 0;
  int32_t toneB = 0;
  int32_t brightness = 0;  // -255..255, folded into the tones
  int32_t alpha = 255;     // low byte; 0 draws nothing
  int32_t mode = 0;        // 2 negates the folded tones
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
