// The picture-loading rule from outside data: a name is looked up as a G00 file in the G00 folder,
// then as a PDT file in the PDT folder. The input's first byte chooses which of the two files
// exist (both hold the input's picture, bytes 8 on) and the second the name a script gives (as
// it stands, in another case, with either extension or another one); bytes 2 to 7 a rectangle,
// an opacity and a copy kind. The name is tested, its header read, and the picture loaded as an
// image, into the screen bank, into a bank of its own size and composed out of a scratch picture;
// seeded with G00 and PDT pictures of the picture writers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <vector>

#include "fuzz/screen_common.h"
#include "fuzz/writer_seeds.h"
#include "graphics/bank.h"
#include "graphics/g00.h"
#include "graphics/image.h"
#include "graphics/pdt.h"
#include "platform/headless/box_host.h"
#include "tests/support/fuzz_folder.h"
#include "tests/support/picture_writer.h"

namespace {

constexpr size_t kPictureAt = 8;
const char* const kNames[] = {"FUZZ",     "fuzz",  "FUZZ.PDT", "fuzz.g00",
                              "FUZZ.BMP", "FUZZ.", "FU",       ""};

std::vector<uint8_t> Seed(uint8_t files, uint8_t name, const std::vector<uint8_t>& picture) {
  std::vector<uint8_t> out{files, name, 0, 0, 15, 7, 128, 1};
  out.insert(out.end(), picture.begin(), picture.end());
  return out;
}

// The larger of the sizes the two headers give; pictures the decoders accept but too large to
// fill quickly are left out.
bool Small(const uint8_t* p, size_t size) {
  const int32_t n = static_cast<int32_t>(size);
  int32_t type = 0, w = 0, h = 0, mask = 0;
  int64_t pixels = G00ReadInfo(p, n, &type, &w, &h) ? int64_t{w} * h : 0;
  if (PdtReadInfo(p, n, &w, &h, &mask)) pixels = std::max(pixels, int64_t{w} * h);
  return pixels <= (1 << 22);
}

void Place(const char* folder, const char* name, bool present, const uint8_t* p, size_t size) {
  std::error_code ec;
  if (present)
    FuzzFolderPut(folder, name, p, size);
  else
    std::filesystem::remove(FuzzFolderHost(folder) + "/" + name, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const PicImage varied = SupportPicture(16, 8, 1, SupportAlpha::Varied);
  FuzzSeedCorpus(*argc, *argv,
                 {Seed(1, 0, PicWriteG00Type0(SupportPicture(16, 8, 2))),
                  Seed(3, 1, PicWriteG00Type2(varied, {{0, 0, 15, 7}})),
                  Seed(2, 2, PicWritePdt10(varied, true)),
                  Seed(3, 3, PicWritePdt11(SupportPalettedPicture(16, 8, 12)))});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kPictureAt || size > (1 << 20)) return 0;
  FuzzScreenSetUp();
  const uint8_t* picture = data + kPictureAt;
  const size_t bytes = size - kPictureAt;
  if (!Small(picture, bytes)) return 0;
  Place("G00", "FUZZ.G00", data[0] & 1, picture, bytes);
  Place("PDT", "FUZZ.PDT", data[0] & 2, picture, bytes);
  const char* name = kNames[data[1] % std::size(kNames)];
  BankInitTable();
  ImgFileExists(name);
  int32_t kind = 0, w = 0, h = 0;
  ImgReadFileInfo(name, &kind, &w, &h);
  GrpImage image{};
  ImgLoad(&image, name);
  ImgFree(&image);
  BankLoadImage(0, name);
  BankLoadImage(4, name);
  const int8_t* r = reinterpret_cast<const int8_t*>(data + 2);
  BankLoadImageRect(5, name, r[0], r[1], r[2], r[3], r[0] / 2, r[1] / 2, data[6], data[7] % 4);
  BankFreeTable();
  PlatBoxLogClear();
  return 0;
}
