// The headless runner's input file from outside data: any bytes as the file (in the target's own
// folder) are read, refused or taken as events, and what was taken is forgotten again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/plat_runner.h"
#include "tests/support/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  static const std::string path = (FuzzFolderSetUp(), FuzzFolderHost("input.txt"));
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  int32_t bad = 0;
  PlatInputFault fault = PlatInputFault::None;
  PlatRunnerLoadInputFile(path.c_str(), &bad, &fault);
  PlatRunnerAwaitsNothing();
  PlatRunnerReset();
  return 0;
}
