// The player's settings dialogs answered through the dialog events, and their layouts as made
// at set-up (opened modeless so the controls can be read).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "blit/tables.h"
#include "core/config/frame.h"
#include "core/config/settings.h"
#include "core/config/sound.h"
#include "core/config/system.h"
#include "core/config/window.h"
#include "core/window/pacing.h"
#include "core/window/window.h"
#include "life/commands.h"
#include "message/message.h"
#include "platform/plat_dialog_host.h"
#include "platform/plat_input.h"
#include "platform/plat_runner.h"
#include "platform/plat_window.h"
#include "resources/dialog.h"
#include "tests/support/main_window.h"

namespace {

// Queues a dialog's input first, then makes the call that opens it and checks the settings it left
// behind, because the call returns only after the queued OK. Layouts and live effects are tested
// the other way, on a modeless dialog from Open, where input goes in at the controls and Pump
// carries it through. The settings are globals shared by every test, so each test sets the ones it
// depends on before the dialog reads them.
class OptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SupportMainWindowOpen();
    BltBuildTables();  // the window-back preview draws
    PlatRunnerReset();
    PlatHostDialogLogClear();
    gSysSave = SysSaveBlock{};
    // Lines and names are read when a dialog is laid out, so both start known: every volume line
    // present and no voice named, whatever the test before left.
    for (int32_t& on : gVolumeMenuLines) on = 1;
    for (auto& name : gKoeOnOffNames) name[0] = '\0';
  }
  void TearDown() override {
    BltFreeTables();
    SupportMainWindowClose();
  }
  // A fresh fixture inside a test, for the next case of a table: the tear-down, then the set-up.
  void StartOver() {
    TearDown();
    SetUp();
  }
  // Only queues the action; nothing happens until a dialog with this resource number runs. The
  // value a is a slider position for Track and 0 or 1 for Check, while text matters to Type alone.
  static void Act(int32_t dialog, PlatDlgVerb verb, int32_t id, int32_t a = 0,
                  const std::string& text = {}) {
    PlatHostQueueDialogAction(PlatDlgAction{dialog, verb, id, a, 0, text});
  }
  static void Ok(int32_t dialog) { Act(dialog, PlatDlgVerb::Click, kOptOk); }
  static std::string Text(PlatDialog d, int32_t id) {
    char out[128] = "";
    PlatCtlGetText(d, id, out, sizeof out);
    return out;
  }
  // Hands the queued messages on (input made at a modeless dialog travels through the queue).
  static void Pump() {
    // Runs until the queue is empty, so messages posted while another is being dispatched are
    // handled too.
    PlatMsg m{};
    while (PlatPeekMessage(&m, true)) PlatDispatchMessage(m);
  }
  // The caller must close the dialog, by PlatDialogDestroy or by its own OK. The procedure passed
  // has to be the one written for that resource.
  static PlatDialog Open(int32_t resource, PlatDialogProc proc) {
    return PlatDialogCreate(*ResDialogTemplate(resource), gMainWnd, proc, 0);
  }
};

TEST_F(OptTest, TheVolumeDialogStoresSlidersAndSwitches) {
  struct Case {
    const char* name;
    int32_t koeMode;
    std::vector<PlatDlgAction> actions;
    int32_t bgm, koeVolume, koeMode2, bgmOn;
  };
  // Volume sliders run upside down: position 0 stores 255 and position 255 stores 0. Voice modes
  // are 0 for both, 1 for no voice and 2 for voice only, so unticking the voice in mode 2 gives 1
  // and ticking it in mode 1 gives 0. Columns a case does not touch must come back as the 100 and
  // 200 set below.
  const Case cases[] = {
      {"top is loudest", 0, {{170, PlatDlgVerb::Track, 1107, 0, 0, {}}}, 255, 200, 0, 1},
      {"bottom is silent", 0, {{170, PlatDlgVerb::Track, 1108, 255, 0, {}}}, 100, 0, 0, 1},
      {"voice off in voice-only mode",
       2,
       {{170, PlatDlgVerb::Check, 1401, 0, 0, {}}},
       100,
       200,
       1,
       1},
      {"voice on in no-voice mode", 1, {{170, PlatDlgVerb::Check, 1401, 1, 0, {}}}, 100, 200, 0, 1},
      {"music off", 0, {{170, PlatDlgVerb::Check, 1400, 0, 0, {}}}, 100, 200, 0, 0},
  };
  for (const Case& c : cases) {
    StartOver();
    gSndCategoryVolume[0] = 100;
    gSndCategoryVolume[1] = 200;
    gSndCategoryVolume[7] = 77;  // round-trips untouched
    gKoeMode = c.koeMode;
    gBgmEnabled = gPcmEnabled = gSeEnabled = 1;
    for (const PlatDlgAction& a : c.actions) PlatHostQueueDialogAction(a);
    Ok(170);
    OptVolumeDialog();
    EXPECT_EQ(gSndCategoryVolume[0], c.bgm) << c.name;
    EXPECT_EQ(gSndCategoryVolume[1], c.koeVolume) << c.name;
    EXPECT_EQ(gSndCategoryVolume[7], 77) << c.name;
    EXPECT_EQ(gKoeMode, c.koeMode2) << c.name;
    EXPECT_EQ(gBgmEnabled, c.bgmOn) << c.name;
    // Asserted rather than expected, since the next line reads through entry 0. StartOver clears
    // the log, so the count is one for each case.
    ASSERT_EQ(PlatHostDialogLogCount(), 1) << c.name;
    EXPECT_EQ(PlatHostDialogLogGet(0)->result, kOptOk);
  }
}

