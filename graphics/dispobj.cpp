/*
 * Works out which pixels a display object covers, marks them for redrawing when the object has
 * changed, and draws it into gDrawTarget within gDrawClip. A picture is either one block of pixels
 * or a set of sprite slots, each holding parts that are drawn one by one. The covered rectangles
 * are compared between the current and the previous record, so both the place an object left and
 * the place it reached are redrawn. Committing copies the current record to the previous one and
 * resets its rectangle for the next frame.
 */
#include "graphics/dispobj.h"

#include <algorithm>

#include "blit/compose.h"
#include "core/services/math.h"
#include "effect/walk.h"
#include "graphics/dispmap.h"
#include "graphics/sprite.h"

// The composition pass must set both of these before anything here draws; DrawOnto and DrawArea
// copy the target's pointer and size into each record they build.
DrawTarget gDrawTarget;
DirtyRect gDrawClip;

namespace {

void SetDrawn(DispObj* d, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  d->drawnX1 = x1;
  d->drawnY1 = y1;
  d->drawnX2 = x2;
  d->drawnY2 = y2;
}

// The covered rectangle of the picture drawn at (ox, oy); false when it draws nothing.
// The corners are computed wide and held in range: positions and boxes come from scripts, saves
// and picture files.
bool CoveredRect(const GrpImage* image, const DispObj* d, int32_t part, int64_t ox, int64_t oy,
                 DirtyRect* r) {
  // Neither shown nor opacity is looked at here: a hidden object still gets a rectangle when its
  // picture has data.
  if (!image || !image->data.data) return false;
  if (image->kind != kImgParts) {
    *r = DirtyRect{MathSat32(ox), MathSat32(oy), MathSat32(ox + image->width - 1),
                   MathSat32(oy + image->height - 1)};
    return true;
  }
  int32_t size = 0;
  // A negative part selects the record's own part number.
  const uint8_t* blob = ImgSpriteSlot(image, part < 0 ? d->part : part, &size);
  ChrSpriteInfo info;
  if (!blob || !ChrReadInfo(blob, size, &info)) return false;
  // The box is relative to the drawing position: with ox = 100, boxX = -10 and boxWidth = 50, the
  // covered columns run from 90 to 139.
  const int64_t x1 = ox + info.boxX, y1 = oy + info.boxY;
  *r = DirtyRect{MathSat32(x1), MathSat32(y1), MathSat32(x1 + info.boxWidth - 1),
                 MathSat32(y1 + info.boxHeight - 1)};
  return true;
}

// The rectangles of a list that are in use: its count held to 0..32.
int32_t UsedRects(const DispPartRects* l) {
  // Keeps loops inside the fixed arrays whatever count the list carries.
  return l->count < 0 ? 0 : l->count > kDispPartRectMax ? kDispPartRectMax : l->count;
}

bool SameLists(const DispPartRects* a, const DispPartRects* b) {
  // The counts are compared as they stand, but the loop below runs only over the slots that exist.
  if (a->count != b->count) return false;
  const int32_t n = UsedRects(a);
  for (int32_t i = 0; i < n; ++i)
    if (a->x1[i] != b->x1[i] || a->y1[i] != b->y1[i] || a->x2[i] != b->x2[i] ||
        a->y2[i] != b->y2[i])
      return false;
  return true;
}

void DrawPixels(const void* pixels, int32_t width, int32_t height, int32_t useSrcAlpha,
                const DispObj* d, int32_t plain, int32_t x, int32_t y, const uint8_t* mask) {
  // Every drawable is drawn in every update rectangle: most miss it, and cost only this test.
  if (!DrawClipMeets(x, y, width, height)) return;
  BltParams p = DrawOnto(pixels, width, height, 0, 0, x, y, gDrawClip);
  p.useSrcAlpha = useSrcAlpha;
  p.opacity = d->opacity;
  // The plain way passes on just the opacity and source alpha; mask, tint, tone and blend mode of
  // the record are ignored.
  if (plain) {
    BltCopy(BltCopyOf(p));
    return;
  }
  // A null mask means unmasked drawing, whatever the mask fields below hold.
  p.mask = mask;
  p.maskShift = d->maskShift;
  p.maskLevel = d->maskLevel;
  p.maskWidth = d->maskWidth;
  p.maskHeight = d->maskHeight;
  p.maskOriginX = d->maskOriginX;
  p.maskOriginY = d->maskOriginY;
  p.maskInvert = d->maskInvert;
  p.mono = d->mono;
  p.nega = d->nega;
  p.tintR = d->tintR;
  p.tintG = d->tintG;
  p.tintB = d->tintB;
  p.tintLevel = d->tintLevel;
  p.toneR = d->toneR;
  p.toneG = d->toneG;
  p.toneB = d->toneB;
  p.brightness = d->brightness;
  p.mode = d->blendMode;
  BltCompose(p);
}

}  // namespace

