// The graphics-stack and call-stack windows: rows by kind, selection as the stacks change.
#include <cstring>
#include <string>

#include "debug/stacks.h"
#include "state/saveblock.h"
#include "tests/debug/debug_fixture.h"

namespace {

// Fills the graphics stack and the call stack in the saved state by hand and checks what their
// debug windows show. The windows do not follow the arrays by themselves here: a test stores an
// entry and then asks for its row to be shown or cleared. Both counts are zeroed in SetUp because
// they are global and the row indices are taken from them.
class DbgStacks : public DbgFixture {
 protected:
  void SetUp() override {
    DbgFixture::SetUp();
    gGrpStackCount = 0;
    gScriptContext.calls.count = 0;
  }
  static GrpStkEntry Entry(int32_t kind) {
    GrpStkEntry e{};
    e.kind = kind;
    // -1 means no mask; left at zero, the entry would name bank 0 as its mask.
    e.maskBank = -1;
    return e;
  }
  // Pushes an entry as the graphics stack does and returns its row's cells 1 to 7.
  static std::vector<std::string> Push(const GrpStkEntry& e) {
    gSaveBlock.grpStack[gGrpStackCount] = e;
    // The count goes up last, so during this call it is still the index of the new entry. Column 0
    // holds the row number and is left out of the returned cells, which puts column 6 at index 5.
    DbgGrpStackShowRow(gGrpStackCount, 1);
    std::vector<std::string> cells;
    for (int32_t c = 1; c <= 7; ++c) cells.push_back(Cell(kDbgSlotGrpStack, gGrpStackCount, c));
    ++gGrpStackCount;
    return cells;
  }
};

TEST_F(DbgStacks, RowsShowEachKindsColumns) {
  Open();
  DbgToggleWindow(kDbgSlotGrpStack);
  // The window has a row for each of its 128 places from the start, numbered even while the stack
  // is empty.
  ASSERT_EQ(Rows(kDbgSlotGrpStack), 128);
  EXPECT_EQ(Cell(kDbgSlotGrpStack, 127, 0), "127");

  GrpStkEntry bg = Entry(73);
  std::memcpy(bg.name, "BG01", 5);
  bg.sx2 = 639;
  bg.sy2 = 479;
  bg.opacity = 255;
  bg.nameReused = 1;
  EXPECT_EQ(Push(bg), (std::vector<std::string>{"BG", "BG01 ( ??? )", "000 : 0, 0, 639, 479",
                                                "000 : 0, 0", "255", "", ""}));
  EXPECT_EQ(Selected(kDbgSlotGrpStack), 0) << "the first push selects row 000";

  GrpStkEntry copy = Entry(100);
  copy.srcBank = 2;
  copy.dstBank = 1;
  copy.dx1 = -5;
  copy.opacity = 128;
  EXPECT_EQ(Push(copy)[5], "") << "no mask";
  copy.maskBank = 3;
  EXPECT_EQ(Push(copy)[5], "003");

  GrpStkEntry fill = Entry(1201);
  fill.dstBank = 4;
  fill.dx2 = 10;
  fill.dy2 = 20;
  fill.red = 1;
  fill.green = 2;
  fill.blue = 3;
  fill.opacity = 99;
  EXPECT_EQ(Push(fill), (std::vector<std::string>{"RECTFILL", "", "", "004 : 0, 0, 10, 20",
                                                  "1, 2, 3, (99)", "", ""}));

  GrpStkEntry text = Entry(30);
  std::memcpy(text.name, "abcdefghijklmnopqrst", 20);  // a full field without its NUL
  std::memcpy(text.name2, "XY", 3);
  text.textSize = 24;
  const auto cells = Push(text);
  // The first name stops at its 20 bytes and the second follows directly, giving 22 characters.
  EXPECT_EQ(cells[1], "abcdefghijklmnopqrstXY");
  EXPECT_EQ(cells[6], "24");
}

TEST_F(DbgStacks, ClearingFromEntryZeroKeepsRowZeroSelected) {
  Open();
  DbgToggleWindow(kDbgSlotGrpStack);
  Push(Entry(15));
  Push(Entry(16));
  // Clears entry 0 and those after it. There is no row above to move the selection to, so it stays
  // on row 0.
  DbgGrpStackClearFrom(0, 1);
  EXPECT_EQ(Cell(kDbgSlotGrpStack, 0, 1), "");
  EXPECT_EQ(Cell(kDbgSlotGrpStack, 1, 1), "");
  EXPECT_EQ(Selected(kDbgSlotGrpStack), 0);
}

TEST_F(DbgStacks, AnUnknownKindIsReportedOncePerWholeRefresh) {
  Open();
  for (int32_t i = 0; i < 5; ++i) gSaveBlock.grpStack[i] = Entry(9999);
  gGrpStackCount = 5;
  PlatBoxLogClear();
  DbgToggleWindow(kDbgSlotGrpStack);
  // Reports go by refresh and not by entry: five unknown entries give two boxes on opening, where
  // one per entry would give at least five.
  EXPECT_EQ(PlatBoxLogCount(), 2);
  EXPECT_STREQ(PlatBoxLogGet(0)->caption, "GRPSTACKSTATUS");
  EXPECT_EQ(Cell(kDbgSlotGrpStack, 0, 1), "");
}

TEST_F(DbgStacks, CallFramesShowTheirKind) {
  Open();
  DbgToggleWindow(kDbgSlotCallStack);
  CallFrame f{};
  f.scene = 3;
  f.line = 42;
  f.kind = 1;
  f.targetScene = 12;
  gScriptContext.calls.frames[0] = f;
  f.kind = -1;
  gScriptContext.calls.frames[1] = f;
  f.kind = 0;
  gScriptContext.calls.frames[2] = f;
  // The frames and the count are in place before any row is shown, and the selection ends on the
  // last one shown.
  gScriptContext.calls.count = 3;
  for (int32_t i = 0; i < 3; ++i) DbgCallStackShowRow(i, 1);
  EXPECT_EQ(Cell(kDbgSlotCallStack, 0, 1), "Seen0003");
  EXPECT_EQ(Cell(kDbgSlotCallStack, 0, 2), "42");
  EXPECT_EQ(Cell(kDbgSlotCallStack, 0, 3), "FARCALL(0012)");
  EXPECT_EQ(Cell(kDbgSlotCallStack, 1, 3), "\x83_\x83~\x81[");  // ダミー
  EXPECT_EQ(Cell(kDbgSlotCallStack, 2, 3), "GOSUB");
  EXPECT_EQ(Selected(kDbgSlotCallStack), 2);
  DbgCallStackClearRow(2, 1);
  EXPECT_EQ(Cell(kDbgSlotCallStack, 2, 3), "");
  // Clearing the top frame moves the selection to the frame below it on the stack.
  EXPECT_EQ(Selected(kDbgSlotCallStack), 1);
}

TEST(DbgStackNames, KindsHaveTheirCommandNames) {
  EXPECT_STREQ(DbgGrpStackKindName(0), "NOP");
  EXPECT_STREQ(DbgGrpStackKindName(1409), "RECTSTRETCHMASK");
  EXPECT_STREQ(DbgGrpStackKindName(2002), "SERIALPDTSCROLL");
  // A kind without a name gives a null pointer and not an empty string, so a caller must test for
  // it before using the text.
  EXPECT_EQ(DbgGrpStackKindName(404), nullptr);
}

}  // namespace
