// Drawing operations on banks: compose a rectangle between banks with every colour effect, copy or
// stretch from an outside picture, swap, stretch, paint, filter, write text, put and get a pixel,
// and give a bank a new size. Each checks its bank numbers (0..31), gives an empty bank a zeroed
// screen-size picture, and when it changed bank 0 marks the screen area in the dirty-cell map and
// sets gScreenBankChanged. Rectangles are inclusive, corners in any order. Main thread only.
#pragma once
#include <cstdint>

#include "graphics/bank.h"

// A mask bank tiled over a drawing: the bank (0..3 with a picture; anything else: no mask), its
// inversion, the width of its soft edge (0..8), the point where its pixel (0, 0) lies and the bias
// (-255..255).
struct BankMaskArgs {
  int32_t bank = -1;
  int32_t invert = 0;
  int32_t shift = 0;
  int32_t originX = 0, originY = 0;
  int32_t bias = 0;
};

// The arguments of BankComposeRect. Copy kind 0: no source alpha, blend mode 0; 1: source alpha,
// mode 0; 2: source alpha, mode 3; any other value is the blend mode itself, without source alpha.
struct BankComposeArgs {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // source rectangle
  int32_t srcBank = 0;
  int32_t x = 0, y = 0;  // where (x1, y1) lands
  int32_t dstBank = 0;
  int32_t bottomUp = 0;
  BankMaskArgs mask = {};
  int32_t mono = 0, nega = 0;
  int32_t tintR = 0, tintG = 0, tintB = 0, tintLevel = 0;
  int32_t toneR = 0, toneG = 0, toneB = 0;
  int32_t brightness = 0;
  int32_t opacity = 255;
  int32_t copyKind = 0;
};
void BankComposeRect(const BankComposeArgs& a);
// The plain form: a rectangle between banks with only the opacity and the copy kind.
void BankCopyRect(int32_t srcBank, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t dstBank,
                  int32_t x, int32_t y, int32_t opacity = 255, int32_t copyKind = 0);
// The same from a bank record outside the table (the load scratch picture).
void BankComposeRectFrom(const GrpBank& source, const BankComposeArgs& a);
// The compositor's mask level for a bias and a shift (both clamped first).
int32_t BankMaskLevel(int32_t bias, int32_t shift);

void BankCopyFromPixels(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const void* pixels,
                        int32_t useSrcAlpha, int32_t width, int32_t height, int32_t x, int32_t y,
                        int32_t bank, int32_t mark);
void BankSwapRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t bankA, int32_t x,
                  int32_t y, int32_t bankB);
void BankStretch(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t srcBank, int32_t dx1,
                 int32_t dy1, int32_t dx2, int32_t dy2, int32_t dstBank, int32_t opacity,
                 int32_t useSrcAlpha);
void BankStretchFromPixels(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const void* pixels,
                           int32_t width, int32_t height, int32_t dx1, int32_t dy1, int32_t dx2,
                           int32_t dy2, int32_t bank, int32_t mark);

struct BankPaintArgs {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t bank = 0;
  int32_t red = 0, green = 0, blue = 0, alpha = 255;
  BankMaskArgs pattern = {};  // the mask bank tiled as the pattern
  int32_t kind = 1;           // 0 box outline, 1 filled rectangle, other: nothing
};
void BankPaintRect(const BankPaintArgs& a);
// The plain form: an opaque rectangle filled with one colour.
void BankFillRect(int32_t bank, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t red,
                  int32_t green, int32_t blue);

struct BankFilterArgs {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t bank = 0;
  int32_t nega = 0, mono = 0;
  int32_t toneR = 0, toneG = 0, toneB = 0;
  BankMaskArgs mask = {};
};
void BankFilterRect(const BankFilterArgs& a);

// KANJI: Shift-JIS text into a bank; the four colours are clamped to 0..255.
void BankDrawText(const char* text, int32_t bank, int32_t x, int32_t y, int32_t size, int32_t c1,
                  int32_t c2, int32_t c3, int32_t c4);
void BankPutPixel(int32_t bank, int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue,
                  int32_t alpha);
void BankGetPixel(int32_t bank, int32_t x, int32_t y, int32_t* first, int32_t* second,
                  int32_t* third);
void BankAlloc(int32_t bank, int32_t width, int32_t height);
void BankRelease(int32_t bank);
void BankCopyBank(int32_t source, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  int32_t destination, int32_t whole);
