// The part walk over ChrSprite blocks from outside data (G00 type 2 regions, ANM cuts), and the
// packer over pictures and rectangles from outside data.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/services/mem.h"
#include "graphics/sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  const int32_t n = static_cast<int32_t>(size);
  ChrWalk walk;
  ChrWalkBegin(&walk, data, n);
  ChrPartView part;
  uint32_t sum = 0;
  while (ChrWalkNext(&walk, &part))
    for (int64_t i = 0; i < int64_t{part.width} * part.height * 4; ++i) sum += part.pixels[i];
  // The same bytes as a picture: width from the first byte, the rectangle from the next four.
  if (size < 6) return static_cast<int>(sum & 0);
  const int32_t width = data[0] % 40 + 1;
  const int32_t height = static_cast<int32_t>((size - 5) / 4 / width);
  if (height <= 0) return 0;
  MemBlock out{};
  int32_t bytes = 0;
  if (ImgMakeSprite(data + 5, width, height, int8_t(data[1]), int8_t(data[2]), int8_t(data[3]),
                    int8_t(data[4]), 0, 0, &out.handle, &out.data, &bytes)) {
    ChrWalkBegin(&walk, out.data, bytes);
    while (ChrWalkNext(&walk, &part)) sum += part.width;
    MemFree(&out.handle, &out.data);
  }
  return static_cast<int>(sum & 0);
}
