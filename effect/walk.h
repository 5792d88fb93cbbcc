// What the effect and one-colour primitives share: the picture, shape, clip and mask block of
// their argument records, the tiled 8-bit mask (pattern) with its limits and phases, the clipped
// walk over a rectangle, the clipped walk along a line (single pixel, horizontal, vertical and the
// general error-stepped shape) and the edge order of a box outline that never visits a pixel twice.
// Offsets into a picture are kept as integers and a pointer is formed only for a pixel that is
// visited.
#pragma once
#include <cstddef>
#include <cstdint>

#include "blit/color.h"

// The picture, the shape, the clip and the mask of one filter or paint call: the block both
// argument records begin with. The defaults are "whole picture, no mask".
struct EffArea {
  void* dst = nullptr;  // null draws nothing
  int32_t width = 0;    // pixels per row; a row is exactly width x 4 bytes
  int32_t height = 0;
  int32_t x1 = 0;  // rectangle corners (any order), line end points (drawing order) or box corners
  int32_t y1 = 0;
  int32_t x2 = 0;
  int32_t y2 = 0;
  int32_t clipX1 = -1;  // inclusive; all four -1 = the whole picture
  int32_t clipY1 = -1;
  int32_t clipX2 = -1;
  int32_t clipY2 = -1;
  int32_t bottomUp = 0;           // non-zero: logical row y is stored at row height - 1 - y
  const uint8_t* mask = nullptr;  // 8-bit mask tiled over the picture; null for none
  int32_t maskShift = 0;          // low byte, above 8 counts as 8
  int32_t maskLevel = 0;          // clamped to -(255 << shift)..255; 255 ignores the mask
  int32_t maskWidth = 0;          // a mask of width or height below 1 counts as absent
  int32_t maskHeight = 0;
  int32_t maskOriginX = 0;  // picture point (logical rows) where mask pixel (0, 0) is tiled
  int32_t maskOriginY = 0;
  int32_t maskInvert = 0;
};

// A tiled mask as one call uses it.
struct EffMaskTile {
  const uint8_t* data;  // null when the mask does not count (none given, or offset 255)
  int32_t width;
  int32_t height;
  int32_t originX;
  int32_t originY;
  int32_t col0;  // phases at the first pixel
  int32_t row0;
  uint8_t value[256];  // each mask byte after invert, shift and offset
};

// Limits the area's mask shift and level and decides whether the mask counts. A mask of width or
// height below 1 counts as absent. Returns false when a mask is given at the low end of its level,
// where no pixel can be drawn.
bool EffMaskSetup(EffMaskTile* tile, const EffArea& area);
// Sets the phases for the first pixel at logical (x, y).
void EffMaskPhase(EffMaskTile* tile, int32_t x, int32_t y);

// A clipped rectangle of a picture.
struct EffRectWalk {
  uint8_t* first;  // first pixel of the first logical row
  int32_t cols;
  int32_t rows;
  ptrdiff_t rowStep;  // bytes from one row start to the next (negative bottom-up)
  int32_t x1;         // logical corner of the first pixel
  int32_t y1;
};

// Normalises the area's clip, orders its rectangle and intersects the two. A clip rectangle that
// lies off the picture normalises to an inverted one and leaves nothing. Returns false when nothing
// is left.
bool EffClipRect(const EffArea& area, EffRectWalk* walk);

// A clipped line, drawn from its first end point towards its second.
struct EffLineWalk {
  uint8_t* first;
  int32_t dx;  // absolute deltas
  int32_t dy;
  int32_t sx;  // +1 or -1
  int32_t sy;
  ptrdiff_t stepX;  // bytes of one step along x
  ptrdiff_t stepY;  // bytes of one step along a logical row
  int32_t x1;       // logical first pixel
  int32_t y1;
};

// Normalises the area's clip and clips its segment to it; the end points keep their drawing order.
// Returns false when nothing of the segment is left.
bool EffClipLine(const EffArea& area, EffLineWalk* walk);

// Calls fn(pixel, mask byte) for every pixel of the rectangle, rows in logical order.
template <bool Mask, class Fn>
inline void EffWalkRect(const EffRectWalk& w, const EffMaskTile& m, Fn&& fn) {
  ptrdiff_t rowOff = 0;
  int32_t row = m.row0;
  for (int32_t y = 0; y < w.rows; ++y, rowOff += w.rowStep) {
    uint8_t* p = w.first + rowOff;
    if constexpr (Mask) {
      const uint8_t* mrow = m.data + ptrdiff_t(row) * m.width;
      int32_t col = m.col0;
      for (int32_t x = 0; x < w.cols; ++x, p += 4) {
        fn(p, mrow[col]);
        if (++col == m.width) col = 0;
      }
      if (++row == m.height) row = 0;
    } else {
      for (int32_t x = 0; x < w.cols; ++x, p += 4) fn(p, uint8_t(0));
    }
  }
}

