// flag.ini from outside data: any bytes as the program folder's flag.ini are read in debug mode
// (comments stripped, lines parsed into titles, variable and name entries), then the ten flag
// windows are opened over a headless main window, filled and refreshed with the live values,
// invalidated and refreshed again, and closed; seeded with a file of every line form and one of a
// whole game's length.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/config/system.h"
#include "debug/flagini.h"
#include "debug/window.h"
#include "fuzz/writer_seeds.h"
#include "platform/headless/box_host.h"
#include "state/names.h"
#include "state/var.h"
#include "tests/support/fuzz_folder.h"
#include "tests/support/main_window.h"

namespace {

std::vector<uint8_t> Of(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// A file of a real game's length: a title for each of the ten windows and a few dozen entries in
// each, of every bank, bit view and name, with comments. A run's length limit grows from its
// longest seed, and only as inputs pass without new coverage (a slow target's inputs would stay
// as short as its seeds for the whole run): this seed sets it.
std::string LongFile() {
  static const char* const kViews[] = {"", "b", "2b", "4B", "8b"};
  std::string text = "// the flags of a whole game\r\n";
  for (int32_t w = 0; w < 10; ++w) {
    text += "#TITLE_FLAG" + std::to_string(w) + "=Window " + std::to_string(w) + "\r\n";
    for (int32_t i = 0; i < 24; ++i) {
      const char bank = "ABCDEFGZ"[(w + i) % 8];
      text += std::string(1, bank) + kViews[i % 5] + "[" + std::to_string(i * 83 % 2000) +
              "]:" + std::to_string(w) + ":flag " + std::to_string(i) +
              (i % 7 == 0 ? " ; note" : "") + "\r\n";
    }
    text += "S[" + std::to_string(w) + "]:" + std::to_string(w) + ":text\r\n/* kept\r\nout */";
    text += "\x81\x96\x82" + std::string(1, static_cast<char>(0x60 + w)) + ":" + std::to_string(w) +
            ":name\r\n";
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // ＊Ａ, ＊ＡＢ; a title, every bank and bit view, comments of both kinds.
  const std::string names = "\x81\x96\x82`:1:hero\n\x81\x96\x82`\x82\x61:2:pair\n";
  FuzzSeedCorpus(
      *argc, *argv,
      {Of("#TITLE_FLAG3=Party\r\nA[5]:0:hp\r\nAb[5]:0:x\r\nS[3]:0:who\ng4B[7]:2:n\n"
          "Z8b[1999]:2:last\n" +
          names + "; a line\nA[6]:0:keep;rest\n/* a\nblock */B[3]:9://\nC[2]:0:end"),
       Of("A[1]0:no colon\nQ[1]:0:no bank\nA[2000]:0:too far\n/* open\n"), Of(LongFile())});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  static bool ready = [] {
    FuzzFolderSetUp();
    SupportMainWindowOpen();
    gDebugMode = 1;
    // Live values for the windows to show: an integer, a bit view, a string and a name.
    VarSet(0, 5, -7);
    VarSet(26, 5, 1);
    VarSetStr(3, "who");
    NameSet(0, "Kai");
    return true;
  }();
  (void)ready;
  FuzzFolderPut(".", "flag.ini", data, size);
  DbgFlagIniLoad();
  for (int32_t n = 0; n < kFlagWindowCount; ++n) DbgToggleWindow(kDbgSlotFlagFirst + n);
  DbgRefreshFlagWindows(0);
  DbgRefreshFlagWindows(1);
  for (int32_t n = -1; n <= kFlagWindowCount; ++n) DbgFlagWindowTitle(n);
  DbgCloseAllWindows();
  DbgFlagIniFree();
  PlatBoxLogClear();
  return 0;
}
