// A whole save-slot load from outside data: a small game (a scene pack of two scenes) is started
// once; each input patches the block the running game would save (records of a 32-bit offset,
// a 16-bit length and the bytes), which is written as save000.sav and loaded as the player
// loads a slot: checked, the running game released, the block applied, then a few frames run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "blit/tables.h"
#include "core/config/system.h"
#include "core/services/mem.h"
#include "life/lifecycle.h"
#include "life/setup.h"
#include "script/proc.h"
#include "script/saveblock.h"
#include "script/saveslot.h"
#include "tests/support/fuzz_folder.h"
#include "tests/support/gameexe_writer.h"
#include "tests/support/save_records.h"
#include "tools/lib/sceneasm.h"

namespace {

std::string gLive;  // the block of the started game

void StartGame() {
  FuzzFolderSetUp();
  GameexeWriter w;
  w.FoldName("TXT", "TXT", 1, "SEEN.TXT").Int("#SEEN_START", 1).Int("#SAVEPOINT_SEENTOP", 1);
  const std::string ini = "#CAPTION=\"FUZZ\"\r\n" + w.Bytes();
  FuzzFolderPut(".", "GAMEEXE.INI", reinterpret_cast<const uint8_t*>(ini.data()), ini.size());
  std::vector<std::pair<int32_t, std::vector<uint8_t>>> scenes;
  for (const char* source : {"#Z00:\nflag\ntext \"a\"\nflag\ntext \"b\"\nfarcall 2\nend\n",
                             "#Z00:\ntext \"c\"\nfarreturn\n"}) {
    SceneAsmOutput out;
    if (!SceneAssemble(source, &out)) __builtin_trap();
    scenes.emplace_back(static_cast<int32_t>(scenes.size()) + 1, out.image);
  }
  const std::vector<uint8_t> pack = ScenePackBuild(scenes);
  FuzzFolderPut("TXT", "SEEN.TXT", pack.data(), pack.size());
  // The lookup tables come before the start-up, as the window's creation builds them.
  BltBuildTables();
  SysStartupConfig();
  SysFirstFrame();
  gLive.assign(reinterpret_cast<const char*>(&gSaveBlock), sizeof gSaveBlock);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  static bool ready = (StartGame(), true);
  (void)ready;
  std::string block = gLive;
  for (size_t at = 0; at + 6 <= size;) {
    uint32_t offset;
    uint16_t length;
    std::memcpy(&offset, data + at, 4);
    std::memcpy(&length, data + at + 4, 2);
    at += 6;
    const size_t n = std::min<size_t>({length, size - at});
    offset %= block.size();
    std::memcpy(block.data() + offset, data + at, std::min(n, block.size() - offset));
    at += n;
  }
  const std::string slot = save_slot::Make({.caption = "FUZZ"}, block);
  FuzzFolderPutSave("save000.sav", reinterpret_cast<const uint8_t*>(slot.data()), slot.size());
  if (SaveLoadSlot(0, 0, 0) == 1)
    for (int32_t frame = 0; frame < 3; ++frame) ProcRunFrame();
  return 0;
}