TEST_F(OptTest, AVolumeLineSwitchedOffLeavesItsPlaceToTheNext) {
  const PlatDialog full = Open(kResDlgVolume, OptVolumeProc);
  // Measured before the full dialog goes away; these places are the reference for the shortened
  // layout.
  PlatRect fullOuter{}, pcmPlace = OptCtlRect(full, 1266), voicePlace = OptCtlRect(full, 1265);
  PlatDialogGetRect(full, &fullOuter);
  PlatDialogDestroy(full);
  gVolumeMenuLines[kVolumeLineKoe] = 0;
  const PlatDialog d = Open(kResDlgVolume, OptVolumeProc);
  EXPECT_FALSE(PlatCtlIsVisible(d, 1265));
  EXPECT_FALSE(PlatCtlIsVisible(d, 1108));
  EXPECT_EQ(OptCtlRect(d, 1266).left, voicePlace.left);  // PCM moved onto the voice's place
  EXPECT_EQ(OptCtlRect(d, 1267).left, pcmPlace.left);
  PlatRect outer{};
  PlatDialogGetRect(d, &outer);
  EXPECT_EQ((fullOuter.right - fullOuter.left) - (outer.right - outer.left),
            pcmPlace.left - voicePlace.left);  // one line narrower
  PlatRect client{};
  PlatDialogGetClientRect(d, &client);
  const PlatRect ok = OptCtlRect(d, kOptOk);
  // Compares doubled centres to avoid halving: a button from 105 to 195 in a client 301 wide gives
  // 300 against 301, and that odd pixel is allowed.
  EXPECT_LE(std::abs((ok.left + ok.right) - (client.right - client.left)), 1);  // OK centred
  PlatDialogDestroy(d);
}

TEST_F(OptTest, TheFadeDialogPreviewsAndStores) {
  gIniBgmKoeFadeVol = 140;
  gKoeDuckEnabled = 0;
  // Differs from the default of 140, so the value checked below can only have come from the
  // default button.
  gKoeDuckVolume = 10;
  // The default button moves the slider even while "do not use" is set.
  Act(173, PlatDlgVerb::Click, 1301);
  Ok(173);
  OptDuckDialog();
  EXPECT_EQ(gKoeDuckVolume, 140);
  EXPECT_EQ(gKoeDuckEnabled, 0);
  Act(173, PlatDlgVerb::Click, 1258);
  // This slider is inverted like the volume ones: 255 - 55 = 200.
  Act(173, PlatDlgVerb::Track, 1107, 55);
  Ok(173);
  OptDuckDialog();
  EXPECT_EQ(gKoeDuckVolume, 200);
  EXPECT_EQ(gKoeDuckEnabled, 1);
}

