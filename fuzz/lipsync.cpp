// Lip-sync files from outside data: the input is taken as the file, the entries of the first
// keys are selected and their bits read at times from the input.
#include <cstddef>
#include <cstdint>

#include "core/services/mem.h"
#include "fuzz/wave_play.h"
#include "sound/lipsync.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (gMemTracking = 0, KoeSyncInit(), true);
  (void)ready;
  if (size == 0 || size > (1 << 18)) return 0;
  MemBlock file{nullptr, nullptr};
  if (!MemAllocCopy(&file.handle, &file.data, data, static_cast<int32_t>(size), "LIPSYNC"))
    return 0;
  KoeSyncTake(file, static_cast<int32_t>(size));
  for (size_t entry = 0; entry < 3; ++entry) {
    KoeSyncStart(FuzzWord(data, size, 32 + 12 * entry));
    for (int32_t ms : {0, 91, 92, 1000, FuzzWord(data, size, 8)}) KoeSyncBitAt(gKoeSync.start + ms);
  }
  KoeSyncFree();
  return 0;
}
