// A harness for the tests of the function-command modules: runs a few assembled lines as the
// script, with the store register at a mark first, and reads what they left.
#pragma once
#include <string>

#include "tests/script/fixture.h"

class ModuleTest : public ScriptTest {
 protected:
  static constexpr int32_t kMark = 0x5A5A;  // the store register before the lines run

  // Runs the lines from entry 0 once as the current process. The end of the lines halts the
  // script; the next run starts afresh.
  static void RunLines(const std::string& lines) {
    Load("#Z00:\n" + lines + "\nend");
    gScriptState.halted = 0;
    ProcSet(ProcScript, nullptr);
    gStore = kMark;
    Run();
  }
  static int32_t StoreAfter(const std::string& lines) {
    RunLines(lines);
    return gStore;
  }
  // A function command: "cmd 1 MODULE OP FORM ARGS".
  static std::string Cmd(int32_t module, int32_t op, int32_t form, const std::string& args = "") {
    return "cmd 1 " + std::to_string(module) + " " + std::to_string(op) + " " +
           std::to_string(form) + " " + args;
  }
  // The text of S[i], "(empty)" when it has none.
  static std::string Str(int32_t i) {
    const char* t = VarStrText(i);
    return t != nullptr ? t : "(empty)";
  }
};
