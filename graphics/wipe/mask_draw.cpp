/*
 * Rasterises shapes of one level into an 8-bit canvas. Outlines and rectangles go through
 * MaskDrawLine, which clips first and then writes with Span or Put. Triangles are split into pairs
 * of edges for MaskFillBetween, which turns each edge into one point per row with MaskEdgeList and
 * joins the points with Span. Edge lists may run off the canvas, since Span cuts every row itself.
 */
#include "graphics/wipe/mask_draw.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/services/math.h"
#include "core/services/mem.h"

namespace {

void Put(const MaskCanvas& c, int32_t x, int32_t y, uint8_t level) {
  if (x >= 0 && y >= 0 && x < c.width && y < c.height) c.pixels[int64_t{y} * c.width + x] = level;
}

// The row span [x1, x2] of row y, cut to the canvas.
void Span(const MaskCanvas& c, int32_t y, int32_t x1, int32_t x2, uint8_t level) {
  if (y < 0 || y >= c.height) return;
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max(x1, 0);
  x2 = std::min(x2, c.width - 1);
  if (x1 <= x2) std::memset(c.pixels + int64_t{y} * c.width + x1, level, size_t(x2 - x1 + 1));
}

int32_t Toward(int32_t from, int32_t to) { return to < from ? -1 : 1; }

// An edge list in its own tagged block.
struct EdgeBuffer {
  MemHandle handle = nullptr;
  MaskPoint* points = nullptr;
  int32_t rows = 0;
  EdgeBuffer(const MaskEdge& e, const char* tag) {
    const int64_t rows64 = std::abs(int64_t{e.y2} - e.y1) + 1;
    // A point takes 8 bytes. When the list is too large or cannot be allocated, points stays null,
    // Walk returns 0 and the fill draws nothing.
    if (rows64 * 8 + 1 > kMemMaxBlock) return;
    if (MemAlloc(&handle, &points, int32_t(rows64 * 8 + 1), tag)) rows = int32_t(rows64);
  }
  ~EdgeBuffer() { MemFree(&handle, &points); }
  int32_t Walk(const MaskEdge& e, int32_t rightSide) const {
    return points ? MaskEdgeList(points, rows, e.x1, e.y1, e.x2, e.y2, rightSide) : 0;
  }
};

}  // namespace

void MaskDrawLine(const MaskCanvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  uint8_t level, MaskClip clip) {
  if (!c.pixels || c.width <= 0 || c.height <= 0) return;
  MathRectNormalize(c.width, c.height, &clip.x1, &clip.y1, &clip.x2, &clip.y2);
  if (clip.x1 > clip.x2 || clip.y1 > clip.y2) return;
  // Cutting the line before stepping means the loops below run only over the visible piece,
  // however long the line was.
  if (!MathClipLine(&x1, &y1, &x2, &y2, clip.x1, clip.y1, clip.x2, clip.y2)) return;
  if (y1 == y2) {
    Span(c, y1, x1, x2, level);
    return;
  }
  const int32_t dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int32_t sx = Toward(x1, x2), sy = Toward(y1, y2);
  if (dx == 0) {
    for (int32_t y = y1;; y += sy) {
      Put(c, x1, y, level);
      if (y == y2) break;
    }
    return;
  }
  const bool xMajor = dy < dx;
  const int32_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  // Integer stepping: err gathers 2 * minor per pixel, and reaching 0 moves the minor axis. From
  // (0, 0) to (4, 2), err starts at -4 and y runs 0, 1, 1, 2, 2.
  int32_t x = x1, y = y1, err = -major;
  for (int32_t i = 0; i <= major; ++i) {
    Put(c, x, y, level);
    err += 2 * minor;
    if (err >= 0) {
      xMajor ? y += sy : x += sx;
      err -= 2 * major;
    }
    xMajor ? x += sx : y += sy;
  }
}

void MaskDrawBox(const MaskCanvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t level,
                 MaskClip clip) {
  if (y1 > y2) std::swap(y1, y2);
  MaskDrawLine(c, x1, y1, x2, y1, level, clip);
  if (y1 == y2) return;
  MaskDrawLine(c, x1, y2, x2, y2, level, clip);
  // Two adjacent rows leave no side pixels between them.
  if (y2 == y1 + 1) return;
  MaskDrawLine(c, x1, y1 + 1, x1, y2 - 1, level, clip);
  MaskDrawLine(c, x2, y1 + 1, x2, y2 - 1, level, clip);
}

void MaskFillRect(const MaskCanvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  uint8_t level, MaskClip clip) {
  // Rows outside the canvas draw nothing.
  const int32_t top = std::max(std::min(y1, y2), 0), end = std::min(std::max(y1, y2), c.height - 1);
  for (int32_t y = top; y <= end; ++y) MaskDrawLine(c, x1, y, x2, y, level, clip);
}

