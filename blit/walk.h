// The walk every compositor loop shares: the prepared rows and columns, source and destination
// moving one pixel at a time, the row steps between rows (negative for a bottom-up destination) and
// the tiled mask's column and row phases, which advance for every pixel, drawn or skipped.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "blit/compose.h"

// Copies one whole pixel; source and destination may be the same pixel.
inline void BltCopyPixel(uint8_t* d, const uint8_t* s) {
  uint32_t w;
  std::memcpy(&w, s, 4);
  std::memcpy(d, &w, 4);
}

// Copies one row of whole words. Source and destination may lie in one picture: ranges that
// overlap are copied forward word by word, as the pixel order of every loop demands.
inline void BltCopyRow(uint8_t* d, const uint8_t* s, size_t bytes) {
  const uintptr_t du = reinterpret_cast<uintptr_t>(d);
  const uintptr_t su = reinterpret_cast<uintptr_t>(s);
  if (du + bytes <= su || su + bytes <= du) {
    std::memcpy(d, s, bytes);
    return;
  }
  for (size_t i = 0; i < bytes; i += 4) BltCopyPixel(d + i, s + i);
}

// The bytes that rows of a picture area span: its first pixel, the distance from one row start to
// the next (negative when the rows go upward in memory), the number of rows and the bytes used of
// each row.
struct BltSpan {
  uintptr_t begin, end;
};
inline BltSpan BltSpanOf(const uint8_t* first, ptrdiff_t rowPitch, int32_t rows,
                         ptrdiff_t rowBytes) {
  const uintptr_t p = reinterpret_cast<uintptr_t>(first);
  const ptrdiff_t reach = rowPitch * (rows - 1);
  if (reach < 0) return {p - uintptr_t(-reach), p + uintptr_t(rowBytes)};
  return {p, p + uintptr_t(reach + rowBytes)};
}
inline bool BltSpansMeet(BltSpan a, BltSpan b) { return a.begin < b.end && b.begin < a.end; }

// Whether the source and destination areas of the prepared call share any byte. Loops that read
// ahead of the pixel they write run only when they do not.
inline bool BltAreasOverlap(const BltState& st) {
  const ptrdiff_t rowBytes = ptrdiff_t(st.cols) * 4;
  return BltSpansMeet(BltSpanOf(st.src, st.srcStep + rowBytes, st.rows, rowBytes),
                      BltSpanOf(st.dst, st.dstStep + rowBytes, st.rows, rowBytes));
}

// Calls fn(destination pixel, source pixel, mask byte) for every pixel of the prepared rectangle.
// Row starts are kept as offsets from the first pixels, so no pointer is formed outside a picture.
template <bool Mask, class Fn>
inline void BltWalk(const BltState& st, Fn&& fn) {
  const ptrdiff_t dstRow = st.dstStep + ptrdiff_t(st.cols) * 4;
  const ptrdiff_t srcRow = st.srcStep + ptrdiff_t(st.cols) * 4;
  ptrdiff_t dOff = 0, sOff = 0;
  const uint8_t* maskRow = st.maskRow;
  for (int32_t y = 0; y < st.rows; ++y, dOff += dstRow, sOff += srcRow) {
    uint8_t* d = st.dst + dOff;
    const uint8_t* s = st.src + sOff;
    if constexpr (Mask) {
      int32_t col = st.maskCol0;
      for (int32_t x = 0; x < st.cols; ++x, d += 4, s += 4) {
        fn(d, s, maskRow[col]);
        if (++col == st.maskWidth) col = 0;
      }
      maskRow += st.maskWidth;
      if (maskRow == st.maskEnd) maskRow = st.mask;
    } else {
      for (int32_t x = 0; x < st.cols; ++x, d += 4, s += 4) fn(d, s, uint8_t(0));
    }
  }
}

// Copies every row of the prepared rectangle as whole words.
inline void BltCopyRows(const BltState& st) {
  if (st.srcStep == 0 && st.dstStep == 0) {
    // Whole rows of both pictures follow each other: one run, in the same forward order.
    BltCopyRow(st.dst, st.src, size_t(st.cols) * 4 * size_t(st.rows));
    return;
  }
  const ptrdiff_t dstRow = st.dstStep + ptrdiff_t(st.cols) * 4;
  const ptrdiff_t srcRow = st.srcStep + ptrdiff_t(st.cols) * 4;
  ptrdiff_t dOff = 0, sOff = 0;
  for (int32_t y = 0; y < st.rows; ++y, dOff += dstRow, sOff += srcRow)
    BltCopyRow(st.dst + dOff, st.src + sOff, size_t(st.cols) * 4);
}

// Sets the three colour bytes of every pixel of the prepared rectangle to those of colour (blue in
// the low byte) and keeps byte 3; the source is not read.
inline void BltFillColourRows(const BltState& st, uint32_t colour) {
  // Locals: the byte stores could otherwise change the record's fields.
  const int32_t rows = st.rows, cols = st.cols;
  const ptrdiff_t dstRow = st.dstStep + ptrdiff_t(cols) * 4;
  uint8_t* const first = st.dst;
  for (int32_t y = 0; y < rows; ++y) {
    uint8_t* d = first + y * dstRow;
    for (int32_t x = 0; x < cols; ++x) {
      uint32_t w;
      std::memcpy(&w, d + 4 * x, 4);
      w = (w & 0xFF000000u) | colour;
      std::memcpy(d + 4 * x, &w, 4);
    }
  }
}
