#include "graphics/m00.h"

#include "core/services/bytes.h"
#include "core/services/lzss.h"

namespace {

constexpr int32_t kLzHeaderSize = static_cast<int32_t>(sizeof(LzHeader));
// One flag byte and eight two-byte words give at most 8 x 17 bytes: no stream yields more than
// eight times its length, so a larger size is refused before anything is allocated.
constexpr int64_t kLzMostPerByte = 8;

}  // namespace

int32_t M00ReadInfo(const void* image, int32_t size, int32_t* width, int32_t* height) {
  *width = *height = 0;
  if (!image || size < kM00HeaderSize) return 0;
  const auto* p = static_cast<const uint8_t*>(image);
  *width = ReadU16(p);
  *height = ReadU16(p + 2);
  return 1;
}

int32_t M00Decode(const void* image, int32_t size, MemHandle* handle, uint8_t** levels,
                  int32_t* width, int32_t* height, const char* tag) {
  int32_t w = 0, h = 0;
  *width = *height = 0;
  if (!M00ReadInfo(image, size, &w, &h) || w <= 0 || h <= 0) return 0;
  if (size < kM00HeaderSize + kLzHeaderSize) return 0;
  const auto* block = static_cast<const uint8_t*>(image) + kM00HeaderSize;
  const int32_t blockSize = size - kM00HeaderSize;
  const int64_t count = int64_t{w} * h;
  if (ReadI32(block + 4) != count) return 0;
  if (count > (int64_t{blockSize} - kLzHeaderSize) * kLzMostPerByte) return 0;
  const auto bytes = static_cast<int32_t>(count);
  if (!MemAlloc(handle, levels, bytes, tag)) return 0;
  if (LzDecodeBytes(block, blockSize, *levels, bytes) != bytes) {
    MemFree(handle, levels);
    return 0;
  }
  *width = w;
  *height = h;
  return 1;
}
