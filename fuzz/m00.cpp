// M00 masks from outside data: the header read and the levels decoded, which must then be
// exactly width x height bytes; seeded with masks from the M00 writer.
#include <cstdlib>

#include "core/services/mem.h"
#include "fuzz/writer_seeds.h"
#include "graphics/m00.h"
#include "tools/lib/picwrite.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  PicBytes ramp;
  for (int32_t i = 0; i < 48; ++i) ramp.push_back(static_cast<uint8_t>(i * 5));
  PicBytes runs(64 * 4, 200);
  FuzzSeedCorpus(*argc, *argv,
                 {PicWriteM00(2, 2, {10, 100, 200, 255}, {.literalOnly = true}),
                  PicWriteM00(8, 6, ramp), PicWriteM00(64, 4, runs)});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  gMemTracking = 0;
  const auto n = static_cast<int32_t>(size);
  MemBlock levels{};
  uint8_t* out = nullptr;
  int32_t w = 0, h = 0;
  if (!M00Decode(data, n, &levels.handle, &out, &w, &h, "FUZZ")) {
    if (levels.handle || out || w || h) std::abort();
    return 0;
  }
  if (w <= 0 || h <= 0 || !out) std::abort();
  // Every level is readable: the last one in particular.
  volatile uint8_t last = out[int64_t{w} * h - 1];
  (void)last;
  levels.data = out;
  MemFree(&levels.handle, &levels.data);
  return 0;
}
