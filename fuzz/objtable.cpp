// A saved game's object records from outside data, brought back as a load brings them back: the
// bytes are the ANM slot names, the image cache's names and the object table (zero where the input
// ends); the caches are reloaded by name, the table checked, and a few frames of both instances are
// stepped, drawn, handed over and released. Seeded with the records of a game showing objects.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/anm_common.h"
#include "fuzz/writer_seeds.h"
#include "graphics/imgcache.h"
#include "graphics/object/anm.h"
#include "platform/headless/box_host.h"
#include "state/saveblock.h"

namespace {

uint8_t* const kParts[] = {reinterpret_cast<uint8_t*>(gSaveBlock.anmNames),
                           reinterpret_cast<uint8_t*>(gSaveBlock.imgCacheNames),
                           reinterpret_cast<uint8_t*>(gSaveBlock.grpObjects)};
constexpr size_t kSizes[] = {sizeof gSaveBlock.anmNames, sizeof gSaveBlock.imgCacheNames,
                             sizeof gSaveBlock.grpObjects};

void Reset() {
  ObjInitAll();
  AnmClearSlots();
  ImgCacheClear();
}

void Release() {
  ObjFreeAll();
  AnmFreeSlots();
  ImgCacheFree();
  PlatBoxLogClear();
}

// The three records of a game with an animated object on each instance and a still picture.
std::vector<uint8_t> GameRecords() {
  Reset();
  ObjCreate(1, 0, "CELLS");
  ObjAnmStart(1, 0, 0, 5);
  ObjCreate(1, 1, "CELLS");
  ObjAnmStart(1, 1, 0, 9);
  ObjCreate(7, 0, "CELLS");
  ObjAnmShowFrame(7, 0, 2);
  FuzzObjectsDraw(3);
  std::vector<uint8_t> out;
  for (size_t i = 0; i < 3; ++i) out.insert(out.end(), kParts[i], kParts[i] + kSizes[i]);
  Release();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  FuzzObjectsSetUp();
  FuzzSeedCorpus(*argc, *argv, {GameRecords()});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 200000) return 0;
  FuzzObjectsSetUp();
  gMemTracking = 0;
  Reset();
  for (size_t i = 0; i < 3; ++i) {
    const size_t n = std::min(kSizes[i], size);
    std::memset(kParts[i], 0, kSizes[i]);
    std::memcpy(kParts[i], data, n);
    data += n;
    size -= n;
  }
  AnmReloadSlots();
  ImgCacheReload();
  ObjCheckLoaded();
  FuzzObjectsDraw(4);
  ObjHandOver();
  FuzzObjectsDraw(2);
  Release();
  return 0;
}
