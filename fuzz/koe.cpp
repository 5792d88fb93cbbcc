// KOE voice packs from outside data: the voices named by the first index entries are read from
// the input as a pack in a temporary game folder.
#include <cstddef>
#include <cstdint>

#include "core/services/file.h"
#include "fuzz/wave_play.h"
#include "sound/koe.h"
#include "tests/support/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (FuzzFolderSetUp(), gMemTracking = 0, true);
  (void)ready;
  if (size > (1 << 18)) return 0;
  FileWrite("FUZZ.KOE", data, static_cast<int32_t>(size), kFileBaseData, -1);
  for (size_t entry = 0; entry < 3; ++entry) {
    MemBlock voice{nullptr, nullptr};
    int32_t samples, bytes, rate;
    if (KoeReadVoice("C:\\GAME\\FUZZ.KOE", FuzzWord(data, size, 32 + 8 * entry) & 0xFFFF, &voice,
                     &samples, &bytes, &rate))
      MemFree(&voice.handle, &voice.data);
  }
  return 0;
}
