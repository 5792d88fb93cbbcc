// Shared set-up of the configuration reader tests: defaults before each test, the box log, and
// ways to run the scan on a text or the whole reader on a written file.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/config/ini.h"
#include "platform/headless/box_host.h"
#include "tests/support/gameexe_writer.h"

class IniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatBoxLogClear();
    IniSetDefaults(nullptr);
  }
  void TearDown() override {
    IniFreeStrings();
    PlatBoxLogClear();
  }
  // A fresh fixture inside a test, for the next case of a table: the tear-down, then the set-up.
  void StartOver() {
    TearDown();
    SetUp();
  }

  // Runs the scan on an already stripped text.
  static int32_t Parse(const std::string& text) {
    return IniParseKeys(text.c_str(), 0, "gameexe.ini");
  }

  // Writes the file into a game folder and runs the whole reader with its fix-ups.
  static int32_t Load(const GameexeWriter& writer) {
    IniGameFolder folder;
    folder.WriteGameexe(writer);
    return IniLoad(0, "gameexe.ini");
  }

  static int32_t BoxCount() { return PlatBoxLogCount(); }
  static std::string BoxText(int32_t i) {
    const PlatBoxRecord* r = PlatBoxLogGet(i);
    return r ? r->text : "";
  }
  static std::string BoxCaption(int32_t i) {
    const PlatBoxRecord* r = PlatBoxLogGet(i);
    return r ? r->caption : "";
  }
  // The line of the error stream (said) that holds part, without "marrowline: "; "" when none.
  static std::string LineSaying(const std::string& said, const std::string& part) {
    const size_t at = said.find(part);
    if (at == std::string::npos) return "";
    const size_t start = said.rfind("marrowline: ", at);
    const size_t end = said.find('\n', at);
    if (start == std::string::npos || end == std::string::npos) return "";
    return said.substr(start + 12, end - start - 12);
  }
  // Box i holds the system's own text and under it the line the error stream gave.
  static void ExpectBoxCarries(int32_t i, const std::string& own, const std::string& line) {
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(BoxText(i), own + "\n\n" + line);
  }
};

// A line the scan stops at, and the reason its line on the error stream gives.
struct SyntaxErrorCase {
  const char* name;
  std::string text;
  const char* said;
};

inline void PrintTo(const SyntaxErrorCase& c, std::ostream* os) { *os << c.name; }

class IniSyntaxErrorTest : public IniTest, public ::testing::WithParamInterface<SyntaxErrorCase> {};

// Names a syntax-error case after its name field.
inline std::string SyntaxCaseName(const ::testing::TestParamInfo<SyntaxErrorCase>& info) {
  return info.param.name;
}
