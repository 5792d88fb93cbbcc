// Start-up: run mode, base name and class name from the module path; the screen-saver command
// line; the second instance.
#include <cstring>
#include <ostream>
#include <vector>

#include "core/services/bytes.h"
#include "life/startup.h"
#include "platform/common/files/registry_host.h"
#include "platform/plat_dialog_host.h"
#include "platform/plat_registry.h"
#include "resources/dialog.h"
#include "tests/core/window/win_fixture.h"

namespace {

// A module path and what start-up must derive from it. `programDir` is expected in all base
// folders except number 1, which is the current folder.
struct PathCase {
  const char* modulePath;
  int32_t runMode;
  const char* baseName;
  const char* programDir;
};

// GoogleTest finds this overload by its name and uses it to show the parameter in messages;
// without it the struct would be printed as raw bytes.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.modulePath; }

class StartupPath : public WinFixture, public ::testing::WithParamInterface<PathCase> {};

TEST_P(StartupPath, RunModeBaseNameAndFolders) {
  const PathCase& c = GetParam();
  // Path and current folder have to be in place before SysStartup, which derives everything
  // checked below from them.
  PlatSetModulePath(c.modulePath);
  PlatSetCurrentFolder("C:\\WORK");
  SysStartup("");
  EXPECT_EQ(gRunMode, c.runMode);
  EXPECT_STREQ(gBaseName, c.baseName);
  // The class name ends in the base name; the search for a running copy, tested further down,
  // depends on this form.
  std::string cls = std::string("Marrowline_Quarnel_") + c.baseName;
  EXPECT_STREQ(gClassName, cls.c_str());
  EXPECT_STREQ(gWindowTitle, c.baseName);
  EXPECT_STREQ(gBaseDirs[0], c.programDir);
  EXPECT_STREQ(gBaseDirs[1], "C:\\WORK");
  for (int32_t i = 2; i < 9; ++i) EXPECT_STREQ(gBaseDirs[i], c.programDir) << i;
  // A saver run appends SCR to its registry key, so its settings stay apart from those of a normal
  // run with the same base name.
  std::string key = std::string("SoftWare\\") + c.baseName + (c.runMode == kRunSaver ? "SCR" : "");
  EXPECT_STREQ(gRegKeyPath, key.c_str());
}

// A dot in a folder name matters: C:\My.Saves\game.exe is expected to be a saver run despite its
// extension. The base name ends at the first dot of the file name, so my.game.exe gives my. A path
// without a folder falls back to the name Dunmere and keeps the whole text as its program folder.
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
  // Only the range of the two clocks is checked, from -2^24 to 2^24 - 2, not a particular start
  // value.
  EXPECT_GE(gGameClock, -16777216);
  EXPECT_LE(gGameClock, 16777214);
  EXPECT_GE(gFrameClock, -16777216);
  EXPECT_LE(gFrameClock, 16777214);
  // Starting both equal makes the first difference between them zero.
  EXPECT_EQ(gGamePrevClock, gGameClock);
  EXPECT_EQ(gClockStarted, 0);
  EXPECT_EQ(gClockMaxStep, 250);
  EXPECT_EQ(gPriority, 1);
  EXPECT_EQ(gScrSaverSpeed, 2);
  EXPECT_EQ(gScrSaverFullScreen, 0);
}

