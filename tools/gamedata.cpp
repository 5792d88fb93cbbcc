// gamedata: writes the CG table and click-area maps a game's scripts use.
//
//   gamedata cgtable OUT NAME=FLAG ...       the pictures of the gallery and the index of each
//                                            one's seen flag in bank Z (names as UTF-8)
//   gamedata ard IN.png OUT [CODE=CURSOR ...] a click-area map: every 2 x 2 pixels of the PNG are
//                                            one cell, whose area code is the red byte of its
//                                            top-left pixel; the mouse cursor of each area code
//                                            (0 unless given)
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/common/png.h"
#include "platform/plat_text.h"
#include "tools/lib/gamedata.h"
#include "tools/lib/toolfile.h"
#include "tools/lib/usage.h"

namespace {

constexpr const char kUsage[] =
    "usage: gamedata cgtable OUT NAME=FLAG ...\n"
    "       gamedata ard IN.png OUT [CODE=CURSOR ...]\n";

// "A=B" into its two parts; false when there is no "=" or the number does not read.
bool Pair(const char* text, std::string* left, long* right) {
  const char* eq = std::strrchr(text, '=');
  if (!eq || eq == text) return false;
  char* end = nullptr;
  *right = std::strtol(eq + 1, &end, 10);
  if (end == eq + 1 || *end != '\0') return false;
  left->assign(text, eq);
  return true;
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "gamedata: %s\n", what.c_str());
  return 1;
}

int CgTable(int argc, char** argv) {
  std::vector<DataCgEntry> entries;
  for (int i = 3; i < argc; ++i) {
    std::string name;
    long flag = 0;
    if (!Pair(argv[i], &name, &flag) || flag < 0 || flag > 1999)
      return Fail(std::string("not NAME=FLAG with a flag 0..1999: ") + argv[i]);
    char sjis[64];
    if (PlatUtf8ToSjis(name.c_str(), sjis, sizeof sjis) < 0 || std::strlen(sjis) > 31)
      return Fail("a name without a Shift-JIS form or longer than 31 bytes: " + name);
    entries.push_back({sjis, static_cast<int32_t>(flag)});
  }
  return ToolWriteFile("gamedata", argv[2], DataCgTable(entries)) ? 0 : 1;
}

int Ard(int argc, char** argv) {
  if (argc < 4) return ToolUsageError(kUsage);
  std::vector<uint8_t> bgra;
  int32_t w = 0, h = 0;
  std::string why;
  if (!PlatPngRead(argv[2], &bgra, &w, &h, &why)) return Fail(std::string(argv[2]) + " " + why);
  uint8_t cursors[256] = {};
  for (int i = 4; i < argc; ++i) {
    std::string code;
    long cursor = 0;
    char* end = nullptr;
    if (!Pair(argv[i], &code, &cursor)) return Fail(std::string("not CODE=CURSOR: ") + argv[i]);
    const long c = std::strtol(code.c_str(), &end, 10);
    if (*end != '\0' || c < 0 || c > 255 || cursor < 0 || cursor > 255)
      return Fail(std::string("a code or cursor outside 0..255: ") + argv[i]);
    cursors[c] = static_cast<uint8_t>(cursor);
  }
  const int32_t cw = (w + 1) / 2, ch = (h + 1) / 2;
  DataBytes cells(size_t(cw) * ch);
  for (int32_t y = 0; y < ch; ++y)
    for (int32_t x = 0; x < cw; ++x)
      cells[size_t(y) * cw + x] = bgra[(size_t(2 * y) * w + 2 * x) * 4 + 2];
  return ToolWriteFile("gamedata", argv[3], DataArdMap(cw, ch, cursors, cells)) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (ToolHelpAsked(argc, argv, kUsage)) return 0;
  if (argc < 3) return ToolUsageError(kUsage);
  const std::string kind = argv[1];
  if (kind == "cgtable") return CgTable(argc, argv);
  if (kind == "ard") return Ard(argc, argv);
  return ToolUsageError(kUsage);
}
