// The CG table from outside data: any bytes as the table file are loaded, looked up, counted,
// marked and cleared; only the entries the unpacked block holds may be read.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/config/graphics.h"
#include "core/services/file.h"
#include "graphics/cgtable.h"
#include "tests/support/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  FuzzFolderSetUp();
  std::strcpy(gIniCgTableFileName, "CGTABLE.DAT");
  FuzzFolderPut(gFolderNames[kFileKindDat], "CGTABLE.DAT", data, size);
  CgLoadTable();
  CgGetSeenPercent();
  CgMarkSeen("BG01", 1);
  int32_t value = 0;
  CgIsSeen("bg01", &value);
  CgSetAll(1);
  CgCountSeen();
  CgSetAll(0);
  CgFreeTable();
  return 0;
}
