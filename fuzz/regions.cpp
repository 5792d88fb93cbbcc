// picconv's region arguments from outside data: bytes 0 and 1 give the picture (1 to 64 pixels
// wide, 1 to 32 high, opaque or with transparent and blended parts when byte 1's top bit is
// set), the rest of the input's words (fuzz/words.h) are read as regions X1,Y1,X2,Y2, up to the
// first that is none, and checked against the picture; regions that fit are packed into a G00
// type 2 picture, which must decode to the picture's pixels inside every region (a transparent
// pixel to one of alpha 0, whatever its colour).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "blit/tables.h"
#include "core/services/mem.h"
#include "fuzz/words.h"
#include "graphics/g00.h"
#include "tests/support/picture_writer.h"

namespace {

// The pixel decoded against the picture's: the same, or both of alpha 0.
bool Same(uint32_t decoded, uint32_t source) {
  return decoded == source || (source >> 24 == 0 && decoded >> 24 == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1u << 14)) return 0;
  static const bool ready = (MemInit(), gMemTracking = 0, BltBuildTables(), true);
  (void)ready;
  const int32_t width = 1 + data[0] % 64, height = 1 + data[1] % 32;
  const PicImage picture = SupportPicture(
      width, height, 3, data[1] & 0x80 ? SupportAlpha::Varied : SupportAlpha::Opaque);
  std::vector<PicRegion> regions;
  for (const std::string& word : FuzzWords(data + 2, size - 2)) {
    PicRegion r;
    if (!PicParseRegion(word.c_str(), &r)) return 0;  // picconv refuses the command line
    if (r.x1 > r.x2 || r.y1 > r.y2) std::abort();     // the corners come in order
    regions.push_back(r);
  }
  std::string why;
  if (!PicRegionsFit(regions, width, height, &why)) {
    if (why.rfind("region ", 0) != 0) std::abort();
    return 0;
  }
  const PicBytes g00 = PicWriteG00Type2(picture, regions);
  MemBlock b{};
  if (!G00DecodePixels(g00.data(), static_cast<int32_t>(g00.size()), &b.handle, &b.data, 0, "F"))
    std::abort();
  for (const PicRegion& r : regions)
    for (int32_t y = r.y1; y <= r.y2; ++y)
      for (int32_t x = r.x1; x <= r.x2; ++x)
        if (!Same(SupportPixelAt(b.data, width, x, y), SupportPixel(picture, x, y))) std::abort();
  MemFree(&b.handle, &b.data);
  return 0;
}