BltParams DrawOnto(const void* pixels, int32_t width, int32_t height, int32_t sx, int32_t sy,
                   int32_t x, int32_t y, const DirtyRect& clip) {
  return BltParams{.dst = gDrawTarget.pixels,
                   .dstWidth = gDrawTarget.width,
                   .dstHeight = gDrawTarget.height,
                   .src = pixels,
                   .srcWidth = width,
                   .srcHeight = height,
                   .srcX = sx,
                   .srcY = sy,
                   .x = x,
                   .y = y,
                   .clipX0 = clip.x1,
                   .clipY0 = clip.y1,
                   .clipX1 = clip.x2,
                   .clipY1 = clip.y2};
}

EffArea DrawArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const DirtyRect& clip) {
  return EffArea{.dst = gDrawTarget.pixels,
                 .width = gDrawTarget.width,
                 .height = gDrawTarget.height,
                 .x1 = x1,
                 .y1 = y1,
                 .x2 = x2,
                 .y2 = y2,
                 .clipX1 = clip.x1,
                 .clipY1 = clip.y1,
                 .clipX2 = clip.x2,
                 .clipY2 = clip.y2};
}

// The slot is looked up against the size of the memory block, which is why the handle is needed as
// well as the data. The pointer returned lies inside the picture's block, so it must not outlive
// the picture or be freed.
const uint8_t* ImgSpriteSlot(const GrpImage* image, int32_t part, int32_t* size) {
  *size = 0;
  if (!image || image->kind != kImgParts || !image->data.handle || !image->data.data)
    return nullptr;
  int32_t blockSize = MemOsSize(image->data.handle);
  const uint8_t* blob = MemDataLinkGet(image->data.data, part, blockSize);
  if (blob) *size = MemDataLinkSize(image->data.data, part, blockSize);
  return blob;
}

void DispPartRectsMark(const DispPartRects* l) {
  const int32_t n = UsedRects(l);
  for (int32_t i = 0; i < n; ++i) DispMapMarkRect(l->x1[i], l->y1[i], l->x2[i], l->y2[i]);
}

void DispObjInit(DispObj* d, int32_t part, int32_t x, int32_t y, int32_t shown,
                 int32_t* partCount) {
  *d = DispObj{};
  d->part = part;
  d->x = x;
  d->y = y;
  d->shown = shown;
  d->opacity = 255;
  // Corners of -1 stand for nothing drawn yet, so the first comparison marks no old area.
  SetDrawn(d, -1, -1, -1, -1);
  if (partCount) *partCount = 0;
}

// When the picture covers nothing, the drawn rectangle keeps its former value, which is -1 corners
// after DispObjInit or DispObjCommit.
void DispObjCalcRect(const GrpImage* image, DispObj* d, int32_t part, int32_t dx, int32_t dy) {
  DirtyRect r;
  if (CoveredRect(image, d, part, int64_t{dx} + d->x, int64_t{dy} + d->y, &r))
    SetDrawn(d, r.x1, r.y1, r.x2, r.y2);
}

void DispObjCalcPartRect(const GrpImage* image, const DispObj* d, DispPartRects* list,
                         int32_t index, int32_t part, int32_t dx, int32_t dy) {
  DirtyRect r;
  // An index outside the list is ignored. The count is not touched here, so the caller has to set
  // it to the number of slots filled.
  if (index < 0 || index >= kDispPartRectMax) return;
  if (!CoveredRect(image, d, part, int64_t{dx} + d->x, int64_t{dy} + d->y, &r)) return;
  list->x1[index] = r.x1;
  list->y1[index] = r.y1;
  list->x2[index] = r.x2;
  list->y2[index] = r.y2;
}

