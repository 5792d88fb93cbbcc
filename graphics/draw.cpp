/*
 * Carries out the drawing operations on the numbered banks: copies, swaps, stretches, paints,
 * filters, text, single pixels, and allocating or releasing the banks themselves. Each operation
 * checks the bank number, gets the picture, fills a parameter record and hands it to a blit,
 * effect or font routine. Afterwards MarkScreen reports the touched area if the target was the
 * screen bank. Corners are inclusive, and where source and destination overlap in one bank, copies
 * and stretches read from gCopyScratch, which is freed again before the call ends.
 */
#include "graphics/draw.h"

#include <algorithm>
#include <cstdint>

#include "blit/compose.h"
#include "core/services/math.h"
#include "core/services/sjis.h"
#include "effect/filter.h"
#include "effect/paint.h"
#include "effect/stretch.h"
#include "graphics/dispmap.h"
#include "graphics/font.h"
#include "graphics/grpstack.h"
#include "graphics/maskbank.h"

namespace {

// The scratch picture of copies and stretches whose source and destination overlap in one bank.
// It is not one of the script's banks.
GrpBank gCopyScratch;

// Has to come before any use of a bank number from a script, as the number indexes gBankTable
// directly.
bool InTable(int32_t bank) { return bank >= 0 && bank < kGrpBankCount; }

void Order(int32_t* a, int32_t* b) {
  if (*a > *b) std::swap(*a, *b);
}

// Drawing into another bank changes nothing visible, so neither the dirty cells nor the flag are
// touched then. The corners may come unordered or off the screen, since DispMapMarkRect orders and
// clips them.
void MarkScreen(int32_t bank, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (bank != kBankScreen) return;
  DispMapMarkRect(x1, y1, x2, y2);
  gScreenBankChanged = 1;
}

// An unusable mask bank gives null, and the callers then draw without a mask instead of dropping
// the operation.
const MaskBank* UsableMask(int32_t n) {
  if (n < 0 || n >= kMaskBankCount) return nullptr;
  const MaskBank& m = gMaskBanks[n];
  return m.handle && m.data && m.width > 0 && m.height > 0 ? &m : nullptr;
}

// The far corner of a span from `at` as long as first..last, held within int32 (a span of
// script or save values may be wider than any bank).
int32_t Far(int32_t at, int32_t first, int32_t last) {
  // Far(100, 10, 59) is 149: a span of 50 pixels starting at 100. The sum is 64-bit from its first
  // term, so nothing wraps before it is saturated.
  return MathSat32(int64_t{at} + last - first);
}

// The source rectangle of an outside picture, ordered, (-1, -1, -1, -1) standing for the whole
// picture; false when none of it lies on the picture.
bool PixelsRect(int32_t width, int32_t height, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) {
  if (*x1 == -1 && *y1 == -1 && *x2 == -1 && *y2 == -1) {
    *x1 = *y1 = 0;
    *x2 = width - 1;
    *y2 = height - 1;
  }
  // The corners are ordered but not clipped; a rectangle hanging over the picture's edge is passed
  // on as it is.
  Order(x1, x2);
  Order(y1, y2);
  return *x1 < width && *x2 >= 0 && *y1 < height && *y2 >= 0;
}

// What an outside picture's copy or stretch changed: with `mark` the screen area drawn anew and
// the background's name forgotten, and the screen bank's change.
void MarkFromPixels(int32_t mark, int32_t bank, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (mark) {
    DispMapMarkRect(x1, y1, x2, y2);
    // The picture now lies over the background, so the stored name no longer describes what is
    // shown.
    gBgName[0] = '\0';
  }
  MarkScreen(bank, x1, y1, x2, y2);
}

bool Intersect(int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2, int32_t bx1, int32_t by1,
               int32_t bx2, int32_t by2) {
  // The edges are inclusive, so rectangles sharing a single row or column count as overlapping.
  return ax1 <= bx2 && bx1 <= ax2 && ay1 <= by2 && by1 <= ay2;
}

// The common core of the composing copies: resolves the copy kind, builds the record with its
// mask, and goes through the scratch picture when the source and destination areas of one bank
// meet.
void Compose(const GrpBank& src, bool sameBank, GrpBank& dst, int32_t dstBank,
             const BankComposeArgs& a) {
  // Kinds 0, 1 and 2 become an opaque copy, source alpha, and source alpha with blend mode 3. Any
  // other value is used as the blend mode itself, without source alpha.
  int32_t useSrcAlpha = 0, mode = a.copyKind;
  if (a.copyKind == 0 || a.copyKind == 1 || a.copyKind == 2) {
    useSrcAlpha = a.copyKind != 0;
    mode = a.copyKind == 2 ? 3 : 0;
  }
  int32_t x1 = a.x1, y1 = a.y1, x2 = a.x2, y2 = a.y2;
  Order(&x1, &x2);
  Order(&y1, &y2);
  if (x1 >= src.width || x2 < 0 || y1 >= src.height || y2 < 0) return;
  const int32_t dx2 = Far(a.x, x1, x2), dy2 = Far(a.y, y1, y2);
  // The source corner goes in unclipped, so a negative x1 keeps source and destination aligned.
  // The clip rectangle is the destination area and stops the copy at the end of the requested
  // span. The opacity is cut to its low byte, so 256 acts as 0.
  BltParams p{.dst = dst.pixels.data,
              .dstWidth = dst.width,
              .dstHeight = dst.height,
              .src = src.pixels.data,
              .srcWidth = src.width,
              .srcHeight = src.height,
              .srcX = x1,
              .srcY = y1,
              .useSrcAlpha = useSrcAlpha,
              .x = a.x,
              .y = a.y,
              .clipX0 = a.x,
              .clipY0 = a.y,
              .clipX1 = dx2,
              .clipY1 = dy2,
              .bottomUp = a.bottomUp,
              .maskInvert = a.mask.invert,
              .mono = a.mono,
              .nega = a.nega,
              .tintR = a.tintR,
              .tintG = a.tintG,
              .tintB = a.tintB,
              .tintLevel = a.tintLevel,
              .toneR = a.toneR,
              .toneG = a.toneG,
              .toneB = a.toneB,
              .brightness = a.brightness,
              .opacity = a.opacity & 0xFF,
              .mode = mode};
  if (const MaskBank* m = UsableMask(a.mask.bank)) {
    p.mask = m->data;
    p.maskWidth = m->width;
    p.maskHeight = m->height;
    // The shift is turned round for the compositor: 8 becomes 0 and 5 becomes 3. Values outside 0
    // to 8 are clamped, as BankMaskLevel does, so the two stay consistent.
    p.maskShift = 8 - std::clamp(a.mask.shift, 0, 8);
    p.maskLevel = BankMaskLevel(a.mask.bias, a.mask.shift);
    p.maskOriginX = a.mask.originX;
    p.maskOriginY = a.mask.originY;
  }
  // Within one bank the compositor would read pixels it has already written wherever the two
  // rectangles meet, so the source goes through the scratch copy first.
  if (sameBank && Intersect(x1, y1, x2, y2, a.x, a.y, dx2, dy2)) {
    BankPictureCutOut(&gCopyScratch, src, x1, y1, x2, y2, 1);
    p.src = gCopyScratch.pixels.data;
    p.srcWidth = gCopyScratch.width;
    p.srcHeight = gCopyScratch.height;
    // Scratch pixel (0, 0) is the clipped corner of the source. With x1 = -20 the scratch starts
    // at source column 0, so srcX stays -20; with x1 = 30 it becomes 0.
    p.srcX = x1 - std::max(x1, 0);
    p.srcY = y1 - std::max(y1, 0);
    BltCompose(p);
    // Freed only after composing, because p.src points into it.
    BankPictureFree(&gCopyScratch);
  } else {
    BltCompose(p);
  }
  MarkScreen(dstBank, a.x, a.y, dx2, dy2);
}

// The picture, rectangle and mask of a paint or filter.
EffArea Area(GrpBank& b, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const BankMaskArgs& mask) {
  EffArea area{.dst = b.pixels.data,
               .width = b.width,
               .height = b.height,
               .x1 = x1,
               .y1 = y1,
               .x2 = x2,
               .y2 = y2};
  if (const MaskBank* m = UsableMask(mask.bank)) {
    area.mask = m->data;
    area.maskWidth = m->width;
    area.maskHeight = m->height;
    // Shift and bias are handed on as given here, without the conversion Compose makes for the
    // compositor.
    area.maskShift = mask.shift;
    area.maskLevel = mask.bias;
    area.maskOriginX = mask.originX;
    area.maskOriginY = mask.originY;
    area.maskInvert = mask.invert;
  }
  return area;
}

}  // namespace

