// The status dialogs filled from a known state, read while they are open; and the input dialogs
// answered through the dialog events.
#include <cstring>

#include "core/config/system.h"
#include "core/services/file.h"
#include "core/services/mem.h"
#include "debug/input.h"
#include "debug/status.h"
#include "life/setup.h"
#include "message/window.h"
#include "resources/tool_dialog.h"
#include "tests/debug/fixture.h"

namespace {

// A dialog made from a template with a procedure, open (modeless) so its controls can be read.
class OpenDialog {
 public:
  // The procedure fills the controls while the dialog is being created, so a test can read them as
  // soon as the constructor returns, without taking messages. The globals shown must therefore be
  // set before the object is made.
  OpenDialog(int32_t templateId, PlatDialogProc proc)
      : d_(PlatDialogCreate(*ResToolDialogTemplate(templateId), 0, proc, 0)) {}
  // The dialog is destroyed directly and not through OK, so a test that merely reads controls
  // needs no click to finish.
  ~OpenDialog() { PlatDialogDestroy(d_); }
  std::string Text(int32_t id) const {
    char text[1024];
    PlatCtlGetText(d_, id, text, sizeof text);
    return text;
  }
  std::string Cell(int32_t id, int32_t item, int32_t column) const {
    char text[1024];
    PlatListViewGetText(d_, id, item, column, text, sizeof text);
    return text;
  }
  PlatDialog get() const { return d_; }

