// The vector forms of the effect primitives, written once over the names of a vector kit and
// blit/lanes_ops.h and included inside the form's namespace after them (see blit/lanes_ops.h):
// the effect filter on rectangles, the solid fill of the one-colour paint and the rows of the
// stretched copy. kPixels pixels at a time, exact to the tables.

// The filter on the prepared rectangle, the rest of each row one by one. Each pixel depends only
// on itself, so reading ahead in place is safe.
template <uint32_t Member>
LANES_TARGET void LFilterRect(const EffFilterState& st) {
  constexpr uint32_t Set = (Member >> 2) + 1, Form = Member & 3;
  constexpr bool Mask = Form & kEffFormMask, Alpha = Form & kEffFormAlpha;
  constexpr bool M = Set & kEffMono, G = Set & kEffNega, T = Set & kEffTint, N = Set & kEffTone;
  int32_t* const* const B = gBlendTable;
  int32_t* const* const L = gLevelTable;
  const LChain chain = LChainOf(st.chain);
  const V zero = VZero();
  const V alpha = VSet32(st.alpha);
  const V colourBytes = VSet32(0x00FFFFFF);
  const EffRectWalk& w = st.rect;
  const EffMaskTile& m = st.mask;
  int32_t row = m.row0;
  ptrdiff_t rowOff = 0;
  for (int32_t y = 0; y < w.rows; ++y, rowOff += w.rowStep) {
    uint8_t* p = w.first + rowOff;
    const uint8_t* maskRow = Mask ? m.data + ptrdiff_t(row) * m.width : nullptr;
    int32_t col = m.col0;
    int32_t x = 0;
    for (; x + kPixels <= w.cols; x += kPixels, p += 4 * kPixels) {
      const V pv = VLoad(p);
      V level = alpha;
      if constexpr (Mask) {
        int32_t mv[kPixels];
        for (int32_t i = 0; i < kPixels; ++i) {
          mv[i] = m.value[maskRow[col]];
          if (++col == m.width) col = 0;
        }
        level = VLoadInts(mv);
        if constexpr (Alpha) level = LLevel32(level, alpha);
        if (VAll(VCmpEq32(level, zero))) continue;
      }
      const V xv = LChainApply<M, G, T, N>(chain, pv, p);
      V out;
      if constexpr (!Mask && !Alpha) {
        out = VOr(VAnd(xv, colourBytes), VAndNot(colourBytes, pv));
      } else {
        V wLo, wHi;
        LWeights(level, &wLo, &wHi);
        out = LBlend(pv, xv, wLo, wHi);
        // A mask value of 255 (alpha 255) takes the colour bytes whole; an alpha below 255 keeps
        // every level below 255.
        if constexpr (!Alpha)
          out = VSelect(VAnd(VCmpEq32(level, VSet32(255)), colourBytes), xv, out);
      }
      VStore(p, out);
    }
    for (; x < w.cols; ++x, p += 4) {
      EffFilterPixel<Set, Form>(st, B, L, p, Mask ? maskRow[col] : uint8_t(0));
      if (Mask && ++col == m.width) col = 0;
    }
    if constexpr (Mask) {
      if (++row == m.height) row = 0;
    }
  }
}

template <uint32_t... I>
constexpr std::array<EffFilterRowsFn, 60> LMakeFilterRects(std::integer_sequence<uint32_t, I...>) {
  return {&LFilterRect<I>...};
}

// count copies of word from p on. Once p is aligned to the vector's size the stores are whole
// aligned vectors; a picture whose pixels are not on 4-byte boundaries takes unaligned stores.
LANES_TARGET inline void LFillRun(uint8_t* p, size_t count, uint32_t word) {
  const V v = VSet32(int32_t(word));
  const uintptr_t misalign = reinterpret_cast<uintptr_t>(p) % sizeof(V);
  if (misalign % 4 != 0) {
    for (; count >= size_t(kPixels); count -= kPixels, p += sizeof(V)) VStore(p, v);
  } else {
    for (size_t head = (sizeof(V) - misalign) % sizeof(V) / 4; head && count; --head, --count)
      std::memcpy(p, &word, 4), p += 4;
    for (; count >= 4 * size_t(kPixels); count -= 4 * kPixels, p += 4 * sizeof(V)) {
      VStoreAligned(p, v);
      VStoreAligned(p + sizeof(V), v);
      VStoreAligned(p + 2 * sizeof(V), v);
      VStoreAligned(p + 3 * sizeof(V), v);
    }
    for (; count >= size_t(kPixels); count -= kPixels, p += sizeof(V)) VStoreAligned(p, v);
  }
  for (; count; --count, p += 4) std::memcpy(p, &word, 4);
}

// The solid fill of a rectangle: rows of cols pixels from first, rowStep bytes apart. Whole rows
// of the picture follow each other without a gap, and are filled as one run.
LANES_TARGET void LFill(uint8_t* first, int32_t cols, int32_t rows, ptrdiff_t rowStep,
                        uint32_t word) {
  const ptrdiff_t rowBytes = ptrdiff_t(cols) * 4;
  if (rowStep == rowBytes || rowStep == -rowBytes) {
    uint8_t* low = rowStep < 0 ? first + rowStep * (rows - 1) : first;
    LFillRun(low, size_t(cols) * size_t(rows), word);
    return;
  }
  for (int32_t y = 0; y < rows; ++y) LFillRun(first + rowStep * y, size_t(cols), word);
}

// One row of the stretched copy: destination pixel j takes source pixel columns[j].
LANES_TARGET void LStretchRow(uint8_t* d, const uint8_t* s, const int32_t* columns, int32_t count) {
  int32_t j = 0;
  for (; j + kPixels <= count; j += kPixels) VStore(d + ptrdiff_t(j) * 4, VGather(s, columns + j));
  for (; j < count; ++j) std::memcpy(d + ptrdiff_t(j) * 4, s + ptrdiff_t(columns[j]) * 4, 4);
}

inline constexpr EffLanesLoops kEffLanes = {
    LMakeFilterRects(std::make_integer_sequence<uint32_t, 60>{}), &LFill, &LStretchRow};