TEST_F(OptTest, TheVoicesDialogListsTheNamedEntriesOnly) {
  std::strcpy(gKoeOnOffNames[0], "Aki");
  std::strcpy(gKoeOnOffNames[2], "Ben");
  std::strcpy(gKoeOnOffNames[5], "Cho");
  for (int32_t i = 0; i < kKoeCharCount; ++i) gKoeCharEnabled[i] = 1;
  Act(206, PlatDlgVerb::Click, 1254);  // all off
  // Boxes follow the named entries, not the entry numbers: 1400, 1401 and 1402 stand for entries
  // 0, 2 and 5. All off clears those three, then this tick restores entry 2; unnamed entries 1, 3,
  // 4 and 6 keep their 1.
  Act(206, PlatDlgVerb::Check, 1401, 1);
  Ok(206);
  OptVoiceDialog();
  std::vector<int32_t> on(gKoeCharEnabled, gKoeCharEnabled + 7);
  EXPECT_EQ(on, (std::vector<int32_t>{0, 1, 1, 1, 1, 0, 1}));
  const PlatDialog d = Open(kResDlgVoices, OptVoiceProc);
  EXPECT_EQ(Text(d, 1400), "Aki");
  EXPECT_EQ(Text(d, 1402), "Cho");
  EXPECT_FALSE(PlatCtlIsVisible(d, 1403));
  PlatDialogDestroy(d);
  // No named entry: no dialog.
  for (auto& name : gKoeOnOffNames) name[0] = '\0';
  // The earlier run is in the log, so it must be emptied before a count of 0 can show that no
  // dialog opened.
  PlatHostDialogLogClear();
  OptVoiceDialog();
  EXPECT_EQ(PlatHostDialogLogCount(), 0);
}

TEST_F(OptTest, TheSystemDialogStoresItsSwitches) {
  std::strcpy(gIniSystemSaveLoadMessageStr, "confirm");
  gPriority = 1;
  gSaveConfirm = 1;
  Act(198, PlatDlgVerb::Check, 1400, 1);
  Act(198, PlatDlgVerb::Check, 1402, 1);
  Act(198, PlatDlgVerb::Check, 1403, 0);
  Ok(198);
  OptSystemDialog();
  EXPECT_EQ(gCurMonoCursor, 1);
  EXPECT_EQ(gMwNoAnim, 0);
  EXPECT_EQ(gSaveConfirm, 0);
  PlatMsg m{};
  bool posted = false;
  // The priority change arrives as a posted command, so it is looked for in the queue. The command
  // is only noted here, not dispatched.
  while (PlatPeekMessage(&m, true)) {
    if (m.kind == PlatMsgKind::Paint) PlatDispatchMessage(m);
    if (m.kind == PlatMsgKind::Command && m.value == kCmdPriorityCoexist) posted = true;
  }
  EXPECT_TRUE(posted);
  const PlatDialog d = Open(kResDlgSystem, OptSystemProc);
  EXPECT_EQ(Text(d, 1403), "confirm");
  PlatDialogDestroy(d);
}

TEST_F(OptTest, TheMessageDialogShowsItsTimesInFullWidthDigits) {
  gMsgAutoMode = 1;
  gMsgAutoCharTime = 300;
  gMsgAutoMinTime = 900;
  const PlatDialog d = Open(kResDlgMessage, OptAutoProc);
  PlatDlgInputClick(d, 1301);  // defaults: off, 10 and 5
  Pump();
  // The bytes are Shift-JIS. Position 10 is 100 ms, shown as 0.10 seconds, and position 5 is 500
  // ms, shown as 0.5; the third text, 1.50, equals 0.5 plus ten times 0.10.
  EXPECT_EQ(Text(d, 1501), "\x82\x4f\x81\x44\x82\x50\x82\x4f\x20\x95\x62");  // ０．１０ 秒
  EXPECT_EQ(Text(d, 1502), "\x82\x4f\x81\x44\x82\x54\x20\x95\x62");          // ０．５ 秒
  EXPECT_EQ(Text(d, 1503), "\x82\x50\x81\x44\x82\x54\x82\x4f\x20\x95\x62");  // １．５０ 秒
  EXPECT_FALSE(PlatCtlIsEnabled(d, 1107));
  PlatDialogDestroy(d);
  Act(199, PlatDlgVerb::Click, 1301);
  Ok(199);
  OptAutoDialog();
  EXPECT_EQ(gMsgAutoMode, 0);
  EXPECT_EQ(gMsgAutoCharTime, 100);
  EXPECT_EQ(gMsgAutoMinTime, 500);
  Act(199, PlatDlgVerb::Click, 1258);
  // The sliders have different steps: 50 times 10 ms gives 500 for the character time, and 3 times
  // 100 ms gives 300 for the minimum.
  Act(199, PlatDlgVerb::Track, 1107, 50);
  Act(199, PlatDlgVerb::Track, 1108, 3);
  Ok(199);
  OptAutoDialog();
  EXPECT_EQ(gMsgAutoMode, 1);
  EXPECT_EQ(gMsgAutoCharTime, 500);
  EXPECT_EQ(gMsgAutoMinTime, 300);
}

