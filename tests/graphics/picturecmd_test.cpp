// The picture load and display commands: PDTEXPAND into script banks, WAIP, BG, CHR and GRP
// through their transitions, BGCHR with its list, the RECT twins, the same-background shortcut,
// the "???" background, and what each records on the graphics stack.
#include <string>

#include "core/config/graphics.h"
#include "graphics/draw.h"
#include "graphics/grpcmd.h"
#include "graphics/grpstack.h"
#include "graphics/wipe/wipe.h"
#include "script/frame.h"
#include "state/proc.h"
#include "tests/support/graphics_cmd_fixture.h"

namespace {

// A composite of one pixel as the compositor makes it: source alpha when asked, then the
// opacity; colour bytes only.
uint32_t Over(uint32_t d, uint32_t s, bool srcAlpha, int32_t op) {
  int32_t c = srcAlpha ? static_cast<int32_t>(s >> 24) : 255;
  if (op != 255) c = op * c / 255;
  if (c == 0) return d & 0xFFFFFF;
  uint32_t out = 0;
  for (int32_t k = 0; k < 24; k += 8) {
    const int32_t dv = (d >> k) & 0xFF, sv = (s >> k) & 0xFF;
    out |= static_cast<uint32_t>(dv + c * (sv - dv) / 255) << k;
  }
  return out;
}

class PictureCmdTest : public GrpCmdTest {
 protected:
  void SetUp() override {
    GrpCmdTest::SetUp();
    bg1_ = SupportPicture(640, 480, 11);
    bg2_ = SupportPicture(640, 480, 12);
    chr_ = SupportPicture(200, 300, 13, SupportAlpha::Varied);
    wide_ = SupportPicture(800, 300, 14);
    PutOpaque("BG01", bg1_);
    PutOpaque("BG02", bg2_);
    PutWithAlpha("CH01", chr_);
    PutOpaque("WIDE", wide_);
  }
  // Every pixel of a bank's screen-size area against a rule; the first that differs.
  template <class Rule>
  static void ExpectScreen(int32_t bank, Rule rule, const char* what) {
    for (int32_t y = 0; y < 480; ++y)
      for (int32_t x = 0; x < 640; ++x)
        if ((BankPixel(bank, x, y) & 0xFFFFFF) != (rule(x, y) & 0xFFFFFF)) {
          ADD_FAILURE() << what << " at " << x << "," << y << ": " << std::hex
                        << BankPixel(bank, x, y) << " for " << rule(x, y);
          return;
        }
  }
  PicImage bg1_, bg2_, chr_, wide_;
};

TEST_F(PictureCmdTest, PdtExpandIntoScriptBanks) {
  ASSERT_TRUE(Run(Grp(70, 0, "(\"WIDE\", 3)")));
  EXPECT_EQ(gBankTable[3].width, 800);
  EXPECT_EQ(gBankTable[3].height, 480);  // at least the screen's size each way
  EXPECT_EQ(BankPixel(3, 799, 299), SupportPixel(wide_, 799, 299));
  ASSERT_EQ(GrpStkCount(), 1);
  const GrpStkEntry& e = gGrpStack[0];
  EXPECT_EQ(e.kind, 70);
  EXPECT_STREQ(e.name, "WIDE");
  EXPECT_EQ(e.dstBank, 3);
  EXPECT_EQ(e.sx2, 799);
  EXPECT_EQ(e.sy2, 299);
  EXPECT_EQ(e.whole, 1);
  EXPECT_EQ(e.opacity, 255);
  // Bank 0 keeps the screen's size; a rectangle form keeps the bank's size.
  ASSERT_TRUE(Run(Grp(50, 0, "(\"WIDE\", 0)") + "\n" + Grp(15, 0, "(4, 1280, 960)") + "\n" +
                  Grp(70, 2, "(\"WIDE\", 4, 10, 20, 19, 29, 100, 200)")));
  EXPECT_EQ(gBankTable[0].width, 640);
  EXPECT_EQ(BankPixel(0, 639, 0), SupportPixel(wide_, 639, 0));
  EXPECT_EQ(gBankTable[4].width, 1280);
  EXPECT_EQ(BankPixel(4, 100, 200), SupportPixel(wide_, 10, 20));
  EXPECT_EQ(BankPixel(4, 110, 210), 0u);
  EXPECT_EQ(gGrpStack[3].whole, 0);
  EXPECT_EQ(gGrpStack[3].dx1, 100);
  // The RECT twin: width and height 0 take one pixel.
  ASSERT_TRUE(Run(Grp(1050, 2, "(\"WIDE\", 5, 7, 8, 0, 0, 30, 40)")));
  EXPECT_EQ(BankPixel(5, 30, 40), SupportPixel(wide_, 7, 8));
  EXPECT_EQ(BankPixel(5, 31, 40), 0u);
  EXPECT_EQ(BankPixel(5, 30, 41), 0u);
  // A bank outside the script's does nothing.
  const int32_t count = GrpStkCount();
  ASSERT_TRUE(Run(Grp(70, 0, "(\"WIDE\", 16)") + "\n" + Grp(71, 0, "(\"WIDE\", -1)")));
  EXPECT_EQ(GrpStkCount(), count);
}

TEST_F(PictureCmdTest, PdtExpandOpacities) {
  ASSERT_TRUE(Run(Grp(71, 1, "(\"CH01\", 3, 128)") + "\n" + Grp(70, 1, "(\"WIDE\", 4, 128)") +
                  "\n" + Grp(71, 3, "(\"CH01\", 5, 0, 0, 9, 9, 1, 1, 300)")));
  ASSERT_EQ(GrpStkCount(), 3);
  EXPECT_EQ(gGrpStack[0].opacity, 128);  // with source alpha the opacity counts
  EXPECT_EQ(gGrpStack[0].whole, 0);
  EXPECT_EQ(BankPixel(3, 12, 3) & 0xFFFFFF, Over(0, SupportPixel(chr_, 12, 3), true, 128));
  EXPECT_EQ(gGrpStack[1].opacity, 255);  // the plain kinds take the picture opaque
  EXPECT_EQ(gGrpStack[1].whole, 0);
  EXPECT_EQ(gBankTable[4].width, 640);  // not loaded whole
  EXPECT_EQ(BankPixel(4, 5, 5), SupportPixel(wide_, 5, 5));
  EXPECT_EQ(gGrpStack[2].opacity, 300);  // kept as given
}

TEST_F(PictureCmdTest, WaipShowsAScriptBank) {
  ASSERT_TRUE(
      Run(Grp(70, 0, "(\"BG01\", 3)") + "\n" + Grp(72, 1, "(3, 0, 10, 20, 59, 69, 100, 50)")));
  EXPECT_EQ(BankPixel(0, 100, 50), SupportPixel(bg1_, 10, 20));
  EXPECT_EQ(BankPixel(0, 149, 99), SupportPixel(bg1_, 59, 69));
  EXPECT_EQ(BankPixel(0, 150, 50), 0u);
  const GrpStkEntry& e = gGrpStack[1];
  EXPECT_EQ(e.kind, 72);
  EXPECT_EQ(e.srcBank, 3);
  EXPECT_EQ(e.src2Bank, 3);
  EXPECT_EQ(e.sx1, 10);
  EXPECT_EQ(e.s2y2, 69);
  EXPECT_EQ(e.dstBank, 0);
  EXPECT_EQ(e.dx1, 100);
  EXPECT_EQ(e.whole, 1);
  EXPECT_EQ(e.maskBank, -1);
  // A blended preset composes in bank 1 over the screen's area; the transition shows that.
  gSelConfigs[7].rate = 128;
  const std::vector<uint8_t> before = Pixels(0);
  ASSERT_TRUE(Run(Grp(72, 1, "(3, 7, 0, 0, 99, 99, 200, 300)")));
  EXPECT_EQ(gWipeParams.srcBank, 1);
  EXPECT_EQ(gWipeParams.x1, 200);
  EXPECT_EQ(gWipeParams.y2, 399);
  const GrpStkEntry& b = gGrpStack[2];
  EXPECT_EQ(b.srcBank, 1);
  EXPECT_EQ(b.src2Bank, 3);
  EXPECT_EQ(b.s2x2, 99);
  EXPECT_EQ(b.opacity, 128);
  EXPECT_EQ(b.whole, 0);
  EXPECT_EQ(BankPixel(0, 250, 350) & 0xFFFFFF, Over(SupportPixelAt(before.data(), 640, 250, 350),
                                                    SupportPixel(bg1_, 50, 50), false, 128));
  // Bank 20 is no script bank: nothing is shown or recorded.
  ASSERT_TRUE(Run(Grp(72, 0, "(20, 0)")));
  EXPECT_EQ(GrpStkCount(), 3);
}

TEST_F(PictureCmdTest, RectWaipOfSizeZeroShowsOnePixel) {
  for (const char* size : {"0, 0", "1, 1"}) {
    ASSERT_TRUE(Run(Grp(70, 0, "(\"BG01\", 3)") + "\n" + Grp(31, 0, "(0, 0, 0, 0)") + "\n" +
                    Grp(1052, 1, std::string("(3, 0, 5, 6, ") + size + ", 70, 80)")));
    EXPECT_EQ(BankPixel(0, 70, 80), SupportPixel(bg1_, 5, 6)) << size;
    EXPECT_EQ(BankPixel(0, 71, 80) & 0xFFFFFF, 0u) << size;
    EXPECT_EQ(BankPixel(0, 70, 81) & 0xFFFFFF, 0u) << size;
  }
}

TEST_F(PictureCmdTest, ABackgroundOnTheWholeScreenStartsTheStackAfresh) {
  ASSERT_TRUE(Run(Grp(15, 0, "(5, 640, 480)") + "\n" + Grp(73, 0, "(\"bg01\", 0)")));
  ExpectScreen(
      0, [&](int32_t x, int32_t y) { return SupportPixel(bg1_, x, y); }, "BG01");
  ASSERT_EQ(GrpStkCount(), 1);
  EXPECT_EQ(gBankTable[5].pixels.handle, nullptr);  // the script banks went with the stack
  EXPECT_STREQ(gGrpStack[0].name, "BG01");
  EXPECT_EQ(gGrpStack[0].whole, 1);
  EXPECT_EQ(gGrpStack[0].srcBank, 1);
  EXPECT_STREQ(gBgName, "BG01");
  EXPECT_STREQ(gLastBgName, "BG01");
  // Opacity 0 is opaque too.
  ASSERT_TRUE(Run(Grp(73, 1, "(\"BG02\", 0, 0)")));
  EXPECT_EQ(GrpStkCount(), 1);
  EXPECT_STREQ(gLastBgName, "BG02");
  // A blend over the screen never empties the stack.
  const std::vector<uint8_t> before = Pixels(0);
  ASSERT_TRUE(Run(Grp(73, 1, "(\"BG01\", 0, 128)")));
  EXPECT_EQ(GrpStkCount(), 2);
  EXPECT_EQ(gGrpStack[1].whole, 0);
  EXPECT_EQ(gGrpStack[1].opacity, 128);
  ExpectScreen(
      0,
      [&](int32_t x, int32_t y) {
        return Over(SupportPixelAt(before.data(), 640, x, y), SupportPixel(bg1_, x, y), false, 128);
      },
      "blend");
  EXPECT_STREQ(gLastBgName, "BG02");
}

TEST_F(PictureCmdTest, TheBackgroundShownAgainCompletesAtOnce) {
  ASSERT_TRUE(Run(Grp(73, 0, "(\"BG01\", 0)")));
  struct Case {
    std::string before;  // lines before the BG command
    int32_t take;
    int32_t same;
  };
  const Case cases[] = {
      {"", 0, 1},
      {Grp(34, 0, "(0, 0, 3, 1, 1, 1)"), 0, 0},  // any other command empties the name
      {"", 1, 0},                                // the screen is taken: a real transition
  };
  for (const Case& c : cases) {
    if (!c.before.empty()) {
      ASSERT_TRUE(Run(c.before));
    }
    gGrpTakeScreen = c.take;
    RunScript(Grp(73, 0, "(\"Bg01\", 0)"));
    EXPECT_EQ(gWipeSameBg, c.same) << c.before << c.take;
    ProcRunFrame();
    EXPECT_EQ(gWipeSameBg, 0);
    EXPECT_STREQ(gBgName, "BG01");
  }
  // A name longer than the 19 bytes kept never equals the name kept.
  const std::string longName = "BACKGROUND_LONGER_THAN_19";
  PutOpaque(longName, bg2_);
  ASSERT_TRUE(Run(Grp(73, 0, "(\"" + longName + "\", 0)")));
  EXPECT_STREQ(gBgName, longName.substr(0, 19).c_str());
  RunScript(Grp(73, 0, "(\"" + longName + "\", 0)"));
  EXPECT_EQ(gWipeSameBg, 0);
  EXPECT_STREQ(gGrpStack[0].name, longName.substr(0, 19).c_str());
}

TEST_F(PictureCmdTest, QuestionMarkNames) {
  // "???" before any background: nothing is loaded, bank 1 is shown as it is.
  BankPaintRect(BankPaintArgs{.x1 = 0, .y1 = 0, .x2 = 639, .y2 = 479, .bank = 1, .red = 9});
  ASSERT_TRUE(Run(Grp(73, 0, "(\"???\", 0)")));
  EXPECT_EQ(BankPixel(0, 3, 3), 0xFF090000u);
  EXPECT_STREQ(gGrpStack[GrpStkCount() - 1].name, "???");
  EXPECT_EQ(gGrpStack[GrpStkCount() - 1].nameReused, 0);
  // After a background, "???" is that background, recorded with the reused mark.
  ASSERT_TRUE(Run(Grp(73, 0, "(\"BG02\", 0)") + "\n" + Grp(31, 0, "(0, 0, 0, 0)") + "\n" +
                  Grp(73, 1, "(\"???\", 0, 100)")));
  const GrpStkEntry& e = gGrpStack[GrpStkCount() - 1];
  EXPECT_STREQ(e.name, "BG02");
  EXPECT_EQ(e.nameReused, 1);
  EXPECT_EQ(BankPixel(0, 8, 8) & 0xFFFFFF, Over(0xFF000000, SupportPixel(bg2_, 8, 8), false, 100));
  // CHR "?" shows bank 1 unchanged; CHR "???" is no background.
  BankPaintRect(BankPaintArgs{.x1 = 0, .y1 = 0, .x2 = 639, .y2 = 479, .bank = 1, .green = 7});
  ASSERT_TRUE(Run(Grp(74, 0, "(\"?\", 0)")));
  EXPECT_EQ(BankPixel(0, 600, 400), 0xFF000700u);
  ASSERT_TRUE(Run(Grp(74, 0, "(\"???\", 0)")));
  EXPECT_EQ(BankPixel(0, 600, 400), 0xFF000700u);
}

TEST_F(PictureCmdTest, ACharacterOverTheScreen) {
  ASSERT_TRUE(Run(Grp(73, 0, "(\"BG01\", 0)") + "\n" + Grp(74, 0, "(\"CH01\", 0)")));
  ExpectScreen(
      0,
      [&](int32_t x, int32_t y) {
        const uint32_t d = SupportPixel(bg1_, x, y);
        return x < 200 && y < 300 ? Over(d, SupportPixel(chr_, x, y), true, 255) : d;
      },
      "CHR");
  const GrpStkEntry& e = gGrpStack[1];
  EXPECT_EQ(e.kind, 74);
  EXPECT_STREQ(e.name, "CH01");
  EXPECT_EQ(e.whole, 0);
  EXPECT_EQ(GrpStkCount(), 2);  // a character never starts the stack afresh
}

TEST_F(PictureCmdTest, BackgroundWithCharacters) {
  std::string items;
  for (int32_t i = 0; i < 25; ++i)
    items += ListItem(4, "(\"CH01\", 0, 0, 9, 9, " + std::to_string(20 * i) + ", 0, 128)");
  ASSERT_TRUE(Run(Grp(75, 1, "(\"BG01\", 0, 128 " + items + ")", 25)));
  ASSERT_EQ(GrpStkCount(), 1 + 20 + 1);
  const GrpStkEntry& head = gGrpStack[0];
  EXPECT_EQ(head.kind, 75);
  EXPECT_STREQ(head.name, "BG01");
  EXPECT_EQ(head.opacity, 128);
  for (int32_t i = 1; i <= 20; ++i) {
    const GrpStkEntry& item = gGrpStack[i];
    EXPECT_EQ(item.kind, 71) << i;
    EXPECT_EQ(item.dstBank, 1);
    EXPECT_EQ(item.dx1, 20 * (i - 1));
    EXPECT_EQ(item.opacity, 64);  // 128 within 128
  }
  EXPECT_EQ(gGrpStack[21].kind, 100);
  EXPECT_EQ(gGrpStack[21].srcBank, 1);
  EXPECT_EQ(gGrpStack[21].opacity, 255);
  // Item 19 at (380, 0) is the last drawn.
  EXPECT_EQ(BankPixel(1, 388, 5) & 0xFFFFFF, Over(Over(0, SupportPixel(bg1_, 388, 5), false, 128),
                                                  SupportPixel(chr_, 8, 5), true, 64));
  EXPECT_EQ(BankPixel(1, 408, 5) & 0xFFFFFF, Over(0, SupportPixel(bg1_, 408, 5), false, 128));
}

TEST_F(PictureCmdTest, ListItemForms) {
  SelConfig& sel = gSelConfigs[3];
  sel = SelConfig{};
  sel.x1 = 2, sel.y1 = 3, sel.x2 = 11, sel.y2 = 12, sel.dx = 300, sel.dy = 400, sel.rate = 200;
  const std::string items = ListItem(0, "(\"CH01\")") + ListItem(1, "(\"CH01\", 3)") +
                            ListItem(2, "(\"CH01\", 3, 50)") +
                            ListItem(3, "(\"CH01\", 1, 2, 3, 4, 5, 6)") + ListItem(9, "") +
                            ListItem(4, "(\"CH01\", 0, 0, 0, 0, 7, 8, 0)");
  ASSERT_TRUE(Run(Grp(1055, 0, "(\"BG02\", 0 " + items + ")", 6)));
  ASSERT_EQ(GrpStkCount(), 1 + 5 + 1);  // the item of form 9 brings nothing
  struct Expect {
    int32_t x1, y1, x2, y2, dx, dy, op;
  };
  const Expect e[] = {{0, 0, 199, 299, 0, 0, 255},
                      {2, 3, 11, 12, 300, 400, 200},
                      {2, 3, 11, 12, 300, 400, 50},
                      {1, 2, 3, 5, 5, 6, 255},
                      {0, 0, 0, 0, 7, 8, 255}};
  for (int32_t i = 0; i < 5; ++i) {
    const GrpStkEntry& g = gGrpStack[1 + i];
    EXPECT_EQ(g.sx1, e[i].x1) << i;
    EXPECT_EQ(g.sy1, e[i].y1) << i;
    EXPECT_EQ(g.sx2, e[i].x2) << i;
    EXPECT_EQ(g.sy2, e[i].y2) << i;
    EXPECT_EQ(g.dx1, e[i].dx) << i;
    EXPECT_EQ(g.dy1, e[i].dy) << i;
    EXPECT_EQ(g.opacity, e[i].op) << i;
  }
}

TEST_F(PictureCmdTest, BackgroundsFromBanks) {
  ASSERT_TRUE(Run(Grp(70, 0, "(\"BG02\", 3)") + "\n" + Grp(77, 0, "(3, 0)")));
  ExpectScreen(
      0, [&](int32_t x, int32_t y) { return SupportPixel(bg2_, x, y); }, "BGCHRDC");
  EXPECT_EQ(gGrpStack[1].kind, 77);
  EXPECT_EQ(gGrpStack[1].srcBank, 3);
  ASSERT_TRUE(Run(Grp(73, 1, "(\"BG01\", 0, 1)") + "\n" + Grp(10, 0) + "\n" +
                  Grp(73, 1, "(\"BG02\", 0, 200)") + "\n" +
                  Grp(78, 0, "(0 " + ListItem(0, "(\"CH01\")") + ")", 1)));
  const GrpStkEntry& keep = gGrpStack[GrpStkCount() - 3];
  EXPECT_EQ(keep.kind, 78);
  EXPECT_EQ(keep.srcBank, 31);
  EXPECT_EQ(BankPixel(0, 300, 400), BankPixel(31, 300, 400));
}

}  // namespace
