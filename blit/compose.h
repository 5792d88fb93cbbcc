// The compositor's entry points: BltCompose (the full compositor), BltCopy (plain copy with
// optional source alpha and opacity) and BltSwapRect (exchange a rectangle between two pictures).
// Pictures are 32-bit pixels, bytes blue, green, red, alpha, rows of exactly width x 4 bytes.
// The entry points check and clip their arguments, prepare gBltState once per call and run one
// dedicated pixel loop; bad input draws nothing. Not re-entrant: main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "blit/color.h"

// The argument record of BltCompose. The defaults are "whole destination, opaque, no effect".
struct BltParams {
  void* dst = nullptr;  // null draws nothing
  int32_t dstWidth = 0;
  int32_t dstHeight = 0;
  const void* src = nullptr;  // null draws nothing
  int32_t srcWidth = 0;
  int32_t srcHeight = 0;
  int32_t srcX = 0;  // the source pixel that lands on (x, y)
  int32_t srcY = 0;
  int32_t useSrcAlpha = 0;  // non-zero (the whole field): byte 3 of each source pixel weights it
  int32_t x = 0;
  int32_t y = 0;
  int32_t clipX0 = -1;  // inclusive clip rectangle; all four -1 = the whole destination
  int32_t clipY0 = -1;
  int32_t clipX1 = -1;
  int32_t clipY1 = -1;
  int32_t bottomUp = 0;           // non-zero: logical row y is stored at row dstHeight - 1 - y
  const uint8_t* mask = nullptr;  // 8-bit mask tiled over the destination; null for none
  int32_t maskShift = 0;          // low byte, above 8 counts as 8
  int32_t maskLevel = 0;          // clamped to -(255 << shift)..255; 255 ignores the mask
  int32_t maskWidth = 0;          // a mask of width or height below 1 counts as absent
  int32_t maskHeight = 0;
  int32_t maskOriginX = 0;  // destination point where mask pixel (0, 0) is tiled
  int32_t maskOriginY = 0;
  int32_t maskInvert = 0;
  int32_t mono = 0;  // low byte
  int32_t nega = 0;  // low byte
  int32_t tintR = 0;
  int32_t tintG = 0;
  int32_t tintB = 0;
  int32_t tintLevel = 0;  // low byte; 0 off
  int32_t toneR = 0;      // -255..255
  int32_t toneG = 0;
  int32_t toneB = 0;
  int32_t brightness = 0;  // -255..255, folded into the tones
  int32_t opacity = 255;   // low byte; 0 draws nothing
  int32_t mode = 0;        // 0 blend, 1 add, 2 subtract, 3 alpha compose
};

// The argument record of BltCopy: fields 0 to 14 of BltParams, then the opacity.
struct BltCopyParams {
  void* dst = nullptr;
  int32_t dstWidth = 0;
  int32_t dstHeight = 0;
  const void* src = nullptr;
  int32_t srcWidth = 0;
  int32_t srcHeight = 0;
  int32_t srcX = 0;
  int32_t srcY = 0;
  int32_t useSrcAlpha = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t clipX0 = -1;
  int32_t clipY0 = -1;
  int32_t clipX1 = -1;
  int32_t clipY1 = -1;
  int32_t opacity = 255;
};

// The prepared state of one call, read by the chosen pixel loop.
struct BltState {
  int32_t cols;
  int32_t rows;
  uint8_t* dst;        // first destination pixel
  const uint8_t* src;  // first source pixel
  ptrdiff_t dstStep;   // bytes from the end of a drawn row to the start of the next
  ptrdiff_t srcStep;
  BltColorChain chain;
  int32_t opacity;
  const int32_t* opacityRow;  // B[opacity]
  const uint8_t* mask;        // first mask byte
  const uint8_t* maskEnd;     // just past the last mask byte
  int32_t maskWidth;
  int32_t maskCol0;        // column phase at the start of every row
  const uint8_t* maskRow;  // mask row of the first drawn row
  uint8_t maskValue[256];  // the value of each mask byte after invert, shift and level
};
extern BltState gBltState;

void BltCompose(BltParams p);
void BltCopy(BltCopyParams p);
// The plain copy a compose record asks for when it has no effect: its placement and opacity.
BltCopyParams BltCopyOf(const BltParams& p);
// Exchanges the inclusive source rectangle (x1, y1)-(x2, y2) (corners in any order) with the area
// at (dstX, dstY) of the destination, both clipped to their pictures.
void BltSwapRect(void* dst, int32_t dstWidth, int32_t dstHeight, int32_t dstX, int32_t dstY,
                 void* src, int32_t srcWidth, int32_t srcHeight, int32_t x1, int32_t y1, int32_t x2,
                 int32_t y2);
