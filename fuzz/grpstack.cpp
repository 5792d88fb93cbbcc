// A saved game's graphics records from outside data, rebuilt as a load rebuilds them: the bytes
// are the stack count, the click-area state, the image cache's names and the stack's entries
// (zero where the input ends), and the cache reload, the map reload and the stack's replay run
// over them. The screen is small, so the largest banks a replay may ask for stay small too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "blit/tables.h"
#include "graphics/area.h"
#include "graphics/bank.h"
#include "graphics/grpstack.h"
#include "graphics/imgcache.h"
#include "platform/headless/box_host.h"
#include "script/saveblock.h"
#include "tests/support/fuzz_folder.h"

namespace {

void Take(const uint8_t*& data, size_t& size, void* into, size_t n) {
  std::memset(into, 0, n);
  const size_t k = std::min(n, size);
  std::memcpy(into, data, k);
  data += k;
  size -= k;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  static bool ready = [] {
    FuzzFolderSetUp();
    BltBuildTables();
    gGrpScreenWidth = 64;
    gGrpScreenHeight = 48;
    return true;
  }();
  (void)ready;
  BankInitTable();
  ImgCacheClear();
  AreaReset();
  Take(data, size, &gGrpStackCount, sizeof gGrpStackCount);
  Take(data, size, &gSaveBlock.area, sizeof gSaveBlock.area);
  Take(data, size, gSaveBlock.imgCacheNames, sizeof gSaveBlock.imgCacheNames);
  Take(data, size, gSaveBlock.grpStack, sizeof gSaveBlock.grpStack);
  ImgCacheReload();
  AreaReload();
  GrpStkReplay();
  ImgCacheFree();
  AreaFree();
  BankFreeTable();
  PlatBoxLogClear();
  return 0;
}
