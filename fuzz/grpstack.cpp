// A saved game's graphics records from outside data, rebuilt as a load rebuilds them: the bytes
// are the stack count, the click-area state, the image cache's names and the stack's entries
// (zero where the input ends), and the cache reload, the map reload and the stack's replay run
// over them. The screen is small, so the largest banks a replay may ask for stay small too. The
// game folder holds the pictures, masks and map the entries name, and the corpus is seeded with
// records that the stack's own writers made: an entry of every family a command records.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/game_files.h"
#include "fuzz/screen_common.h"
#include "fuzz/writer_seeds.h"
#include "graphics/area.h"
#include "graphics/bank.h"
#include "graphics/grpstack.h"
#include "graphics/imgcache.h"
#include "graphics/maskbank.h"
#include "platform/headless/box_host.h"
#include "state/saveblock.h"

namespace {

// The records in the order the input gives them.
struct Part {
  void* at;
  size_t size;
};
const Part kParts[] = {{&gGrpStackCount, sizeof gGrpStackCount},
                       {&gSaveBlock.area, sizeof gSaveBlock.area},
                       {gSaveBlock.imgCacheNames, sizeof gSaveBlock.imgCacheNames},
                       {gSaveBlock.grpStack, sizeof gSaveBlock.grpStack}};

void Prepare() {
  static bool ready = [] {
    FuzzScreenSetUp();
    FuzzPutGameFiles();
    return true;
  }();
  (void)ready;
}

void Reset() {
  BankInitTable();
  MaskInitBanks();
  ImgCacheClear();
  AreaReset();
}

void Release() {
  ImgCacheFree();
  AreaFree();
  MaskFreeBanks();
  BankFreeTable();
  PlatBoxLogClear();
}

GrpStkEntry Entry(int32_t kind, const char* name = "") {
  GrpStkEntry e = GrpStkNewEntry(kind);
  GrpStkSetName(e.name, name);
  e.sx2 = 15;
  e.sy2 = 15;
  e.dx2 = 31;
  e.dy2 = 23;
  e.red = 200;
  e.green = 100;
  e.blue = 50;
  return e;
}

// The stack of a game that loaded, masked, composed, filtered, wrote and replayed pictures.
std::vector<GrpStkEntry> GameStack() {
  std::vector<GrpStkEntry> s;
  GrpStkEntry e = Entry(50, "BG01");
  e.whole = 1;
  s.push_back(e);
  s.push_back(Entry(51, "CH01"));
  e = Entry(15);
  e.dstBank = 5;
  e.dx1 = 40;
  e.dy1 = 30;
  s.push_back(e);
  e = Entry(17);
  e.dstBank = 5;
  e.whole = 1;
  s.push_back(e);
  s.push_back(Entry(20, "MASK01"));
  e = Entry(20, "CH01");
  e.dstBank = 1;
  s.push_back(e);
  e = Entry(21);
  e.dstBank = 2;
  e.srcBank = 5;
  s.push_back(e);
  e = Entry(31);
  e.maskBank = 0;
  s.push_back(e);
  e = Entry(100);
  e.srcBank = 5;
  e.maskBank = 1;
  e.opacity = 128;
  s.push_back(e);
  e = Entry(300);
  e.mono = 1;
  e.maskBank = 2;
  s.push_back(e);
  e = Entry(30, "AB");
  e.textSize = 8;
  s.push_back(e);
  s.push_back(Entry(34));
  e = Entry(53, "PD01");
  e.srcBank = 1;
  s.push_back(e);
  e = Entry(401);
  e.srcBank = 5;
  s.push_back(e);
  s.push_back(Entry(403));
  e = Entry(2000, "BG01");
  e.dstBank = 1;
  s.push_back(e);
  e = Entry(16);
  e.dstBank = 5;
  s.push_back(e);
  return s;
}

std::vector<uint8_t> Records(const std::vector<GrpStkEntry>& stack) {
  Prepare();
  Reset();
  ImgCacheLoad(-1, "BG01", 0);
  ImgCacheLoad(-1, "CH01", 0);
  AreaLoad("MAP01");
  GrpStkInit();
  for (const GrpStkEntry& e : stack) GrpStkPush(e);
  std::vector<uint8_t> out;
  for (const Part& p : kParts) {
    const auto* b = static_cast<const uint8_t*>(p.at);
    out.insert(out.end(), b, b + p.size);
  }
  Release();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const std::vector<GrpStkEntry> game = GameStack();
  FuzzSeedCorpus(*argc, *argv,
                 {Records(game), Records({game.begin(), game.begin() + 8}), Records({})});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  Prepare();
  Reset();
  for (const Part& p : kParts) {
    const size_t n = std::min(p.size, size);
    std::memset(p.at, 0, p.size);
    std::memcpy(p.at, data, n);
    data += n;
    size -= n;
  }
  ImgCacheReload();
  AreaReload();
  GrpStkReplay();
  Release();
  return 0;
}
