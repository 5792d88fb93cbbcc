// The screen image, the update rectangles and painting.
#include "core/window/display.h"

#include "core/services/math.h"
#include "core/window/env.h"
#include "core/window/runmode.h"
#include "core/window/sizemode.h"
#include "core/window/window.h"
#include "platform/plat_window.h"

DirtyRectList gUpdateRects;
DirtyRect gScreenClip;
// Borrowed pointer into gScreenImage's block; it is never freed through this name.
uint8_t* gBackBuffer;
MemBlock gScreenImage;
int32_t gScreenWidth = kDispWidth;
int32_t gScreenHeight = kDispHeight;
int32_t gClientWidth = kDispWidth;
int32_t gClientHeight = kDispHeight;
int32_t gShakeX, gShakeY;
int32_t gShakeZoom, gShakeZoomX, gShakeZoomY;

namespace {

constexpr int32_t kImageBytes = kDispWidth * kDispHeight * 4;
constexpr int32_t kRectBytes = sizeof(DirtyRect);

// The shake values last shown.
struct ShownShake {
  int32_t x, y, zoom, zoomX, zoomY;
};
ShownShake gShown;

PlatImage ScreenPicture() {
  // The optional hook may supply other pixels to show; they must have the same layout, 4 bytes a
  // pixel with no padding between rows.
  uint8_t* shown = gDispShownPixels ? gDispShownPixels(gBackBuffer) : gBackBuffer;
  return PlatImage{shown, kDispWidth, kDispHeight, kDispWidth * 4};
}

// The desktop-centred origin of the screen-saver picture.
void SaverOrigin(int32_t* ox, int32_t* oy) {
  // A desktop smaller than the picture gives negative origins, which crop it evenly.
  PlatMetrics m{};
  PlatGetMetrics(&m);
  *ox = (m.screenWidth - kDispWidth) / 2;
  *oy = (m.screenHeight - kDispHeight) / 2;
}

bool SaverCentred() { return gRunMode == kRunSaver && gScrSaverFullScreen == 0; }

// In full screen the menu bar covers the top of the picture, which stays where it was.
int32_t MenuCover() { return gFullScreen && gMenuShown ? gMenuHeight : 0; }

int32_t Trunc255(int32_t v) { return v / 255; }

}  // namespace

int32_t DispScale(int32_t value, int32_t numerator, int32_t denominator) {
  // The product is formed in 64 bits so it cannot overflow before the division: 100 * 1280 / 640
  // gives 200. The denominator must not be 0.
  return MathSat32(int64_t{value} * numerator / denominator);
}

void DispRectListInit(DirtyRectList* list) { *list = DirtyRectList{}; }

void DispRectListFree(DirtyRectList* list) {
  MemFree(&list->handle, &list->items);
  *list = DirtyRectList{};
}

// Returns the new count, or the old one when memory ran out, so an unchanged count means the
// rectangle was dropped. Corners are stored as given, unclipped, with x2 and y2 inclusive.
int32_t DispRectListAdd(DirtyRectList* list, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (!list->handle) {
    if (!MemAlloc(&list->handle, &list->items, kDispRectStep * kRectBytes, "REDISPRECT"))
      return list->count;
    list->capacity = kDispRectStep;
  } else if (list->count >= list->capacity) {
    // The capacity grows only once the block did, so a failed growth drops the rectangle.
    int32_t grown = list->capacity + kDispRectStep;
    if (!MemReAlloc(&list->handle, &list->items, grown * kRectBytes)) return list->count;
    list->capacity = grown;
  }
  list->items[list->count] = DirtyRect{x1, y1, x2, y2};
  return ++list->count;
}

void DispSetScreenClip(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t whole) {
  if (whole) {
    // The clip is inclusive, so a screen 640 wide ends at 639.
    gScreenClip = DirtyRect{0, 0, gScreenWidth - 1, gScreenHeight - 1};
    return;
  }
  MathRectNormalize(gScreenWidth, gScreenHeight, &x1, &y1, &x2, &y2);
  gScreenClip = DirtyRect{x1, y1, x2, y2};
}

