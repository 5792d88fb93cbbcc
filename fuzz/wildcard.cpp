// Name mapping and wildcards from outside data: the input is a pattern, a NUL and a name (both
// Shift-JIS as a script or a save folder gives them). The pattern is matched against the name and
// a few names of the game folder's own, a name without wildcards must match itself and "*" every
// name; the pattern lists a folder of names in both cases, with dots and with Japanese letters,
// and the name and the pattern are mapped to host paths as files and as listings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/writer_seeds.h"
#include "platform/common/files/path_map.h"
#include "platform/plat_file.h"
#include "tests/support/fuzz_folder.h"

namespace {

// Names of the listed folder (host names in UTF-8) and names to match, in Shift-JIS.
const char* const kHostNames[] = {"save001.sav", "SAVE002.SAV", "a",          "a.b.c",
                                  "noext",       ".dot",        "セーブ.txt", "x.Y"};
const char* const kNames[] = {"save001.sav", "save1.sav", "a.", "A.B.C", "", "\x83\x5a\x81\x5b"};

void List(const std::string& pattern) {
  PlatFindEntry e{};
  const PlatFind find = PlatFindFirst(("C:\\GAME\\DIR\\" + pattern).c_str(), &e);
  if (find == kPlatFindNone) return;
  for (int32_t i = 0; i < 64 && PlatFindNext(find, &e); ++i) {
  }
  PlatFindClose(find);
}

void Map(const std::string& path, bool wildcards) {
  PathParts parts;
  PathHost host;
  if (PathParse(path.c_str(), wildcards, &parts)) PathMap(parts, &host);
  PathToHost(("C:\\GAME\\DIR\\" + path).c_str(), &host);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  using namespace std::string_literals;
  std::vector<std::vector<uint8_t>> seeds;
  for (const std::string& s : {"save???.sav\0save1.sav"s, "*.\0noext"s, "*.*\0a"s, "a.*\0A"s,
                               "\x83\x5a*.TXT\0..\\DIR\\x"s})
    seeds.emplace_back(s.begin(), s.end());
  FuzzSeedCorpus(*argc, *argv, seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 12)) return 0;
  static bool ready = [] {
    FuzzFolderSetUp();
    for (const char* name : kHostNames) FuzzFolderPut("DIR", name, nullptr, 0);
    return true;
  }();
  (void)ready;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string pattern = input.substr(0, split);
  const std::string name = split == std::string::npos ? "" : input.substr(split + 1);
  const std::string plain = name.substr(0, name.find('\0'));
  PlatWildcardMatch(pattern.c_str(), plain.c_str());
  for (const char* n : kNames) PlatWildcardMatch(pattern.c_str(), n);
  if (plain.find_first_of("*?") == std::string::npos &&
      !PlatWildcardMatch(plain.c_str(), plain.c_str()))
    std::abort();
  if (!PlatWildcardMatch("*", plain.c_str())) std::abort();
  List(pattern);
  Map(plain, false);
  Map(pattern, true);
  return 0;
}
