// The vector kit of the AVX2 form: eight pixels per vector, the same names as the SSE2 kit
// (platform/common/lanes/lanes_sse2.h). Unpacking and packing work within each 128-bit half, as
// four-pixel groups; the loop code packs back what it unpacks, so pixel order is kept. Every
// function carries the AVX2 target attribute: the rest of the program is built for the baseline
// processor, and these run only after the processor's features were checked.
#pragma once
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lanes_avx2 {

#define LANES_TARGET __attribute__((target("avx2")))

using V = __m256i;
constexpr int32_t kPixels = 8;

LANES_TARGET inline V VLoad(const void* p) {
  return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}
LANES_TARGET inline void VStore(void* p, V v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }
// Half a vector (kPixels / 2 pixels) in the low half, the rest 0, and its store.
LANES_TARGET inline V VLoadHalf(const void* p) {
  return _mm256_zextsi128_si256(_mm_loadu_si128(static_cast<const __m128i*>(p)));
}
LANES_TARGET inline void VStoreHalf(void* p, V v) {
  _mm_storeu_si128(static_cast<__m128i*>(p), _mm256_castsi256_si128(v));
}
// A store to an address that is a multiple of the vector's size.
LANES_TARGET inline void VStoreAligned(void* p, V v) {
  _mm256_store_si256(static_cast<__m256i*>(p), v);
}
LANES_TARGET inline V VZero() { return _mm256_setzero_si256(); }
LANES_TARGET inline V VSet32(int32_t v) { return _mm256_set1_epi32(v); }
LANES_TARGET inline V VSet16(int32_t v) { return _mm256_set1_epi16(short(v)); }
LANES_TARGET inline V VSet64(int64_t v) { return _mm256_set1_epi64x(v); }
LANES_TARGET inline V VAnd(V a, V b) { return _mm256_and_si256(a, b); }
LANES_TARGET inline V VOr(V a, V b) { return _mm256_or_si256(a, b); }
LANES_TARGET inline V VAndNot(V a, V b) { return _mm256_andnot_si256(a, b); }  // ~a & b
// Lanes of mask taken from a, the others from b.
LANES_TARGET inline V VSelect(V mask, V a, V b) { return _mm256_blendv_epi8(b, a, mask); }
LANES_TARGET inline V VAdd16(V a, V b) { return _mm256_add_epi16(a, b); }
LANES_TARGET inline V VSub16(V a, V b) { return _mm256_sub_epi16(a, b); }
LANES_TARGET inline V VSubsU8(V a, V b) { return _mm256_subs_epu8(a, b); }
LANES_TARGET inline V VAddsU8(V a, V b) { return _mm256_adds_epu8(a, b); }
LANES_TARGET inline V VSubsU16(V a, V b) { return _mm256_subs_epu16(a, b); }
LANES_TARGET inline V VMullo16(V a, V b) { return _mm256_mullo_epi16(a, b); }
LANES_TARGET inline V VMulhiU16(V a, V b) { return _mm256_mulhi_epu16(a, b); }
template <int N>
LANES_TARGET inline V VSrl16(V a) {
  return _mm256_srli_epi16(a, N);
}
template <int N>
LANES_TARGET inline V VSrl32(V a) {
  return _mm256_srli_epi32(a, N);
}
template <int N>
LANES_TARGET inline V VSll32(V a) {
  return _mm256_slli_epi32(a, N);
}
LANES_TARGET inline V VCmpEq32(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
// Whether every byte of a comparison result is set.
LANES_TARGET inline bool VAll(V m) { return _mm256_movemask_epi8(m) == -1; }
LANES_TARGET inline V VUnpackLo8(V a, V b) { return _mm256_unpacklo_epi8(a, b); }
LANES_TARGET inline V VUnpackHi8(V a, V b) { return _mm256_unpackhi_epi8(a, b); }
LANES_TARGET inline V VUnpackLo16(V a, V b) { return _mm256_unpacklo_epi16(a, b); }
LANES_TARGET inline V VUnpackLo32(V a, V b) { return _mm256_unpacklo_epi32(a, b); }
LANES_TARGET inline V VUnpackHi32(V a, V b) { return _mm256_unpackhi_epi32(a, b); }
LANES_TARGET inline V VPackUs16(V a, V b) { return _mm256_packus_epi16(a, b); }
LANES_TARGET inline V VPacks32(V a, V b) { return _mm256_packs_epi32(a, b); }
// kPixels 32-bit values, one per pixel in pixel order. Built lane by lane: the values were just
// computed one by one, and a whole-vector load of them would wait for their stores.
LANES_TARGET inline V VLoadInts(const int32_t* v) {
  return _mm256_setr_epi32(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
}
// Gathers one pixel per lane: lane i takes the pixel base + 4 x index[i]. Loaded one by one: the
// gather instruction is slower than eight loads on some processors that have it.
LANES_TARGET inline V VGather(const uint8_t* base, const int32_t* index) {
  int32_t w[kPixels];
  for (int32_t i = 0; i < kPixels; ++i) std::memcpy(&w[i], base + ptrdiff_t(index[i]) * 4, 4);
  return VLoadInts(w);
}

}  // namespace lanes_avx2

#endif
