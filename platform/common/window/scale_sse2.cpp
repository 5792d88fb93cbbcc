// The SSE2 form of the picture's scaling: four pixels per vector.
#include "platform/common/lanes/lanes_sse2.h"
#include "platform/common/window/scale_rows.h"

#if defined(__x86_64__) || defined(__i386__)
namespace win_scale_sse2 {
using namespace lanes_sse2;
#include "platform/common/window/scale_lanes.h"
}  // namespace win_scale_sse2

const WinScaleRows gWinScaleRowsSse2 = {win_scale_sse2::Across, win_scale_sse2::Blend};
#else
const WinScaleRows gWinScaleRowsSse2 = {nullptr, nullptr};
#endif
