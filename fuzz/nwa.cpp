// NWA files from outside data: each input is loaded resident and streamed from a temporary game
// folder and read over a section that the input's first bytes choose; and one block of the input
// is decoded in the format its first bytes choose.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/services/file.h"
#include "fuzz/wave_play.h"
#include "tests/support/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (FuzzFolderSetUp(), gMemTracking = 0, true);
  (void)ready;
  if (size > (1 << 18)) return 0;
  FileWrite("FUZZ.DAT", data, static_cast<int32_t>(size), kFileBaseData, -1);
  for (int32_t resident = 0; resident <= 1; ++resident) FuzzPlayWave(data, size, resident, 1);
  if (size >= 4) {
    std::vector<uint8_t> out(2 * 4096);
    int32_t n;
    NwaDecodeBlock(data + 4, static_cast<int32_t>(size - 4), 4096, 1 + (data[0] & 1), 16,
                   data[1] % 3, data[2] & 1, data[3], 4096, out.data(), &n);
  }
  return 0;
}
