// Start-up: run mode, base name and class name from the module path; the screen-saver command
// line; the second instance.
#include <cstring>
#include <ostream>

#include "core/window/startup.h"
#include "tests/core/window/win_fixture.h"

namespace {

// These tests run the start-up with chosen module paths and command lines and check the globals it
// derives from them. The module path must be set before SysStartup, since the run mode, names and
// folders come from it. SysScreenSaverArgs comes after that and acts on the run mode and the
// command line. The last tests go through the search for a running copy and through WinMain, where
// a second copy or a preview ends early.
struct PathCase {
  const char* modulePath;
  int32_t runMode;
  const char* baseName;
  const char* programDir;
};

// Without this GoogleTest would print the raw bytes of the struct, pointers included.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.modulePath; }

class StartupPath : public WinFixture, public ::testing::WithParamInterface<PathCase> {};

TEST_P(StartupPath, RunModeBaseNameAndFolders) {
  const PathCase& c = GetParam();
  PlatSetModulePath(c.modulePath);
  PlatSetCurrentFolder("C:\\WORK");
  SysStartup("");
  EXPECT_EQ(gRunMode, c.runMode);
  EXPECT_STREQ(gBaseName, c.baseName);
  std::string cls = std::string("Marrowline_Quarnel_") + c.baseName;
  EXPECT_STREQ(gClassName, cls.c_str());
  EXPECT_STREQ(gWindowTitle, c.baseName);
  EXPECT_STREQ(gBaseDirs[0], c.programDir);
  // Entry 1 alone holds the current folder; the others hold the program's folder. Giving the two
  // different paths keeps a mix-up from passing.
  EXPECT_STREQ(gBaseDirs[1], "C:\\WORK");
  for (int32_t i = 2; i < 9; ++i) EXPECT_STREQ(gBaseDirs[i], c.programDir) << i;
  // The saver keeps its settings under a key of its own: game.scr uses SoftWare\gameSCR, while
  // game.exe uses SoftWare\game.
  std::string key = std::string("SoftWare\\") + c.baseName + (c.runMode == kRunSaver ? "SCR" : "");
  EXPECT_STREQ(gRegKeyPath, key.c_str());
}

// The base name ends at the file name's first dot, so my.game.exe gives my. The extension alone
// does not decide the run mode: game.exe in My.Saves is expected to run as the saver. A path
// without a folder gives the base name Dunmere and leaves the whole path as the program folder.
INSTANTIATE_TEST_SUITE_P(
    Paths, StartupPath,
    ::testing::Values(PathCase{"C:\\GAME\\MARROWLINE.EXE", kRunNormal, "MARROWLINE", "C:\\GAME"},
                      PathCase{"C:\\My.Saves\\game.exe", kRunSaver, "game", "C:\\My.Saves"},
                      PathCase{"C:\\Games\\game.scr", kRunSaver, "game", "C:\\Games"},
                      PathCase{"C:\\Games\\game.exe", kRunNormal, "game", "C:\\Games"},
                      PathCase{"C:\\Games\\my.game.exe", kRunNormal, "my", "C:\\Games"},
                      PathCase{"game.exe", kRunNormal, "Dunmere", "game.exe"}));

TEST_F(WinFixture, StartupClocksLieInTheirRangeAndDefaultsAreSet) {
  SysStartup("");
  // The starting values are not fixed, so only their range is checked, both ends included.
  EXPECT_GE(gGameClock, -16777216);
  EXPECT_LE(gGameClock, 16777214);
  EXPECT_GE(gFrameClock, -16777216);
  EXPECT_LE(gFrameClock, 16777214);
  // With equal clocks the first difference between them is zero.
  EXPECT_EQ(gGamePrevClock, gGameClock);
  EXPECT_EQ(gClockStarted, 0);
  EXPECT_EQ(gClockMaxStep, 250);
  EXPECT_EQ(gPriority, 1);
  EXPECT_EQ(gScrSaverSpeed, 2);
  EXPECT_EQ(gScrSaverFullScreen, 0);
}

struct SaverCase {
  const char* commandLine;
  int32_t end;
  int32_t runMode;
  int32_t parent;
  int32_t boxes;
};

void PrintTo(const SaverCase& c, std::ostream* os) { *os << "\"" << c.commandLine << "\""; }

class SaverArgs : public WinFixture, public ::testing::WithParamInterface<SaverCase> {};

TEST_P(SaverArgs, SwitchesOfTheScreenSaver) {
  const SaverCase& c = GetParam();
  PlatSetModulePath("C:\\GAME\\GAME.SCR");
  SysStartup(c.commandLine);
  // Cleared after the start-up, so that a parent found below can only come from
  // SysScreenSaverArgs; a bare /p leaves it 0.
  gPreviewParent = 0;
  // Only zero or nonzero counts here: nonzero means that the program ends without running the
  // saver.
  EXPECT_EQ(SysScreenSaverArgs() != 0, c.end != 0);
  EXPECT_EQ(gRunMode, c.runMode);
  EXPECT_EQ(gPreviewParent, c.parent);
  // This must be an ASSERT, because the checks below read box 0 and need it to exist.
  ASSERT_EQ(PlatBoxLogCount(), c.boxes);
  if (c.boxes) {
    // パスワードの設定はありません。 / スクリーンセーバー
    EXPECT_STREQ(PlatBoxLogGet(0)->text,
                 "\x83\x70\x83\x58\x83\x8f\x81\x5b\x83\x68\x82\xcc\x90\xdd\x92\xe8\x82\xcd\x82\xa0"
                 "\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42");
    EXPECT_STREQ(PlatBoxLogGet(0)->caption,
                 "\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x83\x5a\x81\x5b\x83\x6f\x81\x5b");
    EXPECT_EQ(PlatBoxLogGet(0)->buttons, PlatBoxButtons::Ok);
  }
}

// Either case of a letter works, a dash may replace the slash, and the parent may follow /p after
// a space or a colon. An empty line, a lone slash and an unknown letter end the program without a
// box.
INSTANTIATE_TEST_SUITE_P(
    Lines, SaverArgs,
    ::testing::Values(SaverCase{"/c", 1, kRunSaver, 0, 0}, SaverCase{"/c:1234", 1, kRunSaver, 0, 0},
                      SaverCase{"-C", 1, kRunSaver, 0, 0}, SaverCase{"/a", 1, kRunSaver, 0, 1},
                      SaverCase{"/p 1234", 0, kRunPreview, 1234, 0},
                      SaverCase{"/p:1234", 0, kRunPreview, 1234, 0},
                      SaverCase{"/p", 0, kRunPreview, 0, 0}, SaverCase{"/s", 0, kRunSaver, 0, 0},
                      SaverCase{"/S", 0, kRunSaver, 0, 0}, SaverCase{"", 1, kRunSaver, 0, 0},
                      SaverCase{"/", 1, kRunSaver, 0, 0}, SaverCase{"/x", 1, kRunSaver, 0, 0}));

TEST_F(WinFixture, NormalRunIgnoresTheSaverSwitches) {
  // The fixture's module path ends in .EXE, so the run is normal and /a, which shows a box for the
  // saver, has no effect.
  SysStartup("/a");
  EXPECT_EQ(SysScreenSaverArgs(), 0);
  EXPECT_EQ(PlatBoxLogCount(), 0);
}

TEST_F(WinFixture, SaverSettingsChangeOnlyWithOk) {
  SysStartup("");
  WinScrSaverDlgInit();
  // A result of 0 keeps the dialog open and 1 closes it, so the choices made here are still
  // pending when Cancel comes.
  EXPECT_EQ(WinScrSaverDlgCommand(1004), 0);
  EXPECT_EQ(WinScrSaverDlgCommand(1009), 0);
  EXPECT_EQ(WinScrSaverDlgCommand(2), 1);  // Cancel
  EXPECT_EQ(gScrSaverFullScreen, 0);
  EXPECT_EQ(gScrSaverSpeed, 2);
  // The second round ends with OK, which also returns 1 but stores the choices: full screen goes
  // from 0 to 1 and the speed from 2 to 4.
  WinScrSaverDlgInit();
  WinScrSaverDlgCommand(1004);
  WinScrSaverDlgCommand(1005);
  EXPECT_EQ(WinScrSaverDlgCommand(1), 1);  // OK
  EXPECT_EQ(gScrSaverFullScreen, 1);
  EXPECT_EQ(gScrSaverSpeed, 4);
  // The next start begins from the defaults again.
  SysStartup("");
  EXPECT_EQ(gScrSaverFullScreen, 0);
  EXPECT_EQ(gScrSaverSpeed, 2);
}

struct InstanceCase {
  const char* running;
  int32_t found;
};

void PrintTo(const InstanceCase& c, std::ostream* os) { *os << c.running; }

class SecondInstance : public WinFixture, public ::testing::WithParamInterface<InstanceCase> {};

TEST_P(SecondInstance, ClassNamePrefixFindsTheFirstCopy) {
  PlatHostSeedInstance(GetParam().running);
  SysStartup("");
  // The result is inverted: 0 means a running copy was found, 1 that this one may go on.
  EXPECT_EQ(WinFindRunningInstance(), GetParam().found ? 0 : 1);
  EXPECT_STREQ(PlatHostLastRaised(), GetParam().found ? GetParam().running : "");
}

// This copy's class name must be a prefix of the running one's, so MARROWLINE2 matches, while the
// shorter MARROW does not.
INSTANTIATE_TEST_SUITE_P(Names, SecondInstance,
                         ::testing::Values(InstanceCase{"Marrowline_Quarnel_MARROWLINE", 1},
                                           InstanceCase{"Marrowline_Quarnel_MARROWLINE2", 1},
                                           InstanceCase{"Marrowline_Quarnel_MARROW", 0},
                                           InstanceCase{"Marrowline_Quarnel_OTHER", 0}));

TEST_F(WinFixture, SecondCopyEndsWithoutAWindow) {
  PlatHostSeedInstance("Marrowline_Quarnel_MARROWLINE");
  // The exit code is 0, so ending in favour of the first copy does not count as an error.
  EXPECT_EQ(WinMain(""), 0);
  EXPECT_EQ(gMainWnd, 0);
  EXPECT_EQ(PlatBoxLogCount(), 0);
}

TEST_F(WinFixture, PreviewCannotStartAndSaysSo) {
  PlatSetModulePath("C:\\GAME\\GAME.SCR");
  // The .SCR path together with /p selects the preview; WinMain still returns 0 and reports the
  // failure through the box alone.
  EXPECT_EQ(WinMain("/p 77"), 0);
  ASSERT_EQ(PlatBoxLogCount(), 1);
  EXPECT_STREQ(PlatBoxLogGet(0)->caption, "Error");
}

}  // namespace