// Maps a bias of -255 to 255 linearly onto -top to 255, where top is 255 shifted left by 8 -
// shift. With shift 8, top is 255 and the level equals the bias. With shift 0, top is 65280, and a
// bias of 0 gives 255 * 65535 / 510 - 65280 = 32767 - 65280 = -32513.
int32_t BankMaskLevel(int32_t bias, int32_t shift) {
  int32_t s = std::clamp(shift, 0, 8);
  int64_t b = std::clamp(bias, -255, 255);
  int64_t top = int64_t{255} << (8 - s);
  return static_cast<int32_t>((b + 255) * (top + 255) / 510 - top);
}

void BankComposeRect(const BankComposeArgs& a) {
  if (!InTable(a.srcBank) || !InTable(a.dstBank)) return;
  const GrpBank& src = *BankUse(a.srcBank);
  GrpBank& dst = *BankUse(a.dstBank);
  Compose(src, a.srcBank == a.dstBank, dst, a.dstBank, a);
}

// A shorthand for the plain forms: mask, tint, tone and the other fields keep the defaults of
// BankComposeArgs.
void BankCopyRect(int32_t srcBank, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t dstBank,
                  int32_t x, int32_t y, int32_t opacity, int32_t copyKind) {
  BankComposeRect(BankComposeArgs{.x1 = x1,
                                  .y1 = y1,
                                  .x2 = x2,
                                  .y2 = y2,
                                  .srcBank = srcBank,
                                  .x = x,
                                  .y = y,
                                  .dstBank = dstBank,
                                  .opacity = opacity,
                                  .copyKind = copyKind});
}

