// Module 33's own commands and its dispatch: GRPKEEP and the return to it, the bank commands and
// their refusal of bank 0, KANJI with its text split over the two names, GCLS, PIXELPUT, the
// shakes, the taking of the displayed screen, and the opcodes that are not known.
#include <cstring>
#include <string>

#include "core/services/trace.h"
#include "core/window/display.h"
#include "graphics/draw.h"
#include "graphics/grpcmd.h"
#include "graphics/grpstack.h"
#include "graphics/texts.h"
#include "graphics/timedfx.h"
#include "graphics/wipe/wipe.h"
#include "state/proc.h"
#include "tests/support/graphics_cmd_fixture.h"

namespace {

class GrpCmdGrpTest : public GrpCmdTest {
 protected:
  static bool Logged(const char* text, const char* detail) {
    for (int32_t i = 0; i < gDbgMessages.count; ++i) {
      const DbgMessageEntry& e = gDbgMessages.entries[(gDbgMessages.oldest + i) % kDbgMessageCount];
      if (e.text && std::strcmp(e.text, text) == 0 && e.detail &&
          std::strcmp(e.detail, detail) == 0)
        return true;
    }
    return false;
  }
};

// The return to GRPKEEP shows the kept screen again and the stack ends with the GRPKEEP entry.
// The backgrounds between do not cover the screen (one that did would empty the stack and free
// the kept copy).
TEST_F(GrpCmdGrpTest, GrpKeepAndTheReturnToIt) {
  PutOpaque("BG01", SupportPicture(640, 480, 1));
  PutOpaque("BG02", SupportPicture(640, 480, 2));
  PutOpaque("BG03", SupportPicture(640, 480, 3));
  ASSERT_TRUE(Run(Grp(73, 0, "(\"BG01\", 0)")));
  const std::vector<uint8_t> kept = Pixels(0);
  ASSERT_TRUE(Run(Grp(10, 0) + "\n" + Grp(73, 1, "(\"BG02\", 0, 128)") + "\n" +
                  Grp(73, 2, "(\"BG03\", 0, 0, 0, 99, 99, 10, 10)")));
  EXPECT_NE(Pixels(0), kept);
  ASSERT_EQ(GrpStkCount(), 4);  // BG01, GRPKEEP, BG02, BG03
  EXPECT_EQ(gGrpKeepCount, 2);
  ASSERT_TRUE(Run(Grp(11, 0, "(0)")));
  EXPECT_EQ(Pixels(0), kept);
  ASSERT_EQ(GrpStkCount(), 2);
  EXPECT_EQ(gGrpStack[1].kind, 10);
  EXPECT_EQ(gGrpStack[1].maskBank, 0);  // the entry holds its kind only
  EXPECT_EQ(gGrpStack[1].opacity, 0);
  // Without a GRPKEEP since the stack's start nothing happens.
  GrpStkInit();
  EXPECT_EQ(gGrpKeepCount, -1);
  ASSERT_TRUE(Run(Grp(73, 1, "(\"BG02\", 0, 100)")));
  const std::vector<uint8_t> now = Pixels(0);
  ASSERT_TRUE(Run(Grp(11, 0, "(0)")));
  EXPECT_EQ(Pixels(0), now);
  EXPECT_EQ(GrpStkCount(), 1);
}

TEST_F(GrpCmdGrpTest, BankCommandsRefuseBankZero) {
  for (const std::string& line : {Grp(15, 0, "(0, 1280, 960)"), Grp(16, 0, "(0)"),
                                  Grp(17, 0, "(3, 0)"), Grp(17, 1, "(0, 0, 10, 10, 3, 0)")}) {
    GrpStkInit();
    DbgMessageFree();
    DbgMessageInit();
    ASSERT_TRUE(Run(line)) << line;
    EXPECT_TRUE(Logged(kTxtBankZeroRefused, kTxtBankZeroDetail)) << line;
    EXPECT_EQ(GrpStkCount(), 0) << line;
    EXPECT_EQ(gBankTable[0].width, 640);
  }
  ASSERT_TRUE(Run(Grp(15, 0, "(4, 1280, 960)") + "\n" + Grp(17, 1, "(9, 7, 0, 0, 4, 5)") + "\n" +
                  Grp(17, 0, "(4, 6)") + "\n" + Grp(16, 0, "(4)")));
  EXPECT_EQ(gBankTable[4].pixels.handle, nullptr);  // released
  EXPECT_EQ(gBankTable[6].width, 1280);
  ASSERT_EQ(GrpStkCount(), 4);
  const GrpStkEntry& alloc = gGrpStack[0];
  EXPECT_EQ(alloc.kind, 15);
  EXPECT_EQ(alloc.dstBank, 4);
  EXPECT_EQ(alloc.dx1, 1280);
  EXPECT_EQ(alloc.dy1, 960);
  const GrpStkEntry& part = gGrpStack[1];
  EXPECT_EQ(part.srcBank, 4);
  EXPECT_EQ(part.dstBank, 5);
  EXPECT_EQ(part.sx1, 0);
  EXPECT_EQ(part.sy2, 7);  // the corners ordered
  EXPECT_EQ(part.dx1, 10);
  EXPECT_EQ(part.dy1, 8);
  EXPECT_EQ(part.whole, 0);
  EXPECT_EQ(gGrpStack[2].whole, 1);
  EXPECT_EQ(gGrpStack[3].kind, 16);
  // The bank commands' entries set no mask bank and no opacity.
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(gGrpStack[i].maskBank, 0) << i;
    EXPECT_EQ(gGrpStack[i].opacity, 0) << i;
  }
}

