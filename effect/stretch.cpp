// Stretched copy by nearest neighbour. The mapping runs on accumulators: expanding shows source
// column floor(j x sw / dw), reducing shows ceil(j x sw / dw) (the first source column that falls
// into destination column j), and the same for rows. Equal final sizes go to the plain copy. The
// opaque copy without source alpha also has a vector form (effect/lanes.h), taken where the two
// areas do not share memory.
#include "effect/stretch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "blit/compose.h"
#include "blit/tables.h"
#include "blit/walk.h"
#include "effect/lanes.h"
#include "effect/scale.h"

namespace {

constexpr uint32_t kStretchSrcAlpha = 1, kStretchAlpha = 2;
using EffStretchFn = void (*)();

template <uint32_t Form>
inline void EffStretchPixel(const EffScaleState& st, int32_t* const* B, int32_t* const* L,
                            uint8_t* d, const uint8_t* s) {
  constexpr bool SrcAlpha = Form & kStretchSrcAlpha, Alpha = Form & kStretchAlpha;
  const int32_t* row = st.alphaRow;
  if constexpr (SrcAlpha) {
    const int32_t a = s[3];
    if (a == 0) return;
    if constexpr (Alpha) {
      const int32_t v = L[a][st.alpha];
      if (v == 0) return;
      row = B[v];
    } else {
      if (a == 255) {
        BltCopyPixel(d, s);
        return;
      }
      row = B[a];
    }
  }
  if constexpr (!SrcAlpha && !Alpha) {
    BltCopyPixel(d, s);
  } else {
    for (int k = 0; k < 3; ++k) d[k] = uint8_t(d[k] + row[s[k] - d[k]]);
  }
}

// The nearest-neighbour walk of one axis from `from` source positions onto `to` destination
// positions: at(destination, source) for every destination position. Expanding shows source
// floor(j x from / to); reducing, the first source position that falls into position j.
template <bool Expand, class AtFn>
inline void EffStretchWalk(int32_t from, int32_t to, AtFn&& at) {
  int32_t acc = 0;
  if constexpr (Expand) {
    int32_t src = 0;
    for (int32_t j = 0; j < to; ++j) {
      at(j, src);
      acc += from;
      if (acc >= to) {
        acc -= to;
        ++src;
      }
    }
  } else {
    int32_t j = 0;
    bool begins = true;
    for (int32_t src = 0; src < from; ++src) {
      if (begins) at(j, src);
      acc += to;
      begins = acc >= from;
      if (begins) {
        acc -= from;
        ++j;
      }
    }
  }
}

// One destination row from one source row. A source column is addressed only when drawn.
template <uint32_t Form, bool Expand>
inline void EffStretchRow(const EffScaleState& st, int32_t* const* B, int32_t* const* L, uint8_t* d,
                          const uint8_t* s) {
  EffStretchWalk<Expand>(st.srcWidth, st.dstWidth, [&](int32_t j, int32_t col) {
    EffStretchPixel<Form>(st, B, L, d + ptrdiff_t(j) * 4, s + ptrdiff_t(col) * 4);
  });
}

// The source column of every destination column, by the same walk as EffStretchRow.
template <bool Expand>
void EffStretchColumns(const EffScaleState& st, int32_t* columns) {
  EffStretchWalk<Expand>(st.srcWidth, st.dstWidth,
                         [&](int32_t j, int32_t col) { columns[j] = col; });
}

// The widest destination the vector form of the plain stretched copy takes; wider ones go pixel
// by pixel.
constexpr int32_t kStretchColumnsMax = 16384;
int32_t gEffStretchColumns[kStretchColumnsMax];

// Calls row(destination row, source row) for every destination row, by the vertical rules.
template <class RowFn>
void EffStretchRows(const EffScaleState& st, RowFn&& row) {
  // Equal heights walk as an expansion: every row shows its own.
  if (st.srcHeight <= st.dstHeight)
    EffStretchWalk<true>(st.srcHeight, st.dstHeight, row);
  else
    EffStretchWalk<false>(st.srcHeight, st.dstHeight, row);
}

// The plain copy in the vector form: the column map once per call, each row gathered through it,
// and a row that shows the same source row as the one above copied from that row. Only for areas
// that do not share memory, where the order of the pixels cannot matter. False when the form does
// not take the call.
template <bool Expand>
bool EffStretchCopyLanes(const EffScaleState& st) {
  const EffLanesLoops* lanes = EffLanes();
  if (!lanes || st.dstWidth > kStretchColumnsMax) return false;
  const ptrdiff_t srcBytes = ptrdiff_t(st.srcWidth) * 4, dstBytes = ptrdiff_t(st.dstWidth) * 4;
  if (BltSpansMeet(BltSpanOf(st.src, st.srcRowBytes, st.srcHeight, srcBytes),
                   BltSpanOf(st.dst, st.dstRowBytes, st.dstHeight, dstBytes)))
    return false;
  EffStretchColumns<Expand>(st, gEffStretchColumns);
  int32_t lastSrcRow = -1;
  EffStretchRows(st, [&](int32_t dstRow, int32_t srcRow) {
    uint8_t* d = st.dst + dstRow * st.dstRowBytes;
    if (srcRow == lastSrcRow)
      std::memcpy(d, d - st.dstRowBytes, size_t(dstBytes));
    else
      lanes->stretchRow(d, st.src + srcRow * st.srcRowBytes, gEffStretchColumns, st.dstWidth);
    lastSrcRow = srcRow;
  });
  return true;
}

template <uint32_t Member>
void EffStretchLoop() {
  constexpr uint32_t Form = Member & 3;
  constexpr bool Expand = (Member & 4) != 0;
  const EffScaleState st = gEffScaleState;
  if constexpr (Form == 0) {
    if (EffStretchCopyLanes<Expand>(st)) return;
  }
  int32_t* const* const B = gBlendTable;
  int32_t* const* const L = gLevelTable;
  const auto row = [&](int32_t dstRow, int32_t srcRow) {
    EffStretchRow<Form, Expand>(st, B, L, st.dst + dstRow * st.dstRowBytes,
                                st.src + srcRow * st.srcRowBytes);
  };
  EffStretchRows(st, row);
}

// Members: form (copy, source alpha, constant alpha, both) + 4 x horizontal expand.
const std::array<EffStretchFn, 8> gEffStretchLoops = {
    &EffStretchLoop<0>, &EffStretchLoop<1>, &EffStretchLoop<2>, &EffStretchLoop<3>,
    &EffStretchLoop<4>, &EffStretchLoop<5>, &EffStretchLoop<6>, &EffStretchLoop<7>};

// The part of an edge cut that the other rectangle follows, in proportion. Unsigned 64-bit: the
// cut and the size are non-negative and their product cannot overflow.
int64_t EffScaleCut(int64_t cut, int64_t num, int64_t den) {
  return int64_t(uint64_t(cut) * uint64_t(num) / uint64_t(den));
}

}  // namespace