// For a source that is not a numbered bank. It is taken as separate from the destination, so no
// scratch copy is made, and the caller must not pass the destination's own picture with
// overlapping areas.
void BankComposeRectFrom(const GrpBank& source, const BankComposeArgs& a) {
  if (!InTable(a.dstBank) || !source.pixels.data) return;
  Compose(source, false, *BankUse(a.dstBank), a.dstBank, a);
}

void BankCopyFromPixels(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const void* pixels,
                        int32_t useSrcAlpha, int32_t width, int32_t height, int32_t x, int32_t y,
                        int32_t bank, int32_t mark) {
  if (!InTable(bank) || !pixels || width <= 0 || height <= 0) return;
  if (!PixelsRect(width, height, &x1, &y1, &x2, &y2)) return;
  GrpBank& dst = *BankUse(bank);
  // Computed after PixelsRect, which may have replaced the -1 corners with the whole picture or
  // put them in order.
  const int32_t dx2 = Far(x, x1, x2), dy2 = Far(y, y1, y2);
  BltCopy(BltCopyParams{.dst = dst.pixels.data,
                        .dstWidth = dst.width,
                        .dstHeight = dst.height,
                        .src = pixels,
                        .srcWidth = width,
                        .srcHeight = height,
                        .srcX = x1,
                        .srcY = y1,
                        .useSrcAlpha = useSrcAlpha,
                        .x = x,
                        .y = y,
                        .clipX0 = x,
                        .clipY0 = y,
                        .clipX1 = dx2,
                        .clipY1 = dy2});
  MarkFromPixels(mark, bank, x, y, dx2, dy2);
}

void BankSwapRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t bankA, int32_t x,
                  int32_t y, int32_t bankB) {
  if (!InTable(bankA) || !InTable(bankB)) return;
  GrpBank& a = *BankUse(bankA);
  GrpBank& b = *BankUse(bankB);
  // When both rectangles are the whole of two banks of equal size, the banks are exchanged as such
  // and no pixel has to be moved.
  if (a.width == b.width && a.height == b.height && x1 == 0 && y1 == 0 && x2 == a.width - 1 &&
      y2 == a.height - 1 && x == 0 && y == 0) {
    BankSwap(bankA, bankB);
    if (bankA == kBankScreen || bankB == kBankScreen)
      MarkScreen(kBankScreen, 0, 0, a.width - 1, a.height - 1);
    return;
  }
  Order(&x1, &x2);
  Order(&y1, &y2);
  // Swaps that miss either bank altogether end before any pixel or mark is touched.
  if (x1 >= a.width || x2 < 0 || y1 >= a.height || y2 < 0) return;
  x1 = std::max(x1, 0), y1 = std::max(y1, 0);
  x2 = std::min(x2, a.width - 1), y2 = std::min(y2, a.height - 1);
  if (x >= b.width || x + (x2 - x1) < 0 || y >= b.height || y + (y2 - y1) < 0) return;
  x = std::max(x, 0);
  y = std::max(y, 0);
  BltSwapRect(b.pixels.data, b.width, b.height, x, y, a.pixels.data, a.width, a.height, x1, y1, x2,
              y2);
  // A swap writes to both sides, so each is reported; at most the screen bank's call has an
  // effect.
  MarkScreen(bankA, x1, y1, x2, y2);
  MarkScreen(bankB, x, y, std::min(x + x2 - x1, b.width - 1), std::min(y + y2 - y1, b.height - 1));
}