int32_t MaskEdgeList(MaskPoint* points, int32_t maximum, int32_t x1, int32_t y1, int32_t x2,
                     int32_t y2, int32_t rightSide) {
  const int64_t rows = std::abs(int64_t{y2} - y1) + 1;
  if (rows > maximum) return 0;
  const int32_t dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int32_t sx = Toward(x1, x2), sy = Toward(y1, y2);
  if (dy == 0) {
    points[0] = MaskPoint{rightSide ? std::max(x1, x2) : std::min(x1, x2), y1};
    return 1;
  }
  int32_t x = x1, y = y1;
  // Each row has a single pixel here, so rightSide makes no difference.
  if (dy >= dx) {
    // Steep (vertical included): one pixel per row.
    int32_t err = -dy;
    for (int32_t i = 0; i <= dy; ++i) {
      points[i] = MaskPoint{x, y};
      err += 2 * dx;
      y += sy;
      if (err >= 0) x += sx, err -= 2 * dy;
    }
    return dy + 1;
  }
  // Shallow: walk along x and keep one end of each row's run.
  int32_t row = 0, err = -dx;
  // From (0, 0) to (6, 2) the rows hold x 0 to 1, 2 to 4 and 5 to 6: the list is 0, 2, 5, or 1, 4,
  // 6 with rightSide.
  points[0] = MaskPoint{x, y};
  for (int32_t i = 1; i <= dx; ++i) {
    x += sx;
    err += 2 * dy;
    if (err >= 0) {
      y += sy, err -= 2 * dx;
      points[++row] = MaskPoint{x, y};
      continue;
    }
    MaskPoint& p = points[row];
    p.x = rightSide ? std::max(p.x, x) : std::min(p.x, x);
  }
  return row + 1;
}

void MaskFillBetween(const MaskCanvas& c, MaskEdge e1, MaskEdge e2, uint8_t level) {
  EdgeBuffer b1(e1, "line_buf_1"), b2(e2, "line_buf_2");
  // Both edges are first walked for their left ends, just to find which lies further right; that
  // one is then walked again into the same buffer. Rows are paired by index, so both edges must
  // leave the shared vertex in the same vertical direction.
  const int32_t n1 = b1.Walk(e1, 0), n2 = b2.Walk(e2, 0);
  const int32_t n = std::min(n1, n2);
  // The edge whose points first lie further right takes the right ends of its runs.
  bool secondRight = false;
  for (int32_t i = 0; i < n; ++i)
    if (b1.points[i].x != b2.points[i].x) {
      secondRight = b2.points[i].x > b1.points[i].x;
      break;
    }
  const EdgeBuffer& left = secondRight ? b1 : b2;
  const EdgeBuffer& right = secondRight ? b2 : b1;
  if (secondRight)
    b2.Walk(e2, 1);
  else
    b1.Walk(e1, 1);
  for (int32_t i = 0; i < n; ++i)
    Span(c, left.points[i].y, left.points[i].x, right.points[i].x, level);
}

void MaskFillTriangle(const MaskCanvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t x3, int32_t y3, uint8_t level) {
  MaskPoint v[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
  for (int32_t apex = 0; apex < 3; ++apex) {
    const MaskPoint& a = v[(apex + 1) % 3];
    const MaskPoint& b = v[(apex + 2) % 3];
    if (a.y != b.y) continue;
    // With a horizontal side, the two edges from the opposite vertex cover all rows in one fill.
    const MaskPoint& t = v[apex];
    MaskFillBetween(c, {t.x, t.y, a.x, a.y}, {t.x, t.y, b.x, b.y}, level);
    return;
  }
  std::sort(v, v + 3, [](const MaskPoint& a, const MaskPoint& b) { return a.y < b.y; });
  const MaskPoint &top = v[0], &mid = v[1], &bottom = v[2];
  // Each fill stops at the middle vertex because its shorter edge ends there. For y 0, 3 and 10,
  // the first covers rows 10 up to 3 and the second rows 0 to 3; row 3 is painted twice with the
  // same level.
  MaskFillBetween(c, {bottom.x, bottom.y, mid.x, mid.y}, {bottom.x, bottom.y, top.x, top.y}, level);
  MaskFillBetween(c, {top.x, top.y, mid.x, mid.y}, {top.x, top.y, bottom.x, bottom.y}, level);
}

GrpImage* ImgClearHandle(GrpImage* image) {
  image->data = MemBlock{};
  return image;
}

MaskBank* ImgClearHandle(MaskBank* mask) {
  mask->handle = nullptr;
  mask->data = nullptr;
  return mask;
}

void MaskFreeRecord(MaskBank* mask) {
  // Only the block and the size are reset; param1 and param2 keep their values.
  MemFree(&mask->handle, &mask->data);
  mask->width = 0;
  mask->height = 0;
}
