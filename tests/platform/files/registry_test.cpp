/*
 * Drives the registry store through its Plat calls: seed text, single values, and files saved,
 * loaded or followed. The calls take no handle, so the tests share one store; the fixture empties
 * it around each of them and gives each a temporary folder. The round-trip tests write values,
 * save, clear, load and compare, so that what they read back must have come from the file. The
 * last test follows a file instead and looks at what a write does after a load that was only
 * partly possible.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/common/files/registry_host.h"
#include "platform/plat_registry.h"
#include "tests/support/game_folder.h"

namespace {

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatRegClear();
    dir_ = SupportNewTempFolder("registry");
  }
  void TearDown() override {
    PlatRegClear();
    // With an error code passed in, a removal that fails does not throw out of TearDown, and its
    // result is ignored.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Folds the outcome into one string so a test needs a single comparison: a negative count gives
  // "<missing>", a type other than Text gives "<dword>". The text ends at its first NUL, so bytes
  // behind one are not seen here.
  static std::string Text(const char* key, const char* name) {
    char buf[300] = {};
    PlatRegType type = PlatRegType::None;
    int32_t n = PlatRegGetValue(key, name, buf, sizeof buf, &type);
    if (n < 0) return "<missing>";
    return type == PlatRegType::Text ? std::string(buf) : "<dword>";
  }

  std::filesystem::path dir_;  // a folder of the test's own for the files
};

TEST_F(RegistryTest, SeedTextGivesKeysAndValuesWithoutRegardToCase) {
  int32_t bad = -1;
  ASSERT_TRUE(PlatRegLoadText(
      "# installer\n[Software\\ZYV\\PRODUCT]\nSAV_FOLDER=\"C:\\GAME\"\r\nDAT_EXIST=dword:1\n"
      "[Software\\Empty]\n",
      &bad));
  EXPECT_TRUE(PlatRegKeyExists("software\\zyv\\product"));
  EXPECT_TRUE(PlatRegKeyExists("Software\\Empty"));
  // A key named only as part of a longer path does not exist by itself.
  EXPECT_FALSE(PlatRegKeyExists("Software\\ZYV"));
  EXPECT_FALSE(PlatRegKeyExists(""));
  EXPECT_EQ(Text("SOFTWARE\\ZYV\\PRODUCT", "sav_folder"), "C:\\GAME");
  EXPECT_EQ(Text("Software\\ZYV\\PRODUCT", "DAT_EXIST"), "<dword>");
  EXPECT_EQ(Text("Software\\ZYV\\PRODUCT", "KOE_FOLDER"), "<missing>");
  uint8_t dword[4] = {};
  EXPECT_EQ(PlatRegGetValue("Software\\ZYV\\PRODUCT", "DAT_EXIST", dword, 4, nullptr), 4);
  // The number is stored low byte first, so a value of 1 shows in the first of the four bytes.
  EXPECT_EQ(dword[0], 1);
}

TEST_F(RegistryTest, BadSeedLinesAreNamed) {
  struct Case {
    const char* text;
    int32_t line;
  } cases[] = {
      {"NAME=\"x\"\n", 1},             // a value before any key
      {"[K]\nNAME=x\n", 2},            // neither text nor number
      {"[K]\n\nNAME=dword:12z\n", 3},  // not a number
      {"[K\n", 1},                     // unclosed key
      {"[K]\n=\"x\"\n", 2},            // no name
  };
  for (const Case& c : cases) {
    PlatRegClear();
    int32_t bad = 0;
    EXPECT_FALSE(PlatRegLoadText(c.text, &bad)) << c.text;
    EXPECT_EQ(bad, c.line) << c.text;
  }
}

TEST_F(RegistryTest, ValuesWrittenSurviveTheFileRoundTrip) {
  // The length 7 is the six bytes of the text and its closing NUL.
  ASSERT_TRUE(
      PlatRegSetValue("Software\\A", "N", PlatRegType::Text, "\x83\x5c\x83\x74\x83\x67", 7));
  // Above INT32_MAX (2147483647), so a file form that went through a signed 32-bit number would
  // not give it back.
  uint32_t v = 4000000000u;
  ASSERT_TRUE(PlatRegSetValue("Software\\A", "D", PlatRegType::Dword, &v, 4));
  EXPECT_FALSE(PlatRegSetValue("", "N", PlatRegType::Text, "x", 2));
  EXPECT_FALSE(PlatRegSetValue("Software\\A", nullptr, PlatRegType::Text, "x", 2));
  auto path = dir_ / "registry.txt";
  ASSERT_TRUE(PlatRegSaveFile(path.string().c_str()));
  PlatRegClear();
  int32_t bad = 0;
  ASSERT_TRUE(PlatRegLoadFile(path.string().c_str(), &bad));
  EXPECT_EQ(Text("Software\\A", "N"), "\x83\x5c\x83\x74\x83\x67");
  uint32_t back = 0;
  EXPECT_EQ(PlatRegGetValue("Software\\A", "D", &back, 4, nullptr), 4);
  EXPECT_EQ(back, v);
}

// Hostile names and values: each is written in a form that reads back byte for byte.
TEST_F(RegistryTest, EveryNameAndValueReadsBackByteForByte) {
  struct Case {
    std::string key, name;
    PlatRegType type;
    // A std::string with an explicit length, so that NULs inside or at the end of a value count as
    // data.
    std::string data;
  } cases[] = {
      {"Software\\A", "N=1", PlatRegType::Text, std::string("v\0", 2)},
      {"Software\\A", "LINE", PlatRegType::Text, std::string("a\nb\r\0", 5)},
      {"Software\\A", "NUL", PlatRegType::Text, std::string("ab\0cd\0", 6)},
      {"Software\\A", "NOEND", PlatRegType::Text, "abc"},
      {"Software\\A", " edge\t", PlatRegType::Text, std::string("\"q\"\0", 4)},
      {"Software\\A", "#hash", PlatRegType::Dword, "\x01\x02\x03\x04"},
      {"Software\\A", "[bracket", PlatRegType::Dword, "\x01\x02"},
      {"Software\\A", "=lead", PlatRegType::None, ""},
      {"Software\\A", "\x81", PlatRegType::Text, std::string("\xff\x80\0", 3)},
      {"Soft]ware\n[B]", "X", PlatRegType::Text, std::string("\x83\x5c\0", 3)},
      {"=Key", "Y", PlatRegType::Text, std::string("C:\\GAME\0", 8)},
  };
  for (const Case& c : cases)
    ASSERT_TRUE(PlatRegSetValue(c.key.c_str(), c.name.c_str(), c.type, c.data.data(),
                                int32_t(c.data.size())))
        << c.name;
  auto path = dir_ / "hostile.txt";
  ASSERT_TRUE(PlatRegSaveFile(path.string().c_str()));
  PlatRegClear();
  int32_t bad = 0;
  ASSERT_TRUE(PlatRegLoadFile(path.string().c_str(), &bad)) << "line " << bad;
  for (const Case& c : cases) {
    char buf[64] = {};
    // Starts as Text so that the row of type None passes only if the call writes the type.
    PlatRegType type = PlatRegType::Text;
    int32_t n = PlatRegGetValue(c.key.c_str(), c.name.c_str(), buf, sizeof buf, &type);
    // A negative count becomes length 0; passed on as it is, it would turn into a huge size.
    EXPECT_EQ(std::string(buf, n < 0 ? 0 : n), c.data) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
  }
}

// A file with a line that cannot be read: every other line is taken, and the first write keeps
// the damaged file beside the new one instead of writing the partial store over it.
TEST_F(RegistryTest, AFileThatDidNotLoadWholeIsKeptBesideTheNewOne) {
  const std::string path = (dir_ / "registry").string();
  // The NOTE line has a letter after its closing quote, which makes it the damaged one.
  const std::string text =
      "[Software\\A]\nA=\"1\"\nB=\"2\"\nC=\"3\"\nNOTE=\"a\"b\nD=\"4\"\nE=dword:5\n";
  {
    // The inner block closes the stream, so the whole text is in the file before it is followed.
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  PlatRegFollowFile(path.c_str());
  EXPECT_EQ(Text("Software\\A", "D"), "4") << "lines after the damaged one are read";
  EXPECT_EQ(Text("Software\\A", "NOTE"), "<missing>");
  ASSERT_TRUE(PlatRegSetValue("Software\\A", "F", PlatRegType::Text, "6", 2));
  std::ifstream kept(path + ".damaged", std::ios::binary);
  std::string keptText((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  EXPECT_EQ(keptText, text);
  PlatRegFollowFile(path.c_str());
  for (const char* name : {"A", "B", "C", "D", "E", "F"})
    EXPECT_NE(Text("Software\\A", name), "<missing>") << name;
  // Null in place of a path, so the file is no longer followed when TearDown clears the store and
  // removes the folder.
  PlatRegFollowFile(nullptr);
}

}  // namespace
