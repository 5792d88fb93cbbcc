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
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/services/mem.h"
#include "platform/common/png.h"
#include "tools/lib/anmwrite.h"
#include "tools/lib/picwrite.h"
#include "tools/lib/toolfile.h"
#include "tools/lib/usage.h"

namespace {

constexpr const char kUsage[] =
    "usage: picconv anm32 IN.txt OUT\n"
    "       picconv g00-0|g00-1|pdt11 IN.png OUT\n"
    "       picconv g00-2 IN.png OUT [X1,Y1,X2,Y2 ...]\n"
    "       picconv pdt10 IN.png OUT [--mask]\n"
    "       picconv m00 IN.png OUT [--alpha]\n";

// The kinds of file picconv writes, each with the one option it takes after OUT (g00-2 takes
// regions instead).
struct Kind {
  const char* name;
  const char* option;
};
constexpr Kind kKinds[] = {{"anm32", nullptr}, {"g00-0", nullptr},  {"g00-1", nullptr},
                           {"g00-2", nullptr}, {"pdt10", "--mask"}, {"pdt11", nullptr},
                           {"m00", "--alpha"}};

// The usage after one line naming the word the command line could not use.
int Refuse(const std::string& what) {
  std::fprintf(stderr, "picconv: %s\n", what.c_str());
  return ToolUsageError(kUsage);
}

// Writes the bytes, or says in one line why it could not.
int Write(const char* out, const PicBytes& bytes) {
  return ToolWriteFile("picconv", out, bytes) ? 0 : 1;
}

int Anm(const char* in, const char* out) {
  std::string text;
  if (!ToolReadFile("picconv", in, &text)) return 1;
  PicAnm anm;
  std::string error;
  if (!PicAnmParse(text, &anm, &error)) {
    std::fprintf(stderr, "picconv: %s: %s\n", in, error.c_str());
    return 1;
  }
  return Write(out, PicWriteAnm32(anm));
}

}  // namespace

int main(int argc, char** argv) {
  if (ToolHelpAsked(argc, argv, kUsage)) return 0;
  if (argc < 2) return ToolUsageError(kUsage);
  const std::string kind = argv[1];
  const Kind* k = std::find_if(std::begin(kKinds), std::end(kKinds),
                               [&](const Kind& c) { return kind == c.name; });
  if (k == std::end(kKinds)) {
    std::string kinds;  // "a, b or c"
    for (const Kind& c : kKinds)
      kinds += (kinds.empty()                ? ""
                : &c == std::end(kKinds) - 1 ? " or "
                                             : ", ") +
               std::string(c.name);
    return Refuse(kind + " is no kind picconv writes (" + kinds + ")");
  }
  if (argc < 4) return ToolUsageError(kUsage);
  const char* in = argv[2];
  const char* out = argv[3];
  std::vector<PicRegion> regions;
  for (int i = 4; i < argc; ++i) {
    PicRegion r;
    if (kind == "g00-2") {
      if (!PicParseRegion(argv[i], &r))
        return Refuse(std::string(argv[i]) + " is not a region X1,Y1,X2,Y2");
      regions.push_back(r);
    } else if (!k->option || i > 4 || std::strcmp(argv[i], k->option) != 0) {
      return Refuse(kind + " takes " + (k->option ? std::string("only ") + k->option : "nothing") +
                    " after OUT, not " + argv[i]);
    }
  }
  const bool option = argc == 5 && kind != "g00-2";
  MemInit();
  if (kind == "anm32") return Anm(in, out);
  PicImage image;
  std::string why;
  if (!PlatPngRead(in, &image.bgra, &image.width, &image.height, &why)) {
    std::fprintf(stderr, "picconv: %s %s\n", in, why.c_str());
    return 1;
  }
  if (image.width > 0xFFFF || image.height > 0xFFFF) {
    std::fprintf(stderr, "picconv: %s is larger than 65535 pixels on a side\n", in);
    return 1;
  }
  PicBytes bytes;
  if (kind == "g00-0") {
    bytes = PicWriteG00Type0(image);
  } else if (kind == "g00-1") {
    bytes = PicWriteG00Type1(image);
  } else if (kind == "g00-2") {
    if (regions.empty()) regions.push_back({0, 0, image.width - 1, image.height - 1});
    if (!PicRegionsFit(regions, image.width, image.height, &why)) {
      std::fprintf(stderr, "picconv: %s\n", why.c_str());
      return 2;
    }
    bytes = PicWriteG00Type2(image, regions);
  } else if (kind == "pdt10") {
    bytes = PicWritePdt10(image, option);
  } else if (kind == "pdt11") {
    bytes = PicWritePdt11(image);
  } else {
    bytes = PicWriteM00(image.width, image.height, PicMaskLevels(image, option));
  }
  if (bytes.empty()) {
    std::fprintf(stderr, "picconv: %s has more than 256 colours for %s\n", in, kind.c_str());
    return 1;
  }
  return Write(out, bytes);
}
