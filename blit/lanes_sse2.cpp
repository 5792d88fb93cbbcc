// The SSE2 form of the compositor's vector loops.
#include <array>
#include <cstddef>
#include <utility>

#include "blit/loop.h"
#include "blit/pixel.h"
#include "platform/common/lanes/lanes_sse2.h"

#if defined(__x86_64__) || defined(__i386__)
namespace blt_sse2 {
using namespace lanes_sse2;
#include "blit/lanes_ops.h"
#include "blit/lanes_rows.h"
}  // namespace blt_sse2

const BltRowsTable gBltRowsSse2 = blt_sse2::kComposeRows;
#else
const BltRowsTable gBltRowsSse2 = {};
#endif
