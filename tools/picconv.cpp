// picconv: turns a PNG picture into a G00 (type 0, 1 or 2) or PDT (10 or 11) picture, or an
// animation's text into an ANM32 file.
//
//   picconv anm32 IN.txt OUT.anm              frames, sets and animations of a picture
//                                             (the text's form: tools/lib/anmwrite.h)
//   picconv g00-0 IN.png OUT.g00              full colour (alpha is not kept)
//   picconv g00-1 IN.png OUT.g00              at most 256 colours, alpha kept
//   picconv g00-2 IN.png OUT.g00 [X1,Y1,X2,Y2 ...]
//                                             regions (inclusive corners; none: the whole
//                                             picture), each packed into opaque and blended parts;
//                                             each on the picture, none over another
//   picconv pdt10 IN.png OUT.pdt [--mask]     full colour, with the alpha as a mask
//   picconv pdt11 IN.png OUT.pdt              at most 256 colours (alpha is not kept)
//   picconv m00 IN.png OUT.m00 [--alpha]      a mask: the grey of each pixel, or its alpha
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/services/mem.h"
#include "platform/common/png.h"
#include "tools/lib/anmwrite.h"
#include "tools/lib/picwrite.h"
#include "tools/lib/usage.h"

namespace {

constexpr const char kUsage[] =
    "usage: picconv anm32 IN.txt OUT\n"
    "       picconv g00-0|g00-1|pdt11 IN.png OUT\n"
    "       picconv g00-2 IN.png OUT [X1,Y1,X2,Y2 ...]\n"
    "       picconv pdt10 IN.png OUT [--mask]\n"
    "       picconv m00 IN.png OUT [--alpha]\n";

// Writes the bytes, or says in one line why it could not.
int Write(const char* out, const PicBytes& bytes) {
  std::ofstream f(out, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!f.good()) {
    std::fprintf(stderr, "picconv: cannot write %s\n", out);
    return 1;
  }
  return 0;
}

int Anm(const char* in, const char* out) {
  std::ifstream f(in, std::ios::binary);
  if (!f) {
    std::fprintf(stderr, "picconv: %s cannot be read\n", in);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  PicAnm anm;
  std::string error;
  if (!PicAnmParse(text, &anm, &error)) {
    std::fprintf(stderr, "picconv: %s: %s\n", in, error.c_str());
    return 1;
  }
  return Write(out, PicWriteAnm32(anm));
}

bool ParseRegion(const char* text, PicRegion* r) {
  char end = 0;
  if (std::sscanf(text, "%d,%d,%d,%d%c", &r->x1, &r->y1, &r->x2, &r->y2, &end) != 4) return false;
  if (r->x1 > r->x2) std::swap(r->x1, r->x2);
  if (r->y1 > r->y2) std::swap(r->y1, r->y2);
  return true;
}

// The regions a type 2 picture can hold as given: each wholly on the picture (the packer would
// cut one that leaves it, and write one beyond it as nothing) and none over another (the reader
// draws every region in turn onto one picture). False after one line naming the region.
bool RegionsFit(const std::vector<PicRegion>& regions, const PicImage& image) {
  for (size_t i = 0; i < regions.size(); ++i) {
    const PicRegion& r = regions[i];
    if (r.x1 < 0 || r.y1 < 0 || r.x2 >= image.width || r.y2 >= image.height) {
      std::fprintf(stderr, "picconv: region %zu (%d,%d,%d,%d) leaves the %d x %d picture\n", i + 1,
                   r.x1, r.y1, r.x2, r.y2, image.width, image.height);
      return false;
    }
    for (size_t k = 0; k < i; ++k) {
      const PicRegion& o = regions[k];
      if (r.x1 <= o.x2 && o.x1 <= r.x2 && r.y1 <= o.y2 && o.y1 <= r.y2) {
        std::fprintf(stderr,
                     "picconv: region %zu (%d,%d,%d,%d) overlaps region %zu (%d,%d,%d,%d): the "
                     "regions of a picture lie side by side\n",
                     i + 1, r.x1, r.y1, r.x2, r.y2, k + 1, o.x1, o.y1, o.x2, o.y2);
        return false;
      }
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (ToolHelpAsked(argc, argv, kUsage)) return 0;
  if (argc < 4) return ToolUsageError(kUsage);
  const std::string kind = argv[1];
  const char* in = argv[2];
  const char* out = argv[3];
  MemInit();
  if (kind == "anm32") return argc == 4 ? Anm(in, out) : ToolUsageError(kUsage);
  PicImage image;
  if (!PlatPngRead(in, &image.bgra, &image.width, &image.height)) {
    std::fprintf(stderr, "picconv: %s is not a PNG picture that can be read\n", in);
    return 1;
  }
  if (image.width > 0xFFFF || image.height > 0xFFFF) {
    std::fprintf(stderr, "picconv: %s is larger than 65535 pixels on a side\n", in);
    return 1;
  }
  PicBytes bytes;
  if (kind == "g00-0" && argc == 4) {
    bytes = PicWriteG00Type0(image);
  } else if (kind == "g00-1" && argc == 4) {
    bytes = PicWriteG00Type1(image);
  } else if (kind == "g00-2") {
    std::vector<PicRegion> regions;
    for (int i = 4; i < argc; ++i) {
      PicRegion r;
      if (!ParseRegion(argv[i], &r)) {
        std::fprintf(stderr, "picconv: %s is not a region X1,Y1,X2,Y2\n", argv[i]);
        return 2;
      }
      regions.push_back(r);
    }
    if (regions.empty()) regions.push_back({0, 0, image.width - 1, image.height - 1});
    if (!RegionsFit(regions, image)) return 2;
    bytes = PicWriteG00Type2(image, regions);
  } else if (kind == "pdt10" && (argc == 4 || (argc == 5 && std::strcmp(argv[4], "--mask") == 0))) {
    bytes = PicWritePdt10(image, argc == 5);
  } else if (kind == "pdt11" && argc == 4) {
    bytes = PicWritePdt11(image);
  } else if (kind == "m00" && (argc == 4 || (argc == 5 && std::strcmp(argv[4], "--alpha") == 0))) {
    bytes = PicWriteM00(image.width, image.height, PicMaskLevels(image, argc == 5));
  } else {
    return ToolUsageError(kUsage);
  }
  if (bytes.empty()) {
    std::fprintf(stderr, "picconv: %s has more than 256 colours for %s\n", in, kind.c_str());
    return 1;
  }
  return Write(out, bytes);
}
