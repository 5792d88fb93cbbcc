// The bank copy and fill commands: every copy kind and mask form with the values it records, the
// whole-bank forms, copies within one bank, the RECT twins, fills as outlines and filled, and
// banks outside the script's.
#include <string>

#include "graphics/draw.h"
#include "graphics/grpstack.h"
#include "tests/support/graphics_cmd_fixture.h"

namespace {

// Runs script lines built by Grp and checks two results of each: the entry the command leaves on
// gGrpStack and the pixels in the banks. SetUp writes the source picture to a file that scripts
// load as PIC, and keeps it in pic_ for the expected colours. Prepare gives the commands that set
// up source and destination, and Last reads the newest entry. Tests that count entries over
// several scripts call GrpStkInit before each run, so that earlier entries do not add to the
// count.
class CopyCmdTest : public GrpCmdTest {
 protected:
  void SetUp() override {
    GrpCmdTest::SetUp();
    pic_ = SupportPicture(640, 480, 21, SupportAlpha::Varied);
    PutWithAlpha("PIC", pic_);
  }
  // Bank 2 holds the picture with its alpha; bank 3 is painted grey.
  std::string Prepare() const {
    // Each of these two commands leaves an entry of its own, so one copy after them brings a fresh
    // stack to 3.
    return Grp(70, 0, "(\"PIC\", 2)") + "\n" + Grp(31, 0, "(3, 100, 100, 100)");
  }
  // Needs at least one entry: with an empty stack the index would be -1.
  static const GrpStkEntry& Last() { return gGrpStack[GrpStkCount() - 1]; }
  PicImage pic_;
};

TEST_F(CopyCmdTest, CopyKindsAndTheirEntries) {
  struct Case {
    std::string line;
    int32_t copyKind, maskBank, invert, shift;
    uint32_t at;  // bank 3's pixel (8, 0) after the copy
  };
  const uint32_t grey = 0xFF646464;
  const uint32_t src = SupportPixel(pic_, 8, 0);  // alpha 255 there
  // In these rows the last digit of the command number is the copyKind expected. The 140 row names
  // mask bank 1, origin (4, 5), shift 3 and bias -20, and is the only one to expect an inverted
  // mask.
  const Case cases[] = {
      {Grp(100, 0, "(2, 3)"), 0, -1, 0, 8, src},
      {Grp(101, 2, "(0, 0, 639, 479, 2, 0, 0, 3)"), 1, -1, 0, 8, src},
      {Grp(120, 0, "(2, 3, 5)"), 0, 5, 0, 8, src},  // no such mask bank: no mask
      {Grp(140, 4, "(0, 0, 99, 99, 2, 0, 0, 3, 1, 4, 5, 3, -20)"), 0, 1, 1, 3, src},
      {Grp(102, 1, "(0, 0, 99, 99, 2, 0, 0, 3)"), 2, -1, 0, 8, src},
      {Grp(100, 1, "(2, 3, 0)"), 0, -1, 0, 8, grey},  // opacity 0 draws nothing
  };
  for (const Case& c : cases) {
    GrpStkInit();
    ASSERT_TRUE(Run(Prepare() + "\n" + c.line)) << c.line;
    ASSERT_EQ(GrpStkCount(), 3) << c.line;
    const GrpStkEntry& e = Last();
    EXPECT_EQ(e.srcBank, 2) << c.line;
    EXPECT_EQ(e.dstBank, 3) << c.line;
    EXPECT_EQ(e.copyKind, c.copyKind) << c.line;
    EXPECT_EQ(e.maskBank, c.maskBank) << c.line;
    EXPECT_EQ(e.maskInvert, c.invert) << c.line;
    EXPECT_EQ(e.maskShift, c.shift) << c.line;
    // Only the colour bytes are compared; the top byte is masked off on both sides.
    EXPECT_EQ(BankPixel(3, 8, 0) & 0xFFFFFF, c.at & 0xFFFFFF) << c.line;
  }
}

TEST_F(CopyCmdTest, MaskPlacementAndOpacityAreRecorded) {
  ASSERT_TRUE(
      Run(Prepare() + "\n" + Grp(141, 5, "(1, 2, 30, 40, 2, 5, 6, 3, 2, -7, 8, 4, -100, 77)")));
  const GrpStkEntry& e = Last();
  EXPECT_EQ(e.kind, 141);
  EXPECT_EQ(e.sx1, 1);
  EXPECT_EQ(e.sy2, 40);
  EXPECT_EQ(e.dx1, 5);
  EXPECT_EQ(e.dy1, 6);
  EXPECT_EQ(e.maskBank, 2);
  EXPECT_EQ(e.maskOriginX, -7);
  EXPECT_EQ(e.maskOriginY, 8);
  EXPECT_EQ(e.maskShift, 4);
  EXPECT_EQ(e.maskBias, -100);
  EXPECT_EQ(e.opacity, 77);
  EXPECT_EQ(e.copyKind, 1);
  EXPECT_EQ(e.maskInvert, 1);
}

TEST_F(CopyCmdTest, AWholeBankCopyFromAnEmptyBankIsScreenSized) {
  // Bank 4 is painted first, so a zero in its far corner proves that the copy reached it.
  ASSERT_TRUE(Run(Grp(31, 0, "(4, 1, 2, 3)") + "\n" + Grp(100, 0, "(9, 4)")));
  EXPECT_EQ(BankPixel(4, 639, 479), 0u);  // the empty bank 9 was made a zeroed screen
  EXPECT_EQ(Last().sx2, 639);
  EXPECT_EQ(Last().sy2, 479);
}

TEST_F(CopyCmdTest, ACopyWithinOneBankReadsTheUnchangedSource) {
  ASSERT_TRUE(Run(Grp(70, 0, "(\"PIC\", 2)")));
  // Source (10..59, 10..59) and destination (20..69, 30..79) overlap, so the expected pixels must
  // come from a snapshot. Pixel (30, 50) takes the old (20, 30), which the same copy overwrites.
  const std::vector<uint8_t> before = Pixels(2);
  ASSERT_TRUE(Run(Grp(100, 2, "(10, 10, 59, 59, 2, 20, 30, 2)")));
  for (int32_t y = 30; y < 80; ++y)
    for (int32_t x = 20; x < 70; ++x)
      ASSERT_EQ(BankPixel(2, x, y), SupportPixelAt(before.data(), 640, x - 10, y - 20))
          << x << "," << y;
}

TEST_F(CopyCmdTest, BanksOutsideTheScriptsDrawNothing) {
  for (const std::string& line : {Grp(100, 0, "(2, 16)"), Grp(100, 0, "(16, 2)"),
                                  Grp(201, 0, "(-1, 1, 1, 1)"), Grp(220, 0, "(20, 1, 1, 1, 0)")}) {
    GrpStkInit();
    ASSERT_TRUE(Run(line)) << line;
    EXPECT_EQ(GrpStkCount(), 0) << line;
  }
}

TEST_F(CopyCmdTest, FillsAndTheirEntries) {
  // Corners are inclusive: size 0 at (5, 6) gives the end corner (5, 6), so exactly one pixel is
  // painted, 10, 20, 30 becoming 0A141E.
  ASSERT_TRUE(Run(Grp(1201, 2, "(5, 6, 0, 0, 3, 10, 20, 30)")));  // RECTFILL of size 0
  EXPECT_EQ(BankPixel(3, 5, 6), 0xFF0A141Eu);
  EXPECT_EQ(BankPixel(3, 6, 6), 0u);
  EXPECT_EQ(BankPixel(3, 5, 7), 0u);
  const GrpStkEntry& e = Last();
  EXPECT_EQ(e.kind, 1201);
  EXPECT_EQ(e.dstBank, 3);
  EXPECT_EQ(e.dx1, 5);
  EXPECT_EQ(e.dy2, 6);
  EXPECT_EQ(e.copyKind, 1);
  EXPECT_EQ(e.maskShift, 8);
  // An outline of the whole bank, then a masked fill with its opacity.
  ASSERT_TRUE(
      Run(Grp(200, 0, "(4, 1, 2, 3)") + "\n" + Grp(241, 3, "(0, 0, 9, 9, 4, 7, 8, 9, 2, 99)")));
  EXPECT_EQ(BankPixel(4, 0, 200), 0xFF010203u);
  EXPECT_EQ(BankPixel(4, 639, 479), 0xFF010203u);
  EXPECT_EQ(BankPixel(4, 320, 240), 0u);
  // The masked fill ran last, so the outline is one entry below the top. That fill covers only
  // 0..9 in both directions and misses the three pixels sampled above.
  const GrpStkEntry& outline = gGrpStack[GrpStkCount() - 2];
  EXPECT_EQ(outline.copyKind, 0);
  EXPECT_EQ(outline.dx2, 639);
  const GrpStkEntry& masked = Last();
  EXPECT_EQ(masked.maskBank, 2);
  EXPECT_EQ(masked.maskInvert, 1);
  EXPECT_EQ(masked.opacity, 99);
  EXPECT_EQ(masked.red, 7);
  EXPECT_EQ(masked.blue, 9);
}

TEST_F(CopyCmdTest, UnlistedFormsStopTheScriptAndTheUnnamedCopiesDoNothing) {
  for (const std::string& line :
       {Grp(102, 2, "(1, 2)"), Grp(100, 4, "(1)"), Grp(221, 4, "(1)"), Grp(1120, 6, "(1)")}) {
    GrpStkInit();
    ClearLog();
    EXPECT_FALSE(Run(line)) << line;
    EXPECT_TRUE(StoppedUnhandled()) << line;
  }
  // Emptied again so that the zero count below speaks only for these four commands, which run
  // through without leaving an entry.
  GrpStkInit();
  for (int32_t op : {122, 142, 1122, 1142}) EXPECT_TRUE(Run(Grp(op, 0))) << op;
  EXPECT_EQ(GrpStkCount(), 0);
}

}  // namespace
