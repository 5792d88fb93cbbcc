// Fuzz target for the settings file: any bytes as "<base>.sav" are read at start-up.
#include <cstddef>
#include <cstdint>

#include "life/settings.h"
#include "tests/support/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  FuzzFolderSetUp();
  FuzzFolderPutSave("GAME.sav", data, size);
  gSysSave = SysSaveBlock{};
  SysLoadSystemFile();
  return 0;
}
