// PAK archives from outside data: the directory is read from a file in the target's own game folder
// and a few lookups and part reads are made against it.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/services/file.h"
#include "core/services/mem.h"
#include "core/services/pak.h"
#include "tests/support/fuzz_folder.h"

namespace {

bool Setup() {
  FuzzFolderSetUp();
  gMemTracking = 0;
  PakInit();
  return true;
}

void Read(const char* name, int32_t offset, int32_t length) {
  MemHandle h = nullptr;
  void* p = nullptr;
  if (PakReadFile("fuzz.pak", name, &h, &p, 5, 13) > 0) MemFree(&h, &p);
  if (PakReadPart("fuzz.pak", name, &h, &p, offset, length, 5, 13) > 0) MemFree(&h, &p);
  PakFileExists("fuzz.pak", name, 5, 13);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = Setup();
  (void)ready;
  if (size > (1 << 16)) return 0;
  FileWrite("fuzz.pak", data, static_cast<int32_t>(size), 5, -1);
  PakClose();
  // Names from the input: the first entries' names as stored, and one made of the input's tail.
  for (size_t at = 4; at + 24 <= size && at < 4 + 32 * 3; at += 32) {
    char name[25] = {};
    std::memcpy(name, data + at, 24);
    Read(name, static_cast<int32_t>(data[at] % 8), static_cast<int32_t>(data[at + 1]) - 1);
  }
  char tail[16] = {};
  std::memcpy(tail, data + (size > 15 ? size - 15 : 0), size > 15 ? 15 : size);
  Read(tail, 0, -1);
  return 0;
}
