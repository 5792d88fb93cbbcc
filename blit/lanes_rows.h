// The vector form of every compositor member of blend modes 0 to 2, written once over the names of
// a vector kit and blit/lanes_ops.h, included inside the form's namespace after them (see
// blit/lanes_ops.h). kPixels pixels at a time, then one group of half as many, the last few pixels
// of each row one by one; exact to the tables. It reads a group of source and destination pixels
// ahead, so the caller runs it only when the two areas do not share memory.

// What every group of one call shares.
struct LComposeCall {
  LChain chain;
  V opacity;
};

// One group of Count pixels (kPixels, or kPixels / 2 in the low half of the vectors) of member F
// of mode Mode; col is the mask column phase, moved on by Count.
template <uint32_t Mode, uint32_t F, int32_t Count>
LANES_TARGET inline void LComposeGroup(const BltState& st, const LComposeCall& call, uint8_t* d,
                                       const uint8_t* s, const uint8_t* maskRow, int32_t& col) {
  constexpr bool E = F & kBltSrcAlpha, P = F & kBltOpacity, T = F & kBltTint, N = F & kBltTone;
  constexpr bool M = F & kBltMono, G = F & kBltNega, K = F & kBltMask;
  constexpr bool colour = T || N || M || G;
  constexpr bool weighted = E || P || K;
  constexpr bool wholeWord = Mode == 0 && !P && !colour;
  constexpr bool whole = Count == kPixels;
  const V zero = VZero();
  const V full = VSet32(255);
  const V colourBytes = VSet32(0x00FFFFFF);
  const V sv = whole ? VLoad(s) : VLoadHalf(s);
  V out;
  if constexpr (weighted) {
    // Coverage per pixel in 32-bit lanes: source alpha, then opacity, then the mask. The unused
    // lanes of a half group are never stored, whatever they hold.
    V c = E ? VSrl32<24>(sv) : full;
    if constexpr (P) c = E ? LLevel32(c, call.opacity) : call.opacity;
    if constexpr (K) {
      int32_t mv[kPixels] = {};
      for (int32_t i = 0; i < Count; ++i) {
        mv[i] = st.maskValue[maskRow[col]];
        if (++col == st.maskWidth) col = 0;
      }
      const V m = VLoadInts(mv);
      c = (E || P) ? LLevel32(m, c) : m;
    }
    if (VAll(VCmpEq32(c, zero))) return;
    const V isFull = VCmpEq32(c, full);
    if (wholeWord && VAll(isFull)) {
      whole ? VStore(d, sv) : VStoreHalf(d, sv);
      return;
    }
    const V dv = whole ? VLoad(d) : VLoadHalf(d);
    const V xv = colour ? LChainApply<M, G, T, N, Count>(call.chain, sv, s) : sv;
    V wLo, wHi;
    LWeights(c, &wLo, &wHi);
    // Pixels of coverage 255 take x: the whole source word where the member writes whole words,
    // else its colour bytes; with opacity below 255 no coverage reaches 255.
    if constexpr (Mode == 0) {
      out = LBlend(dv, xv, wLo, wHi);
      if constexpr (wholeWord)
        out = VSelect(isFull, sv, out);
      else if constexpr (!P)
        out = VSelect(VAnd(isFull, colourBytes), xv, out);
    } else {
      V v = LLevel(xv, wLo, wHi);
      if constexpr (!P) v = VSelect(VAnd(isFull, colourBytes), xv, v);
      out = Mode == 1 ? VAddsU8(dv, v) : VSubsU8(dv, v);
    }
  } else {
    // Full coverage: the colour bytes take the effects' result, byte 3 stays.
    const V dv = whole ? VLoad(d) : VLoadHalf(d);
    const V xv = colour ? LChainApply<M, G, T, N, Count>(call.chain, sv, s) : sv;
    const V v = VAnd(xv, colourBytes);
    if constexpr (Mode == 0)
      out = VOr(v, VAndNot(colourBytes, dv));
    else
      out = Mode == 1 ? VAddsU8(dv, v) : VSubsU8(dv, v);
  }
  whole ? VStore(d, out) : VStoreHalf(d, out);
}

