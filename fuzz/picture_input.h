// Pictures from outside data for the targets that load them by name: byte 0 of the input chooses
// the format (G00 types 0 to 2, PDT10, PDT11; the type byte or the magic forced, so each input
// stays in its format), the rest is the picture, put in its folder as FUZZ (the other format's
// file removed). Seeds of every format come from the picture writers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "graphics/g00.h"
#include "graphics/pdt.h"
#include "tests/support/fuzz_folder.h"
#include "tests/support/picture_writer.h"

constexpr int32_t kFuzzPictureFormats = 5;

// Puts the picture of the input as FUZZ.G00 or FUZZ.PDT; false (nothing put) for a picture the
// decoders accept but too large to fill quickly, which is left out.
inline bool FuzzPutPicture(const uint8_t* data, size_t size) {
  if (size < 1) return false;
  const int32_t format = data[0] % kFuzzPictureFormats;
  const bool g00 = format < 3;
  std::vector<uint8_t> p(data + 1, data + size);
  if (g00 && !p.empty()) p[0] = static_cast<uint8_t>(format);
  if (!g00 && p.size() >= 6) std::memcpy(p.data(), format == 3 ? "PDT10" : "PDT11", 6);
  const int32_t n = static_cast<int32_t>(p.size());
  int32_t type = 0, w = 0, h = 0, mask = 0;
  const bool read = g00 ? G00ReadInfo(p.data(), n, &type, &w, &h) != 0
                        : PdtReadInfo(p.data(), n, &w, &h, &mask) != 0;
  if (read && int64_t{w} * h > (1 << 22)) return false;
  std::error_code ec;
  std::filesystem::remove(FuzzFolderHost(g00 ? "PDT/FUZZ.PDT" : "G00/FUZZ.G00"), ec);
  FuzzFolderPut(g00 ? "G00" : "PDT", g00 ? "FUZZ.G00" : "FUZZ.PDT", p.data(), p.size());
  return true;
}

inline std::vector<uint8_t> FuzzPictureSeed(uint8_t format, const std::vector<uint8_t>& picture) {
  std::vector<uint8_t> out{format};
  out.insert(out.end(), picture.begin(), picture.end());
  return out;
}

// A small picture of every format, the PDT10 with a mask and without.
inline std::vector<std::vector<uint8_t>> FuzzPictureSeeds() {
  const PicImage varied = SupportPicture(16, 8, 1, SupportAlpha::Varied);
  return {FuzzPictureSeed(0, PicWriteG00Type0(SupportPicture(16, 8, 2))),
          FuzzPictureSeed(1, PicWriteG00Type1(SupportPalettedPicture(16, 8, 12))),
          FuzzPictureSeed(2, PicWriteG00Type2(varied, {{0, 0, 7, 7}, {8, 0, 15, 7}})),
          FuzzPictureSeed(3, PicWritePdt10(varied, true)),
          FuzzPictureSeed(3, PicWritePdt10(varied, false)),
          FuzzPictureSeed(4, PicWritePdt11(SupportPalettedPicture(16, 8, 12)))};
}
