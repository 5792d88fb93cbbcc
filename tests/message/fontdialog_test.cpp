// The font dialog answered through the dialog events: what it shows and what it stores.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "core/services/mem.h"
#include "graphics/font.h"
#include "message/fontdialog.h"
#include "message/message.h"
#include "platform/plat_dialog_host.h"
#include "platform/plat_runner.h"
#include "platform/plat_window.h"
#include "resources/dialog.h"

namespace {

// ＭＳ ゴシック, IPAPGothic, ＭＳ 明朝
const char kGothic[] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";
const char kPGothic[] = "IPAPGothic";
const char kMincho[] = "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9";

// The faces vector is a member because the host is given its address: it has to last for the whole
// test, and TearDown takes the address back before the vector goes.
class FontDialogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatWindowStartup(PlatBackend::Headless);
    PlatRunnerReset();
    faces = {kGothic, kPGothic, kMincho};
    PlatHostSeedFontFaces(&faces);
    std::strcpy(gFontFace, kGothic);
    std::strcpy(gFontUserFace, kGothic);
    // The values in use and the player's start out equal and gFontChanged starts at 0, so a 1
    // found later was set by the dialog.
    gFontShadow = gFontUserShadow = 1;
    gFontQuality = gFontUserQuality = 1;
    gFontBold = 0;
    gFontChanged = 0;
    FontSetDialogTitle("\x83\x74\x83\x48\x83\x93\x83\x67");  // フォント
  }
  void TearDown() override {
    PlatHostSeedFontFaces(nullptr);
    PlatWindowShutdown();
  }
  std::vector<std::string> faces;
};

PlatDlgAction Click(int32_t id) { return PlatDlgAction{102, PlatDlgVerb::Click, id, 0, 0, {}}; }
PlatDlgAction Check(int32_t id, int32_t on) {
  return PlatDlgAction{102, PlatDlgVerb::Check, id, on, 0, {}};
}
// The index is the row in the face list, counted from 0 in seeded order: 1 is IPAPGothic, 2 is ＭＳ
// 明朝.
PlatDlgAction Select(int32_t index) {
  return PlatDlgAction{102, PlatDlgVerb::Select, 1002, index, 0, {}};
}

