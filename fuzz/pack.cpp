// PACK blocks from outside data: the decoder must stay inside the image and its output.
#include <cstddef>
#include <cstdint>

#include "core/services/mem.h"
#include "core/services/pak.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  MemHandle h = nullptr;
  void* out = nullptr;
  int32_t n = PackDecompress(data, static_cast<int32_t>(size), &h, &out);
  if (n > 0) MemOsFree(h);
  return 0;
}
