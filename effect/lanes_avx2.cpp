// The AVX2 form of the effect primitives' vector loops.
#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

#include "effect/lanes.h"
#include "effect/pixel.h"
#include "platform/common/lanes/lanes_avx2.h"

#if defined(__x86_64__) || defined(__i386__)
namespace eff_avx2 {
using namespace lanes_avx2;
#include "blit/lanes_ops.h"
#include "effect/lanes_rows.h"
}  // namespace eff_avx2

const EffLanesLoops gEffLanesAvx2 = eff_avx2::kEffLanes;
#else
const EffLanesLoops gEffLanesAvx2 = {};
#endif
