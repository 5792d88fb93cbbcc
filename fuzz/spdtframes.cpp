// Serial-PDT frame pictures from outside data (fuzz/picture_input.h: a format byte, then the
// picture, put in its folder as FUZZ). The picture is loaded into the frame cache kept as read
// and expanded, and shown by three players beside a picture of the writers: frames drawn at a
// point, stretched into a rectangle and, alone, scrolled across a window; a few frames are
// stepped and drawn into banks 0 and 1, the stack's serial-PDT entries are replayed with it, a
// transition's end is taken and everything is released.
#include <cstddef>
#include <cstdint>

#include "fuzz/picture_input.h"
#include "fuzz/screen_common.h"
#include "fuzz/spdt_common.h"
#include "fuzz/writer_seeds.h"
#include "graphics/bank.h"
#include "graphics/dispmap.h"
#include "graphics/grpstack.h"
#include "graphics/object/spdt.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  FuzzSeedCorpus(*argc, *argv, FuzzPictureSeeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1 << 20)) return 0;
  static bool ready = [] {
    FuzzScreenSetUp();
    const PicBytes a = PicWriteG00Type0(SupportPicture(16, 8, 1));
    FuzzFolderPut("G00", "A.G00", a.data(), a.size());
    return true;
  }();
  (void)ready;
  if (!FuzzPutPicture(data, size)) return 0;
  BankInitTable();
  DispMapAlloc();
  GrpStkInit();
  SpdtClearCache();
  SpdtClearPlayers();
  const int32_t kept = SpdtLoad(-1, "FUZZ", kSpdtKept, 1);
  const int32_t expanded = SpdtLoad(-1, "FUZZ", kSpdtExpanded, 1);
  MemBlock temp{};
  if (SpdtExpandTemp(kept, &temp)) MemFree(&temp.handle, &temp.data);
  const uint8_t* pixels = nullptr;
  int32_t w = 0, h = 0, alpha = 0;
  SpdtGetImage(expanded, &pixels, &w, &h, &alpha);
  // At a point: the picture kept, then the writers' picture, then the picture by name only.
  SpdtSetFrame(0, 0, kept, "FUZZ", 30);
  SpdtSetFrame(0, 1, SpdtLoad(-1, "A", kSpdtExpanded, 1), "A", 0);
  SpdtSetFrame(0, 2, -1, "FUZZ", 10);
  SpdtSetup(0, 0, 2, 0, 0, 1, 3, 4, 0, 0, 0, 0, 0, 0, 3, 0, 0);
  // Stretched into a rectangle of bank 1, expanded.
  SpdtSetFrame(1, 0, expanded, "FUZZ", 20);
  SpdtSetup(1, 1, 3, 0, 0, 1, 5, 5, 60, 40, 0, 0, 0, 0, 1, 0, 0);
  // Alone, scrolled across a window.
  SpdtSetFrame(2, 0, SpdtLoad(-1, "FUZZ", kSpdtEither, 1), "FUZZ", 100);
  SpdtSetup(2, 0, 6, 0, 0, 1, 0, 0, 40, 30, 2, 1, 15, 7, 1, 0, 100);
  SpdtMarkRedraw();
  FuzzSpdtPlayFrames();
  for (int32_t kind = 2000; kind <= 2002; ++kind)
    SpdtReplayEntry("FUZZ", 0, 0, 15, 7, kind - 2000, 4, 4, 50, 40, kind);
  FuzzSpdtRelease();
  return 0;
}
