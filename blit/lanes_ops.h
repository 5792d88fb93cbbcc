// The exact arithmetic of the vector loops, written once over the names of a vector kit
// (platform/common/lanes/lanes_sse2.h, lanes_avx2.h): a translation unit includes one kit, opens a
// namespace of its own that uses the kit's and includes this file inside it, so each form gets its
// own copy compiled for its instructions. No include guard and no includes of its own, for that
// reason.
//
// The tables hold B[c](k) = sign(k) floor(c |k| / 255) and L[i][n] = floor(i n / 255). A weighting
// by a per-call strength computes floor(n / 255) = (n x 0x8081) >> 23, exact for 0 <= n <= 65535;
// a weighting by a per-pixel coverage c of a byte n computes (n x (257c + 1)) >> 16, exact for
// 0 <= n <= 255 and 0 <= c <= 254, one multiplication instead of two. A pixel's four bytes unpack
// into four 16-bit lanes (blue, green, red, alpha); a vector of pixels unpacks into a low and a
// high half, each holding half of its pixels.

// floor(n / 255) in 16-bit lanes.
LANES_TARGET inline V LDiv255(V n) { return VSrl16<7>(VMulhiU16(n, VSet16(0x8081))); }

// from + B[r](x - from) in 16-bit lanes, the positive and negative differences weighted apart.
LANES_TARGET inline V LLerp16(V from, V x, V r) {
  const V up = LDiv255(VMullo16(VSubsU16(x, from), r));
  const V down = LDiv255(VMullo16(VSubsU16(from, x), r));
  return VSub16(VAdd16(from, up), down);
}

// The 16-bit lanes of one pixel's blue, green and red (alpha lane 0), in every pixel.
LANES_TARGET inline V LColourLanes(int32_t b, int32_t g, int32_t r) {
  return VSet64(
      int64_t(uint64_t(uint16_t(b)) | uint64_t(uint16_t(g)) << 16 | uint64_t(uint16_t(r)) << 32));
}

// Spreads one 32-bit value per pixel (0..255) over the four 16-bit lanes of that pixel in the low
// and high halves.
LANES_TARGET inline void LSpread(V c, V* lo, V* hi) {
  V c16 = VPacks32(c, c);
  c16 = VUnpackLo16(c16, c16);
  *lo = VUnpackLo32(c16, c16);
  *hi = VUnpackHi32(c16, c16);
}

// The weights of coverages c (one per pixel in 32-bit lanes, 0..255) in the colour lanes of the
// low and high halves: 257c + 1 modulo 65536, so a coverage of 255 wraps to 0; the alpha lanes get
// 0, which weighs byte 3 to nothing.
LANES_TARGET inline void LWeights(V c, V* lo, V* hi) {
  V w = VAdd16(VOr(c, VSll32<8>(c)), VSet32(1));  // the weight in the low 16 bits of each lane
  w = VOr(w, VSll32<16>(w));
  const V colourLanes = LColourLanes(0xFFFF, 0xFFFF, 0xFFFF);
  *lo = VAnd(VUnpackLo32(w, w), colourLanes);
  *hi = VAnd(VUnpackHi32(w, w), colourLanes);
}

// The colour-effect chain's strengths and colours in 16-bit lanes (the alpha lane's result is
// never used).
struct LChain {
  V mono, nega, tint, tintColour, tone, toneTarget;
};

// A row's strength is its entry at 255: B[a](255) = a.
LANES_TARGET inline LChain LChainOf(const BltColorChain& c) {
  LChain q;
  q.mono = VSet16(c.monoRow[255]);
  q.nega = VSet16(c.negaRow[255]);
  q.tint = VSet16(c.tintRow[255]);
  q.tintColour = LColourLanes(c.tint[0], c.tint[1], c.tint[2]);
  q.tone = LColourLanes(c.toneRow[0][255], c.toneRow[1][255], c.toneRow[2][255]);
  q.toneTarget = LColourLanes(c.toneTarget[0], c.toneTarget[1], c.toneTarget[2]);
  return q;
}

// Grey, negative, tint and tone on one half in 16-bit lanes; grey holds each pixel's grey.
template <bool M, bool G, bool T, bool N>
LANES_TARGET inline V LChainHalf(const LChain& q, V x, V grey) {
  if constexpr (M) x = LLerp16(grey, x, q.mono);
  if constexpr (G) x = LLerp16(VSub16(VSet16(255), x), x, q.nega);
  if constexpr (T) x = LLerp16(q.tintColour, x, q.tint);
  if constexpr (N) x = LLerp16(q.toneTarget, x, q.tone);
  return x;
}

// The chain on the first Count pixels of sv, read from s; the greys come from the grey tables.
template <bool M, bool G, bool T, bool N, int32_t Count = kPixels>
LANES_TARGET inline V LChainApply(const LChain& q, V sv, const uint8_t* s) {
  V greyLo = VZero(), greyHi = VZero();
  if constexpr (M) {
    int32_t g[kPixels] = {};
    for (int32_t i = 0; i < Count; ++i) g[i] = BltGrey(s + 4 * i);
    LSpread(VLoadInts(g), &greyLo, &greyHi);
  }
  const V zero = VZero();
  return VPackUs16(LChainHalf<M, G, T, N>(q, VUnpackLo8(sv, zero), greyLo),
                   LChainHalf<M, G, T, N>(q, VUnpackHi8(sv, zero), greyHi));
}

// d + B[c](x - d) per colour byte, the coverages given by their weights (LWeights); exact for
// c up to 254, while c = 255 leaves d (the caller takes x there).
LANES_TARGET inline V LBlend(V dv, V xv, V wLo, V wHi) {
  const V zero = VZero();
  const V pos = VSubsU8(xv, dv), neg = VSubsU8(dv, xv);
  const V lo = VSub16(VAdd16(VUnpackLo8(dv, zero), VMulhiU16(VUnpackLo8(pos, zero), wLo)),
                      VMulhiU16(VUnpackLo8(neg, zero), wLo));
  const V hi = VSub16(VAdd16(VUnpackHi8(dv, zero), VMulhiU16(VUnpackHi8(pos, zero), wHi)),
                      VMulhiU16(VUnpackHi8(neg, zero), wHi));
  return VPackUs16(lo, hi);
}

// L[c][x] per colour byte, the coverages given by their weights; exact for c up to 254, while
// c = 255 gives 0 (the caller takes x there).
LANES_TARGET inline V LLevel(V xv, V wLo, V wHi) {
  const V zero = VZero();
  return VPackUs16(VMulhiU16(VUnpackLo8(xv, zero), wLo), VMulhiU16(VUnpackHi8(xv, zero), wHi));
}

// L[a][b] for two 32-bit lanes of levels 0..255.
LANES_TARGET inline V LLevel32(V a, V b) { return LDiv255(VMullo16(a, b)); }
