// Fuzz target for a save slot: any bytes as save000.sav are tested, listed and checked as a load
// would check them before the running game is released.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/config/system.h"
#include "script/saveslot.h"
#include "tests/support/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  FuzzFolderSetUp();
  std::strcpy(gCaption, "FUZZ");
  FuzzFolderPutSave("save000.sav", data, size);
  SaveTestSlot(0);
  SaveScanSlots();
  SaveLoadSlot(0, 1, 0);
  return 0;
}
