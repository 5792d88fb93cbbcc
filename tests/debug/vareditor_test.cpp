// The variable editor on private copies: its lists for a known state, the views and their
// masks, edits written back on OK, and flag.ini's groups with their comments.
#include <cstring>

#include "core/services/sjis.h"
#include "debug/flagini.h"
#include "debug/vareditor.h"
#include "resources/tool_dialog.h"
#include "state/names.h"
#include "state/var.h"
#include "tests/debug/fixture.h"

namespace {

constexpr int32_t kDlg = kResDlgDbgVariables;

class VarEditorTest : public DebugToolTest {
 protected:
  // The variables and names are reset before a test sets its own values. Tests must set them
  // before Open, because the editor works on copies taken from the game.
  void SetUp() override {
    DebugToolTest::SetUp();
    VarInitAll();
    NameResetAll();
    gNameLengthLimit = kNameSize;
  }
  void TearDown() override {
    // Only OK ends the editor and frees its copies: a test that leaves it open ends it so.
    if (d_ && PlatDialogExists(d_)) {
      PlatDlgInputClick(d_, 1252);
      Take();
    }
    if (d_) PlatDialogDestroy(d_);
    // The flag entries are freed after the editor is gone, since its lists are built from them.
    // The base fixture is taken down last.
    FreeFlagIni();
    VarFreeStrings();
    DebugToolTest::TearDown();
  }
  // flag.ini's entries as its reader would leave them.
  void FlagIni(const std::vector<std::tuple<int32_t, int32_t, int32_t, const char*>>& lines) {
    // The entries form one block, and a comment gets a block of its own. An entry without a
    // comment keeps an empty handle, and the count is set once the entries are filled.
    MemAlloc(&gFlagIniEntries.handle, &gFlagIniEntries.data,
             static_cast<int32_t>(lines.size() * sizeof(FlagIniEntry)), "QUV_FLAG_INI");
    auto* e = static_cast<FlagIniEntry*>(gFlagIniEntries.data);
    for (const auto& [kind, index, window, comment] : lines) {
      *e = FlagIniEntry{kind, index, window, 0, {}, {}};
      if (comment)
        StrDupAlloc(&e->comment.handle, reinterpret_cast<char**>(&e->comment.data), comment,
                    "QUV_FLAG_INI_COM");
      ++e;
    }
    gFlagIniCount = static_cast<int32_t>(lines.size());
  }
  void FreeFlagIni() {
    auto* e = static_cast<FlagIniEntry*>(gFlagIniEntries.data);
    // The comments go first, because their handles are stored in the entry block that is freed
    // next.
    for (int32_t i = 0; i < gFlagIniCount; ++i) MemFree(&e[i].comment.handle, &e[i].comment.data);
    MemFree(&gFlagIniEntries.handle, &gFlagIniEntries.data);
    gFlagIniCount = 0;
  }
  void Open() { d_ = PlatDialogCreate(*ResToolDialogTemplate(kDlg), 0, DbgVarDialogProc, 0); }
  // Runs the message queue until it is empty, so that what an input set off has been handled
  // before the test reads or goes on.
  void Take() {
    PlatMsg m;
    while (PlatPeekMessage(&m, true)) PlatDispatchMessage(m);
  }
  // Reads the variable list: column 0 is the label, 1 the value and 2 the comment from flag.ini.
  std::string Cell(int32_t item, int32_t column) const {
    char text[1100];
    PlatListViewGetText(d_, 1226, item, column, text, sizeof text);
    return text;
  }
  std::string Item(int32_t id, int32_t index) const {
    char text[64];
    PlatListGetText(d_, id, index, text, sizeof text);
    return text;
  }
  // Opens the category and range, edits a row's Status cell by typing, and leaves the cell.
  void Edit(int32_t category, int32_t range, int32_t row, const char* typed) {
    PlatDlgInputSelect(d_, 1224, category);
    Take();
    // Choosing a category already shows its first range, so range 0 needs no selection of its own.
    if (range > 0) {
      PlatDlgInputSelect(d_, 1225, range);
      Take();
    }
    PlatDlgInputSelect(d_, 1226, row);
    Take();
    PlatDlgInputType(d_, 1305, typed);
    Take();
    // Moving the focus from the edit field back to the list is what completes the edit.
    PlatDlgInputFocus(d_, 1226);
    Take();
  }
  PlatDialog d_ = 0;
};

TEST_F(VarEditorTest, CategoriesAndRanges) {
  Open();
  // The 59 entries are flag groups, integer banks, texts, names and bit views, with separator rows
  // between them. A position in this list is not a bank number: A[0000] stands at 11 but is bank
  // 0.
  ASSERT_EQ(PlatListCount(d_, 1224), 59);
  EXPECT_EQ(Item(1224, 0), "\x83\x74\x83\x89\x83\x4f\x82\x4f" /* フラグ０ */);
  EXPECT_EQ(Item(1224, 10), "--------");
  EXPECT_EQ(Item(1224, 11), "A[0000]");
  EXPECT_EQ(Item(1224, 18), "Z[0000]");
  EXPECT_EQ(Item(1224, 20), "S[0000]");
  EXPECT_EQ(Item(1224, 22), "\x96\xbc\x91\x4f" /* 名前 */);
  EXPECT_EQ(Item(1224, 24), "Ab[00000]");
  EXPECT_EQ(Item(1224, 40), "Z2b[00000]");
  EXPECT_EQ(Item(1224, 58), "Z8b[0000]");
  PlatDlgInputSelect(d_, 1224, 24);
  Take();
  // A bank of 2000 integers holds 2000 * 32 = 64000 single bits, shown in 64 ranges of 1000.
  ASSERT_EQ(PlatListCount(d_, 1225), 64);
  EXPECT_EQ(Item(1225, 63), "63000 - 63999");
  PlatDlgInputSelect(d_, 1225, 63);
  Take();
  ASSERT_EQ(PlatListViewCount(d_, 1226), 1000);
  EXPECT_EQ(Cell(0, 0), "Ab[63000]");
  EXPECT_EQ(Cell(999, 0), "Ab[63999]");
  PlatDlgInputSelect(d_, 1224, 51);
  Take();
  // The eight-bit view has four elements to an integer, so 8000 in all, and its last range is
  // number 7.
  EXPECT_EQ(Item(1225, 7), "07000 - 07999");
  // A separator empties both lists.
  PlatDlgInputSelect(d_, 1224, 23);
  Take();
  // The category before had filled both lists, so the zeros show that they were emptied.
  EXPECT_EQ(PlatListCount(d_, 1225), 0);
  EXPECT_EQ(PlatListViewCount(d_, 1226), 0);
}

TEST_F(VarEditorTest, RowsShowTheCopiesThroughTheirViews) {
  // A negative number shows that the whole-integer view keeps the sign.
  VarBank(0)[1] = -5;
  VarBank(0)[0] = 0x0000000C;  // A2b[1] = 3, Ab[2] = Ab[3] = 1
  VarSetStr(3, "hero");
  NameSet(27, "Mira");
  Open();
  PlatDlgInputSelect(d_, 1224, 11);
  Take();
  EXPECT_EQ(Cell(1, 0), "A[0001]");
  EXPECT_EQ(Cell(1, 1), "-5");
  PlatDlgInputSelect(d_, 1224, 33);
  Take();
  EXPECT_EQ(Cell(1, 0), "A2b[00001]");
  EXPECT_EQ(Cell(1, 1), "3");
  PlatDlgInputSelect(d_, 1224, 20);
  Take();
  EXPECT_EQ(Cell(3, 0), "S[0003]");
  EXPECT_EQ(Cell(3, 1), "hero");
  PlatDlgInputSelect(d_, 1224, 22);
  Take();
  // The names run from the 26 single letters through the 26 * 26 pairs, 702 together. AA is 26, so
  // AB is 27 and ZZ is 701.
  ASSERT_EQ(PlatListViewCount(d_, 1226), 702);
  EXPECT_EQ(Cell(0, 0), "000\x81\x46\x81\x79\x81\x96\x82\x60 \x81\x7a" /* 000：【＊Ａ 】 */);
  EXPECT_EQ(Cell(27, 0),
            "027\x81\x46\x81\x79\x81\x96\x82\x60\x82\x61 \x81\x7a" /* 027：【＊ＡＢ 】 */);
  EXPECT_EQ(Cell(27, 1), "Mira");
  EXPECT_EQ(Cell(701, 0),
            "701\x81\x46\x81\x79\x81\x96\x82\x79\x82\x79 \x81\x7a" /* 701：【＊ＺＺ 】 */);
}

// The expected value is the whole integer after the edit, even where the view covers just some of
// its bits, so the neighbouring bits are checked too.
struct EditCase {
  const char* name;
  int32_t category, range, row;
  const char* typed;
  const char* shown;           // the Status cell afterwards
  int32_t bank, index, value;  // the game's integer after OK
};
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }
class VarEdit : public VarEditorTest, public ::testing::WithParamInterface<EditCase> {};

