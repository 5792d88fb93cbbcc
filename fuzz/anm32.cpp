// ANM32 files from outside data: loaded into the cache (the lists held to their tables, the
// frames cut out of the picture), shown by an object in every play mode for a few frames, and
// released; seeded with files from the ANM32 writer. Files whose cuts are too large to make
// quickly are left out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/services/bytes.h"
#include "fuzz/anm_common.h"
#include "fuzz/writer_seeds.h"
#include "graphics/imgcache.h"
#include "graphics/object/anm.h"
#include "platform/headless/box_host.h"

namespace {

// Files the loader accepts but too slow to cut are left out, as the picture targets leave out
// large pictures: every frame's rectangle is cut, so the frames the file holds may cover at most
// 4 M pixels together, and a frame with a side past that is left out before its area is taken
// (two sides of 32 bits would overflow it).
bool CutsSmall(const uint8_t* data, size_t size) {
  if (size < static_cast<size_t>(kAnmHeaderSize)) return true;
  constexpr int64_t kLimit = 1 << 22;
  const int64_t frames = ReadI32(data + kAnmCountsOffset);
  int64_t pixels = 0;
  for (int64_t k = 0; k < frames; ++k) {
    const size_t at = kAnmHeaderSize + static_cast<size_t>(k) * kAnmFrameSize;
    if (at + kAnmFrameSize > size) break;
    const uint8_t* f = data + at;
    const auto side = [f](int32_t from, int32_t to) {
      return std::abs(int64_t{ReadI32(f + 4 * to)} - ReadI32(f + 4 * from)) + 1;
    };
    const int64_t w = side(kAnmFrameX1, kAnmFrameX2), h = side(kAnmFrameY1, kAnmFrameY2);
    if (w > kLimit || h > kLimit) return false;
    pixels += w * h;
    if (pixels > kLimit) return false;
  }
  return true;
}

}  // namespace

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
  if (size > (1 << 16) || !CutsSmall(data, size)) return 0;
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