void DispObjMarkChanged(const DispObj* current, const DispObj* previous,
                        const DispPartRects* currentList, const DispPartRects* previousList) {
  if (currentList && previousList) {
    // The lists are compared as well as the records, since a part can move or change without any
    // field of the object changing.
    if (SameLists(currentList, previousList) && *current == *previous) return;
    // The old rectangles are marked too; otherwise the pixels the object has left would keep its
    // image.
    DispPartRectsMark(previousList);
    DispPartRectsMark(currentList);
    return;
  }
  if (*current == *previous) return;
  // A rectangle of -1 corners lies outside the screen and marks nothing.
  DispMapMarkRect(previous->drawnX1, previous->drawnY1, previous->drawnX2, previous->drawnY2);
  DispMapMarkRect(current->drawnX1, current->drawnY1, current->drawnX2, current->drawnY2);
}

void DispObjCommit(DispObj* previous, DispObj* current, DispPartRects* previousList,
                   DispPartRects* currentList) {
  *previous = *current;
  // A frame that does not compute a rectangle then compares as covering nothing, and the area
  // drawn before is marked.
  SetDrawn(current, -1, -1, -1, -1);
  if (previousList && currentList) {
    // Only the rectangles in use move (nothing reads past the count): an object that covers
    // nothing costs no copy of its whole list at every frame.
    const int32_t n = UsedRects(currentList);
    // The count is copied as it stands, while the copies below are held to the array size.
    previousList->count = currentList->count;
    std::copy_n(currentList->x1, n, previousList->x1);
    std::copy_n(currentList->y1, n, previousList->y1);
    std::copy_n(currentList->x2, n, previousList->x2);
    std::copy_n(currentList->y2, n, previousList->y2);
    currentList->count = 0;
  }
}

void DispObjDraw(const GrpImage* image, const DispObj* d, int32_t plain, int32_t part, int32_t dx,
                 int32_t dy, const uint8_t* mask) {
  if (!image || !image->data.data || !d->shown || d->opacity == 0) return;
  // Added in 64 bits and saturated, so extreme positions end up off the target instead of wrapping
  // round onto it.
  const int32_t x = MathSat32(int64_t{dx} + d->x), y = MathSat32(int64_t{dy} + d->y);
  if (image->kind != kImgParts) {
    // Only a kImgAlpha picture is drawn with its alpha bytes; other single-block kinds are drawn
    // opaque.
    DrawPixels(image->data.data, image->width, image->height, image->kind == kImgAlpha, d, plain, x,
               y, mask);
    return;
  }
  int32_t size = 0;
  const uint8_t* blob = ImgSpriteSlot(image, part < 0 ? d->part : part, &size);
  if (!blob) return;
  ChrWalk walk;
  ChrWalkBegin(&walk, blob, size);
  ChrPartView p;
  // Part positions are relative to the object. Each part is clipped on its own in DrawPixels, and
  // its kind, not the picture's, decides whether source alpha is used.
  while (ChrWalkNext(&walk, &p))
    DrawPixels(p.pixels, p.width, p.height, p.kind == kChrPartBlended, d, plain,
               MathSat32(int64_t{x} + p.x), MathSat32(int64_t{y} + p.y), mask);
}

// Pixels are stored as blue, green, red, alpha. An exact match gets alpha 0 and the rest 255,
// replacing any alpha there was. A key value outside 0 to 255 matches nothing and leaves the whole
// picture opaque. The picture's kind stays as it is, so DispObjDraw honours the new alpha only if
// the kind is kImgAlpha.
void ImgColorKeyToAlpha(GrpImage* image, int32_t blue, int32_t green, int32_t red) {
  if (!image || image->kind == kImgParts || !image->data.data) return;
  auto* px = static_cast<uint8_t*>(image->data.data);
  int64_t count = int64_t{image->width} * image->height;
  for (int64_t i = 0; i < count; ++i) {
    uint8_t* p = px + i * 4;
    p[3] = p[0] == blue && p[1] == green && p[2] == red ? 0 : 255;
  }
}
