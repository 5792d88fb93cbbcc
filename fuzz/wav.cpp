// WAV files from outside data: each input is loaded resident and streamed from a temporary game
// folder and read over a section that the input's first bytes choose.
#include <cstddef>
#include <cstdint>

#include "core/services/file.h"
#include "fuzz/wave_play.h"
#include "tests/support/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (FuzzFolderSetUp(), gMemTracking = 0, true);
  (void)ready;
  if (size > (1 << 18)) return 0;
  FileWrite("FUZZ.DAT", data, static_cast<int32_t>(size), kFileBaseData, -1);
  for (int32_t resident = 0; resident <= 1; ++resident) FuzzPlayWave(data, size, resident, 0);
  return 0;
}