namespace eff_detail {

// One mask phase step of +1 or -1 with wrap at both edges of the tile.
inline int32_t EffWrapStep(int32_t v, int32_t step, int32_t size) {
  v += step;
  if (v == size) return 0;
  if (v < 0) return size - 1;
  return v;
}

// A position on the line: the byte offset from the first pixel and the mask phases.
struct EffLinePos {
  ptrdiff_t off;
  int32_t col;
  int32_t row;
};

template <bool Mask>
inline void EffStepX(const EffLineWalk& w, const EffMaskTile& m, EffLinePos& pos) {
  pos.off += w.stepX;
  if constexpr (Mask) pos.col = EffWrapStep(pos.col, w.sx, m.width);
}

template <bool Mask>
inline void EffStepY(const EffLineWalk& w, const EffMaskTile& m, EffLinePos& pos) {
  pos.off += w.stepY;
  if constexpr (Mask) pos.row = EffWrapStep(pos.row, w.sy, m.height);
}

template <bool Mask, class Fn>
inline void EffVisit(const EffLineWalk& w, const EffMaskTile& m, const EffLinePos& pos, Fn& fn) {
  if constexpr (Mask)
    fn(w.first + pos.off, m.data[ptrdiff_t(pos.row) * m.width + pos.col]);
  else
    fn(w.first + pos.off, uint8_t(0));
}

// The general shape: the error starts at -major, grows by twice the minor delta after each pixel
// and, at 0 or more, takes a minor step and falls by twice the major delta.
template <bool Mask, bool XMajor, class Fn>
inline void EffWalkGeneral(const EffLineWalk& w, const EffMaskTile& m, EffLinePos pos, Fn& fn) {
  const int32_t major = XMajor ? w.dx : w.dy, minor = XMajor ? w.dy : w.dx;
  int32_t err = -major;
  for (int32_t i = 0; i <= major; ++i) {
    EffVisit<Mask>(w, m, pos, fn);
    if (XMajor)
      EffStepX<Mask>(w, m, pos);
    else
      EffStepY<Mask>(w, m, pos);
    err += 2 * minor;
    if (err >= 0) {
      if (XMajor)
        EffStepY<Mask>(w, m, pos);
      else
        EffStepX<Mask>(w, m, pos);
      err -= 2 * major;
    }
  }
}

}  // namespace eff_detail

// Calls fn(pixel, mask byte) for every pixel along the line, both end points included.
template <bool Mask, class Fn>
inline void EffWalkLine(const EffLineWalk& w, const EffMaskTile& m, Fn&& fn) {
  using namespace eff_detail;
  EffLinePos pos{0, m.col0, m.row0};
  if (w.dy == 0) {
    // Single pixel and horizontal shape.
    for (int32_t i = 0; i <= w.dx; ++i) {
      EffVisit<Mask>(w, m, pos, fn);
      EffStepX<Mask>(w, m, pos);
    }
  } else if (w.dx == 0) {
    for (int32_t i = 0; i <= w.dy; ++i) {
      EffVisit<Mask>(w, m, pos, fn);
      EffStepY<Mask>(w, m, pos);
    }
  } else if (w.dx > w.dy) {
    EffWalkGeneral<Mask, true>(w, m, pos, fn);
  } else {
    EffWalkGeneral<Mask, false>(w, m, pos, fn);
  }
}

// The edges of a box outline, each drawn by line(x1, y1, x2, y2): rows ordered, top edge, bottom
// edge unless the box is one row high, left and right edges between them unless it is two rows
// high, the right edge only when it is not the left one. No pixel is visited twice.
template <class LineFn>
inline void EffBoxEdges(int32_t x1, int32_t y1, int32_t x2, int32_t y2, LineFn&& line) {
  if (y1 > y2) {
    const int32_t t = y1;
    y1 = y2;
    y2 = t;
  }
  line(x1, y1, x2, y1);
  if (y1 == y2) return;
  line(x1, y2, x2, y2);
  if (y2 == y1 + 1) return;
  line(x1, y1 + 1, x1, y2 - 1);
  if (x2 != x1) line(x2, y1 + 1, x2, y2 - 1);
}

// A box outline of a shape call: drawLine gets the call's record with each edge's end points.
template <class Shape, class DrawLine>
inline void EffBoxOf(const Shape& p, DrawLine&& drawLine) {
  const EffArea& a = p.area;
  EffBoxEdges(a.x1, a.y1, a.x2, a.y2, [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Shape edge = p;
    edge.area.x1 = x1;
    edge.area.y1 = y1;
    edge.area.x2 = x2;
    edge.area.y2 = y2;
    drawLine(edge);
  });
}
