/*
 * Keeps a byte map of the 8 x 8 cells that need redrawing and turns it into pixel rectangles.
 * Drawing code marks rectangles, which are clipped and widened to whole cells; DispMapMerge then
 * empties the map into gUpdateRects, and DispMapTakeRects hands that list over. The map has to be
 * allocated for the current screen size first; without it, marking, clearing, filling and merging
 * do nothing, while DispMapAddRect and DispMapFullScreen still work on the list directly.
 */
#include "graphics/dispmap.h"

#include <algorithm>
#include <cstring>

DispMap gDispMap;

namespace {

uint8_t* Cells() { return static_cast<uint8_t*>(gDispMap.cells.data); }

// Both corners are inclusive and must already lie within the map, with c1 <= c2; no bounds are
// tested here.
void SetCells(int32_t c1, int32_t r1, int32_t c2, int32_t r2, uint8_t value) {
  for (int32_t r = r1; r <= r2; ++r)
    std::memset(Cells() + r * gDispMap.columns + c1, value, size_t(c2 - c1 + 1));
}

}  // namespace

void DispMapAlloc() {
  // Rounds up so that a partial cell at the edge is covered: a width of 1366 gives 170 + 1 = 171
  // columns.
  const int32_t columns = (gScreenWidth >> 3) + ((gScreenWidth & 7) ? 1 : 0);
  const int32_t rows = (gScreenHeight >> 3) + ((gScreenHeight & 7) ? 1 : 0);
  // A start-up run again keeps a map of the same size, cleared.
  if (gDispMap.cells.data && columns == gDispMap.columns && rows == gDispMap.rows) {
    DispMapFill(0);
    return;
  }
  DispMapFree();
  if (columns <= 0 || rows <= 0 ||
      !MemAlloc(&gDispMap.cells.handle, &gDispMap.cells.data, columns * rows, "QUV_DISPERIA_MAP"))
    return;
  gDispMap.columns = columns;
  gDispMap.rows = rows;
}

void DispMapFree() {
  MemFree(&gDispMap.cells.handle, &gDispMap.cells.data);
  gDispMap.columns = gDispMap.rows = 0;
}

int32_t DispMapClip(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) {
  if (*x1 > *x2) std::swap(*x1, *x2);
  if (*y1 > *y2) std::swap(*y1, *y2);
  // The screen's clip rectangle, within the screen.
  const int32_t cx1 = std::max(gScreenClip.x1, 0), cy1 = std::max(gScreenClip.y1, 0);
  const int32_t cx2 = std::min(gScreenClip.x2, gScreenWidth - 1);
  const int32_t cy2 = std::min(gScreenClip.y2, gScreenHeight - 1);
  // On a miss the corners come back ordered but not clipped.
  if (*x1 > cx2 || *x2 < cx1 || *y1 > cy2 || *y2 < cy1) return 0;
  *x1 = std::max(*x1, cx1);
  *y1 = std::max(*y1, cy1);
  *x2 = std::min(*x2, cx2);
  *y2 = std::min(*y2, cy2);
  return 1;
}

int32_t DispMapAddRect(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2) {
  if (!DispMapClip(x1, y1, x2, y2)) return 0;
  DispRectListAdd(&gUpdateRects, *x1, *y1, *x2, *y2);
  return 1;
}

void DispMapMarkRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (!gDispMap.cells.data || !DispMapClip(&x1, &y1, &x2, &y2)) return;
  // Any cell the rectangle touches is marked, so x from 5 to 8 marks columns 0 and 1.
  SetCells(x1 >> 3, y1 >> 3, std::min(x2 >> 3, gDispMap.columns - 1),
           std::min(y2 >> 3, gDispMap.rows - 1), 1);
}

void DispMapClearRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (!gDispMap.cells.data) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Only cells lying wholly inside the rectangle are cleared: a rectangle too small to hold one
  // clears nothing.
  x1 = std::max(x1, 0), y1 = std::max(y1, 0);
  x2 = std::min(x2, gScreenWidth - 1), y2 = std::min(y2, gScreenHeight - 1);
  // The first cell is rounded up and the last one down: x from 5 to 30 gives columns 1 to 2,
  // pixels 8 to 23. A far edge below 7 gives -1, which the test below rejects.
  int32_t c1 = (x1 + 7) >> 3, r1 = (y1 + 7) >> 3;
  int32_t c2 = std::min((x2 - 7) >> 3, gDispMap.columns - 1);
  int32_t r2 = std::min((y2 - 7) >> 3, gDispMap.rows - 1);
  if (c1 > c2 || r1 > r2) return;
  SetCells(c1, r1, c2, r2, 0);
}

void DispMapMarkList(const DirtyRectList* list) {
  for (int32_t i = 0; i < list->count; ++i) {
    const DirtyRect& r = list->items[i];
    DispMapMarkRect(r.x1, r.y1, r.x2, r.y2);
  }
}

void DispMapFill(int32_t value) {
  if (gDispMap.cells.data) std::memset(Cells(), value, size_t(gDispMap.columns) * gDispMap.rows);
}

// Each run found is cleared as it is taken, so no cell is reported twice. With columns 2 to 4
// marked in row 0 and 2 to 5 in row 1, the first rectangle is (16, 0) to (39, 15), and column 5 of
// row 1 becomes a second one, (40, 8) to (47, 15).
void DispMapMerge() {
  if (!gDispMap.cells.data || gDispMap.rows <= 0) return;
  uint8_t* cells = Cells();
  const int32_t cols = gDispMap.columns, rows = gDispMap.rows;
  for (int32_t r = 0; r < rows; ++r) {
    uint8_t* row = cells + r * cols;
    for (int32_t c = 0; c < cols; ++c) {
      if (!row[c]) continue;
      int32_t k = 0;
      while (c + k < cols && row[c + k]) row[c + k++] = 0;
      int32_t d = 1;
      for (int32_t below = r + 1; below < rows; ++below, ++d) {
        uint8_t* b = cells + below * cols + c;
        // One unmarked cell under the run ends the growth; the marked cells of that row stay for a
        // later pass of the outer loop.
        if (std::find(b, b + k, 0) != b + k) break;
        std::memset(b, 0, size_t(k));
      }
      int32_t x1 = c * 8, y1 = r * 8, x2 = (c + k) * 8 - 1, y2 = (r + d) * 8 - 1;
      // Clips away what a partial edge cell has beyond the screen.
      DispMapAddRect(&x1, &y1, &x2, &y2);
    }
  }
}

void DispMapFullScreen() {
  gUpdateRects.count = 0;
  DispRectListAdd(&gUpdateRects, 0, 0, gScreenWidth - 1, gScreenHeight - 1);
}

void DispMapTakeRects(DirtyRectList* out) {
  *out = gUpdateRects;
  // The list is initialised anew rather than emptied in place, because its record now belongs to
  // the caller.
  DispRectListInit(&gUpdateRects);
}
