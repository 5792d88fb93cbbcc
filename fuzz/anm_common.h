// Shared by the object targets: the game folder with the picture the ANM files cut from (a 64 x 16
// picture of four 16 x 16 cells), the writer's ANM file of those cells (SupportAnmCells), a small
// screen with its dirty-cell map, and a few frames of every object drawn as the composition draws
// them.
#pragma once
#include <cstdint>
#include <vector>

#include "core/window/display.h"
#include "core/window/pacing.h"
#include "fuzz/screen_common.h"
#include "graphics/bank.h"
#include "graphics/dispmap.h"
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
