// A save slot from outside data, with the block inside it as what is fuzzed: each input patches
// a slot file as the player writes it, its 288-byte header followed by the unpacked block (records
// of a 32-bit offset, a 16-bit length and the bytes; offsets past the header fall in the block),
// and the block is packed into the container only then. The slot is tested, listed beside a
// second, older slot (when the header changed) and checked as a load checks it before the running
// game is released, so the block's checks see the values the patches give.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/config/system.h"
#include "fuzz/slot_file.h"
#include "script/saveslot.h"
#include "tests/support/fuzz_folder.h"
#include "tests/support/save_records.h"

namespace {

// The slot the input starts from: the header of the slot writer, and a block that names scene 1.
std::string BaseImage() {
  ByteImage block(std::string(save_block::kSize, '\0'));
  block.Put32(save_block::kContext + save_block::kScene, 1);
  return FuzzSlotHeader() + block.Bytes();
}

// The image as a slot file: its header, then its block packed.
void PutSlot(const char* name, const std::string& image) {
  std::string file;
  FuzzSlotFile(image.substr(0, save_slot::kHeaderSize), image.substr(save_slot::kHeaderSize),
               &file);
  FuzzFolderPutSave(name, reinterpret_cast<const uint8_t*>(file.data()), file.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  static const std::string base = [] {
    FuzzFolderSetUp();
    std::strcpy(gCaption, "FUZZ");
    // An older slot beside the input's, so the listing compares their times.
    save_slot::Header older{.caption = "FUZZ"};
    older.time[0] = 1999;
    const std::string image = BaseImage();
    ByteImage second(image);
    second.PutTime(save_slot::kTime, older.time);
    PutSlot("save001.sav", second.Bytes());
    return image;
  }();
  std::string image = base;
  const bool header = FuzzPatch(&image, data, size) < save_slot::kHeaderSize;
  PutSlot("save000.sav", image);
  SaveTestSlot(0);
  // The listing reads the 100 slots' headers only: it runs when the input changed the header.
  if (header) SaveScanSlots();
  SaveLoadSlot(0, 1, 0);
  return 0;
}
