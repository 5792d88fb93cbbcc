// A whole save-slot load from outside data: a small game (a scene pack of two scenes) is started
// once as the player starts it (the start-up, the main window's creation with everything it makes,
// the first frame); each input patches the block the running game would save (records of a 32-bit
// offset, a 16-bit length and the bytes), which is packed as save000.sav and loaded as the player
// loads a slot: checked, the running game released, the block applied, then a few frames run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/window/window.h"
#include "fuzz/slot_file.h"
#include "life/startup.h"
#include "life/window.h"
#include "platform/plat_sys.h"
#include "platform/plat_window.h"
#include "script/saveslot.h"
#include "state/saveblock.h"
#include "tests/support/fuzz_folder.h"
#include "tests/support/gameexe_writer.h"
#include "tools/lib/sceneasm.h"

namespace {

std::string gLive;  // the block of the started game

// Dispatches the queued messages but those that would end the program: a game that asks to end
// stays, so the next input loads into the one running game.
void Pump() {
  PlatMsg m{};
  while (PlatPeekMessage(&m, true))
    if (m.kind != PlatMsgKind::Quit && m.kind != PlatMsgKind::Close &&
        m.kind != PlatMsgKind::Destroy)
      PlatDispatchMessage(m);
}

// The player's end when the run ends: the window destroyed (its threads stopped, everything
// released and the settings written), then the window layer shut down. The destruction runs on a
// thread of its own, since the exit handlers run after the main thread's own text converters are
// gone.
void EndGame() {
  std::thread([] { PlatSendMessage(gMainWnd, PlatMsgKind::Destroy, 0); }).join();
  PlatWindowShutdown();
}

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
  // The player's start: the process start-up, then the main window, whose creation builds the
  // lookup tables, the screen image and the sound and movie layers and reads the configuration.
  PlatWindowStartup(PlatBackend::Headless);
  PlatSetModulePath("C:\\GAME\\GAME.EXE");
  PlatSetCommandLine("");
  SysStartup("");
  if (!WinCreateMainWindow()) __builtin_trap();
  Pump();
  WinFramePass();
  Pump();
  gLive.assign(reinterpret_cast<const char*>(&gSaveBlock), sizeof gSaveBlock);
  std::atexit(EndGame);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  static bool ready = (StartGame(), true);
  (void)ready;
  // The block and the slot file keep their room from one input to the next. The live block is
  // packed once; an input's slot file is that packing up to the last group that starts before the
  // first byte the input changed, packed on from there.
  static const std::string header = FuzzSlotHeader();
  static std::vector<FuzzPackPoint> points;
  static const std::string live = [] {
    std::string s;
    FuzzSlotFile(header, gLive, &s, {}, &points);
    return s;
  }();
  static std::string block, slot;
  block.assign(gLive);
  const size_t lowest = FuzzPatch(&block, data, size);
  // The items before a point read the bytes up to the point's own (where a run or a literal
  // stopped), so a point is kept only when the input changed nothing up to it.
  const auto after = std::lower_bound(points.begin(), points.end(), lowest,
                                      [](const FuzzPackPoint& p, size_t at) { return p.i < at; });
  const FuzzPackPoint from = after == points.begin() ? points.front() : *std::prev(after);
  slot.assign(live, 0, header.size() + from.at);
  FuzzSlotFile(header, block, &slot, from);
  FuzzFolderPutSave("save000.sav", reinterpret_cast<const uint8_t*>(slot.data()), slot.size());
  if (SaveLoadSlot(0, 0, 0) == 1) {
    for (int32_t frame = 0; frame < 3; ++frame) {
      WinFramePass();
      Pump();
    }
  }
  return 0;
}
