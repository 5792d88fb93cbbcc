// Display objects: where and how a GrpImage is drawn over the banks during composition. Every user
// keeps the record of this frame and that of the previous one; the frame protocol is
//   DispObjCalcRect (or DispObjCalcPartRect per part)  -> the current drawn rectangle
//   DispObjMarkChanged (current, previous)             -> the dirty-cell map marks what changed
//   DispObjDraw, once per update rectangle             -> into gDrawTarget within gDrawClip
//   DispObjCommit (previous, current)                  -> the current record becomes the previous
// A DispObj is also stored inside saved records, so its layout is fixed at 100 bytes; the mask
// is a 32-bit field written 0 there, and the mask picture itself is handed to DispObjDraw.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/window/display.h"
#include "graphics/g00.h"

struct DispObj {
  int32_t part;  // the ChrSprite slot drawn from a kind 2 picture when the caller asks for -1
  int32_t x, y;
  int32_t blendMode;  // 0..3
  uint32_t mask;      // always 0 in a record; the mask picture is passed to DispObjDraw
  uint8_t maskShift;
  uint8_t pad0[3];
  int32_t maskLevel;
  int32_t maskWidth, maskHeight;
  int32_t maskOriginX, maskOriginY;
  int32_t maskInvert;
  uint8_t mono;
  uint8_t nega;
  uint8_t tintR, tintG, tintB;
  uint8_t tintLevel;
  uint8_t pad1[2];
  int32_t toneR, toneG, toneB;
  int32_t brightness;
  uint8_t opacity;  // 0 not drawn, 255 opaque
  uint8_t pad2[3];
  int32_t shown;
  int32_t drawnX1, drawnY1, drawnX2, drawnY2;  // -1 in all four: none
  int32_t changeCounter;

  bool operator==(const DispObj&) const = default;
};
static_assert(sizeof(DispObj) == 100);
static_assert(offsetof(DispObj, mask) == 16);
static_assert(offsetof(DispObj, maskShift) == 20);
static_assert(offsetof(DispObj, maskLevel) == 24);
static_assert(offsetof(DispObj, maskInvert) == 44);
static_assert(offsetof(DispObj, mono) == 48);
static_assert(offsetof(DispObj, tintLevel) == 53);
static_assert(offsetof(DispObj, toneR) == 56);
static_assert(offsetof(DispObj, brightness) == 68);
static_assert(offsetof(DispObj, opacity) == 72);
static_assert(offsetof(DispObj, shown) == 76);
static_assert(offsetof(DispObj, drawnX1) == 80);
static_assert(offsetof(DispObj, changeCounter) == 96);

constexpr int32_t kDispPartRectMax = 32;
// The covered rectangles of a multi-part drawing.
struct DispPartRects {
  int32_t count;  // 0..32
  int32_t x1[kDispPartRectMax];
  int32_t y1[kDispPartRectMax];
  int32_t x2[kDispPartRectMax];
  int32_t y2[kDispPartRectMax];
};

// Where the current composition pass draws, and the update rectangle it composes.
struct DrawTarget {
  uint8_t* pixels;
  int32_t width;
  int32_t height;
};
extern DrawTarget gDrawTarget;
extern DirtyRect gDrawClip;

void DispObjInit(DispObj* d, int32_t part, int32_t x, int32_t y, int32_t shown, int32_t* partCount);
void DispObjCalcRect(const GrpImage* image, DispObj* d, int32_t part, int32_t dx, int32_t dy);
void DispObjCalcPartRect(const GrpImage* image, const DispObj* d, DispPartRects* list,
                         int32_t index, int32_t part, int32_t dx, int32_t dy);
void DispObjMarkChanged(const DispObj* current, const DispObj* previous,
                        const DispPartRects* currentList, const DispPartRects* previousList);
void DispObjCommit(DispObj* previous, DispObj* current, DispPartRects* previousList,
                   DispPartRects* currentList);
// plain = 1: a plain copy with the opacity only; 0: every field of the record. The mask (null =
// none) is tiled as the record's mask fields say.
void DispObjDraw(const GrpImage* image, const DispObj* d, int32_t plain, int32_t part, int32_t dx,
                 int32_t dy, const uint8_t* mask = nullptr);
void ImgColorKeyToAlpha(GrpImage* image, int32_t blue, int32_t green, int32_t red);
// The ChrSprite block of slot `part` of a kind 2 picture and its size; null when there is none.
const uint8_t* ImgSpriteSlot(const GrpImage* image, int32_t part, int32_t* size);