// One run of the dialog: the player's actions in order, the last of which must end the dialog,
// then the settings expected afterwards. Control 1 is OK and 2 cancels; 1020, 1021 and 1022 choose
// no, low and high smoothing (quality 0, 1, 2); 1025 is the shadow box and 1253 the bold box.
struct ChoiceCase {
  const char* name;
  std::vector<PlatDlgAction> actions;
  const char* face;
  int32_t shadow, quality, bold;
  int32_t changed;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of ChoiceCase; a
// failing case is then printed by name instead of as raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class FontChoice : public FontDialogFixture, public ::testing::WithParamInterface<ChoiceCase> {};

// In use and chosen before: ＭＳ ゴシック with shadow at low smoothing, not bold.
TEST_P(FontChoice, StoresThePlayersChoiceOnOk) {
  const ChoiceCase& c = GetParam();
  // The answers go in before the call, since the results are checked as soon as FontChooseDialog
  // returns.
  for (const PlatDlgAction& a : c.actions) PlatHostQueueDialogAction(a);
  FontChooseDialog();
  ASSERT_EQ(PlatHostDialogLogCount(), 1);
  // An empty queue shows that the dialog did not end before the last action.
  EXPECT_EQ(PlatHostDialogActionsQueued(), 0);
  EXPECT_STREQ(gFontUserFace, c.face);
  EXPECT_EQ(gFontUserShadow, c.shadow);
  EXPECT_EQ(gFontUserQuality, c.quality);
  EXPECT_EQ(gFontBold, c.bold);
  EXPECT_EQ(gFontChanged, c.changed);
  // The font in use is not the dialog's to change.
  EXPECT_STREQ(gFontFace, kGothic);
}

// After the face come shadow, quality, bold and changed. In bold_then_low_again, bold is ticked
// under high smoothing, then low disables the box, so the untick is refused: quality is back at 1,
// bold stays 1, and changed is 1 because bold began at 0.
INSTANTIATE_TEST_SUITE_P(
    Answers, FontChoice,
    ::testing::Values(
        ChoiceCase{"ok_unchanged", {Click(1)}, kGothic, 1, 1, 0, 0},
        ChoiceCase{"other_face", {Select(1), Click(1)}, kPGothic, 1, 1, 0, 1},
        ChoiceCase{"no_shadow", {Check(1025, 0), Click(1)}, kGothic, 0, 1, 0, 1},
        ChoiceCase{"no_smoothing", {Click(1020), Click(1)}, kGothic, 1, 0, 0, 1},
        ChoiceCase{"high_and_bold", {Click(1022), Check(1253, 1), Click(1)}, kGothic, 1, 2, 1, 1},
        // The bold box takes no click until high smoothing is chosen.
        ChoiceCase{"bold_refused_at_low", {Check(1253, 1), Click(1)}, kGothic, 1, 1, 0, 0},
        ChoiceCase{"bold_then_low_again",
                   {Click(1022), Check(1253, 1), Click(1021), Check(1253, 0), Click(1)},
                   kGothic,
                   1,
                   1,
                   1,
                   1},
        ChoiceCase{"cancel", {Select(2), Click(1022), Click(2)}, kGothic, 1, 1, 0, 0},
        ChoiceCase{"close",
                   {Select(2), PlatDlgAction{102, PlatDlgVerb::Close, 0, 0, 0, {}}},
                   kGothic,
                   1,
                   1,
                   0,
                   0},
        ChoiceCase{"enter_is_ok",
                   {Select(2), PlatDlgAction{102, PlatDlgVerb::Enter, 0, 0, 0, {}}},
                   kMincho,
                   1,
                   1,
                   0,
                   1}));

// Creates the dialog directly instead of through FontChooseDialog, so that its controls can be
// read while it is open.
TEST_F(FontDialogFixture, OpensOnTheSettingsOfThePlayer) {
  gFontUserQuality = 2;
  gFontBold = 1;
  gFontUserShadow = 0;
  std::strcpy(gFontFace, kMincho);
  // FontChooseDialog is bypassed here, so the test itself must build the face list before the
  // dialog is created and free it after the dialog is destroyed.
  FontListBuild(&gFontDlgFaces);
  PlatDialog d = PlatDialogCreate(*ResDialogTemplate(kResDlgFont), 0, FontDlgProc, 0);
  ASSERT_NE(d, 0);
  EXPECT_EQ(PlatListCount(d, 1002), 3);
  // Row 2 is ＭＳ 明朝, the face in gFontFace; gFontUserFace still holds ＭＳ ゴシック, row 0, and does not
  // decide the selection.
  EXPECT_EQ(PlatListGetSel(d, 1002), 2);
  EXPECT_EQ(PlatCtlGetCheck(d, 1020), 0);
  EXPECT_EQ(PlatCtlGetCheck(d, 1021), 0);
  EXPECT_EQ(PlatCtlGetCheck(d, 1022), 1);
  EXPECT_EQ(PlatCtlGetCheck(d, 1025), 0);
  EXPECT_EQ(PlatCtlGetCheck(d, 1253), 1);
  // Enabled because the quality is 2; at a lower one the box refuses clicks.
  EXPECT_TRUE(PlatCtlIsEnabled(d, 1253));
  EXPECT_EQ(PlatCtlGetFocus(d), 2);
  char caption[64];
  PlatDialogGetCaption(d, caption, sizeof caption);
  EXPECT_STREQ(caption, "\x83\x74\x83\x48\x83\x93\x83\x67");
  EXPECT_TRUE(PlatDialogIsVisible(d));
  PlatDialogDestroy(d);
  FontListFree(&gFontDlgFaces);
}

TEST_F(FontDialogFixture, AFaceNotListedSelectsTheFirst) {
  std::strcpy(gFontFace, "Nowhere");
  PlatHostQueueDialogAction(Click(1));
  FontChooseDialog();
  EXPECT_STREQ(gFontUserFace, kGothic);
  // The player's face was ＭＳ ゴシック before and after, so the change is counted against the face in
  // use, "Nowhere".
  EXPECT_EQ(gFontChanged, 1);
}

TEST_F(FontDialogFixture, NoUsableFaceShowsNoDialog) {
  std::vector<std::string> none;
  PlatHostSeedFontFaces(&none);
  FontChooseDialog();
  EXPECT_EQ(PlatHostDialogLogCount(), 0);
}

TEST_F(FontDialogFixture, TitleIsCutToWholeCharactersWithinItsSize) {
  std::string title;
  for (int32_t i = 0; i < 40; ++i) title += "\x82\xa0";  // あ x 40: 80 bytes
  FontSetDialogTitle(title.c_str());
  PlatHostQueueDialogAction(Click(2));
  FontChooseDialog();
  ASSERT_EQ(PlatHostDialogLogCount(), 1);
  // 62 bytes are 31 whole characters; a cut at 63 would leave a lone lead byte at the end.
  EXPECT_EQ(PlatHostDialogLogGet(0)->caption, title.substr(0, 62));
}

TEST_F(FontDialogFixture, FaceListHoldsTheFacesInOrder) {
  FontList list{};
  FontListBuild(&list);
  ASSERT_EQ(list.count, 3);
  EXPECT_STREQ(FontListName(&list, 0), kGothic);
  EXPECT_STREQ(FontListName(&list, 2), kMincho);
  // An index equal to the count is already out of range and gives null.
  EXPECT_EQ(FontListName(&list, 3), nullptr);
  // Building again starts from an empty list.
  FontListBuild(&list);
  // If the rebuild appended to the old entries, the count would be 6.
  EXPECT_EQ(list.count, 3);
  FontListFree(&list);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.names.handle, nullptr);
}

}  // namespace
