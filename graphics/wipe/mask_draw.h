// Drawing one level into an 8-bit picture (one byte per pixel, rows of exactly width bytes): a
// line, a box outline, a filled rectangle and a filled triangle, with the edge lists the triangle
// fill walks; and the two record helpers the picture and mask records share. Nothing is written
// outside the buffer. Main thread only.
#pragma once
#include <cstdint>

#include "graphics/g00.h"
#include "graphics/wipe/mask.h"

// An 8-bit picture to draw into.
struct MaskCanvas {
  uint8_t* pixels;
  int32_t width;
  int32_t height;
};
// An inclusive clip rectangle; all four -1 is the whole canvas, any other is ordered and cut to it.
struct MaskClip {
  int32_t x1 = -1, y1 = -1, x2 = -1, y2 = -1;
};
struct MaskPoint {
  int32_t x, y;
};
// A triangle edge walked from (x1, y1) to (x2, y2).
struct MaskEdge {
  int32_t x1, y1, x2, y2;
};

void MaskDrawLine(const MaskCanvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  uint8_t level, MaskClip clip = {});
// The outline once: top row, bottom row, then the two sides between them.
void MaskDrawBox(const MaskCanvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t level,
                 MaskClip clip = {});
void MaskFillRect(const MaskCanvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  uint8_t level, MaskClip clip = {});
// One point per row along the edge, in the order of the walk: in a row the edge crosses
// sideways, the leftmost of its pixels there (rightmost with rightSide). Returns the rows, or 0
// (nothing written) when they are more than maximum.
int32_t MaskEdgeList(MaskPoint* points, int32_t maximum, int32_t x1, int32_t y1, int32_t x2,
                     int32_t y2, int32_t rightSide);
// Fills the rows between two edges that start at the same vertex, as many rows as the shorter.
void MaskFillBetween(const MaskCanvas& c, MaskEdge e1, MaskEdge e2, uint8_t level);
void MaskFillTriangle(const MaskCanvas& c, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t x3, int32_t y3, uint8_t level);

// Forget the record's block without freeing it (handle and data pointer 0).
GrpImage* ImgClearHandle(GrpImage* image);
MaskBank* ImgClearHandle(MaskBank* mask);
// Frees the record's block; width and height become 0.
void MaskFreeRecord(MaskBank* mask);
