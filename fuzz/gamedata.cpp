// gamedata's pairs from outside data: byte 0 chooses the kind (the CG table's NAME=FLAG pairs,
// or the click map's CODE=CURSOR pairs for a small PNG of area codes), the rest of the input's
// words (fuzz/words.h) are the pairs. The tool's own command line runs on them; the CG table it
// writes counts an entry for each pair, the click map it writes is read by the player's reader.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/services/bytes.h"
#include "core/services/file.h"
#include "fuzz/words.h"
#include "graphics/area.h"
#include "platform/common/png.h"
#include "platform/plat_text.h"
#include "tests/support/fuzz_folder.h"
#include "tests/support/png_file.h"
#include "tools/lib/gamedata.h"
#include "tools/lib/toolfile.h"
#include "tools/lib/usage.h"

// The tool itself, its main under another name.
#define main GamedataMain
#include "tools/gamedata.cpp"
#undef main

namespace {

int Run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return GamedataMain(static_cast<int>(args.size()), argv.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 12)) return 0;
  static const std::string png = [] {
    FuzzFolderSetUp();
    const std::string path = FuzzFolderHost("AREAS.PNG");
    const std::vector<uint8_t> file = SupportPngFile(SupportPngForm{9, 7, 2, 8});
    FuzzFolderPut("", "AREAS.PNG", file.data(), file.size());
    for (int32_t kind : {kFileKindArd, kFileKindDat})
      std::filesystem::create_directories(FuzzFolderHost(gFolderNames[kind]));
    return path;
  }();
  const std::vector<std::string> pairs = FuzzWords(data + 1, size - 1);
  std::vector<std::string> args{"gamedata"};
  if (data[0] & 1) {
    const std::string out = FuzzFolderHost(gFolderNames[kFileKindArd]) + "/MAP.ARD";
    args.insert(args.end(), {"ard", png, out});
    args.insert(args.end(), pairs.begin(), pairs.end());
    if (Run(args) != 0) return 0;
    AreaLoad("MAP");
    AreaFree();
    std::remove(out.c_str());
  } else {
    const std::string out = FuzzFolderHost(gFolderNames[kFileKindDat]) + "/CGTABLE.DAT";
    args.insert(args.end(), {"cgtable", out});
    args.insert(args.end(), pairs.begin(), pairs.end());
    if (Run(args) != 0) return 0;
    std::string table;
    if (!ToolReadFile("fuzz", out.c_str(), &table) || table.size() < 20 ||
        ReadI32(reinterpret_cast<const uint8_t*>(table.data()) + 16) !=
            static_cast<int32_t>(pairs.size()))
      std::abort();
    std::remove(out.c_str());
  }
  return 0;
}