TEST_F(GrpCmdGrpTest, KanjiSplitsItsTextOverTheTwoNames) {
  const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";  // 30 bytes
  ASSERT_TRUE(Run(Grp(30, 0, "(\"" + text + "\", 10, 20, 3, 16, 255, 0, 0)")));
  ASSERT_EQ(GrpStkCount(), 1);
  const GrpStkEntry& e = gGrpStack[0];
  EXPECT_STREQ(e.name, text.substr(0, 19).c_str());
  EXPECT_STREQ(e.name2, text.substr(19).c_str());
  EXPECT_EQ(e.dstBank, 3);
  EXPECT_EQ(e.dx1, 10);
  EXPECT_EQ(e.dy1, 20);
  EXPECT_EQ(e.textSize, 16);
  EXPECT_EQ(e.red, 255);
  EXPECT_EQ(e.maskBank, -1);
  // A text cut after 37 bytes, by bytes also where that cuts a two-byte character; the first
  // name holds 19 bytes whatever character they end in.
  std::string kana;
  for (int32_t i = 0; i < 20; ++i) kana += "あ";
  ASSERT_TRUE(Run(Grp(30, 0, "(\"" + kana + "\", 0, 0, 3, 16, 0, 0, 0)")));
  ASSERT_EQ(GrpStkCount(), 2);
  std::string stored;  // the script's text in Shift-JIS
  for (int32_t i = 0; i < 20; ++i) stored += "\x82\xa0";
  EXPECT_EQ(std::string(gGrpStack[1].name), stored.substr(0, 19));
  EXPECT_EQ(std::string(gGrpStack[1].name2), stored.substr(19, 18));
  // Bank 16 and an empty text do nothing.
  ASSERT_TRUE(Run(Grp(30, 0, "(\"X\", 0, 0, 16, 16, 0, 0, 0)") + "\n" +
                  Grp(30, 0, "(\"\", 0, 0, 3, 16, 0, 0, 0)")));
  EXPECT_EQ(GrpStkCount(), 2);
}

TEST_F(GrpCmdGrpTest, ClearAndPixelCommands) {
  ASSERT_TRUE(Run(Grp(15, 0, "(5, 800, 600)") + "\n" + Grp(31, 0, "(5, 10, 20, 30)") + "\n" +
                  Grp(34, 0, "(3, 4, 5, 200, 100, 50)") + "\n" + Grp(31, 0, "(16, 1, 1, 1)") +
                  "\n" + Grp(34, 0, "(0, 0, 16, 1, 1, 1)")));
  EXPECT_EQ(BankPixel(5, 799, 599), 0xFF0A141Eu);
  EXPECT_EQ(BankPixel(5, 3, 4), 0xFFC86432u);
  ASSERT_EQ(GrpStkCount(), 3);
  const GrpStkEntry& gcls = gGrpStack[1];
  EXPECT_EQ(gcls.kind, 31);
  EXPECT_EQ(gcls.dstBank, 5);
  EXPECT_EQ(gcls.dx2, 799);
  EXPECT_EQ(gcls.dy2, 599);
  EXPECT_EQ(gcls.opacity, 255);
  EXPECT_EQ(gcls.copyKind, 1);
  EXPECT_EQ(gcls.maskBank, -1);
  const GrpStkEntry& pixel = gGrpStack[2];
  EXPECT_EQ(pixel.dx1, 3);
  EXPECT_EQ(pixel.dy1, 4);
  EXPECT_EQ(pixel.green, 100);
}

TEST_F(GrpCmdGrpTest, ShakesStartTheShakeProcess) {
  struct Case {
    int32_t op, table;
    int32_t mode, stored;
  };
  for (const Case c : {Case{32, 3, 0, 3}, Case{33, 40, 1, 31}, Case{32, -2, 0, 0}}) {
    gShakeState = GrpShakeState{};
    ASSERT_TRUE(Run(Grp(c.op, 0, "(" + std::to_string(c.table) + ")")));
    EXPECT_EQ(gShakeState.mode, c.mode);
    EXPECT_EQ(gShakeState.table, c.stored);
    EXPECT_EQ(GrpStkCount(), 0);
  }
}

// With the screen taken, the displayed picture (windows and objects drawn over bank 0 into the
// composition surface) becomes bank 0 before the picture command runs.
TEST_F(GrpCmdGrpTest, TheDisplayedScreenIsTakenWhenAsked) {
  std::vector<uint8_t> shown(640 * 480 * 4, 0x77);
  uint8_t* const keep = gBackBuffer;
  for (int32_t take : {0, 1}) {
    gBackBuffer = shown.data();
    gGrpTakeScreen = take;
    BankPaintRect(BankPaintArgs{.x1 = 0, .y1 = 0, .x2 = 639, .y2 = 479, .bank = 0, .blue = 5});
    // BGCHR of a background that loads nothing: bank 1 as it is, over the old screen.
    RunScript(Grp(75, 2, "(\"?\", 0, 0, 0, 9, 9, 0, 0)"));
    EXPECT_EQ(gProc.code, ProcWipeStart);
    EXPECT_EQ(BankPixel(0, 20, 20), take ? 0x77777777u : 0xFF000005u) << take;
  }
  gBackBuffer = keep;
}

TEST_F(GrpCmdGrpTest, UnknownOpcodesStopTheScript) {
  for (int32_t op : {1070, 1071, 12, 1010, 1031, 999, 2000}) {
    ASSERT_FALSE(Run(Grp(op, 0))) << op;
    EXPECT_TRUE(StoppedUnhandled()) << op;
    ClearLog();
  }
}

}  // namespace