void BankStretch(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t srcBank, int32_t dx1,
                 int32_t dy1, int32_t dx2, int32_t dy2, int32_t dstBank, int32_t opacity,
                 int32_t useSrcAlpha) {
  if (!InTable(srcBank) || !InTable(dstBank)) return;
  const GrpBank* src = BankUse(srcBank);
  GrpBank& dst = *BankUse(dstBank);
  // These ordered copies serve the overlap test and the cut-out. The corners as given are kept
  // apart, because they are what EffStretch receives.
  int32_t sx1 = std::min(x1, x2), sy1 = std::min(y1, y2);
  int32_t sx2 = std::max(x1, x2), sy2 = std::max(y1, y2);
  bool scratch =
      srcBank == dstBank && Intersect(sx1, sy1, sx2, sy2, std::min(dx1, dx2), std::min(dy1, dy2),
                                      std::max(dx1, dx2), std::max(dy1, dy2));
  if (scratch) {
    // If the scratch picture cannot be made, the stretch is dropped, since reading and writing the
    // same pixels would spoil the result.
    if (!BankPictureCutOut(&gCopyScratch, *src, sx1, sy1, sx2, sy2, 1)) return;
    // Scratch pixel (0, 0) is the clipped corner of the source rectangle.
    int32_t ox = std::max(sx1, 0), oy = std::max(sy1, 0);
    // Moves the source corners into the scratch picture: a span from 40 to 79 becomes 0 to 39. A
    // span starting at -10 is not moved, as the cut-out then starts at column 0.
    x1 -= ox, x2 -= ox, y1 -= oy, y2 -= oy;
    src = &gCopyScratch;
  }
  EffStretch(dst.pixels.data, dst.width, dst.height, dx1, dy1, dx2, dy2, src->pixels.data,
             src->width, src->height, x1, y1, x2, y2, opacity, useSrcAlpha);
  // The stretch reads from the scratch picture through src, so it cannot be freed earlier.
  if (scratch) BankPictureFree(&gCopyScratch);
  MarkScreen(dstBank, dx1, dy1, dx2, dy2);
}

void BankStretchFromPixels(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const void* pixels,
                           int32_t width, int32_t height, int32_t dx1, int32_t dy1, int32_t dx2,
                           int32_t dy2, int32_t bank, int32_t mark) {
  if (!InTable(bank) || !pixels || width <= 0 || height <= 0) return;
  GrpBank& dst = *BankUse(bank);
  Order(&dx1, &dx2);
  Order(&dy1, &dy2);
  // Tested before clipping; a rectangle wholly outside would otherwise be clipped to corners in
  // the wrong order.
  if (dx1 >= dst.width || dx2 < 0 || dy1 >= dst.height || dy2 < 0) return;
  dx1 = std::max(dx1, 0), dy1 = std::max(dy1, 0);
  dx2 = std::min(dx2, dst.width - 1), dy2 = std::min(dy2, dst.height - 1);
  if (!PixelsRect(width, height, &x1, &y1, &x2, &y2)) return;
  x1 = std::max(x1, 0), y1 = std::max(y1, 0);
  x2 = std::min(x2, width - 1), y2 = std::min(y2, height - 1);
  // Outside pictures are stretched at full opacity and without their alpha.
  EffStretch(dst.pixels.data, dst.width, dst.height, dx1, dy1, dx2, dy2, pixels, width, height, x1,
             y1, x2, y2, 255, 0);
  MarkFromPixels(mark, bank, dx1, dy1, dx2, dy2);
}

