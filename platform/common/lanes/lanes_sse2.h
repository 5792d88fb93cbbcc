// The vector kit of the SSE2 form: four pixels per vector. The kits of every form offer the same
// names, so one body of loop code (the compositor's and the effects' rows, the picture's scaling)
// is compiled once per form inside a namespace of its own that uses the kit's. Byte, 16-bit and
// 32-bit lanes; unpacking and packing work on 128-bit halves in the AVX2 kit, which the loop code
// relies on: what it unpacks it packs back in the same order. Every function carries the form's
// target attribute (LANES_TARGET, which the loop code puts on its own functions too).
#pragma once
#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lanes_sse2 {

// Every x86-64 processor has SSE2; the attribute lets a 32-bit build compile these for it too.
#define LANES_TARGET __attribute__((target("sse2")))

using V = __m128i;
constexpr int32_t kPixels = 4;

LANES_TARGET inline V VLoad(const void* p) {
  return _mm_loadu_si128(static_cast<const __m128i*>(p));
}
LANES_TARGET inline void VStore(void* p, V v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
// Half a vector (kPixels / 2 pixels) in the low half, the rest 0, and its store.
LANES_TARGET inline V VLoadHalf(const void* p) {
  return _mm_loadl_epi64(static_cast<const __m128i*>(p));
}
LANES_TARGET inline void VStoreHalf(void* p, V v) { _mm_storel_epi64(static_cast<__m128i*>(p), v); }
// A store to an address that is a multiple of the vector's size.
LANES_TARGET inline void VStoreAligned(void* p, V v) {
  _mm_store_si128(static_cast<__m128i*>(p), v);
}
LANES_TARGET inline V VZero() { return _mm_setzero_si128(); }
LANES_TARGET inline V VSet32(int32_t v) { return _mm_set1_epi32(v); }
LANES_TARGET inline V VSet16(int32_t v) { return _mm_set1_epi16(short(v)); }
LANES_TARGET inline V VSet64(int64_t v) { return _mm_set1_epi64x(v); }
LANES_TARGET inline V VAnd(V a, V b) { return _mm_and_si128(a, b); }
LANES_TARGET inline V VOr(V a, V b) { return _mm_or_si128(a, b); }
LANES_TARGET inline V VAndNot(V a, V b) { return _mm_andnot_si128(a, b); }  // ~a & b
// Lanes of mask taken from a, the others from b.
LANES_TARGET inline V VSelect(V mask, V a, V b) {
  return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}
LANES_TARGET inline V VAdd16(V a, V b) { return _mm_add_epi16(a, b); }
LANES_TARGET inline V VSub16(V a, V b) { return _mm_sub_epi16(a, b); }
LANES_TARGET inline V VSubsU8(V a, V b) { return _mm_subs_epu8(a, b); }
LANES_TARGET inline V VAddsU8(V a, V b) { return _mm_adds_epu8(a, b); }
LANES_TARGET inline V VSubsU16(V a, V b) { return _mm_subs_epu16(a, b); }
LANES_TARGET inline V VMullo16(V a, V b) { return _mm_mullo_epi16(a, b); }
LANES_TARGET inline V VMulhiU16(V a, V b) { return _mm_mulhi_epu16(a, b); }
template <int N>
LANES_TARGET inline V VSrl16(V a) {
  return _mm_srli_epi16(a, N);
}
template <int N>
LANES_TARGET inline V VSrl32(V a) {
  return _mm_srli_epi32(a, N);
}
template <int N>
LANES_TARGET inline V VSll32(V a) {
  return _mm_slli_epi32(a, N);
}
LANES_TARGET inline V VCmpEq32(V a, V b) { return _mm_cmpeq_epi32(a, b); }
// Whether every byte of a comparison result is set.
LANES_TARGET inline bool VAll(V m) { return _mm_movemask_epi8(m) == 0xFFFF; }
LANES_TARGET inline V VUnpackLo8(V a, V b) { return _mm_unpacklo_epi8(a, b); }
LANES_TARGET inline V VUnpackHi8(V a, V b) { return _mm_unpackhi_epi8(a, b); }
LANES_TARGET inline V VUnpackLo16(V a, V b) { return _mm_unpacklo_epi16(a, b); }
LANES_TARGET inline V VUnpackLo32(V a, V b) { return _mm_unpacklo_epi32(a, b); }
LANES_TARGET inline V VUnpackHi32(V a, V b) { return _mm_unpackhi_epi32(a, b); }
LANES_TARGET inline V VPackUs16(V a, V b) { return _mm_packus_epi16(a, b); }
LANES_TARGET inline V VPacks32(V a, V b) { return _mm_packs_epi32(a, b); }
// kPixels 32-bit values, one per pixel in pixel order. Built lane by lane: the values were just
// computed one by one, and a whole-vector load of them would wait for their stores.
LANES_TARGET inline V VLoadInts(const int32_t* v) { return _mm_setr_epi32(v[0], v[1], v[2], v[3]); }
// Gathers one pixel per lane: lane i takes the pixel base + 4 x index[i].
LANES_TARGET inline V VGather(const uint8_t* base, const int32_t* index) {
  int32_t w[kPixels];
  for (int32_t i = 0; i < kPixels; ++i) std::memcpy(&w[i], base + ptrdiff_t(index[i]) * 4, 4);
  return VLoadInts(w);
}

}  // namespace lanes_sse2

#endif
