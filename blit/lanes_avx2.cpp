// The AVX2 form of the compositor's vector loops.
#include <array>
#include <cstddef>
#include <utility>

#include "blit/loop.h"
#include "blit/pixel.h"
#include "platform/common/lanes/lanes_avx2.h"

#if defined(__x86_64__) || defined(__i386__)
namespace blt_avx2 {
using namespace lanes_avx2;
#include "blit/lanes_ops.h"
#include "blit/lanes_rows.h"
}  // namespace blt_avx2

const BltRowsTable gBltRowsAvx2 = blt_avx2::kComposeRows;
#else
const BltRowsTable gBltRowsAvx2 = {};
#endif
