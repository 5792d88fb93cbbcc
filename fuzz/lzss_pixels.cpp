// Pixel-variant LZSS images from outside data, into a new block and into a caller's block of a
// capacity taken from the input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/services/lzss.h"
#include "core/services/mem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1 << 20)) return 0;
  int32_t capacity = (data[0] | data[1] << 8) * 4 + (data[0] & 3);
  const uint8_t* image = data + 2;
  int32_t imageSize = static_cast<int32_t>(size - 2);
  MemHandle h = nullptr;
  void* out = nullptr;
  if (LzDecompressPixels(image, imageSize, &h, &out, 0) > 0) MemOsFree(h);
  MemHandle block = MemOsAlloc(capacity);
  void* pixels = MemOsLock(block);
  LzDecompressPixels(image, imageSize, &block, &pixels, capacity);
  MemOsFree(block);
  std::vector<uint8_t> raw(static_cast<size_t>(capacity));
  LzDecodePixels(image, imageSize, raw.data(), capacity);
  return 0;
}
