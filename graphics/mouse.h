// The game's own mouse cursors: up to 64 animated pointers, each a strip of 32 x 32 cells in one
// picture (#MOUSE_CURSOR.n), turned at system initialisation into pointer pictures of the window
// layer, one in colour and one in black and white per frame, with the hot spot read from a
// marker cell of the same picture. One is selected at a time; it animates on the thread clock
// and is shown when the pointer is over the client area.
#pragma once
#include <cstdint>

#include "core/config/frame.h"
#include "core/services/math.h"
#include "graphics/g00.h"
#include "platform/plat_window.h"

constexpr int32_t kMouseFrames = 32;
constexpr int32_t kMouseCell = 32;

// One cursor (not saved). Frame handles 0 are none.
struct MouseCursor {
  GrpImage picture;  // only while the cursor is built
  int32_t frameCount;
  int32_t cycleTime;                   // ms for one pass through all frames
  PlatCursor frames[kMouseFrames][2];  // [0] colour, [1] black and white
};

extern MouseCursor gMouseCursors[kMouseCursorCount];
extern int32_t gMouseCursorNo;  // 0..63, -1 the arrow
extern TimedCounter gMouseCursorAnim;
extern int32_t gMouseCursorFrame;

// Builds cursor n (0..63) from its picture, freeing what it had before.
void CurLoadMouse(int32_t n);
// Builds all 64 (a system initialisation; the cursors are kept to the next one).
void CurLoadMice();
// 2 when the cursor has no picture name, else 1 when its picture exists and 0 (the name copied
// to outName, when given) when not.
int32_t CurCheckMouseFile(int32_t n, char* outName);
// n < 0 the arrow; a cursor beyond 63 or without frames selects cursor 0.
void CurSelectMouse(int32_t n);
// Per frame: steps the selected cursor's animation and shows a changed frame.
void CurAnimMouse();
// How long the selected cursor's frame stays (a frame-loop rest, core/window/pacing.h).
int32_t CurMouseRestMs();
// The pointer is over the main window: shows the selected frame over the client area with the
// focus, else the arrow.
void CurOnSetCursor();
// The first pixel with a blue byte not 0 in the 32 x 32 cell at (x, y), row by row; (0, 0)
// without one.
void CurFindHotspot(const GrpImage* picture, int32_t x, int32_t y, int32_t* hx, int32_t* hy);
// The pointer pictures of every frame, the cells from (x, y) to the right.
void CurMakeIcons(MouseCursor* cursor, int32_t x, int32_t y, int32_t hx, int32_t hy);
// Frees the pointer pictures of every cursor.
void CurFreeMice();
