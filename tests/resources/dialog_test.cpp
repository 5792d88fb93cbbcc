// The dialog templates: every control inside its dialog, ids that name one control each, texts
// with a UTF-8 form, every label (a static text, a check box's or radio button's text) fitting its
// control in the template's font, and the radio groups the dialogs' procedures rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/common/dialog/dialog_model.h"
#include "platform/common/text/text.h"
#include "platform/common/text/ui_font.h"

#include "platform/plat_dialog.h"
#include "platform/plat_dialog_host.h"
#include "platform/plat_runner.h"
#include "platform/plat_text.h"
#include "platform/plat_window.h"
#include "resources/dialog.h"

namespace {

// The player's dialogs, then the debug tools'.
constexpr int32_t kIds[] = {102, 104, 170, 171, 172, 173, 198, 199, 206, 164,
                            165, 174, 176, 188, 195, 197, 200, 201, 204, 205};

class Template : public ::testing::TestWithParam<int32_t> {};

TEST_P(Template, ControlsLieInsideAndIdsAreUnique) {
  const PlatDialogTemplate* t = ResDialogTemplate(GetParam());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->id, GetParam());
  ASSERT_GT(t->count, 0);
  std::set<int32_t> ids;
  char utf8[1024];
  EXPECT_GE(PlatSjisToUtf8(t->caption, utf8, sizeof utf8), 0);
  for (int32_t i = 0; i < t->count; ++i) {
    const PlatCtlTemplate& c = t->controls[i];
    EXPECT_GE(c.x, 0) << c.id;
    EXPECT_GE(c.y, 0) << c.id;
    EXPECT_GT(c.w, 0) << c.id;
    EXPECT_GT(c.h, 0) << c.id;
    EXPECT_LE(c.x + c.w, t->w) << c.id;
    EXPECT_LE(c.y + c.h, t->h) << c.id;
    if (c.id != -1) {
      EXPECT_TRUE(ids.insert(c.id).second) << "id " << c.id << " twice";
    }
    if (c.text) {
      EXPECT_GE(PlatSjisToUtf8(c.text, utf8, sizeof utf8), 0) << c.id;
    }
  }
}

// The lines a text takes in a width, broken where the next character would not fit, as a static
// control breaks a text without blanks.
int32_t LinesIn(UiFont* font, const std::string& utf8, int32_t width) {
  int32_t lines = 1;
  std::string line;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    const size_t n = std::min<size_t>(c >= 0xF0   ? 4
                                      : c >= 0xE0 ? 3
                                      : c >= 0xC0 ? 2
                                                  : 1,
                                      utf8.size() - i);
    const std::string ch = utf8.substr(i, n);
    i += n;
    if (ch == "\n") {
      ++lines;
      line.clear();
    } else if (!line.empty() && UiFontTextWidth(font, line + ch) > width) {
      ++lines;
      line = ch;
    } else {
      line += ch;
    }
  }
  return lines;
}