void EffStretch(void* dst, int32_t dstWidth, int32_t dstHeight, int32_t dx1, int32_t dy1,
                int32_t dx2, int32_t dy2, const void* src, int32_t srcWidth, int32_t srcHeight,
                int32_t sx1, int32_t sy1, int32_t sx2, int32_t sy2, int32_t alpha,
                int32_t useSrcAlpha) {
  if (!dst || !src || (alpha & 0xFF) == 0) return;
  if (sx1 > sx2) std::swap(sx1, sx2);
  if (sy1 > sy2) std::swap(sy1, sy2);
  if (dx1 > dx2) std::swap(dx1, dx2);
  if (dy1 > dy2) std::swap(dy1, dy2);
  if (sx1 >= srcWidth || sx2 < 0 || sy1 >= srcHeight || sy2 < 0) return;
  if (dx1 >= dstWidth || dx2 < 0 || dy1 >= dstHeight || dy2 < 0) return;

  // The source is clipped to its picture and the destination follows in proportion.
  const int64_t sw0 = int64_t(sx2) - sx1 + 1, sh0 = int64_t(sy2) - sy1 + 1;
  const int64_t dw0 = int64_t(dx2) - dx1 + 1, dh0 = int64_t(dy2) - dy1 + 1;
  int64_t s1x = std::max(sx1, 0), s2x = std::min(sx2, srcWidth - 1);
  int64_t s1y = std::max(sy1, 0), s2y = std::min(sy2, srcHeight - 1);
  int64_t sw = s2x - s1x + 1, sh = s2y - s1y + 1;
  if (sw < 1 || sh < 1) return;
  int64_t d1x = dx1 + EffScaleCut(s1x - sx1, dw0, sw0),
          d2x = dx2 - EffScaleCut(sx2 - s2x, dw0, sw0);
  int64_t d1y = dy1 + EffScaleCut(s1y - sy1, dh0, sh0),
          d2y = dy2 - EffScaleCut(sy2 - s2y, dh0, sh0);
  const int64_t dw = d2x - d1x + 1, dh = d2y - d1y + 1;
  if (dw < 1 || dh < 1) return;

  // Then the destination is clipped to its picture and the source follows.
  const int64_t c1x = std::max<int64_t>(d1x, 0), c2x = std::min<int64_t>(d2x, dstWidth - 1);
  const int64_t c1y = std::max<int64_t>(d1y, 0), c2y = std::min<int64_t>(d2y, dstHeight - 1);
  if (c2x - c1x + 1 < 1 || c2y - c1y + 1 < 1) return;
  s1x += EffScaleCut(c1x - d1x, sw, dw);
  s2x -= EffScaleCut(d2x - c2x, sw, dw);
  s1y += EffScaleCut(c1y - d1y, sh, dh);
  s2y -= EffScaleCut(d2y - c2y, sh, dh);
  sw = s2x - s1x + 1;
  sh = s2y - s1y + 1;
  if (sw < 1 || sh < 1) return;
  const int64_t fw = c2x - c1x + 1, fh = c2y - c1y + 1;

  if (sw == fw && sh == fh) {
    EffScaleCopy(dst, dstWidth, dstHeight, src, srcWidth, srcHeight, s1x, s1y, c1x, c1y, c2x, c2y,
                 alpha, useSrcAlpha);
    return;
  }

  EffScaleState& st = gEffScaleState;
  st.srcWidth = int32_t(sw);
  st.srcHeight = int32_t(sh);
  st.dstWidth = int32_t(fw);
  st.dstHeight = int32_t(fh);
  EffScaleSetAreas(&st, dst, dstWidth, c1x, c1y, src, srcWidth, s1x, s1y, alpha);
  const uint32_t form =
      (useSrcAlpha ? kStretchSrcAlpha : 0) | (st.alpha != 255 ? kStretchAlpha : 0);
  gEffStretchLoops[form + (sw < fw ? 4 : 0)]();
}
