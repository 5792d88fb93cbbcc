// The gamedata tool end to end: a CG table and a click-area map it writes are what the player
// reads; bad command lines are refused with a one-line reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/config/graphics.h"
#include "core/services/file.h"
#include "core/services/mem.h"
#include "core/window/keys.h"
#include "core/window/window.h"
#include "graphics/area.h"
#include "graphics/cgtable.h"
#include "platform/common/png.h"
#include "platform/plat_file.h"
#include "tests/support/build_folder.h"

namespace {

// Each test gets its own temporary folder, mounted as C:\GAME. The tool writes there through host
// paths and the player's loaders read the same files through the mounted drive.
class GamedataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("marrowline_gamedata_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_ / "DAT");
    std::filesystem::create_directories(dir_ / gFolderNames[kFileKindArd]);
    // Drops mounts left by earlier code, so C:\GAME can only lead to this test's folder.
    PlatUnmountAll();
    ASSERT_TRUE(PlatMount("C:\\GAME", dir_.string().c_str(), PlatDriveType::Fixed));
    for (auto& d : gBaseDirs) std::strcpy(d, "C:\\GAME");
    MemInit();
  }
  void TearDown() override {
    CgFreeTable();
    AreaFree();
    // The table name is a global the loader reads, so it is emptied for the next test.
    gIniCgTableFileName[0] = '\0';
    PlatUnmountAll();
    std::filesystem::remove_all(dir_);
  }
  // The arguments pass through the shell unquoted, so spaces split them. The error stream replaces
  // the err file on each run, and a tool that did not exit normally gives -1, which no case
  // expects.
  int Run(const std::string& args) const {
    std::string cmd =
        (SupportBuildFolder() / "gamedata").string() + " " + args + " 2>" + (dir_ / "err").string();
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  std::string Err() const {
    std::ifstream f(dir_ / "err");
    std::string line;
    std::getline(f, line);
    return line;
  }
  std::string Path(const std::string& rel) const { return (dir_ / rel).string(); }
  std::filesystem::path dir_;
};

// Names are looked up in the other letter case than they were given in, and the last one by its
// Shift-JIS bytes, 82 A0, though the command line holds it as source text.
TEST_F(GamedataTest, ACgTableThePlayerReads) {
  ASSERT_EQ(Run("cgtable " + Path("DAT/CG.DAT") + " BG01=10 ev02=1999 あ=7"), 0) << Err();
  std::strcpy(gIniCgTableFileName, "CG.DAT");
  CgLoadTable();
  EXPECT_EQ(CgGetCount(), 3);
  EXPECT_EQ(CgLookup("bg01"), 10);
  EXPECT_EQ(CgLookup("EV02"), 1999);
  EXPECT_EQ(CgLookup("\x82\xa0"), 7);
}

TEST_F(GamedataTest, AClickMapThePlayerReads) {
  // 6 x 4 pixels, one cell per 2 x 2: area 3 in the left two columns of cells, 200 in the third.
  std::vector<uint8_t> bgra(6 * 4 * 4, 0);
  // Byte 2 of a BGRA pixel is red, so the red level carries the area code.
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 6; ++x) bgra[(y * 6 + x) * 4 + 2] = x < 4 ? 3 : 200;
  ASSERT_TRUE(PlatPngWrite(Path("map.png").c_str(), bgra.data(), 6, 4, 6 * 4));
  const std::string out = Path(std::string(gFolderNames[kFileKindArd]) + "/MAP.ARD");
  // Each pair gives an area code and its cursor, which the hit tests below read back.
  ASSERT_EQ(Run("ard " + Path("map.png") + " " + out + " 3=12 200=5"), 0) << Err();
  AreaLoad("MAP");
  ASSERT_EQ(gAreaMap.width, 3);
  ASSERT_EQ(gAreaMap.height, 2);
  gMouseFocus = 0;
  // With 2 x 2 pixels to a cell, pixel (3, 3) falls in cell (1, 1), area 3; moving x to 5 reaches
  // column 2, area 200.
  gMouseX = 3, gMouseY = 3;
  AreaHitTest();
  EXPECT_EQ(gAreaCode, 3);
  EXPECT_EQ(gAreaCursor, 12);
  gMouseX = 5;
  AreaHitTest();
  EXPECT_EQ(gAreaCode, 200);
  EXPECT_EQ(gAreaCursor, 5);
}

TEST_F(GamedataTest, RefusesWhatItCannotDo) {
  std::vector<uint8_t> px(4, 0);
  ASSERT_TRUE(PlatPngWrite(Path("p.png").c_str(), px.data(), 1, 1, 4));
  // Exit code 2 goes with a command line that gets the usage, 1 with a value or file the tool
  // cannot use. The limits are tried one step outside: flag 2000 and a name of 32 bytes.
  struct Case {
    std::string args;
    int rc;
    std::string said;  // the first line on the error stream
  } cases[] = {
      {"cgtable", 2, "usage: gamedata cgtable OUT NAME=FLAG ..."},
      {"other a b", 2, "usage: gamedata cgtable OUT NAME=FLAG ..."},
      {"cgtable " + Path("x") + " BG01", 1, "gamedata: not NAME=FLAG with a flag 0..1999: BG01"},
      {"cgtable " + Path("x") + " BG01=2000", 1,
       "gamedata: not NAME=FLAG with a flag 0..1999: BG01=2000"},
      {"cgtable " + Path("x") + " " + std::string(32, 'A') + "=1", 1,
       "gamedata: a name without a Shift-JIS form or longer than 31 bytes: " +
           std::string(32, 'A')},
      {"ard " + Path("none.png") + " " + Path("x"), 1,
       "gamedata: " + Path("none.png") + " does not exist"},
      {"ard " + Path("p.png") + " " + Path("x") + " 300=1", 1,
       "gamedata: a code or cursor outside 0..255: 300=1"},
      {"cgtable " + Path("nofolder/x") + " A=1", 1,
       "gamedata: cannot write " + Path("nofolder/x") + " (No such file or directory)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), c.rc) << c.args;
    EXPECT_EQ(Err(), c.said) << c.args;
    // Most cases name x as the output, so a refusal that had already begun writing would show
    // here.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "x")) << c.args;
  }
}

}  // namespace