struct SaverCase {
  const char* commandLine;
  // Compared only as zero or nonzero: nonzero means the program should end after the command line
  // has been handled.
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
  // Cleared after SysStartup, so a parent seen below can only come from SysScreenSaverArgs.
  gPreviewParent = 0;
  EXPECT_EQ(SysScreenSaverArgs() != 0, c.end != 0);
  EXPECT_EQ(gRunMode, c.runMode);
  EXPECT_EQ(gPreviewParent, c.parent);
  // Must stop the test on a mismatch, because the box log is read at index 0 next.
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

// Switches work in either case and with / or -, and the parent window of /p may follow a blank or
// a colon. /p without a number still selects the preview, with parent 0. An empty line, a lone
// slash and an unknown letter end the program without a box; /a ends it after the box about
// passwords.
INSTANTIATE_TEST_SUITE_P(
    Lines, SaverArgs,
    ::testing::Values(SaverCase{"/c", 1, kRunSaver, 0, 0}, SaverCase{"/c:1234", 1, kRunSaver, 0, 0},
                      SaverCase{"-C", 1, kRunSaver, 0, 0}, SaverCase{"/a", 1, kRunSaver, 0, 1},
                      SaverCase{"/p 1234", 0, kRunPreview, 1234, 0},
                      SaverCase{"/p:1234", 0, kRunPreview, 1234, 0},
                      SaverCase{"/p", 0, kRunPreview, 0, 0}, SaverCase{"/s", 0, kRunSaver, 0, 0},
                      SaverCase{"/S", 0, kRunSaver, 0, 0}, SaverCase{"", 1, kRunSaver, 0, 0},
                      SaverCase{"/", 1, kRunSaver, 0, 0}, SaverCase{"/x", 1, kRunSaver, 0, 0}));

// The same /a that brings up a box in a saver run does nothing here, and 0 lets the program carry
// on.
TEST_F(WinFixture, NormalRunIgnoresTheSaverSwitches) {
  SysStartup("/a");
  EXPECT_EQ(SysScreenSaverArgs(), 0);
  EXPECT_EQ(PlatBoxLogCount(), 0);
}

// The settings dialog in the /c run, answered through the dialog events of the input file: what
// it stores in the settings and the registry.
struct SaverDialogCase {
  const char* name;
  std::vector<PlatDlgAction> actions;
  int32_t fullScreen, speed;  // afterwards
  int32_t stored;             // 1: SPECK and SCRWIN were written with those values
};

void PrintTo(const SaverDialogCase& c, std::ostream* os) { *os << c.name; }

class SaverDialog : public WinFixture, public ::testing::WithParamInterface<SaverDialogCase> {};

// Dialog 104 is the settings dialog. Button 1 is OK and 2 is Cancel, as the cases below use them.
PlatDlgAction Click(int32_t id) { return PlatDlgAction{104, PlatDlgVerb::Click, id, 0, 0, {}}; }

// Gives -1 when the value is absent, is not 4 bytes long or has another type. None of the cases
// stores -1, so it can stand for "not written".
int32_t RegDword(const char* name) {
  uint8_t b[4] = {};
  PlatRegType type = PlatRegType::None;
  if (PlatRegGetValue("SoftWare\\GAMESCR", name, b, 4, &type) != 4 || type != PlatRegType::Dword)
    return -1;
  return ReadI32(b);
}

TEST_P(SaverDialog, StoresTheChoiceOnlyWithOk) {
  const SaverDialogCase& c = GetParam();
  // The registry outlives a test, so values left by an earlier case would hide that nothing was
  // written; the clearing at the end protects the tests that follow.
  PlatRegClear();
  PlatSetModulePath("C:\\GAME\\GAME.SCR");
  SysStartup("/c");
  // The actions must be queued before SysScreenSaverArgs, which opens the dialog and returns after
  // it has closed.
  for (const PlatDlgAction& a : c.actions) PlatHostQueueDialogAction(a);
  EXPECT_NE(SysScreenSaverArgs(), 0);
  EXPECT_EQ(PlatHostDialogCount(), 0);
  ASSERT_EQ(PlatHostDialogLogCount(), 1);
  EXPECT_EQ(PlatHostDialogLogGet(0)->templateId, 104);
  EXPECT_EQ(gScrSaverFullScreen, c.fullScreen);
  EXPECT_EQ(gScrSaverSpeed, c.speed);
  // Both registry values must match the settings after OK and be absent after any other way out.
  EXPECT_EQ(RegDword("SPECK"), c.stored ? c.speed : -1);
  EXPECT_EQ(RegDword("SCRWIN"), c.stored ? c.fullScreen : -1);
  PlatRegClear();
}

// Buttons 1003 and 1004 choose window or full screen; 1005 to 1009 choose the speed in falling
// order, 1009 minus the id, so 1005 gives 4 and 1009 gives 0. OK writes even when nothing was
// changed. Cancel, the close button, Escape and a lack of input all keep the defaults 0 and 2,
// whatever was clicked before.
INSTANTIATE_TEST_SUITE_P(
    Answers, SaverDialog,
    ::testing::Values(
        SaverDialogCase{"ok", {Click(1004), Click(1005), Click(1)}, 1, 4, 1},
        SaverDialogCase{"ok_unchanged", {Click(1)}, 0, 2, 1},
        SaverDialogCase{
            "ok_after_changing_back", {Click(1004), Click(1003), Click(1009), Click(1)}, 0, 0, 1},
        SaverDialogCase{"cancel", {Click(1004), Click(1009), Click(2)}, 0, 2, 0},
        SaverDialogCase{"close_button",
                        {Click(1008), PlatDlgAction{104, PlatDlgVerb::Close, 0, 0, 0, {}}},
                        0,
                        2,
                        0},
        SaverDialogCase{
            "escape", {Click(1006), PlatDlgAction{104, PlatDlgVerb::Escape, 0, 0, 0, {}}}, 0, 2, 0},
        // With nothing scripted the dialog is closed for want of input.
        SaverDialogCase{"no_input", {}, 0, 2, 0}));

struct SaverShownCase {
  int32_t fullScreen, speed;
  int32_t layoutChecked;  // the layout button that is checked
  int32_t speedChecked;   // the speed button that is checked, 0 none
};

void PrintTo(const SaverShownCase& c, std::ostream* os) {
  *os << "full screen " << c.fullScreen << " speed " << c.speed;
}

class SaverDialogShows : public WinFixture, public ::testing::WithParamInterface<SaverShownCase> {};

TEST_P(SaverDialogShows, TheCurrentSettings) {
  const SaverShownCase& c = GetParam();
  SysStartup("");
  // Set after SysStartup, which would put the defaults back over them.
  gScrSaverFullScreen = c.fullScreen;
  gScrSaverSpeed = c.speed;
  PlatDialog d = PlatDialogCreate(*ResDialogTemplate(104), 0, WinScrSaverDlgProc, 0);
  ASSERT_NE(d, 0);
  // Runs through both button groups, so a second checked button in either group fails as well as a
  // missing one.
  for (int32_t id = 1003; id <= 1009; ++id) {
    bool on = id == c.layoutChecked || id == c.speedChecked;
    EXPECT_EQ(PlatCtlGetCheck(d, id), on ? 1 : 0) << id;
  }
  PlatDialogDestroy(d);
}

// Speed 7 has no button, so in the last case just the layout button is checked.
INSTANTIATE_TEST_SUITE_P(Settings, SaverDialogShows,
                         ::testing::Values(SaverShownCase{0, 2, 1003, 1007},
                                           SaverShownCase{1, 0, 1004, 1009},
                                           SaverShownCase{0, 4, 1003, 1005},
                                           SaverShownCase{1, 7, 1004, 0}));

struct InstanceCase {
  const char* running;
  int32_t found;
};

void PrintTo(const InstanceCase& c, std::ostream* os) { *os << c.running; }

class SecondInstance : public WinFixture, public ::testing::WithParamInterface<InstanceCase> {};

// The search takes a running class name that begins with this program's own,
// Marrowline_Quarnel_MARROWLINE. So MARROWLINE2 counts as a copy, while the shorter MARROW does
// not.
TEST_P(SecondInstance, ClassNamePrefixFindsTheFirstCopy) {
  PlatHostSeedInstance(GetParam().running);
  SysStartup("");
  // The result is inverted: 0 means a copy was found and raised, 1 means this is the only one.
  EXPECT_EQ(WinFindRunningInstance(), GetParam().found ? 0 : 1);
  EXPECT_STREQ(PlatHostLastRaised(), GetParam().found ? GetParam().running : "");
}

INSTANTIATE_TEST_SUITE_P(Names, SecondInstance,
                         ::testing::Values(InstanceCase{"Marrowline_Quarnel_MARROWLINE", 1},
                                           InstanceCase{"Marrowline_Quarnel_MARROWLINE2", 1},
                                           InstanceCase{"Marrowline_Quarnel_MARROW", 0},
                                           InstanceCase{"Marrowline_Quarnel_OTHER", 0}));

// The second copy leaves WinMain with 0 before a main window exists, and says nothing to the
// player.
TEST_F(WinFixture, SecondCopyEndsWithoutAWindow) {
  PlatHostSeedInstance("Marrowline_Quarnel_MARROWLINE");
  EXPECT_EQ(WinMain(""), 0);
  EXPECT_EQ(gMainWnd, 0);
  EXPECT_EQ(PlatBoxLogCount(), 0);
}

// Said in one line, and in the system's box, which keeps its Japanese text and carries the line.
TEST_F(WinFixture, PreviewCannotStartAndSaysSo) {
  PlatSetModulePath("C:\\GAME\\GAME.SCR");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(WinMain("/p 77"), 0);
  const std::string said = ::testing::internal::GetCapturedStderr();
  const std::string line =
      "the screen saver's preview cannot start: a window inside another program's window cannot "
      "be made here";
  // The line in the error stream has the program's prefix, the one in the box does not; both come
  // from the same sentence.
  EXPECT_NE(said.find("marrowline: " + line + "\n"), std::string::npos) << said;
  ASSERT_EQ(PlatBoxLogCount(), 1);
  EXPECT_STREQ(PlatBoxLogGet(0)->caption, "Error");
  // スクリーンセーバーの起動に失敗しました。
  EXPECT_EQ(std::string(PlatBoxLogGet(0)->text),
            "\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x83\x5a\x81\x5b\x83\x6f\x81\x5b\x82\xcc"
            "\x8b\x4e\x93\xae\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42\n\n" +
                line);
}

}  // namespace