void DispInit() {
  SysImeDisable();
  PlatMetrics m{};
  PlatGetMetrics(&m);
  gDesktopWidth = m.screenWidth;
  gDesktopHeight = m.screenHeight;
  gStretched = 0;
  gFullScreen = 0;
  gDisplayChanging = 0;
  gMenuShown = gDbgMenuPresent ? 1 : 0;
  gScreenWidth = gClientWidth = kDispWidth;
  gScreenHeight = gClientHeight = kDispHeight;
  gCursorWish = 1;
  gShakeZoomX = gShakeZoomY = 0;
  gShakeZoom = gShakeX = gShakeY = 0;
  gShown = ShownShake{};
  // Reads gScreenWidth and gScreenHeight, so it must follow their reset above.
  DispSetScreenClip(0, 0, 0, 0, 1);
  DispRectListInit(&gUpdateRects);
  MemAlloc(&gScreenImage.handle, &gScreenImage.data, kImageBytes, "MEMWIN");
  // Must come after the allocation, because it copies the block's data pointer.
  DispPaintScreenImage();
  gSizeMode = -1;
  gMenuHeight = m.menuHeight;
}

void DispPaintScreenImage() { gBackBuffer = static_cast<uint8_t*>(gScreenImage.data); }

void DispResetShake() { gShakeZoom = gShakeZoomX = gShakeZoomY = gShakeX = gShakeY = 0; }

void DispRelease() {
  DispRectListFree(&gUpdateRects);
  MemFree(&gScreenImage.handle, &gScreenImage.data);
  // The block is gone; null makes DispPaint skip drawing instead of reading freed memory.
  gBackBuffer = nullptr;
}

// Gives 3 for a changed shake or zoom (whole window), 2 for a dirty window with rectangles, 1 for
// a dirty window without any, and 0 for nothing to do. The shake test comes first, so 3 does not
// depend on gWindowDirty.
int32_t DispCheckRedraw(const DirtyRectList* list) {
  if (gShakeX != gShown.x || gShakeY != gShown.y || gShakeZoom != gShown.zoom) return 3;
  // Without zoom the centre has no effect on the picture, so a moved centre alone forces no
  // repaint.
  if (gShakeZoom != 0 && (gShakeZoomX != gShown.zoomX || gShakeZoomY != gShown.zoomY)) return 3;
  if (!gWindowDirty) return 0;
  return list->count > 0 ? 2 : 1;
}

void DispInvalidateRects(const DirtyRectList* list) {
  int32_t result = DispCheckRedraw(list);
  if (result == 3) {
    // Recorded now so that the next check does not report the same change again.
    gShown = ShownShake{gShakeX, gShakeY, gShakeZoom, gShakeZoomX, gShakeZoomY};
    gWindowDirty = 1;
    PlatWindowInvalidate(gMainWnd, nullptr);
    return;
  }
  // Result 1 invalidates nothing here. Neither the list nor gWindowDirty is cleared, which is left
  // to the caller.
  if (result != 2) return;
  int32_t ox = 0;
  int32_t oy = 0;
  bool saver = SaverCentred();
  if (saver) SaverOrigin(&ox, &oy);
  bool scaled = !saver && (gClientWidth != gScreenWidth || gClientHeight != gScreenHeight);
  int32_t cover = saver ? 0 : MenuCover();
  for (int32_t i = 0; i < list->count; ++i) {
    const DirtyRect& d = list->items[i];
    // The + 1 turns inclusive corners into the exclusive right and bottom of a PlatRect: 10..19
    // becomes 10..20.
    PlatRect r{d.x1 + ox, d.y1 + oy - cover, d.x2 + ox + 1, d.y2 + oy + 1 - cover};
    if (scaled) {
      // Scaling after that conversion keeps neighbouring rectangles touching: at double width
      // 10..20 becomes 20..40, and one starting at 20 starts at 40.
      r.left = DispScale(r.left, gClientWidth, kDispWidth);
      r.right = DispScale(r.right, gClientWidth, kDispWidth);
      r.top = DispScale(r.top, gClientHeight, kDispHeight);
      r.bottom = DispScale(r.bottom, gClientHeight, kDispHeight);
    }
    // Moves an odd left edge one pixel outwards (21 to 20), so the area only grows.
    if (r.left & 1) r.left -= 1;
    PlatWindowInvalidate(gMainWnd, &r);
  }
}

