// The graphics stack: its edits and their limits, the refusal of edits while a bank is pushed,
// the covers-screen rule, modules 30 and 31, and the replay that rebuilds every bank after a load,
// from entries the commands recorded and from saved entries that are damaged.
#include <cstring>
#include <string>

#include "core/config/graphics.h"
#include "core/window/pacing.h"
#include "graphics/bank.h"
#include "graphics/draw.h"
#include "graphics/grpcmd.h"
#include "graphics/grpstack.h"
#include "graphics/maskbank.h"
#include "graphics/texts.h"
#include "script/frame.h"
#include "state/proc.h"
#include "tests/support/graphics_cmd_fixture.h"

namespace {

class GrpStackTest : public GrpCmdTest {
 protected:
  static std::string Stack(int32_t op, int32_t form = 0, const std::string& args = "") {
    return Cmd(30, op, form, args);
  }
  // Frees every bank and mask as a load does before the replay, then replays.
  static void ReleaseAndReplay() {
    BankFreeTable();
    MaskFreeBanks();
    BankInitTable();
    GrpStkReplay();
  }
};

TEST_F(GrpStackTest, EditsAndTheirLimits) {
  struct Case {
    std::string lines;
    int32_t count;
  };
  const Case cases[] = {
      {Stack(1, 0, "(5)"), 5},
      {Stack(1, 1), 1},
      {Stack(1, 2), 0},  // another overload does nothing
      {Stack(1, 0, "(200)"), 128},
      {Stack(1, 0, "(5)") + "\n" + Stack(2, 0, "(2)"), 3},
      {Stack(1, 0, "(5)") + "\n" + Stack(2, 1), 4},
      {Stack(1, 0, "(5)") + "\n" + Stack(2, 0, "(9)"), 0},
      {Stack(1, 0, "(5)") + "\n" + Stack(4, 0, "(-1)"), 0},
      {Stack(1, 0, "(5)") + "\n" + Stack(4, 0, "(9)"), 5},
      {Stack(1, 0, "(5)") + "\n" + Stack(4, 0, "(2)"), 2},
      {Stack(1, 0, "(5)") + "\n" + Stack(0), 0},
  };
  for (const Case& c : cases) {
    GrpStkInit();
    ASSERT_TRUE(Run(c.lines)) << c.lines;
    EXPECT_EQ(GrpStkCount(), c.count) << c.lines;
    ASSERT_TRUE(Run(Stack(3)));
    EXPECT_EQ(gStore, c.count) << c.lines;
  }
  EXPECT_EQ(gGrpStack[0].kind, 0);
  EXPECT_STREQ(gGrpStack[0].name, "");
}

TEST_F(GrpStackTest, APopClearsTheNamesItRemovesATruncateKeepsThem) {
  struct Case {
    std::string edit;
    const char* nameLeft;  // of the entry behind the count
  };
  const Case cases[] = {{Stack(2, 1), ""}, {Stack(4, 0, "(2)"), "BG02"}};
  for (const Case& c : cases) {
    GrpStkInit();
    for (const char* name : {"BG00", "BG01", "BG02"}) {
      GrpStkEntry e = GrpStkNewEntry(73);
      GrpStkSetName(e.name, name);
      GrpStkSetName(e.name2, name);
      GrpStkPush(e);
    }
    ASSERT_TRUE(Run(c.edit)) << c.edit;
    EXPECT_EQ(GrpStkCount(), 2) << c.edit;
    EXPECT_STREQ(gGrpStack[2].name, c.nameLeft) << c.edit;
    EXPECT_STREQ(gGrpStack[2].name2, c.nameLeft) << c.edit;
    EXPECT_EQ(gGrpStack[2].kind, 73) << c.edit;
  }
}

TEST_F(GrpStackTest, AFullStackDropsTheEntryButTheCommandDraws) {
  ASSERT_TRUE(Run(Stack(1, 0, "(128)") + "\n" + Grp(34, 0, "(1, 2, 3, 9, 9, 9)")));
  EXPECT_EQ(GrpStkCount(), 128);
  EXPECT_EQ(BankPixel(3, 1, 2), 0xFF090909u);
  EXPECT_EQ(gGrpStack[127].kind, 0);
}

TEST_F(GrpStackTest, NothingIsRecordedWhileABankIsPushed) {
  ASSERT_TRUE(Run(Stack(10, 0, "(3)") + "\n" + Grp(201, 2, "(0, 0, 9, 9, 4, 1, 2, 3)") + "\n" +
                  Stack(1, 0, "(2)")));
  EXPECT_EQ(GrpStkCount(), 0);
  EXPECT_EQ(BankPixel(4, 9, 9), 0xFF010203u);  // the copy draws all the same
  ASSERT_TRUE(Run(Stack(14, 0, "(3)") + "\n" + Grp(201, 2, "(0, 0, 9, 9, 4, 1, 2, 3)")));
  EXPECT_EQ(GrpStkCount(), 1);
}

TEST_F(GrpStackTest, CoversScreen) {
  struct Case {
    int32_t x1, y1, x2, y2, x, y, op, covers;
  };
  const Case cases[] = {
      {0, 0, 639, 479, 0, 0, 128, 0},
      {0, 0, 639, 479, 0, 0, 255, 1},
      {0, 0, 639, 479, 0, 0, 0, 1},
      {0, 0, 639, 479, 1, 0, 255, 0},
      {639, 479, 0, 0, 0, 0, 255, 1},
      {0, 0, 639, 478, 0, 0, 255, 0},
      {0, 0, 700, 500, -10, -10, 255, 1},
      {0, 0, 640, 480, 0, 0, 1, 0},
      {INT32_MIN, 0, INT32_MAX, 479, INT32_MIN, 0, 255, 1},
      {INT32_MIN, 0, INT32_MAX, 479, INT32_MAX, 0, 255, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GrpStkCoversScreen(c.x1, c.y1, c.x2, c.y2, c.x, c.y, c.op), c.covers)
        << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2 << " " << c.x << "," << c.y << " "
        << c.op;
}

TEST_F(GrpStackTest, QueriesAndSwitchesOfModulesThirtyAndThirtyOne) {
  ASSERT_TRUE(Run(Grp(15, 0, "(6, 800, 700)") + "\n" + Grp(34, 0, "(5, 6, 6, 30, 20, 10)") + "\n" +
                  Stack(30, 0, "(6, A[1], A[2])") + "\n" + Stack(30, 0, "(40, A[3], A[4])") + "\n" +
                  Stack(31, 0, "(5, 6, 6, B[0], B[1], B[2])") + "\n" + Stack(22)));
  EXPECT_EQ(gSaveBlock.vars[0][1], 800);
  EXPECT_EQ(gSaveBlock.vars[0][2], 700);
  EXPECT_EQ(gSaveBlock.vars[0][3], 0);
  EXPECT_EQ(gSaveBlock.vars[1][0], 10);  // blue, green, red
  EXPECT_EQ(gSaveBlock.vars[1][1], 20);
  EXPECT_EQ(gSaveBlock.vars[1][2], 30);
  EXPECT_EQ(gGrpRefreshMode, 2);
  RunScript(Stack(40));
  EXPECT_EQ(gGrpTakeScreen, 1);
  ProcRunFrame();
  EXPECT_EQ(gGrpTakeScreen, 0);  // cleared at every frame start
  RunScript(Cmd(31, 0, 0));
  EXPECT_EQ(gProc.code, ProcRedraw);
  for (const std::string& line : {Stack(5), Stack(41), Cmd(31, 1, 0)}) {
    ClearLog();
    EXPECT_FALSE(Run(line)) << line;
    EXPECT_TRUE(StoppedUnhandled()) << line;
  }
}

// What the commands recorded rebuilds every bank pixel for pixel, after all banks were freed.
TEST_F(GrpStackTest, TheReplayRebuildsWhatTheCommandsDrew) {
  PutOpaque("BG01", SupportPicture(640, 480, 31));
  PutOpaque("BG02", SupportPicture(640, 480, 32));
  PutWithAlpha("CH01", SupportPicture(120, 90, 33, SupportAlpha::Varied));
  PutOpaque("WIDE", SupportPicture(900, 100, 34));
  gSelConfigs[4].rate = 150;
  const std::string lines[] = {
      Grp(73, 0, "(\"BG01\", 0)"),
      Grp(15, 0, "(7, 1280, 960)"),
      Grp(70, 0, "(\"WIDE\", 2)"),
      Grp(71, 3, "(\"CH01\", 3, 0, 0, 119, 89, 20, 30, 200)"),
      Grp(1050, 2, "(\"BG02\", 7, 10, 10, 300, 200, 900, 700)"),
      Grp(10, 0),
      Grp(74, 0, "(\"CH01\", 0)"),
      Grp(76, 2, "(\"BG02\", 0, 100, 100, 199, 199, 5, 5)"),
      Grp(73, 1, "(\"BG02\", 0, 90)"),
      Grp(72, 1, "(2, 4, 0, 0, 299, 99, 300, 300)"),
      Grp(1052, 1, "(2, 0, 600, 0, 300, 100, 0, 400)"),
      Grp(75, 1,
          "(\"BG01\", 0, 200 " + ListItem(3, "(\"CH01\", 0, 0, 119, 89, 50, 60)") +
              ListItem(4, "(\"CH01\", 0, 0, 59, 59, 400, 10, 100)") + ")",
          2),
      Grp(77, 2, "(2, 0, 0, 0, 639, 99, 0, 0)"),
      Grp(78, 0, "(0 " + ListItem(0, "(\"CH01\")") + ")", 1),
      Grp(100, 2, "(0, 0, 99, 99, 3, 500, 400, 0)"),
      Grp(101, 0, "(3, 5)"),
      Grp(102, 1, "(0, 0, 99, 99, 3, 10, 10, 5)"),
      Grp(1100, 2, "(10, 10, 50, 60, 0, 100, 100, 0)"),
      Grp(201, 3, "(20, 20, 80, 90, 0, 200, 10, 50, 128)"),
      Grp(200, 2, "(300, 20, 380, 90, 0, 10, 250, 50)"),
      Grp(31, 0, "(6, 40, 50, 60)"),
      Grp(34, 0, "(600, 470, 0, 255, 255, 0)"),
      Grp(17, 1, "(0, 0, 99, 99, 0, 8)"),
      Grp(17, 0, "(7, 9)"),
      Grp(16, 0, "(6)"),
      Grp(30, 0, "(\"TEXT\", 10, 10, 0, 16, 255, 255, 255)"),
  };
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  ASSERT_TRUE(Run(all, 4000));
  ASSERT_GT(GrpStkCount(), 20);
  const auto drawn = AllBanks();
  ReleaseAndReplay();
  const auto rebuilt = AllBanks();
  for (int32_t b = 0; b < kGrpBankCount; ++b) {
    // The transitions' work banks are not the game's pictures.
    if (b == kBankWipeOld || b == kBankWipeNew) continue;
    EXPECT_EQ(rebuilt[b].size(), drawn[b].size()) << "bank " << b;
    EXPECT_TRUE(rebuilt[b] == drawn[b]) << "bank " << b;
  }
  EXPECT_EQ(BoxCount(), 0);
}

// A saved KANJI entry whose first name ends inside a two-byte character draws the whole text:
// the two names are joined byte for byte.
TEST_F(GrpStackTest, TheReplayJoinsATextCutInsideACharacter) {
  std::string kana;
  for (int32_t i = 0; i < 15; ++i) kana += "\x82\xa0";  // 30 bytes
  BankDrawText(kana.c_str(), 3, 10, 10, 16, 255, 255, 255, 255);
  const std::vector<uint8_t> drawn = Pixels(3);
  ASSERT_NE(drawn, std::vector<uint8_t>(drawn.size(), 0));
  GrpStkInit();
  GrpStkEntry e = GrpStkNewEntry(30);
  e.dstBank = 3;
  e.dx1 = e.dy1 = 10;
  e.textSize = 16;
  e.red = e.green = e.blue = 255;
  std::memcpy(e.name, kana.data(), 19);  // ends in a lead byte
  std::memcpy(e.name2, kana.data() + 19, 11);
  GrpStkPush(e);
  ReleaseAndReplay();
  EXPECT_EQ(Pixels(3), drawn);
}

// Entries of the kinds whose commands are other families, by hand, against what their end
// states are.
TEST_F(GrpStackTest, TheReplayOfTheTimedAndStretchKinds) {
  auto paint = [](int32_t bank, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t v) {
    BankPaintRect(BankPaintArgs{
        .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2, .bank = bank, .red = v, .green = v, .blue = v});
  };
  GrpStkEntry fade = GrpStkNewEntry(403);
  fade.dx1 = 10, fade.dy1 = 10, fade.dx2 = 19, fade.dy2 = 19;
  fade.red = 200;
  // BOXSHIFT downwards: rows 0..5 of the 10-row area move down by 4, then the 4-row source lands
  // on top.
  GrpStkEntry shift = GrpStkNewEntry(407);
  shift.srcBank = 4, shift.sx1 = 0, shift.sy1 = 0, shift.sx2 = 9, shift.sy2 = 3;
  shift.dstBank = 5, shift.dx1 = 0, shift.dy1 = 0;
  shift.s2x1 = 0, shift.s2y1 = 0, shift.s2x2 = 9, shift.s2y2 = 9;
  shift.direction = 0;
  GrpStkEntry stretch = GrpStkNewEntry(1409);
  stretch.srcBank = 4, stretch.sx2 = 9, stretch.sy2 = 9;
  stretch.dstBank = 6, stretch.dx2 = 19, stretch.dy2 = 19;
  stretch.copyKind = 1;
  GrpStkEntry swap = GrpStkNewEntry(400);
  swap.srcBank = 4, swap.sx2 = 1, swap.sy2 = 1, swap.dstBank = 7, swap.dx1 = 5, swap.dy1 = 5;
  GrpStkEntry unnamed = GrpStkNewEntry(73);
  std::strcpy(unnamed.name, "?");
  unnamed.srcBank = 4, unnamed.sx2 = 2, unnamed.sy2 = 2, unnamed.dx1 = 100, unnamed.dy1 = 100;
  const GrpStkEntry entries[] = {fade, shift, stretch, swap, unnamed};
  gGrpStackCount = 0;
  for (const GrpStkEntry& e : entries) gGrpStack[gGrpStackCount++] = e;
  BankFreeTable();
  BankInitTable();
  for (int32_t row = 0; row < 10; ++row) paint(5, 0, row, 9, row, row);  // bank 5: row r is r
  for (int32_t row = 0; row < 10; ++row) paint(4, 0, row, 9, row, 100 + row);
  // A transparent pixel: the stretch takes source alpha.
  static_cast<uint8_t*>(gBankTable[4].pixels.data)[3] = 0;
  GrpStkReplay();
  EXPECT_EQ(BankPixel(0, 15, 15), 0xFFC80000u);
  EXPECT_EQ(BankPixel(0, 20, 15), 0u);
  for (int32_t row = 0; row < 10; ++row)
    EXPECT_EQ(BankPixel(5, 3, row) & 0xFF, static_cast<uint32_t>(row < 4 ? 100 + row : row - 4))
        << row;
  EXPECT_EQ(BankPixel(6, 0, 0), 0u);
  EXPECT_EQ(BankPixel(6, 19, 19) & 0xFF, 109u);
  EXPECT_EQ(BankPixel(7, 5, 5), 0x00646464u);
  EXPECT_EQ(BankPixel(4, 0, 0), 0u);                      // swapped with bank 7's empty pixel
  EXPECT_EQ(BankPixel(0, 100, 100), BankPixel(4, 0, 0));  // the "?" background: its compose only
}

// Script values at the ends of the int32 range: the commands draw and record, and the replay of
// what they recorded rebuilds the same banks, with no arithmetic overflowing on the way.
TEST_F(GrpStackTest, ExtremeValuesAreDrawnAndReplayedSafely) {
  const std::string big = "0x7FFFFFFF", small = "0x80000000";
  const std::string lines[] = {
      Grp(1053, 2, "(\"BG01\", 0, 0, 0, " + big + ", " + small + ", " + big + ", 5)"),
      Grp(17, 1, "(" + big + ", 0, " + small + ", 10, 5, 6)"),
      Grp(100, 2, "(" + small + ", 0, " + big + ", 10, 5, " + big + ", 0, 6)"),
      Grp(100, 2, "(" + small + ", 0, " + big + ", 10, 5, " + small + ", 0, 6)"),
      Grp(1201, 2, "(" + big + ", " + big + ", " + big + ", " + big + ", 6, 1, 2, 3)"),
      Grp(1100, 2, "(" + big + ", " + big + ", " + big + ", " + big + ", 6, 0, 0, 7)"),
      Grp(30, 0, "(\"TEXT\", 0x7FFFFFF0, 0, 6, 0x40000000, 1, 2, 3)"),
      Grp(72, 2, "(6, 0, 0, 10, 10, " + big + ", " + big + ", -1, 0, 0, 0, 0, 0, 0, 0, 128, 0)"),
      Grp(1052, 1, "(6, 0, " + small + ", " + small + ", " + big + ", " + big + ", 3, 3)"),
      Grp(34, 0, "(" + big + ", " + small + ", 6, 1, 1, 1)"),
  };
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  ASSERT_TRUE(Run(all, 100));
  const auto drawn = AllBanks();
  ReleaseAndReplay();
  const auto rebuilt = AllBanks();
  for (int32_t b = 0; b < kGrpBankCount; ++b) EXPECT_TRUE(rebuilt[b] == drawn[b]) << "bank " << b;
}

TEST_F(GrpStackTest, ADamagedSavedStackIsReplayedSafely) {
  gGrpStackCount = 500;
  for (int32_t i = 0; i < kGrpStackSize; ++i) {
    GrpStkEntry& e = gGrpStack[i];
    std::memset(&e, 0x7F, sizeof e);  // names without NUL, every number huge
    e.kind = (i % 3 == 0) ? 100 + i : (i % 3 == 1 ? 999 : 407);
    e.srcBank = e.dstBank = e.src2Bank = i % 40 - 5;
    e.direction = i % 5;
    if (i % 7 == 0) e.sx1 = e.s2x1 = INT32_MIN;
  }
  gGrpStack[3].kind = 30;  // KANJI with both names unterminated
  gGrpStack[6].kind = 52;
  gGrpStack[6].whole = 0;
  gGrpStack[9].kind = 53;
  ReleaseAndReplay();
  EXPECT_EQ(gGrpStackCount, 128);
  EXPECT_GT(BoxCount(), 0);
  EXPECT_EQ(Box(0), std::string("GRPSTACK|未処理のグラフィックコマンドです。"));
  EXPECT_EQ(gGrpStack[3].name[19], '\0');
  gGrpStackCount = -4;
  GrpStkReplay();
  EXPECT_EQ(gGrpStackCount, 0);
}

}  // namespace
