// The scene pack from outside data: any bytes as TXT\SEEN.TXT are the pack; its index is read,
// the read-flag scan takes every scene's header from it, and the scenes the index names first
// are loaded and freed, and their entry points listed as the debug scene selection lists them.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/config/system.h"
#include "debug/scene_select.h"
#include "script/readfile.h"
#include "script/seen.h"
#include "state/readflag.h"
#include "state/runstate.h"
#include "state/saveblock.h"
#include "tests/support/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  FuzzFolderSetUp();
  FoldNameConfig& txt = gFoldNames[kFoldTxt];
  std::strcpy(txt.folder, "TXT");
  std::strcpy(txt.pack, "SEEN.TXT");
  txt.mode = 1;
  FuzzFolderPut("TXT", "SEEN.TXT", data, size);
  SeenScanFiles();
  SeenAnyFound();
  if (SeenLoadPackIndex()) {
    ReadInitFlags();
    int32_t loaded = 0;
    for (int32_t scene = 0; scene < kSeenCount && loaded < 4; ++scene) {
      const SeenPackEntry* entry = SeenGetPackEntry(scene);
      if (!entry || entry->size == 0) continue;
      ++loaded;
      ScriptContext context{};
      ScriptState state{};
      if (SeenLoad(&context, &state, scene, 0)) SeenGetEntry(&context, &state, 0);
      SeenFree(&context, &state);
      SeenLoad(&context, &state, scene, 1);
      int32_t entries[kDbgSsEntryMax];
      DbgSsReadEntries(scene, entries);
    }
    ReadFreeFlags();
  }
  SeenFreePackIndex();
  return 0;
}
