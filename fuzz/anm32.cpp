// ANM32 files from outside data: loaded into the cache (the lists held to their tables, the
// frames cut out of the picture), shown by an object in every play mode for a few frames, and
// released; seeded with files from the ANM32 writer. Files whose cuts are too large to make
// quickly are left out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/anm_common.h"
#include "fuzz/writer_seeds.h"
#include "graphics/imgcache.h"
#include "graphics/object/anm.h"
#include "platform/headless/box_host.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  PicAnm still = SupportAnmCells("CELLS");
  still.animations = {{0, {1}}};
  PicAnm shared = SupportAnmCells("CELLS");
  shared.frames.push_back(shared.frames[0]);
  shared.sets.push_back({4, 3, 2, 1, 0});
  FuzzSeedCorpus(
      *argc, *argv,
      {PicWriteAnm32(SupportAnmCells("CELLS")), PicWriteAnm32(still), PicWriteAnm32(shared)});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 16) || !FuzzAnmCutsSmall(data, size)) return 0;
  FuzzObjectsSetUp();
  gMemTracking = 0;
  FuzzFolderPut("ANM", "FUZZ.ANM", data, size);
  ObjInitAll();
  AnmClearSlots();
  ImgCacheClear();
  const int32_t modes = 12;
  for (int32_t m = 0; m < modes; ++m) {
    const int32_t object = m, animation = m % 3 - 1;
    ObjCreate(object, m & 1, "FUZZ");
    if (m == 3)
      ObjAnmShowFrame(object, m & 1, m);
    else
      ObjAnmStart(object, m & 1, animation < 0 ? 0 : animation, m);
    ObjSetPos(object, m & 1, m * 5 - 20, m * 3 - 10);
  }
  FuzzObjectsDraw(6);
  ObjHandOver();
  FuzzObjectsDraw(2);
  ObjFreeAll();
  AnmFreeSlots();
  ImgCacheFree();
  PlatBoxLogClear();
  return 0;
}
