// A small harness for the interpreter tests: assembles a scene from assembler text, loads it as
// the current scene and runs the script or whole frames, with debug mode on so that every
// report lands in the message ring.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/config/system.h"
#include "core/config/vars.h"
#include "core/services/mem.h"
#include "core/services/pak.h"
#include "core/services/trace.h"
#include "core/window/pacing.h"
#include "message/message.h"
#include "platform/plat_sys.h"
#include "script/run.h"
#include "script/save_texts.h"
#include "script/savepoint.h"
#include "script/seen.h"
#include "state/code.h"
#include "state/command.h"
#include "state/proc.h"
#include "state/var.h"
#include "tests/support/debug_reports.h"
#include "tests/support/main_window.h"
#include "tests/support/message_state.h"
#include "tests/support/script_state.h"
#include "tools/lib/sceneasm.h"

class ScriptTest : public ::testing::Test {
 protected:
  // The window layer starts shut down: no window, dialog, popup or queued message a command of
  // the last test left (a quit posted by one would end the next test's dialogs). The memory layer
  // registers every block, as the program starts it, whatever a start-up outside debug mode in
  // the last test left: a block is freed as it was allocated, and the tests count them.
  void SetUp() override {
    SupportMainWindowClose();
    gMemTracking = 1;
    SupportScriptReset(1);
    ClearMessages();
  }
  void TearDown() override {
    SupportScriptRelease();
    SupportMainWindowClose();
  }
  // A fresh fixture inside a test, for the next case of a table: the tear-down and the set-up of
  // the fixture the test runs in.
  void StartOver() {
    TearDown();
    SetUp();
  }

  static std::vector<uint8_t> Assemble(const std::string& source) {
    SceneAsmOutput out;
    EXPECT_TRUE(SceneAssemble(source, &out)) << out.error;
    return out.image;
  }

  // Loads an image as scene n, positioned at entry 0.
  static bool LoadImage(const std::vector<uint8_t>& image, int32_t scene = 1) {
    MemBlock block{nullptr, nullptr};
    if (!MemAllocCopy(&block.handle, &block.data, image.data(), static_cast<int32_t>(image.size()),
                      "SEEN_DATA"))
      return false;
    SeenFree(&gScriptContext, &gScriptState);
    if (!SeenLoadImage(&gScriptContext, &gScriptState, scene, block,
                       static_cast<int32_t>(image.size())))
      return false;
    ScriptSetEntry(&gScriptContext, &gScriptState, scene, 0);
    return true;
  }
  static void Load(const std::string& source, int32_t scene = 1) {
    ASSERT_TRUE(LoadImage(Assemble(source), scene));
  }
  static void Run() { ScriptRun(&gScriptContext, &gScriptState); }

  // Starts a wait as the commands do: push the script, set the process.
  static void StartWait(int32_t code, int32_t kind, int32_t start, int32_t length) {
    gWaitTimes.start[kind] = start;
    gWaitTimes.length[kind] = length;
    ProcPushCurrent();
    ProcSet(code, nullptr);
  }
  // A clock reading ms before clock, in the clocks' unsigned arithmetic (they wrap).
  static int32_t Before(int32_t clock, int32_t ms) {
    return static_cast<int32_t>(static_cast<uint32_t>(clock) - static_cast<uint32_t>(ms));
  }
  static void Advance(int32_t* clock, int32_t ms) {
    *clock = static_cast<int32_t>(static_cast<uint32_t>(*clock) + static_cast<uint32_t>(ms));
  }

  static std::string Printed() { return SupportPrinted(); }
  static bool Halted() { return gScriptState.halted != 0; }
  // The windows a save point marked as showing its page.
  static std::vector<int32_t> MarkedWindows() {
    std::vector<int32_t> marked;
    for (int32_t n = 0; n < kMwWindowCount; ++n)
      if (gMwRuntime[n].savepointMark) marked.push_back(n);
    return marked;
  }
  static int32_t Var(int32_t kind, int32_t index) {
    int32_t v = 0;
    VarGet(kind, index, &v);
    return v;
  }

  static void ClearMessages() {
    DbgMessageFree();
    DbgMessageInit();
  }
  // 1 when a report with this text (and detail, when given) was made.
  static bool Reported(const char* text, const char* detail = nullptr) {
    return SupportReported(text, detail);
  }
};

// Tests on a bare run of code bytes: the tokens of one assembler statement, unscrambled, as the
// readers' code area.
class CodeTest : public ScriptTest {
 protected:
  void SetCode(const std::string& tokens) {
    SceneAsmOutput out;
    ASSERT_TRUE(SceneAssemble(".noend\nset " + tokens, &out)) << out.error;
    const int32_t h = 436;
    const int32_t n = static_cast<int32_t>(out.image.size()) - h;
    code_.assign(out.image.begin() + h, out.image.end());
    PackXorScramble(code_.data(), n);
    // The tokens' bytes: an assignment comes after the line marker of its line.
    if (code_[0] == 0x0A) code_.erase(code_.begin(), code_.begin() + 5);
    CodeSetArea(code_.data(), static_cast<int32_t>(code_.size()));
  }
  const uint8_t* Begin() const { return code_.data(); }
  const uint8_t* End() const { return code_.data() + code_.size(); }

  std::vector<uint8_t> code_;
};
