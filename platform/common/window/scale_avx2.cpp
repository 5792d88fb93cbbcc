// The AVX2 form of the picture's scaling: eight pixels per vector. Unpacking and packing work
// within each 128-bit half, and the loops pack back what they unpack, so pixel order is kept.
// Everything here carries the AVX2 target: it runs only after the processor's features were
// checked.
#include "platform/common/lanes/lanes_avx2.h"
#include "platform/common/window/scale_rows.h"

#if defined(__x86_64__) || defined(__i386__)
namespace win_scale_avx2 {
using namespace lanes_avx2;
#include "platform/common/window/scale_lanes.h"
}  // namespace win_scale_avx2

const WinScaleRows gWinScaleRowsAvx2 = {win_scale_avx2::Across, win_scale_avx2::Blend};
#else
const WinScaleRows gWinScaleRowsAvx2 = {nullptr, nullptr};
#endif