// Computes the part of the picture that is stretched over the client area. A return of 0, for no
// zoom or a centre outside the picture, leaves *out untouched, and DispPaint then draws unzoomed.
int32_t DispZoomRect(int32_t zoom, int32_t cx, int32_t cy, DispZoomSource* out) {
  if (zoom == 0 || cx < 0 || cx >= kDispWidth || cy < 0 || cy >= kDispHeight) return 0;
  int32_t rx = kDispWidth - 1 - cx;
  int32_t ry = kDispHeight - 1 - cy;
  // The rectangle is first measured with rows counted from the bottom (ry is the centre's
  // distance from the bottom row), then turned into top-down rows.
  int32_t x, yFromBottom, w, h;
  if (zoom >= 255) {
    // At full zoom the source shrinks to the single centre pixel.
    x = cx;
    yFromBottom = ry;
    w = h = 1;
  } else if (zoom > 0) {
    // Zooming in shortens the distance from the centre to each side by m / 255. With a picture 640
    // wide, cx 320 and zoom 127, m is 128 and both sides become 160, so x is 160 and w is 321.
    int32_t m = 255 - zoom;
    x = cx - Trunc255(m * cx);
    yFromBottom = ry - Trunc255(m * ry);
    w = Trunc255(m * cx) + Trunc255(m * rx) + 1;
    h = Trunc255(m * cy) + Trunc255(m * ry) + 1;
  } else {
    // Zooming out makes the source larger than the picture, with x and yFromBottom at or below 0.
    // Limiting k to 255 bounds it: at 640 wide, w is at most 641 + 4 * 639 = 3197. Testing before
    // negating also avoids overflow at the smallest integer.
    int32_t k = zoom < -255 ? 255 : -zoom;
    x = -4 * Trunc255(k * cx);
    yFromBottom = -4 * Trunc255(k * ry);
    w = kDispWidth + 1 + 4 * (Trunc255(k * cx) + Trunc255(k * rx));
    h = kDispHeight + 1 + 4 * (Trunc255(k * cy) + Trunc255(k * ry));
  }
  *out = DispZoomSource{x, kDispHeight - (yFromBottom + h), w, h};
  return 1;
}

void DispPaint() {
  // Begin and end are paired even when there is no image to draw.
  PlatPaintBegin(gMainWnd, nullptr);
  if (gBackBuffer) {
    PlatImage picture = ScreenPicture();
    // Shake is held in picture pixels, so the stretched paths need it in client pixels.
    int32_t dx = DispScale(gShakeX, gClientWidth, kDispWidth);
    int32_t dy = DispScale(gShakeY, gClientHeight, kDispHeight);
    DispZoomSource z{};
    // The order decides: the centred saver picture ignores shake and zoom, and a valid zoom goes
    // before the plain copy.
    if (SaverCentred()) {
      int32_t ox, oy;
      SaverOrigin(&ox, &oy);
      PlatPaintCopy(gMainWnd, picture, 0, 0, kDispWidth, kDispHeight, ox, oy);
    } else if (DispZoomRect(gShakeZoom, gShakeZoomX, gShakeZoomY, &z)) {
      PlatPaintStretch(gMainWnd, picture, z.x, z.y, z.width, z.height, dx, dy, gClientWidth,
                       gClientHeight);
    } else if (!gStretched && gClientWidth == kDispWidth && gClientHeight == kDispHeight) {
      // Client and picture sizes are equal here, so the shake is used unscaled.
      PlatPaintCopy(gMainWnd, picture, 0, 0, kDispWidth, kDispHeight, gShakeX,
                    gShakeY - MenuCover());
    } else {
      PlatPaintStretch(gMainWnd, picture, 0, 0, kDispWidth, kDispHeight, dx, dy, gClientWidth,
                       gClientHeight);
    }
  }
  PlatPaintEnd(gMainWnd);
}

// Any shake or zoom still in force then differs from the zeros, and the next check asks for a full
// repaint; if all are 0, nothing is forced.
void DispForgetShownShake() { gShown = ShownShake{}; }
