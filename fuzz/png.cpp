// The PNG reader of the tools (picconv's pictures, gamedata's click maps) from outside data: any
// bytes as a PNG file, the checksums of their chunks and of the pixel stream mended so that a
// changed field or pixel reaches the reader's own checks, are read into a picture of the size
// they give or refused with why. A picture read is written as picconv writes it, in every kind
// it writes, and each file read back with the player's decoder: the colours come back (with a
// G00 type 1 palette the alpha too), the mask's levels come back. Seeded with every form of PNG:
// grey, colour, paletted, with alpha, 1 to 16 bits, a transparent colour, interlaced.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "blit/tables.h"
#include "core/services/mem.h"
#include "graphics/g00.h"
#include "graphics/m00.h"
#include "graphics/pdt.h"
#include "platform/common/png.h"
#include "tests/support/fuzz_folder.h"
#include "tests/support/png_file.h"
#include "tools/lib/picwrite.h"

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

// The pixels a decoder gave against the picture's: B, G, R, and A when `alpha`.
void Compare(const PicImage& image, const uint8_t* px, bool alpha) {
  for (size_t i = 0; i < image.bgra.size(); ++i)
    if ((alpha || i % 4 != 3) && px[i] != image.bgra[i]) std::abort();
}

void CheckG00(const PicImage& image, const PicBytes& file, bool alpha) {
  if (file.empty()) return;  // more colours than a palette holds
  MemBlock b{};
  if (!G00DecodePixels(file.data(), static_cast<int32_t>(file.size()), &b.handle, &b.data, 0, "F"))
    std::abort();
  Compare(image, static_cast<const uint8_t*>(b.data), alpha);
  MemFree(&b.handle, &b.data);
}

// With a mask the colours are stored premultiplied: only the size comes back whole.
void CheckPdt(const PicImage& image, const PicBytes& file, bool colours) {
  if (file.empty()) return;
  MemBlock b{};
  int32_t w = 0, h = 0, mask = 0;
  if (!PdtDecode(file.data(), static_cast<int32_t>(file.size()), &b.handle, &b.data, 0, &w, &h,
                 &mask) ||
      w != image.width || h != image.height)
    std::abort();
  if (colours) Compare(image, static_cast<const uint8_t*>(b.data), false);
  MemFree(&b.handle, &b.data);
}

void CheckM00(const PicImage& image, bool fromAlpha) {
  const PicBytes levels = PicMaskLevels(image, fromAlpha);
  const PicBytes file = PicWriteM00(image.width, image.height, levels);
  MemBlock b{};
  uint8_t* out = nullptr;
  int32_t w = 0, h = 0;
  if (!M00Decode(file.data(), static_cast<int32_t>(file.size()), &b.handle, &out, &w, &h, "F") ||
      w != image.width || h != image.height || std::memcmp(out, levels.data(), levels.size()) != 0)
    std::abort();
  b.data = out;
  MemFree(&b.handle, &b.data);
}

// picconv's writers, on pictures small enough to write quickly (and of a side M00 can hold).
void WriteEveryKind(const PicImage& image) {
  if (int64_t{image.width} * image.height > (1 << 16) || image.width > 0xFFFF ||
      image.height > 0xFFFF)
    return;
  CheckG00(image, PicWriteG00Type0(image), false);
  CheckG00(image, PicWriteG00Type1(image), true);
  CheckPdt(image, PicWritePdt10(image, false), true);
  CheckPdt(image, PicWritePdt10(image, true), false);
  CheckPdt(image, PicWritePdt11(image), true);
  CheckM00(image, false);
  CheckM00(image, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // As the other picture targets: the reader's checks, not gigabytes of pixels for one input.
  if (size > (1u << 16) || HeaderPixels(data, size) > (1u << 22)) return 0;
  static const std::string path =
      (FuzzFolderSetUp(), gMemTracking = 0, BltBuildTables(), FuzzFolderHost("fuzz.png"));
  std::vector<uint8_t> png(data, data + size);
  SupportPngMendChecksums(&png);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(png.data(), 1, png.size(), f);
  std::fclose(f);
  PicImage image;
  std::string why;
  if (PlatPngRead(path.c_str(), &image.bgra, &image.width, &image.height, &why)) {
    if (image.width <= 0 || image.height <= 0 ||
        image.bgra.size() != static_cast<size_t>(image.width) * image.height * 4)
      std::abort();
    WriteEveryKind(image);
  } else if (why.empty()) {
    std::abort();
  }
  return 0;
}
