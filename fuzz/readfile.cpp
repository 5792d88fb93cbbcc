// Fuzz target for the read-flag file and the global-variable file: any bytes as read.sav over a
// table of a few scenes with flags, and as save999.sav.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/config/system.h"
#include "core/services/mem.h"
#include "script/readfile.h"
#include "state/readflag.h"
#include "tests/support/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  FuzzFolderSetUp();
  std::strcpy(gCaption, "FUZZ");
  const int32_t scenes[3][2] = {{0, 3}, {1, 16}, {9999, 70}};  // scene, markers
  for (const auto& s : scenes) {
    ReadFlagEntry& e = gReadFlags[s[0]];
    e.bitCount = s[1];
    e.byteCount = (s[1] + 7) / 8;
    MemAlloc(&e.bits.handle, &e.bits.data, e.byteCount, "QUV_READ_FLAG");
  }
  FuzzFolderPutSave("read.sav", data, size);
  ReadLoadFlagFile();
  ReadFreeFlags();
  FuzzFolderPutSave("save999.sav", data, size);
  SaveReadGlobals();
  return 0;
}
