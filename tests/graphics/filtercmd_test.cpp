// The bank filter commands: each argument form with the values it records, negative and grey
// pixel for pixel, DARK as RGB with one level, masks straight and inverted, RECT twins, banks
// outside the script's and forms that do not exist.
#include <string>

#include "blit/tables.h"
#include "graphics/grpstack.h"
#include "graphics/maskbank.h"
#include "tests/support/graphics_cmd_fixture.h"

namespace {

// Each test builds script lines with Grp, runs them, and checks the entries recorded in gGrpStack,
// the pixels in the banks, or both. PIC is loaded into a bank first, and pic_ keeps the same
// pixels as the reference from which Grey and Nega work out the expected values. The mask banks
// are set up after the base fixture and released before it. Replaying the recorded entries must
// rebuild the same pictures.
class FilterCmdTest : public GrpCmdTest {
 protected:
  void SetUp() override {
    GrpCmdTest::SetUp();
    MaskInitBanks();
    pic_ = SupportPicture(640, 480, 31);
    PutOpaque("PIC", pic_);
  }
  void TearDown() override {
    MaskFreeBanks();
    GrpCmdTest::TearDown();
  }
  std::string Load() const { return Grp(70, 0, "(\"PIC\", 2)"); }
  // Needs at least one recorded entry; with an empty stack the index would be -1.
  static const GrpStkEntry& Last() { return gGrpStack[GrpStkCount() - 1]; }
  uint32_t Grey(int32_t x, int32_t y) const {
    const uint32_t p = SupportPixel(pic_, x, y);
    const int32_t g =
        (gMonoTableR[(p >> 16) & 0xFF] + gMonoTableG[(p >> 8) & 0xFF] + gMonoTableB[p & 0xFF]) >> 8;
    // Multiplying by 0x010101 repeats the level in all three colour bytes, 0x40 giving 0x404040,
    // while the alpha is carried over unchanged.
    return (p & 0xFF000000u) | uint32_t(g) * 0x010101u;
  }
  uint32_t Nega(int32_t x, int32_t y) const {
    const uint32_t p = SupportPixel(pic_, x, y);
    return (p & 0xFF000000u) | (~p & 0xFFFFFFu);
  }
  PicImage pic_;
};

TEST_F(FilterCmdTest, FormsAndTheirEntries) {
  struct Case {
    std::string line;
    int32_t kind, x1, y1, x2, y2, nega, mono, tone, maskBank, invert, marker;
  };
  // A form without a level records 255, and one without corners records the whole bank. The 1000
  // range takes a width and height instead of a second corner: 10, 20, 5, 3 ends at 10 + 5 - 1 =
  // 14 and 20 + 3 - 1 = 22, and a size of 0 counts as 1. Mask bank -1 means no mask; the 340s
  // differ from the 320s in recording invert 1.
  const Case cases[] = {
      {Grp(300, 0, "(2)"), 300, 0, 0, 639, 479, 255, 0, 0, -1, 0, 0},
      {Grp(301, 1, "(2, 90)"), 301, 0, 0, 639, 479, 0, 90, 0, -1, 0, 1},
      {Grp(300, 3, "(5, 6, 7, 8, 2, 40)"), 300, 5, 6, 7, 8, 40, 0, 0, -1, 0, 0},
      {Grp(303, 1, "(1, 2, 3, 4, 2, -60)"), 303, 1, 2, 3, 4, 0, 0, -60, -1, 0, 2},
      {Grp(321, 1, "(2, 3, 70)"), 321, 0, 0, 639, 479, 0, 70, 0, 3, 0, 1},
      {Grp(343, 1, "(0, 0, 9, 9, 2, 20, 1)"), 343, 0, 0, 9, 9, 0, 0, 20, 1, 1, 2},
      {Grp(1301, 2, "(10, 20, 0, 0, 2)"), 1301, 10, 20, 10, 20, 0, 255, 0, -1, 0, 1},
      {Grp(1340, 2, "(10, 20, 5, 3, 2, 0)"), 1340, 10, 20, 14, 22, 255, 0, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    GrpStkInit();
    ASSERT_TRUE(Run(Load() + "\n" + c.line));
    // One entry comes from the load and one from the filter, so Last is the filter's.
    ASSERT_EQ(GrpStkCount(), 2);
    const GrpStkEntry& e = Last();
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.dstBank, 2);
    EXPECT_EQ(e.dx1, c.x1);
    EXPECT_EQ(e.dy1, c.y1);
    EXPECT_EQ(e.dx2, c.x2);
    EXPECT_EQ(e.dy2, c.y2);
    EXPECT_EQ(e.nega, c.nega);
    EXPECT_EQ(e.mono, c.mono);
    EXPECT_EQ(e.toneR, c.tone);
    EXPECT_EQ(e.toneB, c.tone);
    EXPECT_EQ(e.maskBank, c.maskBank);
    EXPECT_EQ(e.maskInvert, c.invert);
    EXPECT_EQ(e.maskShift, 8);
    EXPECT_EQ(e.copyKind, c.marker);
    EXPECT_EQ(e.opacity, 255);
  }
}

TEST_F(FilterCmdTest, NegativeAndGreyPixelForPixel) {
  ASSERT_TRUE(Run(Load() + "\n" + Grp(300, 0, "(2)") + "\n" + Grp(70, 0, "(\"PIC\", 3)") + "\n" +
                  Grp(1301, 2, "(10, 20, 0, 0, 3)") + "\n" + Grp(1301, 2, "(30, 20, 4, 2, 3)")));
  for (int32_t y = 0; y < 480; y += 7)
    for (int32_t x = 0; x < 640; x += 5) ASSERT_EQ(BankPixel(2, x, y), Nega(x, y)) << x << "," << y;
  // A RECT twin of width and height 0 is one pixel.
  EXPECT_EQ(BankPixel(3, 10, 20), Grey(10, 20));
  EXPECT_EQ(BankPixel(3, 11, 20), SupportPixel(pic_, 11, 20));
  EXPECT_EQ(BankPixel(3, 10, 21), SupportPixel(pic_, 10, 21));
  // The loop covers one pixel more on each side of the 4 x 2 area, so an edge that is off by one
  // is caught.
  for (int32_t y = 19; y <= 22; ++y) {
    for (int32_t x = 29; x <= 34; ++x) {
      const bool in = x >= 30 && x <= 33 && y >= 20 && y <= 21;
      ASSERT_EQ(BankPixel(3, x, y), in ? Grey(x, y) : SupportPixel(pic_, x, y)) << x << "," << y;
    }
  }
}

TEST_F(FilterCmdTest, DarkIsRgbWithOneLevel) {
  ASSERT_TRUE(Run(Load() + "\n" + Grp(70, 0, "(\"PIC\", 3)") + "\n" +
                  Grp(302, 1, "(0, 0, 99, 99, 2, -70, -70, -70)") + "\n" +
                  Grp(303, 1, "(0, 0, 99, 99, 3, -70)")));
  EXPECT_EQ(Pixels(2), Pixels(3));
  // Without this check the two banks would also be equal if neither command had done anything.
  EXPECT_NE(BankPixel(2, 50, 50), SupportPixel(pic_, 50, 50));
  // Entries 0 and 1 are the two loads. Each filter keeps its own command number although the
  // pixels agree.
  EXPECT_EQ(gGrpStack[2].kind, 302);
  EXPECT_EQ(gGrpStack[3].kind, 303);
}

TEST_F(FilterCmdTest, MaskedFiltersFollowTheMaskBank) {
  // Mask bank 0: level 255 in the left half of a 2 x 1 tile, 0 in the right.
  PutFile("M00/HALF.M00", PicWriteM00(2, 1, Bytes({255, 0})));
  ASSERT_TRUE(Run(Load() + "\n" + Grp(70, 0, "(\"PIC\", 3)") + "\n" + Grp(70, 0, "(\"PIC\", 4)") +
                  "\n" + Grp(20, 0, "(\"HALF\", 0)") + "\n" + Grp(320, 0, "(2, 0)") + "\n" +
                  Grp(340, 0, "(3, 0)") + "\n" + Grp(321, 0, "(4, 2)")));
  // The two-pixel mask repeats across the picture, so even columns have level 255 and odd ones 0.
  // The straight form changes the even columns and the inverted form the odd ones.
  for (int32_t x = 0; x < 8; ++x) {
    const uint32_t plain = SupportPixel(pic_, x, 5);
    EXPECT_EQ(BankPixel(2, x, 5), x % 2 == 0 ? Nega(x, 5) : plain) << x;
    EXPECT_EQ(BankPixel(3, x, 5), x % 2 == 1 ? Nega(x, 5) : plain) << x;
    EXPECT_EQ(BankPixel(4, x, 5), Grey(x, 5)) << "an unloaded mask bank: no mask";
  }
  // The replay draws the same after a load.
  const auto before = AllBanks();
  // Both the mask and the three pictures are dropped, so the replay has to load them again from
  // what the entries record.
  MaskFreeBanks();
  for (int32_t b = 2; b <= 4; ++b) BankFree(b);
  GrpStkReplay();
  EXPECT_EQ(AllBanks(), before);
}

TEST_F(FilterCmdTest, BanksOutsideTheScriptsAndFormsThatDoNotExist) {
  // A bank number out of range is not a script error: the run succeeds, but no entry is recorded.
  ASSERT_TRUE(Run(Grp(300, 0, "(16)") + "\n" + Grp(301, 1, "(-1, 10)")));
  EXPECT_EQ(GrpStkCount(), 0);
  for (int32_t kind : {300, 302, 323}) {
    ASSERT_FALSE(Run(Grp(kind, 4, "(2, 3, 4, 5, 6)"))) << kind;
    EXPECT_TRUE(StoppedUnhandled()) << kind;
    // Each round must find its own stop in the log, not the one left by the previous kind.
    ClearLog();
  }
}

}  // namespace
