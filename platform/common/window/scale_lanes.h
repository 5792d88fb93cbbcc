// The vector row loops of the picture's scaling, written once over the names of a vector kit
// (platform/common/lanes/lanes_sse2.h, lanes_avx2.h): a form's file includes its kit, opens a
// namespace of its own that uses the kit's and includes this file there. No include guard and no
// includes, for that reason.

// (p (256 - w) + q w + 128) >> 8 in 16-bit lanes: neither a product nor the sum passes 65535
// for bytes and 0 <= w <= 256, so the lanes never carry.
LANES_TARGET inline V MixLanes(V p, V q, V w) {
  const V pw = VMullo16(p, VSub16(VSet16(256), w));
  return VSrl16<8>(VAdd16(VAdd16(pw, VMullo16(q, w)), VSet16(128)));
}

// The pixels' mix, the weights of the low and the high half's pixels in their 16-bit lanes.
LANES_TARGET inline V Mix(V p, V q, V wLo, V wHi) {
  const V z = VZero();
  return VPackUs16(MixLanes(VUnpackLo8(p, z), VUnpackLo8(q, z), wLo),
                   MixLanes(VUnpackHi8(p, z), VUnpackHi8(q, z), wHi));
}

LANES_TARGET void Across(const uint8_t* srcRow, const int32_t* a, const int32_t* b,
                         const uint32_t* weight, int32_t n, uint32_t* out) {
  int32_t i = 0;
  for (; i + kPixels <= n; i += kPixels) {
    // Each pixel's weight fills both 16-bit halves of its 32 bits: unpacked with itself, it
    // fills the four lanes of that pixel's bytes.
    const V w = VLoad(weight + i);
    VStore(out + i, Mix(VGather(srcRow, a + i), VGather(srcRow, b + i), VUnpackLo32(w, w),
                        VUnpackHi32(w, w)));
  }
  WinScaleAcrossPixels(srcRow, a + i, b + i, weight + i, n - i, out + i);
}

LANES_TARGET void Blend(const uint32_t* p, const uint32_t* q, int32_t weight, int32_t n,
                        uint32_t* out) {
  const V w = VSet16(weight);
  int32_t i = 0;
  for (; i + kPixels <= n; i += kPixels) VStore(out + i, Mix(VLoad(p + i), VLoad(q + i), w, w));
  WinScaleBlendPixels(p + i, q + i, weight, n - i, out + i);
}
