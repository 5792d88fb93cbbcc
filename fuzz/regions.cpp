// picconv's region arguments from outside data: the input's words (split at blanks, line feeds
// and NULs, as a command line comes in words) are read as regions X1,Y1,X2,Y2, up to the first
// that is none, and checked against a 32 x 16 picture; regions that fit are packed into a G00
// type 2 picture, which must decode to the picture's pixels inside every region.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "blit/tables.h"
#include "core/services/mem.h"
#include "graphics/g00.h"
#include "tests/support/picture_writer.h"

namespace {

constexpr int32_t kWidth = 32, kHeight = 16;

std::vector<std::string> Words(const uint8_t* data, size_t size) {
  std::vector<std::string> words(1);
  for (size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == ' ' || c == '\t' || c == '\n' || c == '\0') {
      if (!words.back().empty()) words.emplace_back();
    } else {
      words.back() += c;
    }
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 14)) return 0;
  static const PicImage picture = (MemInit(), BltBuildTables(), SupportPicture(kWidth, kHeight, 3));
  std::vector<PicRegion> regions;
  for (const std::string& word : Words(data, size)) {
    PicRegion r;
    if (!PicParseRegion(word.c_str(), &r)) return 0;  // picconv refuses the command line
    if (r.x1 > r.x2 || r.y1 > r.y2) std::abort();     // the corners come in order
    regions.push_back(r);
  }
  std::string why;
  if (!PicRegionsFit(regions, kWidth, kHeight, &why)) {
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
        if (SupportPixelAt(b.data, kWidth, x, y) != SupportPixel(picture, x, y)) std::abort();
  MemFree(&b.handle, &b.data);
  return 0;
}
