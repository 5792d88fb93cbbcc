/*
 * Checks the helpers that link the program to its surroundings: registry values, saved bitmaps,
 * clipboard, shortcuts, input method and picture header. The fixture mounts a temporary directory
 * as C:\GAME and points each entry of gBaseDirs at it, so a file saved under a bare name can be
 * read back from the host tree. Registry and mounts are shared by the whole process, so they are
 * cleared both before and after a test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "core/services/file.h"
#include "core/services/mem.h"
#include "core/window/env.h"
#include "platform/common/files/registry_host.h"
#include "platform/plat_file.h"
#include "platform/plat_input.h"
#include "platform/plat_registry.h"
#include "tests/platform/files/host_tree.h"
#include "tests/support/save_records.h"

namespace {

constexpr char kKey[] = "Software\\ZYV\\PRODUCT";

class EnvTest : public HostTreeTest {
 protected:
  // The random number in the directory name keeps test processes that run at once from sharing a
  // tree. Mounts left by an earlier test go first, so that C:\GAME can only mean this directory.
  void SetUp() override {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() / ("marrowline_env_" + std::to_string(rd()));
    std::filesystem::create_directories(root_);
    PlatUnmountAll();
    ASSERT_TRUE(PlatMount("C:\\GAME", root_.string().c_str(), PlatDriveType::Fixed));
    for (auto& dir : gBaseDirs) std::strcpy(dir, "C:\\GAME");
    MemInit();
    PlatRegClear();
  }
  void TearDown() override {
    PlatRegClear();
    PlatUnmountAll();
    HostTreeTest::TearDown();
  }
};

TEST_F(EnvTest, RegReadIntParsesDecimalTextAndLeavesOutAloneOnFailure) {
  ASSERT_TRUE(PlatRegLoadText(
      "[Software\\ZYV\\PRODUCT]\nA=\"12\"\nB=\"-7\"\nC=\"x1\"\nD=\"\"\nE=dword:5\n", nullptr));
  struct Case {
    const char* name;
    int32_t result;
    int32_t value;
  } cases[] = {{"A", 0, 12}, {"B", 0, -7}, {"C", 1, 99}, {"D", 1, 99}, {"MISSING", 1, 99}};
  // Presetting out to 99 tells a failed read, which must leave it alone, from one that stored 0.
  // Text that is no number and empty text fail just as a missing value does.
  for (const Case& c : cases) {
    int32_t out = 99;
    EXPECT_EQ(RegReadInt(kKey, c.name, &out), c.result) << c.name;
    EXPECT_EQ(out, c.value) << c.name;
  }
  int32_t out = 99;
  EXPECT_EQ(RegReadInt("", "A", &out), 1);
}

TEST_F(EnvTest, RegReadValueAlwaysTerminatesAndNeverSplitsACharacter) {
  std::string longText(300, 'A');
  ASSERT_TRUE(PlatRegSetValue(kKey, "L", PlatRegType::Text, longText.c_str(), 301));
  // 258 bytes of A then a two-byte character that would be cut.
  std::string cut = std::string(258, 'A') + "\x83\x5c" + "B";
  ASSERT_TRUE(PlatRegSetValue(kKey, "K", PlatRegType::Text, cut.c_str(),
                              static_cast<int32_t>(cut.size() + 1)));
  char buf[260];
  // The buffer holds 259 characters and the terminator, so the 300 letters are cut to 259.
  ASSERT_EQ(RegReadValue(kKey, "L", buf, sizeof buf), 0);
  EXPECT_EQ(std::strlen(buf), 259u);
  // Here the 259th byte would be the first half of the two-byte character, so the text ends one
  // byte earlier, at 258.
  ASSERT_EQ(RegReadValue(kKey, "K", buf, sizeof buf), 0);
  EXPECT_EQ(std::string(buf), std::string(258, 'A'));
  EXPECT_EQ(RegReadValue("", "K", buf, sizeof buf), 1);
}

TEST_F(EnvTest, RegWriteDwordCreatesTheKey) {
  EXPECT_EQ(RegKeyExists("SoftWare\\GAMESCR"), 0);
  EXPECT_EQ(RegWriteDword("SoftWare\\GAMESCR", "SPECK", 3), 0);
  EXPECT_EQ(RegKeyExists("SoftWare\\GAMESCR"), 1);
  EXPECT_EQ(RegWriteDword("", "SPECK", 3), 1);
  EXPECT_EQ(RegWriteDword("SoftWare\\GAMESCR", nullptr, 3), 1);
}

TEST_F(EnvTest, BmpRowsAreBottomUpAndPaddedToFourBytes) {
  struct Case {
    int32_t w, h;
    size_t size;
  } cases[] = {{3, 2, 78}, {4, 1, 66}, {1, 1, 58}};
  // Sizes are 54 header bytes plus padded rows: 3 pixels take 9 bytes, padded to 12, and two rows
  // make 24, so 78. Four pixels fill 12 bytes without padding, giving 66.
  for (const Case& c : cases) {
    std::vector<uint8_t> px(static_cast<size_t>(c.w * c.h * 4));
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i + 1);
    FileSaveBmp(px.data(), c.w, c.h, "SHOT.PNG", 0, -1);
    // The extension passed in is replaced: SHOT.PNG is written as SHOT.bmp.
    ByteImage f(GetHost("SHOT.bmp"));
    ASSERT_EQ(f.Size(), c.size) << c.w << "x" << c.h;
    EXPECT_EQ(f.Bytes().substr(0, 2), "BM");
    EXPECT_EQ(f.Get32(2), static_cast<int32_t>(c.size));
    EXPECT_EQ(f.Get32(10), 54);
    EXPECT_EQ(f.Get32(18), c.w);
    EXPECT_EQ(f.Get32(22), c.h);
    EXPECT_EQ(f.Get16(28), 24);
    EXPECT_EQ(f.Get32(34), static_cast<int32_t>(c.size - 54));
    // The first stored row is the picture's last; the alpha byte is dropped.
    const uint8_t* last = px.data() + static_cast<size_t>((c.h - 1) * c.w * 4);
    EXPECT_EQ(static_cast<uint8_t>(f.Bytes()[54]), last[0]);
    EXPECT_EQ(static_cast<uint8_t>(f.Bytes()[56]), last[2]);
    if (c.w > 1) {
      // The second pixel starts 3 bytes on in the file but 4 bytes on in memory.
      EXPECT_EQ(static_cast<uint8_t>(f.Bytes()[57]), last[4]);
    }
    // Without this a save that wrote nothing could pass on the previous case's file.
    std::filesystem::remove(Host("SHOT.bmp"));
  }
  FileSaveBmp(nullptr, 2, 2, "X", 0, -1);
  FileSaveBmp(std::vector<uint8_t>(16).data(), 2, 2, "", 0, -1);
  EXPECT_FALSE(HostExists("X.bmp"));
}

TEST_F(EnvTest, ClipboardTakesOnlyTextsWithCharacters) {
  PlatClipboardSetText("before");
  WinCopyToClipboard("");
  WinCopyToClipboard(nullptr);
  char out[64];
  ASSERT_EQ(PlatClipboardGetText(out, sizeof out), 6);
  EXPECT_STREQ(out, "before");
  WinCopyToClipboard("\x82\xa0x");
  ASSERT_EQ(PlatClipboardGetText(out, sizeof out), 3);
  EXPECT_STREQ(out, "\x82\xa0x");
}

TEST_F(EnvTest, ShortcutsResolveToThemselves) {
  char out[kFilePathSize] = "junk";
  EXPECT_EQ(WinResolveShortcut(0, "C:\\GAME\\EDITOR.LNK", out), 0);
  EXPECT_STREQ(out, "C:\\GAME\\EDITOR.LNK");
  EXPECT_EQ(WinResolveShortcut(0, "C:\\X", nullptr), 0);
}

TEST_F(EnvTest, InputMethodSwitchesAreRecorded) {
  SysImeDisable();
  SysImeOpen();
  EXPECT_FALSE(PlatImeIsOpen());
  SysImeEnable();
  EXPECT_TRUE(PlatImeIsOpen());
  SysImeClose();
  EXPECT_FALSE(PlatImeIsOpen());
}

TEST_F(EnvTest, DibHeaderDescribesATopDownPicture) {
  DibHeader h{};
  WinSetDibHeader(&h, 640, 480);
  EXPECT_EQ(h.size, 40u);
  // A negative height marks the rows as stored top-down.
  EXPECT_EQ(h.height, -480);
  EXPECT_EQ(h.bitCount, 32);
  EXPECT_EQ(h.imageSize, 640u * 480u * 4u);
}

}  // namespace
