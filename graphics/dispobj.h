// Display objects: where and how a GrpImage is drawn over the banks during composition. Every user
// keeps the record of this frame and that of the previous one; the frame protocol is
//   DispObjCalcRect (or DispObjCalcPartRect per part)  -> the current drawn rectangle
//   DispObjMarkChanged (current, previous)             -> the dirty-cell map marks what changed
//   DispObjDraw, once per update rectangle             -> into gDrawTarget within gDrawClip
//   DispObjCommit (previous, current)                  -> the current record becomes the previous
// The record itself lies in state/saved/graphics.h: it is stored inside saved records.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/window/display.h"
#include "graphics/g00.h"
#include "state/saved/graphics.h"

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

// Whether a picture of width x height placed at (x, y) can touch a pixel of gDrawClip.
inline bool DrawClipMeets(int64_t x, int64_t y, int64_t width, int64_t height) {
  return x <= gDrawClip.x2 && y <= gDrawClip.y2 && x + width > gDrawClip.x1 &&
         y + height > gDrawClip.y1;
}

struct BltParams;
struct EffArea;
// The compositor's record of a picture drawn into gDrawTarget: its pixel (sx, sy) lands on (x, y),
// clipped to `clip`; opaque, without source alpha or any effect until the caller adds them.
BltParams DrawOnto(const void* pixels, int32_t width, int32_t height, int32_t sx, int32_t sy,
                   int32_t x, int32_t y, const DirtyRect& clip);
// The area of an effect (a paint or filter) over gDrawTarget: the rectangle, clipped to `clip`.
EffArea DrawArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const DirtyRect& clip);

void DispObjInit(DispObj* d, int32_t part, int32_t x, int32_t y, int32_t shown, int32_t* partCount);
void DispObjCalcRect(const GrpImage* image, DispObj* d, int32_t part, int32_t dx, int32_t dy);
void DispObjCalcPartRect(const GrpImage* image, const DispObj* d, DispPartRects* list,
                         int32_t index, int32_t part, int32_t dx, int32_t dy);
void DispObjMarkChanged(const DispObj* current, const DispObj* previous,
                        const DispPartRects* currentList, const DispPartRects* previousList);
// Marks every rectangle of the list in the dirty-cell map.
void DispPartRectsMark(const DispPartRects* list);
void DispObjCommit(DispObj* previous, DispObj* current, DispPartRects* previousList,
                   DispPartRects* currentList);
// plain = 1: a plain copy with the opacity only; 0: every field of the record. The mask (null =
// none) is tiled as the record's mask fields say.
void DispObjDraw(const GrpImage* image, const DispObj* d, int32_t plain, int32_t part, int32_t dx,
                 int32_t dy, const uint8_t* mask = nullptr);
void ImgColorKeyToAlpha(GrpImage* image, int32_t blue, int32_t green, int32_t red);
// The ChrSprite block of slot `part` of a kind 2 picture and its size; null when there is none.
const uint8_t* ImgSpriteSlot(const GrpImage* image, int32_t part, int32_t* size);
