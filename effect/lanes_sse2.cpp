// The SSE2 form of the effect primitives' vector loops.
#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

#include "effect/lanes.h"
#include "effect/pixel.h"
#include "platform/common/lanes/lanes_sse2.h"

#if defined(__x86_64__) || defined(__i386__)
namespace eff_sse2 {
using namespace lanes_sse2;
#include "blit/lanes_ops.h"
#include "effect/lanes_rows.h"
}  // namespace eff_sse2

const EffLanesLoops gEffLanesSse2 = eff_sse2::kEffLanes;
#else
const EffLanesLoops gEffLanesSse2 = {};
#endif
