// Shared by the object targets: the game folder with the picture the ANM files cut from (a 64 x 16
// picture of four 16 x 16 cells), the writer's ANM file of those cells (SupportAnmCells), a small
// screen with its dirty-cell map, a few frames of every object drawn as the composition draws
// them, and the test that leaves out files too slow to cut.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/services/bytes.h"
#include "core/window/display.h"
#include "core/window/pacing.h"
#include "fuzz/screen_common.h"
#include "graphics/bank.h"
#include "graphics/dispmap.h"
#include "graphics/object/anm.h"
#include "graphics/object/object.h"
#include "tests/support/fuzz_folder.h"
#include "tests/support/picture_writer.h"
#include "tools/lib/anmwrite.h"

inline void FuzzObjectsSetUp() {
  static bool ready = [] {
    FuzzScreenSetUp();
    const PicBytes cells = PicWriteG00Type0(SupportPicture(64, 16, 1));
    FuzzFolderPut("G00", "CELLS.G00", cells.data(), cells.size());
    const PicBytes anm = PicWriteAnm32(SupportAnmCells("CELLS"));
    FuzzFolderPut("ANM", "CELLS.ANM", anm.data(), anm.size());
    gScreenWidth = gGrpScreenWidth;
    gScreenHeight = gGrpScreenHeight;
    DispMapAlloc();
    return true;
  }();
  (void)ready;
}

// Frames of both instances on a 64 x 48 target, 40 ms of the game clock apart.
inline void FuzzObjectsDraw(int32_t frames) {
  std::vector<uint8_t> target(64 * 48 * 4);
  gDrawTarget = DrawTarget{target.data(), 64, 48};
  gDrawClip = DirtyRect{0, 0, 63, 47};
  for (int32_t f = 0; f < frames; ++f) {
    for (int32_t instance = 0; instance < 2; ++instance) {
      ObjStepAll(instance);
      ObjComputeAll(instance, 0, 5, 0);
      for (int32_t layer = 0; layer < kObjLayerCount; ++layer)
        ObjDrawLayer(instance, layer, 0, 5, 0);
      ObjCommitAll(instance, 0, 5, 0);
    }
    gGameClock += 40;
    gFrameClock += 40;
  }
}

// Files the loader accepts but too slow to cut are left out, as the picture targets leave out
// large pictures: every frame's rectangle is cut, so the frames the file holds may cover at most
// 4 M pixels together, and a frame with a side past that is left out before its area is taken
// (two sides of 32 bits would overflow it).
inline bool FuzzAnmCutsSmall(const uint8_t* data, size_t size) {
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