 private:
  PlatDialog d_;
};

class StatusTest : public DebugToolTest {
 protected:
  // These globals outlive a test, so they are put back to the state in which nothing was found. A
  // test then sets just what it wants shown, before it opens the dialog.
  void SetUp() override {
    DebugToolTest::SetUp();
    gSetupInfo = SetupInfo{};
    gRegName[0] = 0;
    gDiskMark[0] = 0;
    gDiscMarkState = gBonusCdState = 0;
    // The three base folders are given the same path, and the expected save and music paths below
    // are built on it.
    std::strcpy(gBaseDirs[kFileBaseSave], "C:\\GAME");
    std::strcpy(gBaseDirs[kFileBaseProgram], "C:\\GAME");
    std::strcpy(gBaseDirs[kFileBaseBgm], "C:\\GAME");
    // Joined to the music base folder this gives C:\GAME\BGM, the path the registry dialog is
    // expected to show.
    std::strcpy(gFoldNames[kFoldBgm].folder, "BGM");
  }
};

TEST_F(StatusTest, RegistryWithoutTheInstallersKey) {
  OpenDialog d(kResDlgDbgRegistry, DbgRegistryDlgProc);
  // Expected texts are Shift-JIS bytes, with the readable text in the comment beside them. The
  // leading 81 40 is a full-width space that the dialog puts before many of its values.
  EXPECT_EQ(d.Text(1318), "\x81\x40\x82\xc8\x82\xb5" /* 　なし */);
  EXPECT_EQ(
      d.Text(1306),
      "\x81\x40\x83\x5a\x83\x62\x83\x67\x83\x41\x83\x62\x83\x76\x8f\xee\x95\xf1\x82\xaa\x8c\xa9\x82"
      "\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1" /* 　セットアップ情報が見つかりません */);
  // With the setup information cleared, these four controls show the cross. The next test sets two
  // of the fields and gets a circle in 1313 and a number in 1314.
  for (int32_t id : {1312, 1313, 1314, 1315}) EXPECT_EQ(d.Text(id), "\x81\x7e" /* × */) << id;
  EXPECT_EQ(d.Text(1149), "\x96\xb3" /* 無 */);
  // A folder shows where the author finds it on the host too.
  EXPECT_EQ(d.Text(1327),
            "\x81\x40"
            "C:\\GAME\\SAVEDATA (" +
                root_.string() + "/SAVEDATA)" /* 　C:\GAME\SAVEDATA (...) */);
  // The literal is split after the full-width space because a hex escape takes as many hex digits
  // as follow it: the C of C: would be read as part of \x40. Texts that go on with Q or G need no
  // split.
  EXPECT_EQ(d.Text(1309),
            "\x81\x40"
            "C:\\GAME\\BGM (" +
                root_.string() + "/BGM)" /* 　C:\GAME\BGM (...) */);
  EXPECT_EQ(d.Text(1316), "\x81\x40\x82\xc8\x82\xb5" /* 　なし */);
  EXPECT_EQ(d.Text(1317), "");
  EXPECT_EQ(d.Text(1326), "\x81\x40\x83\x7b\x81\x5b\x83\x69\x83\x58\x82\x62\x82\x63\x83\x7d\x81\x5b\x83\x4e\x82\xcd\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1" /* 　ボーナスＣＤマークは見つかりません */);
  EXPECT_EQ(d.Text(1328), "\x81\x40\x82\xc8\x82\xb5" /* 　なし */);
  // A dash stands for a value that was not found, while the control after it still describes the
  // behaviour that applies then, here fading out.
  EXPECT_EQ(d.Text(1321), "-");
  EXPECT_EQ(d.Text(1322), "\x81\x40\x83\x74\x83\x46\x81\x5b\x83\x68\x83\x41\x83\x45\x83\x67\x82\xb7\x82\xe9" /* 　フェードアウトする */);
  EXPECT_EQ(d.Text(1323), "-");
  // Without a stored device type the text names the CD audio connection and marks it as the
  // initial setting.
  EXPECT_EQ(d.Text(1324),
            "\x81\x40\x82\x62\x82\x63\x83\x49\x81\x5b\x83\x66\x83\x42\x83\x49\x90\xda\x91\xb1\x81"
            "\x69\x8f\x89\x8a\xfa\x90\xdd\x92\xe8\x81\x6a" /* 　ＣＤオーディオ接続（初期設定） */);
  EXPECT_EQ(d.Text(1319),
            "\x81\x40\x82\x62\x82\x63\x83\x68\x83\x89\x83\x43\x83\x75\x82\xaa\x82\xa0\x82\xe8\x82"
            "\xdc\x82\xb9\x82\xf1" /* 　ＣＤドライブがありません */);
}

// The key and several values are present here, but the rest of the setup information stays
// cleared. The dialog must therefore report the missing setup destination instead of missing setup
// information.
TEST_F(StatusTest, RegistryWithTheKeyAndItsValues) {
  std::strcpy(gRegName, "QUARNEL");
  gSetupInfo.keyFound = 1;
  gSetupInfo.bgmExist = 1;
  // A value other than 0 or 1 shows that control 1314 prints the number itself, where 1313 turns
  // its field into a mark.
  gSetupInfo.koeExist = 7;
  gSetupInfo.bgmFolderPresent = 1;
  gSetupInfo.volFadeFound = 1;
  // The found flag and the value are separate fields: the flag replaces the dash with the number,
  // and a value of 1 selects the text that says no fading out.
  gSetupInfo.volFade = 1;
  gSetupInfo.deviceTypeFound = 1;
  gSetupInfo.deviceType = 3;
  std::strcpy(gDiskMark, "GAMECD");
  // State 2 gives the message that the disc mark was found at the start location. State 0 in the
  // test before leaves that control empty.
  gDiscMarkState = 2;
  OpenDialog d(kResDlgDbgRegistry, DbgRegistryDlgProc);
  EXPECT_EQ(d.Text(1318), "\x81\x40QUARNEL" /* 　QUARNEL */);
  EXPECT_EQ(d.Text(1306),
            "\x81\x40\x83\x5a\x83\x62\x83\x67\x83\x41\x83\x62\x83\x76\x90\xe6\x82\xaa\x8c\xa9\x82"
            "\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1" /* 　セットアップ先が見つかりません */);
  EXPECT_EQ(d.Text(1313), "\x81\x5a" /* 〇 */);
  EXPECT_EQ(d.Text(1314), "7");
  EXPECT_EQ(d.Text(1149), "\x97\x4c" /* 有 */);
  // The dialog appends .env to the bare mark name.
  EXPECT_EQ(d.Text(1316), "\x81\x40GAMECD.env" /* 　GAMECD.env */);
  EXPECT_EQ(d.Text(1317), "\x81\x40\x8b\x4e\x93\xae\x8f\xea\x8f\x8a\x82\xc9\x83\x66\x83\x42\x83\x58\x83\x4e\x83\x7d\x81\x5b\x83\x4e\x82\xf0\x8c\xa9\x82\xc2\x82\xaf\x82\xdc\x82\xb5\x82\xbd" /* 　起動場所にディスクマークを見つけました */);
  EXPECT_EQ(d.Text(1321), "1");
  EXPECT_EQ(d.Text(1322),
            "\x81\x40\x83\x74\x83\x46\x81\x5b\x83\x68\x83\x41\x83\x45\x83\x67\x82\xb5\x82\xc8\x82"
            "\xa2" /* 　フェードアウトしない */);
  EXPECT_EQ(d.Text(1323), "3");
  EXPECT_EQ(
      d.Text(1324),
      "\x81\x40\x83\x89\x83\x43\x83\x93\x93\xfc\x97\xcd\x90\xda\x91\xb1" /* 　ライン入力接続 */);
}

// All windows are cleared first, then two are filled so that their rows differ in the columns read
// below. The cell's row number is the window number.
TEST_F(StatusTest, MessageWindowRows) {
  for (int32_t i = 0; i < kMwWindowCount; ++i) gMwState[i] = MwState{};
  MwState& w = gMwState[5];
  w.charSize = 24;
  w.textColor = 7;
  // The position column starts with a number made from these two flags: right counts 1 and bottom
  // 2, so both give 3. Window 6 sets the bottom flag alone and shows 2.
  w.placeFromRight = w.placeFromBottom = 1;
  w.placeX = 10;
  w.placeY = 20;
  w.attrMod = 1;
  // The first four values are listed plainly and the fifth stands in parentheses, giving 1, 2, 3,
  // 4, (1).
  w.attr[0] = 1, w.attr[1] = 2, w.attr[2] = 3, w.attr[3] = 4, w.attr[4] = 1;
  w.wakuNo = 2;
  // Window 5 with -1 is expected to show the full-screen text in the last column, and window 6
  // with 3 the window text.
  w.wakuSetNo = -1;
  gMwState[6].wakuSetNo = 3;
  gMwState[6].placeFromBottom = 1;
  OpenDialog d(kResDlgDbgMsgWindows, DbgMsgWindowDlgProc);
  // The counts are asserted so that the test stops here if the list was not built, before cells
  // are read from it.
  ASSERT_EQ(PlatListViewCount(d.get(), 1224), 64);
  ASSERT_EQ(PlatListViewColumnCount(d.get(), 1224), 7);
  EXPECT_EQ(PlatListViewColumnWidth(d.get(), 1224, 4), 180);
  EXPECT_EQ(d.Cell(1224, 63, 0), "063");
  EXPECT_EQ(d.Cell(1224, 5, 1), "24");
  EXPECT_EQ(d.Cell(1224, 5, 2), "007");
  EXPECT_EQ(d.Cell(1224, 5, 3), "3 : 10, 20");
  // The katakana in these cells are half-width, one byte per character, unlike the two-byte texts
  // of the registry dialog.
  EXPECT_EQ(d.Cell(1224, 5, 4), "\xb5\xb0\xc5\xb0 : 1, 2, 3, 4, (1)" /* ｵｰﾅｰ : 1, 2, 3, 4, (1) */);
  EXPECT_EQ(d.Cell(1224, 5, 5), "\xd5\xb0\xbb\xde\xb0 : 002" /* ﾕｰｻﾞｰ : 002 */);
  EXPECT_EQ(d.Cell(1224, 5, 6), "\xcc\xd9\xbd\xb8\xd8\xb0\xdd" /* ﾌﾙｽｸﾘｰﾝ */);
  EXPECT_EQ(d.Cell(1224, 6, 3), "2 : 0, 0");
  EXPECT_EQ(d.Cell(1224, 6, 6), "\xb3\xa8\xdd\xc4\xde\xb3" /* ｳｨﾝﾄﾞｳ */);
}

// The close box and Escape leave the dialogs open; OK ends them.
TEST_F(StatusTest, OnlyOkEndsTheModalDialogs) {
  // The modal functions return when their dialog has ended, so the answers are queued under the
  // dialog's id before the call.
  for (auto [id, run] : {std::pair{kResDlgDbgRegistry, &DbgRegistryDialog},
                         std::pair{kResDlgDbgMsgWindows, &DbgMsgWindowDialog},
                         std::pair{kResDlgDbgBgm, &DbgBgmDialog}}) {
    // Clearing the log makes the count of 1 and entry 0 below belong to this round of the loop.
    PlatHostDialogLogClear();
    Queue(id, PlatDlgVerb::Close, 0);
    Queue(id, PlatDlgVerb::Escape, 0);
    // OK comes last on purpose. Had Close or Escape ended the dialog, the later actions would
    // still be queued and the check for an empty queue would fail.
    Queue(id, PlatDlgVerb::Click, 1252);
    run();
    ASSERT_EQ(PlatHostDialogLogCount(), 1) << id;
    EXPECT_EQ(PlatHostDialogLogGet(0)->result, 1) << id;
    EXPECT_EQ(PlatHostDialogActionsQueued(), 0) << id;
  }
}

// Resizing below the opening size is refused; a larger size moves OK with the corner.
TEST_F(StatusTest, ResizingKeepsTheMinimumAndTheAnchors) {
  OpenDialog d(kResDlgDbgMsgWindows, DbgMsgWindowDlgProc);
  PlatRect outer, ok0, ok1;
  PlatDialogGetRect(d.get(), &outer);
  PlatCtlGetRect(d.get(), 1252, &ok0);
  PlatRect smaller = outer;
  smaller.right -= 50;
  smaller.bottom -= 50;
  // The 8 names the bottom right corner as the one being dragged. The rectangle is 50 pixels
  // smaller both ways, and the width must come out as it was at opening.
  PlatDlgInputResize(d.get(), 8, smaller);
  PlatRect now;
  PlatDialogGetRect(d.get(), &now);
  EXPECT_EQ(now.right - now.left, outer.right - outer.left);
  PlatRect larger = outer;
  larger.right += 40;
  larger.bottom += 30;
  PlatDlgInputResize(d.get(), 8, larger);
  // The queued messages are handled before the button is measured, so that any layout work still
  // waiting has been done.
  PlatMsg m;
  while (PlatPeekMessage(&m, true)) PlatDispatchMessage(m);
  PlatCtlGetRect(d.get(), 1252, &ok1);
  // The button keeps its distance to the bottom right corner: 40 pixels more width move it 40 to
  // the right, and 30 more height move it 30 down.
  EXPECT_EQ(ok1.left - ok0.left, 40);
  EXPECT_EQ(ok1.top - ok0.top, 30);
}

class InputTest : public DebugToolTest {};

// Null and the empty string mean different things in typed: null queues no typing and leaves the
// initial text, while "" replaces it with nothing.
struct StringCase {
  const char* name;
  const char* prompt;
  const char* typed;  // null: nothing typed
  const char* shownPrompt;
  const char* result;  // null: the out-parameters untouched
};
// GoogleTest finds this by overload and prints a failing case by its name instead of dumping its
// bytes.
void PrintTo(const StringCase& c, std::ostream* os) { *os << c.name; }
class StringInput : public InputTest, public ::testing::WithParamInterface<StringCase> {};

// The answers are queued first because DbgInputString runs until OK is clicked. The initial text
// is "start", so a case without typing must return exactly that.
TEST_P(StringInput, CopiesANonEmptyText) {
  const StringCase& c = GetParam();
  std::string prompt;
  // Escape and Enter do not end it; the prompt is read after the field was typed into.
  if (c.typed) Queue(204, PlatDlgVerb::Type, 1305, 0, 0, c.typed);
  Queue(204, PlatDlgVerb::Escape, 0);
  Queue(204, PlatDlgVerb::Enter, 0);
  Queue(204, PlatDlgVerb::Click, 1252);
  // Both start as null so that the empty case can tell untouched out-parameters from filled ones.
  MemHandle handle = nullptr;
  char* text = nullptr;
  DbgInputString(c.prompt, "start", &handle, &text);
  ASSERT_EQ(PlatHostDialogLogCount(), 1);
  EXPECT_EQ(PlatHostDialogLogGet(0)->result, 1);
  if (c.result) {
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, c.result);
    // The returned text belongs to the caller, who frees it through the handle and the pointer
    // together.
    MemFree(&handle, &text);
  } else {
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(text, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, StringInput,
    ::testing::Values(StringCase{"initial_text_kept", nullptr, nullptr, nullptr, "start"},
                      StringCase{"typed_text", "name?", "Quarnel", nullptr, "Quarnel"},
                      StringCase{"empty_leaves_out_parameters", nullptr, "", nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The prompt shown: the given one or the default one.
TEST_F(InputTest, PromptsShowTheGivenOrTheDefaultText) {
  // Both dialogs are opened straight from their procedures with a creation parameter of 0, so no
  // prompt is given and the default texts must appear.
  OpenDialog s(kResDlgDbgInputString, DbgInputStringProc);
  EXPECT_EQ(s.Text(1503),
            "\x95\xb6\x8e\x9a\x97\xf1\x82\xf0\x93\xfc\x97\xcd\x82\xb5\x82\xc4\x89\xba\x82\xb3\x82"
            "\xa2\x81\x42" /* 文字列を入力して下さい。 */);
  OpenDialog n(kResDlgDbgInputNumber, DbgInputNumberProc);
  EXPECT_EQ(n.Text(1503),
            "\x90\x94\x92\x6c\x82\xf0\x93\xfc\x97\xcd\x82\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2\x81"
            "\x42" /* 数値を入力して下さい。 */);
}

struct NumberCase {
  const char* name;
  const char* typed;  // null: the initial value stays
  int32_t result;
};
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }
class NumberInput : public InputTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberInput, ReadsTheFieldAsASignedNumber) {
  const NumberCase& c = GetParam();
  if (c.typed) Queue(205, PlatDlgVerb::Type, 1305, 0, 0, c.typed);
  Queue(205, PlatDlgVerb::Click, 1252);
  // 999 is the expected result of none of the cases, so a call that did not write the result would
  // fail in all of them.
  int32_t initial = -12, result = 999;
  // The range 0 to 100 does not limit the field's text: the initial -12 and a typed 5000 come back
  // as they are.
  DbgInputNumber(nullptr, &initial, &result, 0, 100);
  EXPECT_EQ(result, c.result);
}

// The whole field must be a number that fits 32 bits, otherwise the result is 0. So "12x" gives 0
// and not 12, and 99999999999 gives 0 instead of a wrapped or clamped value, while the lowest
// 32-bit number still passes.
INSTANTIATE_TEST_SUITE_P(Dialog, NumberInput,
                         ::testing::Values(NumberCase{"initial_value", nullptr, -12},
                                           NumberCase{"beyond_the_range_unchanged", "5000", 5000},
                                           NumberCase{"negative", "-7", -7},
                                           NumberCase{"no_number", "abc", 0},
                                           NumberCase{"digits_then_letters", "12x", 0},
                                           NumberCase{"beyond_32_bits", "99999999999", 0},
                                           NumberCase{"lowest", "-2147483648", INT32_MIN}),
                         [](const auto& info) { return std::string(info.param.name); });

// The range does bind the arrows: from 99 the first step reaches 100 and the second has no effect.
TEST_F(InputTest, TheArrowsStepWithinTheRange) {
  Queue(205, PlatDlgVerb::Spin, 1102, 1);
  Queue(205, PlatDlgVerb::Spin, 1102, 1);
  Queue(205, PlatDlgVerb::Click, 1252);
  int32_t initial = 99, result = 0;
  DbgInputNumber(nullptr, &initial, &result, 0, 100);
  EXPECT_EQ(result, 100);
}

}  // namespace
