#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/common/files/registry_host.h"
#include "platform/plat_registry.h"

namespace {

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { PlatRegClear(); }
  void TearDown() override { PlatRegClear(); }

  static std::string Text(const char* key, const char* name) {
    char buf[300] = {};
    PlatRegType type = PlatRegType::None;
    int32_t n = PlatRegGetValue(key, name, buf, sizeof buf, &type);
    if (n < 0) return "<missing>";
    return type == PlatRegType::Text ? std::string(buf) : "<dword>";
  }
};

TEST_F(RegistryTest, SeedTextGivesKeysAndValuesWithoutRegardToCase) {
  int32_t bad = -1;
  ASSERT_TRUE(PlatRegLoadText(
      "# installer\n[Software\\ZYV\\PRODUCT]\nSAV_FOLDER=\"C:\\GAME\"\r\nDAT_EXIST=dword:1\n"
      "[Software\\Empty]\n",
      &bad));
  EXPECT_TRUE(PlatRegKeyExists("software\\zyv\\product"));
  EXPECT_TRUE(PlatRegKeyExists("Software\\Empty"));
  EXPECT_FALSE(PlatRegKeyExists("Software\\ZYV"));
  EXPECT_FALSE(PlatRegKeyExists(""));
  EXPECT_EQ(Text("SOFTWARE\\ZYV\\PRODUCT", "sav_folder"), "C:\\GAME");
  EXPECT_EQ(Text("Software\\ZYV\\PRODUCT", "DAT_EXIST"), "<dword>");
  EXPECT_EQ(Text("Software\\ZYV\\PRODUCT", "KOE_FOLDER"), "<missing>");
  uint8_t dword[4] = {};
  EXPECT_EQ(PlatRegGetValue("Software\\ZYV\\PRODUCT", "DAT_EXIST", dword, 4, nullptr), 4);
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
  ASSERT_TRUE(
      PlatRegSetValue("Software\\A", "N", PlatRegType::Text, "\x83\x5c\x83\x74\x83\x67", 7));
  uint32_t v = 4000000000u;
  ASSERT_TRUE(PlatRegSetValue("Software\\A", "D", PlatRegType::Dword, &v, 4));
  EXPECT_FALSE(PlatRegSetValue("", "N", PlatRegType::Text, "x", 2));
  EXPECT_FALSE(PlatRegSetValue("Software\\A", nullptr, PlatRegType::Text, "x", 2));
  auto path = std::filesystem::temp_directory_path() / "marrowline_registry_test.txt";
  ASSERT_TRUE(PlatRegSaveFile(path.string().c_str()));
  PlatRegClear();
  int32_t bad = 0;
  ASSERT_TRUE(PlatRegLoadFile(path.string().c_str(), &bad));
  std::filesystem::remove(path);
  EXPECT_EQ(Text("Software\\A", "N"), "\x83\x5c\x83\x74\x83\x67");
  uint32_t back = 0;
  EXPECT_EQ(PlatRegGetValue("Software\\A", "D", &back, 4, nullptr), 4);
  EXPECT_EQ(back, v);
}

}  // namespace
