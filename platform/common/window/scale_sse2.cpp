// The SSE2 form of the picture's scaling: four pixels per vector.
#include "platform/common/window/scale_rows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

#include <cstring>

namespace win_scale_sse2 {

#define SCALE_TARGET __attribute__((target("sse2")))

using V = __m128i;
constexpr int32_t kPixels = 4;

SCALE_TARGET inline V VLoad(const void* p) { return _mm_loadu_si128(static_cast<const V*>(p)); }
SCALE_TARGET inline void VStore(void* p, V v) { _mm_storeu_si128(static_cast<V*>(p), v); }
SCALE_TARGET inline V VZero() { return _mm_setzero_si128(); }
SCALE_TARGET inline V VSet16(int32_t v) { return _mm_set1_epi16(short(v)); }
SCALE_TARGET inline V VAdd16(V a, V b) { return _mm_add_epi16(a, b); }
SCALE_TARGET inline V VSub16(V a, V b) { return _mm_sub_epi16(a, b); }
SCALE_TARGET inline V VMullo16(V a, V b) { return _mm_mullo_epi16(a, b); }
template <int N>
SCALE_TARGET inline V VSrl16(V a) {
  return _mm_srli_epi16(a, N);
}
SCALE_TARGET inline V VUnpackLo8(V a, V b) { return _mm_unpacklo_epi8(a, b); }
SCALE_TARGET inline V VUnpackHi8(V a, V b) { return _mm_unpackhi_epi8(a, b); }
SCALE_TARGET inline V VUnpackLo32(V a, V b) { return _mm_unpacklo_epi32(a, b); }
SCALE_TARGET inline V VUnpackHi32(V a, V b) { return _mm_unpackhi_epi32(a, b); }
SCALE_TARGET inline V VPackUs16(V a, V b) { return _mm_packus_epi16(a, b); }
// Lane i takes the pixel at row + 4 index[i].
SCALE_TARGET inline V VGather(const uint8_t* row, const int32_t* index) {
  int32_t p[kPixels];
  for (int32_t i = 0; i < kPixels; ++i) std::memcpy(&p[i], row + size_t(index[i]) * 4, 4);
  return _mm_setr_epi32(p[0], p[1], p[2], p[3]);
}

#include "platform/common/window/scale_lanes.h"

#undef SCALE_TARGET

}  // namespace win_scale_sse2

const WinScaleRows gWinScaleRowsSse2 = {win_scale_sse2::Across, win_scale_sse2::Blend};
#else
const WinScaleRows gWinScaleRowsSse2 = {nullptr, nullptr};
#endif
