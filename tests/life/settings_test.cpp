/*
 * Exercises loading and saving of the binary settings file against a temporary host folder mounted
 * as C:\GAME. A test builds a byte image, puts it at SAVEDATA/GAME.sav, lets SysLoadSystemFile
 * copy it into the global settings and inspects those; the save direction goes through
 * SysSaveSystemFile and reads the host file back. Because the settings are globals that outlive a
 * test, the fixture sets starting values that differ from the stored ones, so a load that did
 * nothing is noticed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "core/config/setupinfo.h"
#include "core/services/file.h"
#include "core/services/mem.h"
#include "core/window/pacing.h"
#include "core/window/sizemode.h"
#include "graphics/font.h"
#include "life/settings.h"
#include "life/startup.h"
#include "message/message.h"
#include "platform/common/files/file_limit.h"
#include "platform/headless/sys_host.h"
#include "platform/plat_file.h"
#include "sound/ds.h"
#include "tests/platform/files/host_tree.h"
#include "tests/support/save_records.h"

namespace {

namespace sf = settings_file;
constexpr char kFile[] = "SAVEDATA/GAME.sav";

class SettingsTest : public HostTreeTest {
 protected:
  void SetUp() override {
    std::random_device rd;
    // The random suffix keeps test processes running at the same time out of each other's folders.
    root_ = std::filesystem::temp_directory_path() / ("marrowline_set_" + std::to_string(rd()));
    std::filesystem::create_directories(root_ / "SAVEDATA");
    // Mounts from an earlier test have to go first, so that C:\GAME resolves to this test's
    // folder.
    PlatUnmountAll();
    ASSERT_TRUE(PlatMount("C:\\GAME", root_.string().c_str(), PlatDriveType::Fixed));
    for (auto& dir : gBaseDirs) std::strcpy(dir, "C:\\GAME");
    std::strcpy(gBaseName, "GAME");
    MemInit();
    gSysSave = SysSaveBlock{};
    gSetupInfo = SetupInfo{};  // an earlier test's start-up may have found no Gameexe.ini
    gSaveConfirm = 1;
    gKoeMode = 0;
    gSizeMode = 1;
    gMsgSpeed = 2;
  }
  void TearDown() override {
    // Lifts the write limit here as well, so that a limit set by one test cannot make the saves of
    // the next one fail.
    PlatFileSetWriteLimit(-1);
    PlatUnmountAll();
    HostTreeTest::TearDown();
  }

  // A valid file whose every field differs from the start-up values.
  static ByteImage Stored() {
    ByteImage f = sf::Make();
    f.Put32(sf::kEnv + sf::kPriority, 0).Put32(sf::kEnv + sf::kCpuLoad, 7);
    f.Put32(sf::kEnv + sf::kSaverSpeed, 3).Put32(sf::kEnv + sf::kSizeMode, 6);
    f.Put32(sf::kEnv + sf::kDsFormat, 32).Put32(sf::kEnv + sf::kMsgSpeed, 5);
    f.PutText(sf::kEnv + sf::kFontFace, "IPAGothic", 32);
    f.Put32(sf::kEnv + sf::kFontShadow, 1).Put32(sf::kEnv + sf::kFontQuality, 2);
    f.Put32(sf::kEnv + sf::kFontBold, 1).Put32(sf::kEnv + sf::kGameClock, 123456);
    f.Put32(sf::kEnv + sf::kFrameClock, -5).Put32(sf::kEnv + sf::kThreadClock, 77);
    f.Put32(sf::kWindowLeft, 10).Put32(sf::kWindowTop, 20);
    // Nine volumes lie 4 bytes apart and get the distinct values 100 to 108, so a slip in the
    // index shows: entry 1 must come back as 101.
    for (int i = 0; i < 9; ++i) f.Put32(sf::kVolumes + 4 * i, 100 + i);
    f.Put32(sf::kKoeMode, 2).Put32(sf::kSaveConfirm, 0).Put32(sf::kBgmMode, 1);
    f.Put32(sf::kAutoMin, 800).Put32(sf::kDbgScene, 12);
    f.PutText(sf::kDbgFolder, "C:\\SRC", 260).PutText(sf::kDbgEditor, "C:\\ED.EXE", 260);
    f.PutBytes(sf::kKoeChars, std::string(64, '\1'));
    return f;
  }
};

TEST_F(SettingsTest, AFileReadAndWrittenAgainIsTheSameBytes) {
  ByteImage stored = Stored();
  PutHost(kFile, stored.Bytes());
  SysLoadSystemFile();
  EXPECT_EQ(gKoeMode, 2);
  EXPECT_EQ(gSaveConfirm, 0);
  EXPECT_EQ(gSizeMode, 6);
  EXPECT_EQ(gMsgSpeed, 5);
  EXPECT_EQ(gGameClock, 123456);
  EXPECT_STREQ(gFontFace, "IPAGothic");
  EXPECT_EQ(gFontQuality, 2);
  ASSERT_EQ(SysSaveSystemFile(), 1);
  std::string written = GetHost(kFile);
  // This has to be an ASSERT: substr(24) below throws when the written file is shorter than that.
  ASSERT_EQ(written.size(), sf::kSize);
  // Only the time of writing differs.
  EXPECT_EQ(written.substr(0, 8), stored.Bytes().substr(0, 8));
  // Bytes 8 to 23 are left out of the comparison; everything before and after them must survive
  // the round trip unchanged.
  EXPECT_EQ(written.substr(24), stored.Bytes().substr(24));
}

// A differing version and extra bytes at the end are tolerated, while a wrong tag, a tag without
// its terminator, a wrong size field or a truncated file makes the load ignore the whole file.
TEST_F(SettingsTest, OnlyAWholeTaggedFileIsUsed) {
  struct Case {
    const char* what;
    std::string bytes;
    bool used;
  };
  std::string good = Stored().Bytes();
  std::vector<Case> cases = {
      {"other version", Stored().Put32(sf::kVersion, 9999).Bytes(), true},
      {"longer file", good + "tail", true},
      {"foreign tag", Stored().PutText(sf::kTag, "QUV_SYSTEM_SAVX", 128).Bytes(), false},
      {"tag without NUL", Stored().PutText(sf::kTag, std::string(128, 'Q'), 128).Bytes(), false},
      {"other size", Stored().Put32(0, 10215).Bytes(), false},
      {"short file", good.substr(0, 10000), false},
      {"empty file", "", false},
  };
  for (const Case& c : cases) {
    // Without this reset the 2 loaded by an accepted case would still be there and make a refused
    // file look used.
    gSysSave = SysSaveBlock{};
    gKoeMode = 0;
    PutHost(kFile, c.bytes);
    SysLoadSystemFile();
    EXPECT_EQ(gKoeMode, c.used ? 2 : 0) << c.what;
  }
}

// Bad values are dropped field by field, not by refusing the file: volume 0 holds 256 and stays at
// 255, while volume 1 is still read as 101.
TEST_F(SettingsTest, FieldsOutOfRangeKeepTheirStartUpValues) {
  ByteImage f = Stored();
  f.Put32(sf::kEnv + sf::kSizeMode, 99).Put32(sf::kEnv + sf::kMsgSpeed, -1);
  f.Put32(sf::kEnv + sf::kCpuLoad, 13).Put32(sf::kEnv + sf::kDsFormat, 3);
  f.Put32(sf::kKoeMode, 3).Put32(sf::kVolumes, 256).Put32(sf::kBgmMode, 7);
  // Text that fills its field without a NUL is cut rather than dropped: 32 bytes give 31
  // characters, and the 260 bytes of the editor path give 259.
  f.PutText(sf::kEnv + sf::kFontFace, std::string(32, 'F'), 32);
  f.PutText(sf::kDbgEditor, std::string(260, 'E'), 260);
  PutHost(kFile, f.Bytes());
  gDsFormatCode = 128;
  gCpuLoad = 0;
  gSndCategoryVolume[0] = 255;
  SysLoadSystemFile();
  EXPECT_EQ(gSizeMode, 1);
  EXPECT_EQ(gMsgSpeed, 2);
  EXPECT_EQ(gCpuLoad, 0);
  EXPECT_EQ(gDsFormatCode, 128);
  EXPECT_EQ(gKoeMode, 0);
  EXPECT_EQ(gSndCategoryVolume[0], 255);
  EXPECT_EQ(gSndCategoryVolume[1], 101);
  EXPECT_EQ(gBgmMode, 0);
  EXPECT_EQ(std::strlen(gFontFace), 31u);
  EXPECT_EQ(std::strlen(gDbgEditorPath), 259u);
}

TEST_F(SettingsTest, TheFirstFrameAfterTheFileStillDoesNotAdvanceTheGameClock) {
  PutHost(
      kFile,
      Stored().Put32(sf::kEnv + sf::kCpuLoad, 0).Put32(sf::kEnv + sf::kClockStarted, 1).Bytes());
  SysLoadSystemFile();
  // The stored flag is 1, yet it must be 0 after loading; this is what holds the game clock back
  // for one frame.
  EXPECT_EQ(gClockStarted, 0);
  gTickLast = 1000;
  gTickNow = 1100;
  // The frame clock takes the 100 ms between 1000 and 1100 and goes from -5 to 95, but the game
  // clock stays where the file put it.
  SysFrameTiming();
  EXPECT_EQ(gGameClock, 123456);
  EXPECT_EQ(gFrameClock, -5 + 100);
  gTickNow = 1140;
  // This step adds 40 and not 140, so the call before it must have moved the last tick on to 1100.
  SysFrameTiming();
  EXPECT_EQ(gGameClock, 123456 + 40);
}

TEST_F(SettingsTest, EveryOutputFormatCodeIsRestored) {
  for (int32_t code : {1, 64, 2048, 1000000, 1000003}) {
    PutHost(kFile, Stored().Put32(sf::kEnv + sf::kDsFormat, code).Bytes());
    // 128 is not among the codes tried, so a load that leaves the code alone fails in each round.
    gDsFormatCode = 128;
    SysLoadSystemFile();
    EXPECT_EQ(gDsFormatCode, code);
  }
}

TEST_F(SettingsTest, AFailedWriteLeavesThePreviousFile) {
  std::string old = Stored().Bytes();
  PutHost(kFile, old);
  // The file is longer than 10000 bytes, so a limit of 5000 makes the write fail part of the way
  // through.
  PlatFileSetWriteLimit(5000);
  EXPECT_EQ(SysSaveSystemFile(), 0);
  PlatFileSetWriteLimit(-1);
  EXPECT_EQ(GetHost(kFile), old);
  // The failed attempt may not leave its partial file beside the old one either.
  EXPECT_FALSE(HostExists("SAVEDATA/GAME.sav_new"));
}

}  // namespace