template <uint32_t Mode, uint32_t F>
LANES_TARGET void LComposeRows(const BltState& st) {
  constexpr bool E = F & kBltSrcAlpha, P = F & kBltOpacity, K = F & kBltMask;
  constexpr bool colour = F & (kBltTint | kBltTone | kBltMono | kBltNega);
  constexpr bool wholeWord = Mode == 0 && !P && !colour;
  constexpr int32_t kHalf = kPixels / 2;
  const V zero = VZero(), full = VSet32(255);
  LComposeCall call;
  // BltCopy prepares no chain; only members with colour effects read it.
  if constexpr (colour) call.chain = LChainOf(st.chain);
  call.opacity = VSet32(st.opacity);
  int32_t* const* const B = gBlendTable;
  int32_t* const* const L = gLevelTable;
  const ptrdiff_t dstRow = st.dstStep + ptrdiff_t(st.cols) * 4;
  const ptrdiff_t srcRow = st.srcStep + ptrdiff_t(st.cols) * 4;
  const uint8_t* maskRow = st.maskRow;
  ptrdiff_t dOff = 0, sOff = 0;
  for (int32_t y = 0; y < st.rows; ++y, dOff += dstRow, sOff += srcRow) {
    uint8_t* d = st.dst + dOff;
    const uint8_t* s = st.src + sOff;
    int32_t col = st.maskCol0;
    int32_t x = 0;
    if constexpr (E && !K) {
      // Pictures with source alpha are mostly wholly transparent or wholly opaque in runs: two
      // groups are tested at once, and skipped or (a member writing whole words) copied.
      for (; x + 2 * kPixels <= st.cols; x += 2 * kPixels, d += 8 * kPixels, s += 8 * kPixels) {
        const V s0 = VLoad(s), s1 = VLoad(s + 4 * kPixels);
        if (VAll(VCmpEq32(VSrl32<24>(VOr(s0, s1)), zero))) continue;
        if (wholeWord && VAll(VCmpEq32(VSrl32<24>(VAnd(s0, s1)), full))) {
          VStore(d, s0);
          VStore(d + 4 * kPixels, s1);
          continue;
        }
        LComposeGroup<Mode, F, kPixels>(st, call, d, s, maskRow, col);
        LComposeGroup<Mode, F, kPixels>(st, call, d + 4 * kPixels, s + 4 * kPixels, maskRow, col);
      }
    }
    for (; x + kPixels <= st.cols; x += kPixels, d += 4 * kPixels, s += 4 * kPixels)
      LComposeGroup<Mode, F, kPixels>(st, call, d, s, maskRow, col);
    if (x + kHalf <= st.cols) {
      LComposeGroup<Mode, F, kHalf>(st, call, d, s, maskRow, col);
      x += kHalf, d += 4 * kHalf, s += 4 * kHalf;
    }
    for (; x < st.cols; ++x, d += 4, s += 4) {
      BltPixel<Mode, F>(st, B, L, d, s, K ? maskRow[col] : uint8_t(0));
      if (K && ++col == st.maskWidth) col = 0;
    }
    if constexpr (K) {
      maskRow += st.maskWidth;
      if (maskRow == st.maskEnd) maskRow = st.mask;
    }
  }
}

template <uint32_t Mode, uint32_t... I>
constexpr std::array<BltRowsFn, 128> LMakeComposeRows(std::integer_sequence<uint32_t, I...>) {
  return {&LComposeRows<Mode, I>...};
}

// The members of modes 0 to 2 in this form.
inline constexpr BltRowsTable kComposeRows = {{
    LMakeComposeRows<0>(std::make_integer_sequence<uint32_t, 128>{}),
    LMakeComposeRows<1>(std::make_integer_sequence<uint32_t, 128>{}),
    LMakeComposeRows<2>(std::make_integer_sequence<uint32_t, 128>{}),
}};
