// Fuzz target for the Gameexe.ini reader: any bytes are the game folder's Gameexe.ini, read,
// stripped and scanned with every key family as the player's start-up reads it (a refused file
// is said by its line, a quote left open tells Shift-JIS text from text of another encoding),
// then fixed up; the raw bytes are also scanned as if already stripped.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/config/ini.h"
#include "platform/headless/box_host.h"
#include "tests/support/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  FuzzFolderSetUp();
  FuzzFolderPut("", "Gameexe.ini", data, size);
  IniSetDefaults(nullptr);
  IniLoad(0, "Gameexe.ini");
  IniFreeStrings();

  // The scan on the raw bytes, NUL-terminated at their end.
  std::vector<char> raw(data, data + size);
  raw.push_back(0);
  IniSetDefaults(reinterpret_cast<const char*>(raw.data()));
  IniParseKeys(raw.data(), 0, "gameexe.ini");
  IniFreeStrings();
  PlatBoxLogClear();
  return 0;
}
