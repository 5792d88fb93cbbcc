// The debug menu and the hot keys: each key's effect, the check marks and run-time texts, and
// the status text of the P key.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/config/settings.h"
#include "core/window/sizemode.h"
#include "debug/menu.h"
#include "debug/window.h"
#include "graphics/bank.h"
#include "graphics/image.h"
#include "life/commands.h"
#include "message/text.h"
#include "platform/plat_input.h"
#include "tests/debug/debug_fixture.h"
#include "tests/support/picture_writer.h"

namespace {

// Drives the debug menu and its hot keys on a live main window and reads the results back from
// that window's own menu. A test calls Open first, because both helpers take their menu from
// gMainWnd. A key press is staged as a release in the global key state, then the handler is called
// by hand, and ClearKeys removes the release so that a later handler call does not see it again.
class DbgMenu : public DbgFixture {
 protected:
  static bool Checked(int32_t id) {
    return (PlatMenuGetFlags(PlatWindowGetMenu(gMainWnd), id) & PlatMenuChecked) != 0;
  }
  static std::string MenuText(int32_t id) {
    char text[128];
    PlatMenuGetText(PlatWindowGetMenu(gMainWnd), id, text, sizeof text);
    return text;
  }
};

// Ties a key to the global it switches and to its menu item; the pointer lets one loop reset and
// read three different settings.
struct ToggleKey {
  int32_t vk;
  int32_t* value;
  int32_t item;
};

TEST_F(DbgMenu, TheToggleKeysSwitchTheirSettingAndItsCheckMark) {
  Open();
  // Counted from F1, these are F2, F3 and F4, just as PlatVkF1 + 8 is F9 further down.
  const ToggleKey keys[] = {{PlatVkF1 + 1, &gDbgDebugFlag, kDbgCmdDebugFlag},
                            {PlatVkF1 + 2, &gDbgStepMode, kDbgCmdStepMode},
                            {PlatVkF1 + 3, &gDbgRedrawMask, kDbgCmdRedrawMask}};
  for (const ToggleKey& k : keys) {
    *k.value = 0;
    // Cleared in each round, so the 1 expected below has to come from this round's key and not
    // from an earlier one.
    gFullRedraw = 0;
    ClearKeys();
    Release(k.vk);
    // The three handlers run whatever key was released, so picking out the right key is left to
    // the handlers themselves.
    DbgKeyToggleDebug();
    DbgKeyToggleStep();
    DbgKeyToggleRedrawMask();
    EXPECT_EQ(*k.value, 1) << k.vk;
    EXPECT_EQ(gFullRedraw, 1) << k.vk;
    EXPECT_TRUE(Checked(k.item)) << k.vk;
    DbgMenuCommand(k.item);  // the menu item does the same
    EXPECT_EQ(*k.value, 0) << k.vk;
    EXPECT_FALSE(Checked(k.item)) << k.vk;
  }
  ClearKeys();
}

TEST_F(DbgMenu, TheObjectFilterMarksFollowTheValueNotTheItemOrder) {
  Open();
  // The index in this array is the filter value: 0 all, 1 base, 2 upper, 3 none. The inner loop
  // below looks at all four marks, so choosing a new value must also take the mark off the old
  // one.
  const int32_t items[4] = {kDbgCmdObjectsAll, kDbgCmdObjectsBase, kDbgCmdObjectsUpper,
                            kDbgCmdObjectsNone};
  for (int32_t value = 0; value < 4; ++value) {
    DbgMenuCommand(items[value]);
    EXPECT_EQ(gDbgObjectFilter, value);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(Checked(items[i]), i == value) << value << i;
  }
  EXPECT_EQ(kDbgCmdObjectsBase, 40107);  // level 0 only
}

TEST_F(DbgMenu, WindowItemsCheckTheirWindowsExceptSysComAndMouse) {
  Open();
  DbgMenuCommand(40145);
  EXPECT_TRUE(DbgIsWindowOpen(kDbgSlotMessages));
  EXPECT_TRUE(Checked(40145));
  DbgMenuCommand(40183);
  EXPECT_TRUE(DbgIsWindowOpen(kDbgSlotMouse));
  EXPECT_FALSE(Checked(40183));
  // The same command closes the window again, so the item is a toggle and its mark goes with the
  // window.
  DbgMenuCommand(40145);
  EXPECT_FALSE(DbgIsWindowOpen(kDbgSlotMessages));
  EXPECT_FALSE(Checked(40145));
}

TEST_F(DbgMenu, F9RenamesItsItemAndShowAllOpensEveryWindow) {
  Open();
  const std::string close =
      "\x83\x45\x83\x42\x83\x93\x83h\x83\x45\x82\xf0\x95\xc2\x82\xb6\x82\xe9 ( F9 )";
  const std::string open = "\x83\x45\x83\x42\x83\x93\x83h\x83\x45\x82\xf0\x8aJ\x82\xad ( F9 )";
  // Brings the checks and run-time texts up to date before the first reading; after F9 the handler
  // itself must have changed the text.
  WinUpdateMenuChecks();
  EXPECT_EQ(MenuText(kDbgCmdToggleWindows), close);
  Release(PlatVkF1 + 8);
  DbgKeyToggleWindows();
  ClearKeys();
  EXPECT_EQ(MenuText(kDbgCmdToggleWindows), open);
  DbgMenuCommand(kDbgCmdShowAll);
  for (int32_t k = 0; k < kDbgSlotsUsed; ++k) EXPECT_TRUE(DbgIsWindowOpen(k)) << k;
  // One dialog per slot in use: a window opened twice, or an extra one, would raise the count.
  EXPECT_EQ(PlatHostDialogCount(), kDbgSlotsUsed);
}

TEST_F(DbgMenu, ResetAsksAndOnYesClosesAndForgetsEveryWindow) {
  Open();
  DbgMenuCommand(40131);
  // The answer has to be waiting before the command runs, since the box is asked and answered
  // inside that call. No must leave the window open, which makes the later close the work of Yes.
  PlatBoxQueueAnswer(kPlatBoxNo);
  DbgMenuCommand(kDbgCmdResetWindows);
  EXPECT_TRUE(DbgIsWindowOpen(kDbgSlotSysInfo));
  PlatBoxQueueAnswer(kPlatBoxYes);
  DbgMenuCommand(kDbgCmdResetWindows);
  EXPECT_FALSE(DbgIsWindowOpen(kDbgSlotSysInfo));
  EXPECT_EQ(gDbgLayouts[kDbgSlotSysInfo].useDefaults, 1);
  EXPECT_EQ(gDbgLayouts[kDbgSlotSysInfo].open, 0);
}

TEST_F(DbgMenu, StepKeysReleasedTogetherAdvanceOnce) {
  Open();
  gDbgStepKey = 0;
  Release(PlatVkLetterA);
  Release(PlatVkCtrl);
  // Three step keys are released at once and the handler is called a single time: gDbgStepKey ends
  // at 1, not 3. The second half shows that without a release it stays 0.
  gKeyState.records[kKeyDecide].released = 1;
  DbgKeyStepAdvance();
  EXPECT_EQ(gDbgStepKey, 1);
  ClearKeys();
  gDbgStepKey = 0;
  DbgKeyStepAdvance();
  EXPECT_EQ(gDbgStepKey, 0);
}

TEST_F(DbgMenu, F1AsksBeforeRestartingAndNoKeepsTheGame) {
  Open();
  PlatBoxLogClear();
  PlatBoxQueueAnswer(kPlatBoxNo);
  Release(PlatVkF1);
  DbgKeyRestart();
  ClearKeys();
  // An ASSERT, because the next line dereferences entry 0 of the log. The log was cleared above,
  // so the one box counted is this restart's question.
  ASSERT_EQ(PlatBoxLogCount(), 1);
  EXPECT_STREQ(PlatBoxLogGet(0)->caption, "\x8am\x94\x46");  // 確認
}

// The debug menu's restart shows the new game's first frame at once: the window is painted with
// it, not left showing the old game's picture until something else redraws it.
TEST_F(DbgMenu, TheRestartPaintsTheNewGamesFirstFrame) {
  const bool desktop = std::getenv("MARROWLINE_DESKTOP_TEST") != nullptr;
  if (desktop) {
    // The running backend is shut down before the desktop one starts, and both happen before Open
    // makes the window.
    PlatWindowShutdown();
    ASSERT_TRUE(PlatWindowStartup(PlatBackend::Desktop)) << "no display";
  }
  const PicImage picture = SupportPicture(640, 480, 77);
  const PicBytes file = PicWriteG00Type0(picture);
  folder_->Write("G00/BG01.G00", std::string(file.begin(), file.end()));
  Open();
  WinFramePass();
  Pump();
  BankLoadImage(0, "BG01");
  // What the window shows at a pixel once a few frames have run (a display shows a frame a
  // little later than it was painted).
  const auto shown = [&](int32_t x, int32_t y) {
    std::vector<uint8_t> shot;
    int32_t w = 0, h = 0;
    // On a desktop 30 rounds with a 10 ms sleep give the display at least 300 ms to catch up;
    // otherwise three frames do.
    for (int32_t i = 0; i < (desktop ? 30 : 3); ++i) {
      WinFramePass();
      Pump();
      if (desktop) PlatSleepMs(10);
    }
    // The failure value has its top byte set, while real pixels are masked to 24 bits, so a failed
    // or wrongly sized grab cannot match an expected colour.
    if (!PlatWindowGrab(gMainWnd, &shot, &w, &h) || w != 640 || h != 480) return ~0u;
    return SupportPixelAt(shot.data(), 640, x, y) & 0xFFFFFFu;
  };
  ASSERT_EQ(shown(100, 100), SupportPixel(picture, 100, 100) & 0xFFFFFFu) << "the old game shows";
  // The picture must not be black at this pixel, or the black expected after the restart would
  // prove nothing.
  ASSERT_NE(SupportPixel(picture, 100, 100) & 0xFFFFFFu, 0u);
  DbgMenuCommand(kDbgCmdRestart);
  EXPECT_EQ(shown(100, 100), 0u) << "the new game's first frame is black";
  EXPECT_EQ(shown(639, 479), 0u);
}

TEST_F(DbgMenu, KeysActOnlyOnTheirReleaseEdge) {
  Open();
  gDbgDebugFlag = 0;
  // The key is marked down but not released, which is the state while it is held. It is cleared at
  // the end because gKeyState is global.
  gKeyState.records[kKeyVkBase + PlatVkF1 + 1].down = 1;
  DbgKeyToggleDebug();
  EXPECT_EQ(gDbgDebugFlag, 0);
  gKeyState.records[kKeyVkBase + PlatVkF1 + 1].down = 0;
}

TEST_F(DbgMenu, PPutsTheStatusTextOnTheClipboard) {
  std::strcpy(gCaption, "Game");
  Open();
  std::strcpy(gSaveBlock.title, "Title");
  gScriptContext.scene = 12;
  gScriptContext.line = 345;
  gLastMessage[0] = '\0';
  Release('P');
  DbgKeyCopyStatus();
  ClearKeys();
  char text[4096];
  ASSERT_GT(PlatClipboardGetText(text, sizeof text), 0);
  const std::string s = text;
  EXPECT_EQ(s.rfind("Game \x81\x46 Title\r\nSeen0012(00345) CALL:0 GRP:0 MEMMAX:", 0), 0u) << s;
  EXPECT_NE(s.find("\r\n\x81\xe1\x83\x81\x83\x62\x83Z\x81[\x83W\x82\xc8\x82\xb5\x81\xe2\r\n"),
            std::string::npos)
      << "an empty message shows as " << s;
}

// The counts are the whole units plus one: 1023 bytes give 0 + 1 = 1 KB, 1024 give 2, and 1048576
// give 1024 + 1 = 1025 KB and 1 + 1 = 2 MB.
TEST(DbgMemory, KilobytesAndMegabytesCountOneUp) {
  const struct {
    uint32_t bytes;
    int32_t kb, mb;
  } cases[] = {{0, 1, 1}, {1023, 1, 1}, {1024, 2, 1}, {1048576, 1025, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(DbgKilobytes(c.bytes), c.kb) << c.bytes;
    EXPECT_EQ(DbgMegabytes(c.bytes), c.mb) << c.bytes;
  }
}

TEST_F(DbgMenu, MenuCommandsDoNothingWithoutTheDebugMenu) {
  // Must be cleared before Open, which decides whether the menu exists; the ASSERT makes sure that
  // the command below really runs without one.
  gDebugMode = 0;
  Open();
  ASSERT_EQ(gDbgMenuPresent, 0);
  gDbgDebugFlag = 0;
  DbgMenuCommand(kDbgCmdDebugFlag);
  EXPECT_EQ(gDbgDebugFlag, 0);
  EXPECT_EQ(DbgUpdateMenu(), 0);
}

}  // namespace