TEST_F(OptTest, TheWindowBackDialogChangesTheLiveSettings) {
  // Five different defaults, none equal to the live zeros, show that each one lands in its own
  // place when the default button copies them.
  for (int32_t i = 0; i < 5; ++i) gIniWindowAttr[i] = 10 + i;
  for (int32_t i = 0; i < 5; ++i) gMwUserAttr[i] = 0;
  const PlatDialog d = Open(kResDlgWindowBack, OptBackProc);
  PlatDlgInputTrack(d, 1108, 99);
  Pump();
  EXPECT_EQ(gMwUserAttr[1], 99);  // in effect at once
  PlatDlgInputClick(d, 1400);
  Pump();
  EXPECT_EQ(gMwUserAttr[4], 1);
  PlatDlgInputClick(d, 1301);
  Pump();
  EXPECT_EQ(std::vector<int32_t>(gMwUserAttr, gMwUserAttr + 5),
            (std::vector<int32_t>{10, 11, 12, 13, 14}));
  EXPECT_EQ(PlatCtlGetPos(d, 1110), 13);
  // OK closes the modeless dialog itself once the click is pumped, so no destroy call follows.
  PlatDlgInputClick(d, kOptOk);
  Pump();
  EXPECT_FALSE(PlatDialogExists(d));
}

TEST_F(OptTest, TheNameDialogShowsItsRowsAndTakesTheTypedNames) {
  for (int32_t row = 0; row < 16; ++row) OptSetNameRow(row, "L", "Def");
  OptSetNameRow(-1, "X", "Y");  // ignored
  OptSetNameRow(16, "X", "Y");
  // A name longer than 32 bytes is cut before the character that does not fit.
  std::string longName = std::string(31, 'a') + "\x82\xa0";
  // Sixteen full-width characters make 32 bytes. The two-byte character after 31 letters would end
  // at byte 33, so it is dropped whole and 31 bytes remain.
  Act(172, PlatDlgVerb::Type, 1269, 0, longName);
  Act(172, PlatDlgVerb::Type, 1271, 0, "Two");
  Ok(172);
  OptNameDialog(5, 16);
  // Room for the longest name, 32 bytes, and its terminator.
  char out[33];
  OptGetNameRow(0, out, sizeof out);
  EXPECT_EQ(std::string(out), std::string(31, 'a'));
  OptGetNameRow(1, out, sizeof out);
  EXPECT_STREQ(out, "Two");
  OptGetNameRow(9, out, sizeof out);
  EXPECT_STREQ(out, "Def");
  EXPECT_FALSE(PlatImeIsEnabled());  // the input method is on only while the dialog is open
}

// A field takes what the game keeps of a name, the limit's full-width characters in bytes, and
// cuts a typed name there on a whole character, so that the name the player sees is the one kept.
TEST_F(OptTest, TheNameFieldsTakeOnlyWhatTheLimitKeeps) {
  // The limit counts full-width characters of two bytes: 6 keeps 12 bytes, so 11 letters and a
  // two-byte character stop at 11, and seven such characters stop at six. A limit of 100 would
  // allow 200 bytes, but a name never exceeds 32.
  const struct {
    int32_t limit;
    std::string typed, kept;
  } cases[] = {
      {6, std::string(42, 'a'), std::string(12, 'a')},
      {6, std::string(11, 'a') + "\x82\xa0", std::string(11, 'a')},
      {6, "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\x82\xa9\x82\xab",
       "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\x82\xa9"},
      {1, "abc", "ab"},
      {100, std::string(40, 'a'), std::string(32, 'a')},
  };
  for (const auto& c : cases) {
    // Puts the row back for each case, so a name kept from the case before cannot satisfy the
    // check.
    OptSetNameRow(0, "L", "Def");
    Act(172, PlatDlgVerb::Type, 1269, 0, c.typed);
    Ok(172);
    OptNameDialog(1, c.limit);
    char out[33];
    OptGetNameRow(0, out, sizeof out);
    EXPECT_EQ(std::string(out), c.kept) << c.limit << " " << c.typed;
  }
}

}  // namespace