void BankPaintRect(const BankPaintArgs& a) {
  // Kinds other than 0 and 1 paint nothing and mark nothing.
  if (!InTable(a.bank) || (a.kind != 0 && a.kind != 1)) return;
  EffPaintParams p{.area = Area(*BankUse(a.bank), a.x1, a.y1, a.x2, a.y2, a.pattern),
                   .red = a.red,
                   .green = a.green,
                   .blue = a.blue,
                   .alpha = a.alpha};
  if (a.kind == 0) {
    // Kind 0 is the outline and kind 1 the filled area, the values that the EMPTY and FILL
    // commands record as their copy kind.
    EffPaintBox(p);
  } else {
    EffPaintRect(p);
  }
  MarkScreen(a.bank, a.x1, a.y1, a.x2, a.y2);
}

// Leaves kind, alpha and pattern at the defaults of BankPaintArgs.
void BankFillRect(int32_t bank, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t red,
                  int32_t green, int32_t blue) {
  BankPaintRect(BankPaintArgs{.x1 = x1,
                              .y1 = y1,
                              .x2 = x2,
                              .y2 = y2,
                              .bank = bank,
                              .red = red,
                              .green = green,
                              .blue = blue});
}

// Changes the pixels already in the rectangle, by mono, nega and tone, limited by the mask bank
// when that is usable.
void BankFilterRect(const BankFilterArgs& a) {
  if (!InTable(a.bank)) return;
  EffFilterRect(EffFilterParams{
      .area = Area(*BankUse(a.bank), a.x1, a.y1, a.x2, a.y2, a.mask),
      .steps = BltColorSteps{
          .mono = a.mono, .nega = a.nega, .toneR = a.toneR, .toneG = a.toneG, .toneB = a.toneB}});
  MarkScreen(a.bank, a.x1, a.y1, a.x2, a.y2);
}

// Walks the text byte by byte, joining double-byte characters, and draws each glyph at a pen
// position that moves to the right. There is no line wrapping, and y stays the same for the whole
// text.
void BankDrawText(const char* text, int32_t bank, int32_t x, int32_t y, int32_t size, int32_t c1,
                  int32_t c2, int32_t c3, int32_t c4) {
  if (!InTable(bank) || !text) return;
  GrpBank& b = *BankUse(bank);
  c1 = std::clamp(c1, 0, 255), c2 = std::clamp(c2, 0, 255);
  c3 = std::clamp(c3, 0, 255), c4 = std::clamp(c4, 0, 255);
  // Selects the font for this size, so it has to come before the first FontDrawBankGlyph.
  FontSelectBankText(size);
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  // Held in 64 bits so that a long text starting far to the right cannot overflow before the range
  // test in the loop.
  int64_t pen = x;
  while (*p) {
    // Single-byte characters take half the width: at size 24 and x = 10, a single-byte character
    // followed by a double-byte one leaves the pen at 22 and then 46.
    int32_t code = *p, advance = size / 2;
    if (StrIsLead(*p)) {
      // A lead byte cut off from its trail byte ends the text.
      if (p[1] == 0) break;
      code = *p << 8 | p[1];
      advance = size;
      // Skips the lead byte; the increment after the block skips the trail byte, or the one byte
      // of a narrow character.
      ++p;
    }
    ++p;
    if (pen > INT32_MAX || pen < INT32_MIN) break;  // the rest lies outside every bank
    FontDrawBankGlyph(b.pixels.data, b.width, b.height, code, static_cast<int32_t>(pen), y,
                      static_cast<uint8_t>(c1), static_cast<uint8_t>(c2), static_cast<uint8_t>(c3));
    pen += advance;
  }
  const int32_t end = MathSat32(pen);
  // The marked area reaches one character size beyond the last pen position and below y.
  MarkScreen(bank, x, y, Far(end, 0, size), Far(y, 0, size));
}

void BankPutPixel(int32_t bank, int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue,
                  int32_t alpha) {
  if (!InTable(bank)) return;
  GrpBank& b = *BankUse(bank);
  // A single pixel is a filled rectangle whose corners coincide, so alpha works as it does in
  // BankPaintRect.
  EffPaintRect(EffPaintParams{.area = EffArea{.dst = b.pixels.data,
                                              .width = b.width,
                                              .height = b.height,
                                              .x1 = x,
                                              .y1 = y,
                                              .x2 = x,
                                              .y2 = y},
                              .red = red,
                              .green = green,
                              .blue = blue,
                              .alpha = alpha});
  MarkScreen(bank, x, y, x, y);
}

