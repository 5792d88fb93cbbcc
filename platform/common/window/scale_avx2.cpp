// The AVX2 form of the picture's scaling: eight pixels per vector. Unpacking and packing work
// within each 128-bit half, and the loops pack back what they unpack, so pixel order is kept.
// Everything here carries the AVX2 target: it runs only after the processor's features were
// checked.
#include "platform/common/window/scale_rows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstring>

namespace win_scale_avx2 {

#define SCALE_TARGET __attribute__((target("avx2")))

using V = __m256i;
constexpr int32_t kPixels = 8;

SCALE_TARGET inline V VLoad(const void* p) { return _mm256_loadu_si256(static_cast<const V*>(p)); }
SCALE_TARGET inline void VStore(void* p, V v) { _mm256_storeu_si256(static_cast<V*>(p), v); }
SCALE_TARGET inline V VZero() { return _mm256_setzero_si256(); }
SCALE_TARGET inline V VSet16(int32_t v) { return _mm256_set1_epi16(short(v)); }
SCALE_TARGET inline V VAdd16(V a, V b) { return _mm256_add_epi16(a, b); }
SCALE_TARGET inline V VSub16(V a, V b) { return _mm256_sub_epi16(a, b); }
SCALE_TARGET inline V VMullo16(V a, V b) { return _mm256_mullo_epi16(a, b); }
template <int N>
SCALE_TARGET inline V VSrl16(V a) {
  return _mm256_srli_epi16(a, N);
}
SCALE_TARGET inline V VUnpackLo8(V a, V b) { return _mm256_unpacklo_epi8(a, b); }
SCALE_TARGET inline V VUnpackHi8(V a, V b) { return _mm256_unpackhi_epi8(a, b); }
SCALE_TARGET inline V VUnpackLo32(V a, V b) { return _mm256_unpacklo_epi32(a, b); }
SCALE_TARGET inline V VUnpackHi32(V a, V b) { return _mm256_unpackhi_epi32(a, b); }
SCALE_TARGET inline V VPackUs16(V a, V b) { return _mm256_packus_epi16(a, b); }
// Lane i takes the pixel at row + 4 index[i], loaded one by one: the gather instruction is
// slower than eight loads on some processors that have it.
SCALE_TARGET inline V VGather(const uint8_t* row, const int32_t* index) {
  int32_t p[kPixels];
  for (int32_t i = 0; i < kPixels; ++i) std::memcpy(&p[i], row + size_t(index[i]) * 4, 4);
  return _mm256_setr_epi32(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
}

#include "platform/common/window/scale_lanes.h"

#undef SCALE_TARGET

}  // namespace win_scale_avx2

const WinScaleRows gWinScaleRowsAvx2 = {win_scale_avx2::Across, win_scale_avx2::Blend};
#else
const WinScaleRows gWinScaleRowsAvx2 = {nullptr, nullptr};
#endif
