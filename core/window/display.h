// The screen image and its painting: one 640 x 480 picture of 32-bit pixels ("MEMWIN"), the
// update rectangles the graphics layer lists each frame, their invalidation in window
// coordinates, and the paint handler (unscaled or stretched, moved by the shake offset or
// magnified by the shake zoom).
#pragma once
#include <cstdint>

#include "core/services/mem.h"

constexpr int32_t kDispWidth = 640;
constexpr int32_t kDispHeight = 480;
constexpr int32_t kDispRectStep = 512;  // the update list grows by this many rectangles

// Inclusive corners in screen coordinates.
struct DirtyRect {
  int32_t x1, y1, x2, y2;
};
static_assert(sizeof(DirtyRect) == 16);

struct DirtyRectList {
  MemHandle handle;  // null: nothing allocated
  DirtyRect* items;
  int32_t capacity;
  int32_t count;
};

extern DirtyRectList gUpdateRects;
extern DirtyRect gScreenClip;
// The picture the paint handler draws from: "MEMWIN" or another surface of the same size.
extern uint8_t* gBackBuffer;
// The picture the painter shows for the presented buffer (the graphics decide it); filled in by
// the program's life (life/hooks.h), none shows the presented buffer itself.
inline uint8_t* (*gDispShownPixels)(uint8_t* presented) = nullptr;
// The "MEMWIN" block itself.
extern MemBlock gScreenImage;
extern int32_t gScreenWidth, gScreenHeight;
extern int32_t gClientWidth, gClientHeight;
// The shake the paint handler applies: the picture's offset in screen pixels, and a zoom
// -255..255 (0 none) about its centre; the screen shake of the graphics layer sets them.
extern int32_t gShakeX, gShakeY;
extern int32_t gShakeZoom, gShakeZoomX, gShakeZoomY;

void DispInit();
// Frees the update list and the screen image (shut-down).
void DispRelease();
// The paint handler draws from the screen image itself again (a transition or a directly shown
// bank may have pointed it elsewhere): at start-up, at each system initialisation and at
// shut-down.
void DispPaintScreenImage();
void DispRectListInit(DirtyRectList* list);
void DispRectListFree(DirtyRectList* list);
// Appends one rectangle; returns the new count (the old count when the list could not grow).
int32_t DispRectListAdd(DirtyRectList* list, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// 3 shake or zoom changed, 2 dirty with rectangles, 1 dirty without, 0 nothing to do.
int32_t DispCheckRedraw(const DirtyRectList* list);
void DispInvalidateRects(const DirtyRectList* list);
void DispPaint();
// Stops the shake: no offset, no zoom.
void DispResetShake();
// Forgets the shake last shown, so the next paint redraws whatever the shake is then.
void DispForgetShownShake();
void DispSetScreenClip(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t whole);
// value x numerator / denominator, multiplied first, in 64 bits so no product overflows (screen to
// window sizes and back). A result beyond 32 bits (a far shake offset in a wide window) is held
// at the nearest end rather than wrapped, so it stays as far outside the window as it was meant.
int32_t DispScale(int32_t value, int32_t numerator, int32_t denominator);

// The source rectangle of the shake zoom in top-down picture rows: the picture around (cx, cy)
// magnified (zoom 1..255) or shrunk (-255..-1). Returns 0 when no zoom applies.
struct DispZoomSource {
  int32_t x, y, width, height;
};
int32_t DispZoomRect(int32_t zoom, int32_t cx, int32_t cy, DispZoomSource* out);