// Looks at the bank table directly and only reads. The three bytes come back in memory order, and
// stay 0 when the bank number, the picture or the position does not exist.
void BankGetPixel(int32_t bank, int32_t x, int32_t y, int32_t* first, int32_t* second,
                  int32_t* third) {
  *first = *second = *third = 0;
  if (!InTable(bank)) return;
  const GrpBank& b = gBankTable[bank];
  if (!b.pixels.data || x < 0 || y < 0 || x >= b.width || y >= b.height) return;
  // Four bytes per pixel, rows from the start of the block: in a bank 800 wide, (3, 2) lies at (2
  // * 800 + 3) * 4 = 6412.
  const uint8_t* p = static_cast<const uint8_t*>(b.pixels.data) + (int64_t{y} * b.width + x) * 4;
  *first = p[0];
  *second = p[1];
  *third = p[2];
}

void BankAlloc(int32_t bank, int32_t width, int32_t height) {
  if (!InTable(bank)) return;
  // A size below the screen's or above 20 times it is replaced by the screen's, not clamped to the
  // limit. On a screen 800 wide, 16000 is accepted but 16001 gives 800.
  if (width < gGrpScreenWidth || width > 20 * gGrpScreenWidth) width = gGrpScreenWidth;
  if (height < gGrpScreenHeight || height > 20 * gGrpScreenHeight) height = gGrpScreenHeight;
  // The screen bank has the screen's size whatever the script asked for.
  if (bank == kBankScreen) width = gGrpScreenWidth, height = gGrpScreenHeight;
  BankFreePicture(bank);
  BankEnsureSize(bank, width, height, kGrpBankCount);
  if (bank == kBankScreen) gFullRedraw = gScreenBankChanged = 1;
}

void BankRelease(int32_t bank) {
  if (!InTable(bank)) return;
  BankFree(bank);
  // These two banks must not stay without a picture, so they get a new one of screen size at once.
  if (bank == kBankScreen || bank == kBankNext)
    BankEnsureSize(bank, gGrpScreenWidth, gGrpScreenHeight, kGrpBankCount);
  if (bank == kBankScreen) gFullRedraw = gScreenBankChanged = 1;
}

void BankCopyBank(int32_t source, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  int32_t destination, int32_t whole) {
  if (!InTable(source) || !InTable(destination)) return;
  const GrpBank& src = gBankTable[source];
  int32_t width = gGrpScreenWidth, height = gGrpScreenHeight, sx = 0, sy = 0;
  if (whole) {
    // A source without pixels leaves the screen's size in place, and the destination still gets a
    // new picture.
    if (src.pixels.data) width = src.width, height = src.height;
  } else {
    // Computed in 64 bits because the distance between two script values can exceed int32. Corners
    // in either order give the same size.
    int64_t w = std::abs(int64_t{x2} - x1) + 1, h = std::abs(int64_t{y2} - y1) + 1;
    // Each side is judged by itself: one outside 1 to 10 times the screen's falls back to the
    // screen's size, while the other keeps its own.
    if (w >= gGrpScreenWidth && w <= 10 * gGrpScreenWidth) width = static_cast<int32_t>(w);
    if (h >= gGrpScreenHeight && h <= 10 * gGrpScreenHeight) height = static_cast<int32_t>(h);
    sx = std::min(x1, x2);
    sy = std::min(y1, y2);
  }
  if (destination == kBankScreen) width = gGrpScreenWidth, height = gGrpScreenHeight;
  // A bank copied onto itself whole stays as it is; otherwise the new picture is built beside
  // the source and then replaces the destination's.
  if (source == destination && whole && src.pixels.data) return;
  GrpBank fresh{};
  BankPictureAlloc(&fresh, width, height);
  // Copied before the destination's picture is freed below, since source and destination may be
  // the same bank.
  BankPictureCopyIn(&fresh, src, sx, sy);
  GrpBank& dst = gBankTable[destination];
  BankPictureFree(&dst);
  dst.width = width;
  dst.height = height;
  // The new pixel block passes to the bank here, so fresh must not be freed afterwards.
  dst.pixels = fresh.pixels;
  if (destination == kBankScreen) gFullRedraw = gScreenBankChanged = 1;
}
