// Click-area maps from outside data: any bytes as an ARD file are loaded and hit-tested under a
// pointer that visits the corners and the middle of the screen and places outside it.
#include <cstddef>
#include <cstdint>

#include "core/services/file.h"
#include "core/window/keys.h"
#include "core/window/window.h"
#include "graphics/area.h"
#include "tests/support/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  FuzzFolderSetUp();
  FuzzFolderPut(gFolderNames[kFileKindArd], "MAP.ARD", data, size);
  AreaLoad("MAP");
  gMouseFocus = 0;
  static const int32_t kPoints[][2] = {{0, 0},     {639, 479},   {320, 240},     {-1, -1},
                                       {640, 480}, {1 << 30, 5}, {-(1 << 30), 3}};
  for (const auto& p : kPoints) {
    gMouseX = p[0];
    gMouseY = p[1];
    AreaHitTest();
  }
  AreaFree();
  return 0;
}
