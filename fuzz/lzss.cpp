// LZSS images from outside data, and round trips of the compressor on the same bytes, whose
// stream must be the plain search tree's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/services/lzss.h"
#include "core/services/mem.h"
#include "tests/support/lzss_oracle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  MemHandle h = nullptr;
  void* out = nullptr;
  if (LzDecompress(data, static_cast<int32_t>(size), &h, &out) > 0) MemOsFree(h);

  MemHandle packed = nullptr;
  int32_t n = LzCompress(data, static_cast<int32_t>(size), &packed, nullptr, nullptr);
  if (n < 8) abort();
  const void* image = MemOsLock(packed);
  const std::vector<uint8_t> expected = LzOracleCompress(data, static_cast<int32_t>(size));
  if (expected.size() != static_cast<size_t>(n) ||
      std::memcmp(expected.data(), image, expected.size()) != 0)
    abort();
  h = nullptr;
  int32_t m = LzDecompress(image, n, &h, &out);
  if (m != static_cast<int32_t>(size) || (size > 0 && std::memcmp(out, data, size) != 0)) abort();
  if (m > 0) MemOsFree(h);
  MemOsFree(packed);
  return 0;
}
