// The PNG reader of the tools (picconv's pictures, gamedata's click maps) from outside data: any
// bytes as a PNG file, the checksums of their chunks mended so that a changed field reaches the
// reader's own checks, are read into a picture of the size they give or refused with why.
// Seeded with every form of PNG: grey, colour, paletted, with alpha, 1 to 16 bits, a
// transparent colour, interlaced.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/common/png.h"
#include "tests/support/fuzz_folder.h"
#include "tests/support/png_file.h"

namespace {

// The picture size the header gives (big-endian width and height after the signature and the
// header chunk's length and type), 0 when the bytes are too short to hold it.
uint64_t HeaderPixels(const uint8_t* data, size_t size) {
  if (size < 24) return 0;
  const auto be32 = [&](size_t at) {
    return uint32_t{data[at]} << 24 | uint32_t{data[at + 1]} << 16 | uint32_t{data[at + 2]} << 8 |
           data[at + 3];
  };
  return uint64_t{be32(16)} * be32(20);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // As the other picture targets: the reader's checks, not gigabytes of pixels for one input.
  if (size > (1u << 16) || HeaderPixels(data, size) > (1u << 22)) return 0;
  static const std::string path = (FuzzFolderSetUp(), FuzzFolderHost("fuzz.png"));
  std::vector<uint8_t> png(data, data + size);
  SupportPngMendChecksums(&png);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(png.data(), 1, png.size(), f);
  std::fclose(f);
  std::vector<uint8_t> bgra;
  int32_t w = 0, h = 0;
  std::string why;
  if (PlatPngRead(path.c_str(), &bgra, &w, &h, &why)) {
    if (w <= 0 || h <= 0 || bgra.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
      std::abort();
  } else if (why.empty()) {
    std::abort();
  }
  return 0;
}