// The edit reaches the copy at once and the game only on OK.
TEST_P(VarEdit, StoresTheMaskedValueAndWritesItBackOnOk) {
  const EditCase& c = GetParam();
  // One bit is set beforehand outside the fields that the bit-view cases edit in this integer. It
  // must survive their edits.
  VarBank(0)[0] = 0x10;
  // Starts at 7 so that storing 0 for a text without a number is a visible change.
  VarBank(2)[1] = 7;
  Open();
  Edit(c.category, c.range, c.row, c.typed);
  EXPECT_EQ(Cell(c.row, 1), c.shown);
  // Read after the edit but before OK. It must still differ from the expected value, which shows
  // that the edit went to the copy.
  int32_t before = VarBank(c.bank)[c.index];
  PlatDlgInputClick(d_, 1252);
  Take();
  EXPECT_NE(before, c.value) << "the game changed before OK";
  EXPECT_EQ(VarBank(c.bank)[c.index], c.value);
}

// Typed 5 is masked to two bits, 1, and lands in bits 2 and 3: 0x10 + 0x04 = 0x14. 511 becomes 255
// in the top byte, 0xFF000010, which is -16777200 as a signed number. Range 1, row 0 of the bit
// view is element 1000, and 1000 = 31 * 32 + 8, so bit 8 of integer 31 is set: 256.
INSTANTIATE_TEST_SUITE_P(
    Views, VarEdit,
    ::testing::Values(EditCase{"whole_value", 11, 0, 5, "42", "42", 0, 5, 42},
                      EditCase{"negative", 11, 0, 5, "-42", "-42", 0, 5, -42},
                      EditCase{"two_bit_masked", 33, 0, 1, "5", "1", 0, 0, 0x14},
                      EditCase{"eight_bit_upper_byte", 51, 0, 3, "511", "255", 0, 0, -16777200},
                      EditCase{"one_bit_second_range", 24, 1, 0, "1", "1", 0, 31, 256},
                      EditCase{"letters_store_zero", 13, 0, 1, "abc", "0", 2, 1, 0},
                      EditCase{"bank_z", 18, 1, 999, "9", "9", 25, 1999, 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VarEditorTest, TextEditsReachTheGameOnOkAndEmptyOnesEmptyIt) {
  VarSetStr(3, "hero");
  VarSetStr(4, "kept");
  Open();
  Edit(20, 0, 3, "");
  Edit(20, 0, 5, "new");
  // The emptied text is still whole in the game, since OK has not been clicked yet.
  EXPECT_STREQ(VarStrText(3), "hero");
  PlatDlgInputClick(d_, 1252);
  Take();
  // An emptied text comes back as null and not as an empty string. The untouched one next to it
  // keeps its content.
  EXPECT_EQ(VarStrText(3), nullptr);
  EXPECT_STREQ(VarStrText(4), "kept");
  EXPECT_STREQ(VarStrText(5), "new");
}

TEST_F(VarEditorTest, UndoReloadsTheCopiesFromTheGame) {
  VarBank(0)[5] = 1;
  Open();
  Edit(11, 0, 5, "42");
  EXPECT_EQ(Cell(5, 1), "42");
  // Button 1251 takes the copies from the game again, which drops the edit to 42.
  PlatDlgInputClick(d_, 1251);
  Take();
  EXPECT_EQ(Cell(5, 1), "1");
  // OK then writes the reloaded copies back, so the game keeps its 1.
  PlatDlgInputClick(d_, 1252);
  Take();
  EXPECT_EQ(VarBank(0)[5], 1);
}

TEST_F(VarEditorTest, AFlagGroupListsItsEntriesWithTheirComments) {
  // Four entries name window 0 and one names window 3, so flag group 0 lists four rows in the
  // order of the file. The index counts in the units of the kind: 7 with kind 26 is the single bit
  // Ab[00007].
  FlagIni({{0, 1, 0, nullptr},
           {26, 7, 0, "hp"},
           {kDbgVarKindName, 27, 0, nullptr},
           {0, 1, 3, "other window"},
           {0, 9, 0, nullptr}});
  VarBank(0)[1] = 12;
  Open();  // category 0, flag group 0, shown at once
  ASSERT_EQ(PlatListViewCount(d_, 1226), 4);
  EXPECT_EQ(Cell(0, 0), "A[0001]");
  EXPECT_EQ(Cell(0, 1), "12");
  EXPECT_EQ(Cell(1, 0), "Ab[00007]");
  EXPECT_EQ(Cell(1, 2), "hp");
  EXPECT_EQ(Cell(2, 0),
            "027\x81\x46\x81\x79\x81\x96\x82\x60\x82\x61 \x81\x7a" /* 027：【＊ＡＢ 】 */);
  EXPECT_EQ(Cell(0, 2), "");
  EXPECT_EQ(Cell(2, 2), "");
  // The bank's own rows carry the comments of its entries.
  PlatDlgInputSelect(d_, 1224, 11);
  Take();
  // A[0001] has two entries, and the first has no comment. The bank's row shows the comment of the
  // second, although that one belongs to another window.
  EXPECT_EQ(Cell(1, 2), "other window");
}

// The modal editor: the game waits, nothing but OK ends it, and the edit arrives.
TEST_F(VarEditorTest, TheModalEditorChangesABank) {
  // The answers are queued ahead because DbgFlagDialog returns when the editor has ended. Range 1
  // and row 10 give index 1000 + 10 in bank 3.
  Queue(kDlg, PlatDlgVerb::Select, 1224, 14);  // D[0000]
  Queue(kDlg, PlatDlgVerb::Select, 1225, 1);
  Queue(kDlg, PlatDlgVerb::Select, 1226, 10);
  Queue(kDlg, PlatDlgVerb::Type, 1305, 0, 0, "77");
  // Close and Escape come after the typing and before OK. If either ended the editor, OK would not
  // be reached and the 77 would not arrive in the bank.
  Queue(kDlg, PlatDlgVerb::Close, 0);
  Queue(kDlg, PlatDlgVerb::Escape, 0);
  Queue(kDlg, PlatDlgVerb::Click, 1252);
  DbgFlagDialog();
  ASSERT_EQ(PlatHostDialogLogCount(), 1);
  EXPECT_EQ(VarBank(3)[1010], 77);
}

TEST(VarLabels, EveryKindHasItsLabel) {
  // The kinds run in blocks of 26 letters: integers from 0, single bits from 26, two bits from 52,
  // four bits from 78 and eight bits from 104. So 58 = 52 + 6 is G2b. Letters without a bank, such
  // as 7, the bit view of S at 44, and numbers out of range give an empty label.
  char out[kDbgVarLabelSize];
  const std::pair<std::pair<int32_t, int32_t>, const char*> cases[] = {{{6, 12}, "G[0012]"},
                                                                       {{25, 1999}, "Z[1999]"},
                                                                       {{18, 3}, "S[0003]"},
                                                                       {{51, 12}, "Zb[00012]"},
                                                                       {{58, 1}, "G2b[00001]"},
                                                                       {{103, 2}, "Z4b[00002]"},
                                                                       {{104, 7999}, "A8b[7999]"},
                                                                       {{7, 1}, ""},
                                                                       {{44, 1}, ""},
                                                                       {{-99, 702}, ""},
                                                                       {{-99, -1}, ""},
                                                                       {{130, 0}, ""}};
  for (const auto& [k, want] : cases) {
    DbgFormatVarLabel(k.first, k.second, out);
    EXPECT_STREQ(out, want) << k.first << " " << k.second;
  }
}

}  // namespace
