// flag.ini: every line form, the comments, the titles, and the flag windows' values.
#include <climits>
#include <string>

#include "core/services/trace.h"
#include "debug/flagini.h"
#include "debug/menu.h"
#include "life/commands.h"
#include "life/window.h"
#include "state/names.h"
#include "state/var.h"
#include "tests/debug/debug_fixture.h"

namespace {

// ＨＰ, ＊ＡＢ, フラグ３, full-width blank.
const std::string kHp = "\x82g\x82o";
// Shift-JIS for a full-width star, A and B. As a name index, single letters take 0 to 25 and pairs
// follow from AA at 26, so AB is 27.
const std::string kStarAB = "\x81\x96\x82`\x82\x61";
const std::string kFullBlank = "\x81\x40";

class DbgFlagIni : public DbgFixture {
 protected:
  // Call it before Open, which reads the file; text written later does not reach the entries.
  void WriteFlagIni(const std::string& text) { folder_->Write("flag.ini", text); }
  // No range check: i must lie below gFlagIniCount. The pointer leads into the shared entry table
  // and is not owned.
  static FlagIniEntry* Entry(int32_t i) {
    return &static_cast<FlagIniEntry*>(gFlagIniEntries.data)[i];
  }
  // Returns the first entry that matches, or null when the line was rejected.
  static const FlagIniEntry* Find(int32_t kind, int32_t index) {
    for (int32_t i = 0; i < gFlagIniCount; ++i)
      if (Entry(i)->kind == kind && Entry(i)->index == index) return Entry(i);
    return nullptr;
  }
  // "(none)" tells an entry without comment storage from one whose comment is an empty string.
  static std::string Comment(const FlagIniEntry* e) {
    return e && e->comment.data ? static_cast<const char*>(e->comment.data) : "(none)";
  }
};

TEST_F(DbgFlagIni, EveryLineFormIsReadAsItsKind) {
  // Mixes accepted lines with ones that must vanish: SB, index 2000 (1999 is the last allowed), a
  // missing colon, the letter Q and a window that is no number. ASCII blanks are dropped from
  // comments, so "max hp" becomes "maxhp", but the full-width blank stays.
  WriteFlagIni(
      "#TITLE_FLAG3=Party\r\n"
      "a[5]:0:" +
      kHp +
      "\r\n"
      "Ab[5]:0:x\r\n"
      "SB[3]:0:x\r\n"
      "S[3]:0:name\n"
      "g4B[7]:2:nibble\n"
      "Z8b[1999]:2:last\n"
      "A[2000]:0:too far\n"
      "A[1]0:no colon\n"
      "Q[1]:0:no bank\n"
      "A[4]:x:no window\n" +
      kStarAB +
      ":1:hero\n"
      "\x81\x96\x82`:1:first\n"
      "; a whole comment line\n"
      "A[6]:0:keep;rest\n"
      "A[1]:0:max hp" +
      kFullBlank +
      "x\n"
      "/* a block\n"
      "A[9]:0:inside */A[8]:12:after\n"
      "B[3]:0://\n"
      "C[2]:0:last line");
  Open();
  // A kind is the letter's position plus an offset for the width: none for a plain letter, 26 for
  // b, 78 for 4b and 104 for 8b. So g4B is 6 + 78 = 84. Names use -99 with the name index.
  const struct {
    int32_t kind, index, window;
    std::string comment;
  } expected[] = {
      {0, 5, 0, kHp},
      {26, 5, 0, "x"},
      {18, 3, 0, "name"},
      {6 + 78, 7, 2, "nibble"},
      {25 + 104, 1999, 2, "last"},
      {-99, 27, 1, "hero"},
      {-99, 0, 1, "first"},
      {0, 6, 0, "keep"},
      {0, 1, 0, "maxhp" + kFullBlank + "x"},
      {0, 8, 12, "after"},
      {1, 3, 0, "(none)"},
      {2, 2, 0, "lastline"},
  };
  // The exact count proves that no rejected line left an entry; the loop after it looks entries up
  // by kind and index, so their order is not checked.
  ASSERT_EQ(gFlagIniCount, static_cast<int32_t>(std::size(expected)));
  for (const auto& e : expected) {
    const FlagIniEntry* got = Find(e.kind, e.index);
    ASSERT_NE(got, nullptr) << e.kind << " " << e.index;
    EXPECT_EQ(got->window, e.window) << e.kind << " " << e.index;
    EXPECT_EQ(Comment(got), e.comment) << e.kind << " " << e.index;
  }
  EXPECT_EQ(Find(0, 9), nullptr) << "inside the block comment";
  EXPECT_STREQ(DbgFlagWindowTitle(3), "Party");
  EXPECT_STREQ(DbgFlagWindowTitle(0), "\x83t\x83\x89\x83O\x82O");  // フラグ０
  WinUpdateMenuChecks();
  char item[64];
  PlatMenuGetText(PlatWindowGetMenu(gMainWnd), kDbgCmdFlagWindow0 + 3, item, sizeof item);
  EXPECT_STREQ(item, "Party");
}

// A NUL byte inside a line is skipped, the lines after it are still read, and the first frame
// says where it stood in the debug messages (and so in the debug log).
TEST_F(DbgFlagIni, ANulByteIsSkippedAndTheLinesAfterItAreRead) {
  WriteFlagIni(std::string("A[1]:0:one\r\nA[2]:0:t\0wo\r\n\0A[3]:0:three\r\nA[4]:0:four\r\n", 53));
  Open();
  ASSERT_EQ(gFlagIniCount, 4);
  EXPECT_EQ(Comment(Find(0, 2)), "two");
  EXPECT_EQ(Comment(Find(0, 4)), "four");
  WinFramePass();  // the first frame writes the start-up report
  int32_t said = 0;
  for (int32_t i = 0; i < gDbgMessages.count; ++i)
    said +=
        gDbgMessages.entries[i].text && std::string(gDbgMessages.entries[i].text) ==
                                            "flag.ini: 2 NUL byte(s) skipped, the first on line 2";
  EXPECT_EQ(said, 1);
}

// A title counts only if the file also yields at least one entry; otherwise window 3 keeps its
// numbered default.
TEST_F(DbgFlagIni, ATitleWithoutAnyVariableLineKeepsTheDefaults) {
  WriteFlagIni("#TITLE_FLAG3=Party\n");
  Open();
  EXPECT_EQ(gFlagIniCount, 0);
  EXPECT_STREQ(DbgFlagWindowTitle(3), "\x83t\x83\x89\x83O\x82R");  // フラグ３
}

// Even A[1], which stands complete before the comment opens, is lost.
TEST_F(DbgFlagIni, AnUnclosedBlockCommentVoidsTheFile) {
  WriteFlagIni("A[1]:0:x\n/* open\nA[2]:0:y\n");
  Open();
  EXPECT_EQ(gFlagIniCount, 0);
}

TEST_F(DbgFlagIni, NothingIsReadOutsideDebugMode) {
  WriteFlagIni("A[1]:0:x\n");
  // Must come after SetUp, which switches debug mode on, and before Open, where the file would be
  // read.
  gDebugMode = 0;
  Open();
  EXPECT_EQ(gFlagIniCount, 0);
}

TEST_F(DbgFlagIni, TheWindowShowsValuesAndRewritesOnlyChangedCells) {
  WriteFlagIni("A[1]:0:hp\nS[3]:0:who\n" + kStarAB + ":0:hero\nA[2]:1:other\n");
  Open();
  VarSet(0, 1, 7);
  VarSetStr(3, "abc");
  // 27 is the index of the name AB, the third line of the file.
  NameSet(27, "Kai");
  DbgMenuCommand(kDbgCmdFlagWindow0);
  ASSERT_TRUE(DbgIsWindowOpen(kDbgSlotFlagFirst));
  ASSERT_EQ(Rows(kDbgSlotFlagFirst), 3);  // the entries of window 0 only
  DbgRefreshFlagWindows(0);
  EXPECT_EQ(Cell(kDbgSlotFlagFirst, 0, 1), "7");
  EXPECT_EQ(Cell(kDbgSlotFlagFirst, 0, 2), "hp");
  EXPECT_EQ(Cell(kDbgSlotFlagFirst, 1, 1), "abc");
  EXPECT_EQ(Cell(kDbgSlotFlagFirst, 2, 1), "Kai");
  // A cell changed behind the refresh's back stays while the value does not change.
  PlatListViewSetText(gDbgWindows[kDbgSlotFlagFirst], kDbgListId, 0, 1, "mark");
  // Stores the same 7 again, so the refresh finds its cached value equal and leaves the foreign
  // text alone. Passing 1 below rewrites the cell regardless.
  VarSet(0, 1, 7);
  DbgRefreshFlagWindows(0);
  EXPECT_EQ(Cell(kDbgSlotFlagFirst, 0, 1), "mark");
  DbgRefreshFlagWindows(1);
  EXPECT_EQ(Cell(kDbgSlotFlagFirst, 0, 1), "7");
  VarSet(0, 1, -3);
  // A null string is shown as an empty cell, replacing the earlier "abc".
  VarSetStr(3, nullptr);
  DbgRefreshFlagWindows(0);
  EXPECT_EQ(Cell(kDbgSlotFlagFirst, 0, 1), "-3");
  EXPECT_EQ(Cell(kDbgSlotFlagFirst, 1, 1), "");
}

TEST_F(DbgFlagIni, TheSmallestValueIsStillWrittenAfterAnInvalidation) {
  WriteFlagIni("A[1]:0:x\n");
  Open();
  // INT_MIN is the hard case, since no smaller number exists to mark the cache as stale.
  VarSet(0, 1, INT_MIN);
  DbgMenuCommand(kDbgCmdFlagWindow0);
  DbgRefreshFlagWindows(0);
  EXPECT_EQ(Entry(0)->cachedValue, INT_MIN);
  EXPECT_EQ(Cell(kDbgSlotFlagFirst, 0, 1), "-2147483648");
  // Invalidating moves the cached value one below, so it differs from the variable and the next
  // refresh writes the cell. From INT_MIN that step has to wrap to INT_MAX.
  DbgFlagIniInvalidate(0);
  EXPECT_EQ(Entry(0)->cachedValue, INT_MAX) << "one below wraps round";
}

TEST(DbgFlagIniLines, LineEndsAreLfOrCrLf) {
  const char* next = nullptr;
  const char text[] = "ab\r\ncd\nef";
  // Returns the length without the line end and sets next to the following line: 2 characters,
  // then CR and LF, gives offset 4. A last line without a line end leaves next on the terminating
  // NUL.
  EXPECT_EQ(DbgFlagIniLineEnd(text, &next), 2);
  EXPECT_EQ(next, text + 4);
  EXPECT_EQ(DbgFlagIniLineEnd(next, &next), 2);
  EXPECT_EQ(DbgFlagIniLineEnd(next, &next), 2);
  EXPECT_EQ(*next, '\0');
}

}  // namespace
