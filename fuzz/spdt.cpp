// A saved game's serial-PDT records from outside data, rebuilt and played as a load does: the
// bytes are the cache names and the players (zero where the input ends); the cache reload, the
// redraw marks, a few frames of stepping and drawing into banks 0 and 1, a transition's end and
// the release run over them. The frame pictures are small files of the picture writers, and the
// corpus is seeded with players that the set-up made from them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/screen_common.h"
#include "fuzz/spdt_common.h"
#include "fuzz/writer_seeds.h"
#include "graphics/bank.h"
#include "graphics/dispmap.h"
#include "graphics/grpstack.h"
#include "graphics/object/spdt.h"
#include "state/saveblock.h"
#include "tests/support/fuzz_folder.h"
#include "tests/support/picture_writer.h"

namespace {

constexpr size_t kRecords = sizeof(SpdtName) * kSpdtSlotCount + sizeof(SpdtPlayer) * 32;

void Prepare() {
  static bool ready = [] {
    FuzzScreenSetUp();
    const PicBytes a = PicWriteG00Type0(SupportPicture(16, 8, 1));
    const PicBytes b =
        PicWriteG00Type2(SupportPicture(16, 8, 2, SupportAlpha::Varied), {{0, 0, 15, 7}});
    const PicBytes c = PicWritePdt10(SupportPicture(64, 48, 3), true);
    FuzzFolderPut("G00", "A.G00", a.data(), a.size());
    FuzzFolderPut("G00", "B.G00", b.data(), b.size());
    FuzzFolderPut("PDT", "C.PDT", c.data(), c.size());
    return true;
  }();
  (void)ready;
}

std::vector<uint8_t> Records() {
  std::vector<uint8_t> out(kRecords);
  std::memcpy(out.data(), gSpdtNames, kRecords);  // the two tables lie side by side
  return out;
}

// Players as the set-up leaves them: frames kept and expanded, a stretch and a scroll.
std::vector<std::vector<uint8_t>> Seeds() {
  Prepare();
  BankInitTable();
  SpdtClearCache();
  SpdtClearPlayers();
  SpdtSetFrame(0, 0, SpdtLoad(-1, "A", kSpdtExpanded, 1), "A", 30);
  SpdtSetFrame(0, 1, SpdtLoad(-1, "B", kSpdtKept, 1), "B", 0);
  SpdtSetFrame(0, 2, -1, "C", 10);
  SpdtSetup(0, 0, 2, 0, 0, 1, 3, 4, 0, 0, 0, 0, 0, 0, 3, 0, 0);
  SpdtSetFrame(1, 0, SpdtLoad(-1, "C", kSpdtKept, 1), "C", 20);
  SpdtSetup(1, 1, 3, 0, 0, 1, 0, 0, 63, 47, 0, 0, 0, 0, 1, 0, 0);
  SpdtSetFrame(2, 0, SpdtLoad(-1, "A", kSpdtExpanded, 1), "A", 100);
  SpdtSetup(2, 0, 6, 0, 0, 1, 0, 0, 40, 30, 2, 1, 15, 7, 1, 0, 100);
  std::vector<std::vector<uint8_t>> seeds{Records()};
  SpdtFreePlayers();
  SpdtFreeCache();
  BankFreeTable();
  return seeds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  FuzzSeedCorpus(*argc, *argv, Seeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kRecords) return 0;
  Prepare();
  BankInitTable();
  DispMapAlloc();
  GrpStkInit();
  std::memset(gSpdtImages, 0, sizeof gSpdtImages);
  std::memset(gSpdtNames, 0, kRecords);
  std::memcpy(gSpdtNames, data, size);
  SpdtReloadCache();
  SpdtMarkRedraw();
  FuzzSpdtPlayFrames();
  FuzzSpdtRelease();
  return 0;
}
