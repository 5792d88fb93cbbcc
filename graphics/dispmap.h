// The dirty-cell map: one byte per 8 x 8-pixel cell of the screen, marked by every drawing that
// changes screen pixels and merged once a frame into the update rectangles (gUpdateRects,
// inclusive corners) that the composition draws and the window repaints. Main thread only.
#pragma once
#include <cstdint>

#include "core/services/mem.h"
#include "core/window/display.h"

struct DispMap {
  MemBlock cells;  // columns x rows bytes, row-major; 1 = to be redrawn; tag "QUV_DISPERIA_MAP"
  int32_t columns;
  int32_t rows;
};
extern DispMap gDispMap;

void DispMapAlloc();
void DispMapFree();
void DispMapMarkRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Unmarks the cells lying wholly inside the rectangle.
void DispMapClearRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void DispMapMarkList(const DirtyRectList* list);
void DispMapFill(int32_t value);
// Turns the marked cells into rectangles appended to gUpdateRects, clearing them: runs to the
// right, grown downward while the same run is wholly marked.
void DispMapMerge();
void DispMapFullScreen();
// Moves the list record into the caller's, who then owns it; gUpdateRects is left empty.
void DispMapTakeRects(DirtyRectList* out);
// Orders the corners and clips them to the screen's clip rectangle (gScreenClip, the whole screen
// unless the window code narrowed it); 0 when the rectangle lies wholly outside.
int32_t DispMapClip(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2);
int32_t DispMapAddRect(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2);
