// Fuzz target: a scene image from the fuzzer is loaded as the current scene and run for a bounded
// number of statements (the watchdog ends each call; a few calls are made from entry 0 and from
// an offset the input chooses). The game folder holds a few small files of each kind, so the
// commands that open files by name find some.
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "blit/tables.h"
#include "core/services/mem.h"
#include "fuzz/game_files.h"
#include "graphics/bank.h"
#include "script/flow.h"
#include "script/run.h"
#include "script/seen.h"
#include "state/command.h"
#include "state/proc.h"
#include "tests/support/message_state.h"
#include "tests/support/script_state.h"

namespace {

// After the first reading a second has always passed, so the watchdog yields at the 10000th
// statement of every call.
uint32_t gReads;
uint32_t FuzzTick() { return gReads++ == 0 ? 0u : 1000u; }

// The graphics commands draw into the banks: a small screen keeps the largest banks a script
// may ask for small, and the windows are a game's 44 columns wide. The pixel tables, the same for
// every input, are built once; the game folder with its files is made once; memory is not
// tracked (what a block's record would tell, the address checks tell).
void Reset() {
  static bool ready = [] {
    FuzzFolderSetUp();
    FuzzPutGameFiles();
    BltKeepTables(true);
    gGrpScreenWidth = 64;
    gGrpScreenHeight = 48;
    gMemTracking = 0;
    gSupportMwColumns = 44;
    return true;
  }();
  (void)ready;
  SupportScriptReset(0);
  BankInitTable();
  gScriptTick = FuzzTick;
}

void RunFrom(int32_t offset) {
  for (int32_t call = 0; call < 3 && !gScriptState.halted; ++call) {
    ProcReset();
    gReads = 0;
    if (call == 0) gScriptContext.offset = offset;
    ScriptRun(&gScriptContext, &gScriptState);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  Reset();
  MemBlock image{nullptr, nullptr};
  const int32_t n = static_cast<int32_t>(size);
  if (n > 0 && MemAllocCopy(&image.handle, &image.data, data, n, "SEEN_DATA") &&
      SeenLoadImage(&gScriptContext, &gScriptState, 1, image, n)) {
    ScriptSetEntry(&gScriptContext, &gScriptState, 1, 0);
    // The argument tests and the return-point search read the code on their own.
    if (ScriptSetCodePtr(&gScriptContext, &gScriptState)) {
      for (const char* signature : {"&", "$N%", "S&S", "%@"})
        ExprTestArgs(gScriptState.codePtr, signature);
      uint8_t sample[kCodeSampleSize] = {};
      std::memcpy(sample, data, size < sizeof sample ? size : sizeof sample);
      int32_t offset = gScriptContext.offset;
      ScriptFixOffset(gScriptState.codeBase, gScriptState.codeLength, &offset, sample);
    }
    RunFrom(gScriptContext.offset);
    // A second pass from an offset the input's last bytes choose.
    if (size >= 4 && !gScriptState.halted) {
      int32_t offset;
      std::memcpy(&offset, data + size - 4, 4);
      RunFrom(offset);
    }
  }  // a refused image was freed by the loader
  SupportScriptRelease();
  BankFreeTable();
  return 0;
}
