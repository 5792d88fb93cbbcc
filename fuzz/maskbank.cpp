// Masks from G00 and PDT pictures of outside data (fuzz/picture_input.h: a format byte, then the
// picture, put in its folder as FUZZ). It is loaded into a mask bank and into a
// transition's mask record (its levels made from the grey, the green or the alpha bytes), loaded
// into a graphic bank whose alpha bytes become a mask, and the masks are tiled over a fill and a
// copy.
#include <cstddef>
#include <cstdint>

#include "fuzz/picture_input.h"
#include "fuzz/screen_common.h"
#include "fuzz/writer_seeds.h"
#include "graphics/bank.h"
#include "graphics/draw.h"
#include "graphics/image.h"
#include "graphics/maskbank.h"
#include "graphics/wipe/mask_draw.h"
#include "platform/headless/box_host.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  FuzzSeedCorpus(*argc, *argv, FuzzPictureSeeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1 << 20)) return 0;
  FuzzScreenSetUp();
  if (!FuzzPutPicture(data, size)) return 0;
  BankInitTable();
  MaskInitBanks();
  MaskCheckFile("FUZZ", nullptr);
  MaskBankLoad(0, "FUZZ");
  MaskBank record{};
  MaskLoadInto(&record, 3, -2, "FUZZ");
  MaskFreeRecord(&record);
  BankLoadImage(3, "FUZZ");
  MaskBankCopyAlpha(1, 3);
  BankAlloc(2, 64, 48);
  for (int32_t mask = 0; mask < 2; ++mask) {
    BankPaintRect(BankPaintArgs{.x1 = 0,
                                .y1 = 0,
                                .x2 = 63,
                                .y2 = 47,
                                .bank = 2,
                                .red = 90,
                                .pattern = BankMaskArgs{.bank = mask, .originX = -3}});
    BankComposeRect(BankComposeArgs{.x1 = 0,
                                    .y1 = 0,
                                    .x2 = 63,
                                    .y2 = 47,
                                    .srcBank = 3,
                                    .x = 5,
                                    .y = -5,
                                    .dstBank = 2,
                                    .mask = BankMaskArgs{.bank = mask, .invert = 1},
                                    .opacity = 200});
  }
  MaskFreeBanks();
  BankFreeTable();
  PlatBoxLogClear();
  return 0;
}