// Each label, in the template's font at the dialog's pixel size, fits its control: a static
// text, and the text of a check box or radio button beside its mark (13 pixels and a gap of 4,
// or the control's height when lower). The lines it breaks into stand in the control's height (a
// one-line control holds the text's whole width).
TEST_P(Template, LabelsFitTheirControls) {
  const PlatDialogTemplate* t = ResDialogTemplate(GetParam());
  ASSERT_NE(t, nullptr);
  int32_t baseX = 0, baseY = 0, pixels = 0;
  DlgModelBaseUnits(t->fontFace, t->fontPoints, &baseX, &baseY, &pixels);
  UiFont* font = UiFontGet(t->fontFace, pixels);
  ASSERT_NE(font, nullptr) << "the template's face is not installed";
  for (int32_t i = 0; i < t->count; ++i) {
    const PlatCtlTemplate& c = t->controls[i];
    const bool marked = c.kind == PlatCtl::Check || c.kind == PlatCtl::Radio;
    if ((c.kind != PlatCtl::Static && !marked) || !c.text) continue;
    std::string sjis;
    for (const char* p = c.text; *p; ++p)  // "&" marks an access key, "&&" stands for "&"
      if (*p != '&' || p[1] == '&') sjis += *p == '&' ? *++p : *p;
    const std::string utf8 = TextSjisToUtf8Lossy(sjis);
    // Dialog units to pixels as the dialog places its controls (edges rounded to the nearest).
    const auto px = [](int32_t v, int32_t base, int32_t per) { return (v * base + per / 2) / per; };
    const int32_t height = px(c.y + c.h, baseY, 8) - px(c.y, baseY, 8);
    const int32_t mark = marked ? std::min(13, height) + 4 : 0;
    const int32_t width = px(c.x + c.w, baseX, 4) - px(c.x, baseX, 4) - mark;
    const int32_t lines = LinesIn(font, utf8, width);
    EXPECT_LE(lines * UiFontHeight(font), std::max(height, UiFontHeight(font)))
        << "dialog " << t->id << " control " << i << " (id " << c.id << ") \"" << utf8 << "\" is "
        << UiFontTextWidth(font, utf8) << " pixels wide in " << width << " x " << height;
  }
}

INSTANTIATE_TEST_SUITE_P(Resources, Template, ::testing::ValuesIn(kIds));

TEST(Templates, UnknownIdsHaveNone) {
  for (int32_t id : {0, 101, 105, 203, -1}) EXPECT_EQ(ResDialogTemplate(id), nullptr) << id;
}

struct GroupCase {
  int32_t dialog;
  std::vector<int32_t> group;  // clicking each clears the others, and only those
};
// The case's name in the test's: its numbers, never the bytes of the vector (an address, which
// would give the test another name in another run).
void PrintTo(const GroupCase& c, std::ostream* out) {
  *out << "dialog " << c.dialog << ":";
  for (int32_t id : c.group) *out << " " << id;
}

class RadioGroups : public ::testing::TestWithParam<GroupCase> {
 protected:
  void SetUp() override {
    PlatWindowStartup(PlatBackend::Headless);
    PlatRunnerReset();
  }
  void TearDown() override { PlatWindowShutdown(); }
};

int32_t Quiet(const PlatDlgMsg&) { return 1; }

TEST_P(RadioGroups, ClickingOneClearsOnlyItsGroup) {
  const GroupCase& c = GetParam();
  const PlatDialogTemplate* t = ResDialogTemplate(c.dialog);
  ASSERT_NE(t, nullptr);
  PlatDialog d = PlatDialogCreate(*t, 0, Quiet, 0);
  ASSERT_NE(d, 0);
  // Every other radio button of the dialog is checked and must stay so.
  std::vector<int32_t> others;
  for (int32_t i = 0; i < t->count; ++i)
    if (t->controls[i].kind == PlatCtl::Radio &&
        std::find(c.group.begin(), c.group.end(), t->controls[i].id) == c.group.end())
      others.push_back(t->controls[i].id);
  for (int32_t id : others) PlatCtlSetCheck(d, id, 1);
  for (int32_t id : c.group) {
    ASSERT_TRUE(PlatDlgInputClick(d, id)) << id;
    for (int32_t other : c.group) EXPECT_EQ(PlatCtlGetCheck(d, other), other == id ? 1 : 0);
    for (int32_t other : others) EXPECT_EQ(PlatCtlGetCheck(d, other), 1) << other;
  }
  PlatDialogDestroy(d);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, RadioGroups,
                         ::testing::Values(GroupCase{102, {1020, 1021, 1022}},
                                           GroupCase{104, {1003, 1004}},
                                           GroupCase{104, {1005, 1006, 1007, 1008, 1009}},
                                           GroupCase{173, {1258, 1259}},
                                           GroupCase{199, {1258, 1259}}));

}  // namespace
