// Bank drawing operations: copies with the overlap rule, swaps, sizes, text, pixels, and the
// marks every write into bank 0 leaves in the dirty-cell map.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/draw.h"
#include "graphics/grpstack.h"
#include "tests/support/graphics_fixture.h"

namespace {

// Banks are filled with pictures of differing pixels, one drawing operation is run, and the result
// is compared with a snapshot, a second bank or the source picture. Writes into bank 0 are also
// checked through the cells they mark, read as text by MergedRects, which empties them for the
// next check. The banks, gScreenBankChanged and gFullRedraw are globals, so later steps of a test
// build on what earlier ones left.
class DrawTest : public GrpTest {
 protected:
  // Gives the bank a 640 x 480 picture whose pixels all differ.
  static void Pattern(int32_t bank, uint32_t seed) {
    PicImage p = SupportPicture(640, 480, seed);
    // The bank must have its full size before the copy below, which writes 640 x 480 x 4 bytes
    // without a check of its own.
    BankEnsureSize(bank, 640, 480, kGrpBankCount);
    std::memcpy(gBankTable[bank].pixels.data, p.bgra.data(), p.bgra.size());
  }
  static std::vector<uint8_t> Copy(int32_t bank) {
    const GrpBank& b = gBankTable[bank];
    const auto* p = static_cast<const uint8_t*>(b.pixels.data);
    // Widening to size_t first keeps the byte count from being computed in 32 bits. The size comes
    // from the bank itself, so banks of different byte counts compare unequal.
    return std::vector<uint8_t>(p, p + size_t(b.width) * b.height * 4);
  }
};

TEST_F(DrawTest, ComposeWithinOneBankReadsTheUnchangedSource) {
  // Moves of the rectangle (10, 10)-(50, 50): each result must equal the same copy made from a
  // second bank holding the unchanged picture.
  struct Move {
    // The 41 x 41 source overlaps most of these targets in different directions: a copy towards
    // (20, 20) overwrites source pixels that a top-down pass has yet to read, while (0, 0) has the
    // opposite problem. (200, 200) does not overlap at all.
    int32_t x, y;
  } moves[] = {{20, 20}, {0, 0}, {0, 20}, {20, 0}, {30, 5}, {200, 200}};
  for (const Move& m : moves) {
    // All three banks are refilled for each move, since the previous one changed banks 3 and 5.
    Pattern(3, 1);
    Pattern(4, 1);
    Pattern(5, 1);
    BankComposeRect(
        {.x1 = 10, .y1 = 10, .x2 = 50, .y2 = 50, .srcBank = 3, .x = m.x, .y = m.y, .dstBank = 3});
    BankComposeRect(
        {.x1 = 10, .y1 = 10, .x2 = 50, .y2 = 50, .srcBank = 4, .x = m.x, .y = m.y, .dstBank = 5});
    EXPECT_EQ(Copy(3), Copy(5)) << m.x << "," << m.y;
  }
}

TEST_F(DrawTest, ComposeIntoTheScreenMarksTheDestination) {
  Pattern(2, 4);
  BankComposeRect({.x1 = 30,
                   .y1 = 20,
                   .x2 = 10,
                   .y2 = 5,
                   .srcBank = 2,
                   .x = 100,
                   .y = 100,
                   .dstBank = 0,
                   .copyKind = 1});
  EXPECT_EQ(gScreenBankChanged, 1);
  // The reversed corners describe 21 x 16 pixels, so the copy covers (100, 100)-(120, 115), which
  // rounds out to these cells. Source pixel (10, 5) is the one that lands on (100, 100).
  EXPECT_EQ(MergedRects(), "96,96,127,119");
  EXPECT_EQ(BankPixel(0, 100, 100), BankPixel(2, 10, 5));
  BankComposeRect({.x1 = 700, .y1 = 0, .x2 = 800, .y2 = 10, .srcBank = 2, .dstBank = 0});
  EXPECT_EQ(MergedRects(), "") << "outside the source: nothing";
  // The flag was raised by the first copy and has to be lowered by hand before a copy into another
  // bank can show that it leaves it alone.
  gScreenBankChanged = 0;
  BankComposeRect({.srcBank = 2, .dstBank = 7});
  EXPECT_EQ(gScreenBankChanged, 0);
  EXPECT_EQ(MergedRects(), "");
}

TEST_F(DrawTest, MaskLevelOfBiasAndShift) {
  // Bias is held to -255..255 and shift to at most 8; the level is then bias x 256 >> shift,
  // capped at 255 above but not below. So -255 with shift 0 gives -65280, while 255 with shift 3
  // would give 8160 and is cut to 255. For -999 and 9 the inputs become -255 and 8, giving -255.
  struct Case {
    int32_t bias, shift, level;
  } cases[] = {{-255, 8, -255}, {-255, 0, -65280}, {255, 8, 255},   {255, 0, 255},
               {255, 3, 255},   {0, 8, 0},         {-999, 9, -255}, {999, -1, 255}};
  for (const Case& c : cases)
    EXPECT_EQ(BankMaskLevel(c.bias, c.shift), c.level) << c.bias << "," << c.shift;
}

TEST_F(DrawTest, SwapRectOfTwoWholeBanksSwapsThePictures) {
  Pattern(0, 1);
  Pattern(3, 2);
  std::vector<uint8_t> screen = Copy(0), three = Copy(3);
  BankSwapRect(0, 0, 639, 479, 0, 0, 0, 3);
  EXPECT_EQ(Copy(0), three);
  EXPECT_EQ(Copy(3), screen);
  EXPECT_EQ(MergedRects(), "0,0,639,479");
  // A part: the rectangle of bank 3 and the area of bank 0 at (600, 470) change places, clipped.
  BankSwapRect(0, 0, 99, 19, 3, 600, 470, 0);
  // After the first swap bank 3 holds the old screen, so its corner pixel arrives here. Only 40 x
  // 10 pixels fit at (600, 470), and row 470 rounds up to the cell starting at 464.
  EXPECT_EQ(BankPixel(0, 600, 470), SupportPixelAt(screen.data(), 640, 0, 0));
  EXPECT_EQ(BankPixel(3, 0, 0), SupportPixelAt(three.data(), 640, 600, 470));
  EXPECT_EQ(MergedRects(), "600,464,639,479");
}

TEST_F(DrawTest, GetPixelOutsideOrEmptyIsZero) {
  Pattern(2, 5);
  int32_t b, g, r;
  BankGetPixel(2, 3, 4, &b, &g, &r);
  uint32_t v = BankPixel(2, 3, 4);
  EXPECT_EQ(b, int32_t(v & 255));
  EXPECT_EQ(g, int32_t((v >> 8) & 255));
  EXPECT_EQ(r, int32_t((v >> 16) & 255));
  // The variables still hold the previous reading, so a zero sum shows that a refused read writes
  // its outputs too.
  for (auto [bank, x, y] :
       {std::tuple{2, 640, 0}, {2, -1, 0}, {2, 0, 480}, {9, 0, 0}, {40, 0, 0}}) {
    BankGetPixel(bank, x, y, &b, &g, &r);
    EXPECT_EQ(b + g + r, 0);
  }
  EXPECT_EQ(gBankTable[9].pixels.handle, nullptr) << "reading allocates nothing";
}

TEST_F(DrawTest, SizesOfAllocAndCopyBank) {
  // The cases run in order on shared banks. Sizes below 640 x 480 are raised to it, but a width
  // that is too large falls back to 640 instead of being cut to a limit: 20000 x 500 becomes 640 x
  // 500. Bank 0 keeps the screen's size whatever is asked.
  struct Case {
    const char* name;
    void (*run)();
    int32_t bank, width, height;
  } cases[] = {
      {"alloc 100 x 100", [] { BankAlloc(5, 100, 100); }, 5, 640, 480},
      {"alloc 2000 x 500", [] { BankAlloc(5, 2000, 500); }, 5, 2000, 500},
      {"alloc 20000 x 500", [] { BankAlloc(5, 20000, 500); }, 5, 640, 500},
      {"alloc into the screen", [] { BankAlloc(0, 2000, 2000); }, 0, 640, 480},
      {"copy 2000 x 480", [] { BankCopyBank(1, 0, 0, 1999, 479, 6, 0); }, 6, 2000, 480},
      {"copy 100 x 100", [] { BankCopyBank(1, 100, 100, 1, 1, 6, 0); }, 6, 640, 480},
      {"copy whole of an empty bank", [] { BankCopyBank(12, 0, 0, 0, 0, 6, 1); }, 6, 640, 480},
      {"copy 7000 x 480", [] { BankCopyBank(1, 0, 0, 6999, 479, 6, 0); }, 6, 640, 480},
      {"release the next bank", [] { BankRelease(1); }, 1, 640, 480},
  };
  for (const Case& c : cases) {
    c.run();
    EXPECT_EQ(gBankTable[c.bank].width, c.width) << c.name;
    EXPECT_EQ(gBankTable[c.bank].height, c.height) << c.name;
    EXPECT_NE(gBankTable[c.bank].pixels.data, nullptr) << c.name;
  }
  // Bank 6 loses its picture on release, unlike bank 1 in the last case, which still has a 640 x
  // 480 one.
  BankRelease(6);
  EXPECT_EQ(gBankTable[6].pixels.handle, nullptr);
}

TEST_F(DrawTest, CopyBankFromACornerAndOntoItself) {
  Pattern(1, 9);
  std::vector<uint8_t> before = Copy(1);
  BankCopyBank(1, 100, 100, 199, 199, 6, 0);
  EXPECT_EQ(BankPixel(6, 0, 0), SupportPixelAt(before.data(), 640, 100, 100));
  // The rectangle asked for is 100 x 100, but the new bank is 640 x 480 and is filled as far as
  // the source reaches: 640 - 100 = 540 columns and 380 rows. Column 540 is therefore the first
  // empty one.
  EXPECT_EQ(BankPixel(6, 539, 379), SupportPixelAt(before.data(), 640, 639, 479));
  EXPECT_EQ(BankPixel(6, 540, 0), 0u);
  BankCopyBank(1, 0, 0, 0, 0, 1, 1);
  EXPECT_EQ(Copy(1), before);
  // The corners 10 and 9 are put in order first, so the copy starts at column 9.
  BankCopyBank(1, 10, 0, 9, 0, 1, 0);  // a part of a bank onto itself goes through a new picture
  EXPECT_EQ(BankPixel(1, 0, 0), SupportPixelAt(before.data(), 640, 9, 0));
  // Cleared first so that the 1 below can only come from replacing the whole screen picture.
  gFullRedraw = 0;
  BankCopyBank(1, 0, 0, 0, 0, 0, 1);
  EXPECT_EQ(gFullRedraw, 1);
}

TEST_F(DrawTest, TextAdvancesByCharacterWidthAndStopsAtACutCharacter) {
  // The marks reach one character size past the advance: for ABC, 100 + 36 + 24 = 160, in the cell
  // ending at 167. Empty text still marks up to 124, in the cell ending at 127, and a cut
  // character adds no advance.
  struct Case {
    const char* text;
    const char* marked;
  } cases[] = {
      {"ABC", "96,48,167,79"},  // 3 x 12 pixels at size 24
      {"\x82\xa0"
       "A",
       "96,48,167,79"},           // あ (24) and A (12)
      {"A\x82", "96,48,143,79"},  // a lead byte cut off from its trail byte ends it
      {"", "96,48,127,79"},
  };
  for (const Case& c : cases) {
    BankDrawText(c.text, 0, 100, 50, 24, 300, -5, 0, 0);
    EXPECT_EQ(MergedRects(), c.marked) << c.text;
  }
  // Null text marks nothing, unlike the empty string above.
  BankDrawText(nullptr, 0, 0, 0, 24, 0, 0, 0, 0);
  EXPECT_EQ(MergedRects(), "");
  // A script's position at the ends of the range: the glyph corners lie outside the bank.
  for (auto [x, y] : {std::pair{2147483640, 0}, std::pair{0, INT32_MAX}, std::pair{INT32_MIN, 0}}) {
    // 2147483640 + 24 does not fit in 32 bits; a wrapped corner could paint near the origin, which
    // is why pixel (0, 0) is watched.
    BankDrawText("AB", 0, x, y, 24, 255, 255, 255, 0);
    EXPECT_EQ(BankPixel(0, 0, 0), 0u) << x << "," << y;
  }
}

TEST_F(DrawTest, PaintFilterAndPixelsMarkTheScreen) {
  BankPaintRect({.x1 = 10, .y1 = 10, .x2 = 20, .y2 = 20, .bank = 0, .red = 255, .kind = 1});
  EXPECT_EQ(BankPixel(0, 15, 15), 0xFFFF0000u);
  EXPECT_EQ(MergedRects(), "8,8,23,23");
  BankPaintRect({.x1 = 10, .y1 = 10, .x2 = 20, .y2 = 20, .bank = 0, .green = 255, .kind = 0});
  EXPECT_EQ(BankPixel(0, 15, 15), 0xFFFF0000u) << "an outline leaves the inside";
  EXPECT_EQ(BankPixel(0, 10, 15), 0xFF00FF00u);
  // Drops the outline's marks, which would otherwise be taken for marks of the next call.
  MergedRects();
  BankPaintRect({.x1 = 10, .y1 = 10, .x2 = 20, .y2 = 20, .bank = 0, .kind = 2});
  EXPECT_EQ(MergedRects(), "") << "another kind paints nothing";
  BankFilterRect({.x1 = 10, .y1 = 10, .x2 = 20, .y2 = 20, .bank = 0, .nega = 255});
  // The fill left red, FF0000, inside, and its full negative is 00FFFF.
  EXPECT_EQ(BankPixel(0, 15, 15) & 0xFFFFFF, 0x00FFFFu);
  EXPECT_EQ(MergedRects(), "8,8,23,23");
  BankPutPixel(0, 639, 479, 1, 2, 3, 255);
  EXPECT_EQ(BankPixel(0, 639, 479), 0xFF010203u);
  EXPECT_EQ(MergedRects(), "632,472,639,479");
  BankPutPixel(4, 0, 0, 1, 2, 3, 0);
  EXPECT_EQ(BankPixel(4, 0, 0), 0u) << "alpha 0 paints nothing; the bank was allocated";
}

TEST_F(DrawTest, StretchWithinOneBankReadsTheUnchangedSource) {
  Pattern(3, 2);
  Pattern(4, 2);
  Pattern(5, 2);
  BankStretch(0, 0, 99, 99, 3, 50, 50, 249, 249, 3, 255, 0);
  BankStretch(0, 0, 99, 99, 4, 50, 50, 249, 249, 5, 255, 0);
  EXPECT_EQ(Copy(3), Copy(5));
  BankStretch(0, 0, 9, 9, 4, 0, 0, 19, 19, 0, 255, 0);
  // Ten pixels stretched over twenty double each one, so (1, 1) still shows source pixel (0, 0).
  EXPECT_EQ(BankPixel(0, 1, 1), BankPixel(4, 0, 0));
  EXPECT_EQ(MergedRects(), "0,0,23,23");
}

TEST_F(DrawTest, CopiesFromAnOutsidePicture) {
  PicImage p = SupportPicture(30, 20, 6);
  // A name is planted so that the check below can see the copy clear it.
  strcpy(gBgName, "BG01");
  // Four corners of -1 select the whole 30 x 20 picture; placed at (5, 6) it ends at (34, 25).
  BankCopyFromPixels(-1, -1, -1, -1, p.bgra.data(), 0, 30, 20, 5, 6, 7, 1);
  EXPECT_EQ(BankPixel(7, 5, 6), SupportPixel(p, 0, 0));
  EXPECT_EQ(BankPixel(7, 34, 25), SupportPixel(p, 29, 19));
  EXPECT_EQ(BankPixel(7, 35, 25), 0u);
  EXPECT_EQ(MergedRects(), "0,0,39,31") << "marked whatever the bank";
  EXPECT_EQ(gBgName[0], '\0');
  // Column 40 lies beyond the picture's width of 30, so pixel (0, 0), untouched by the first copy,
  // must stay empty.
  BankCopyFromPixels(40, 0, 50, 5, p.bgra.data(), 0, 30, 20, 0, 0, 7, 0);
  EXPECT_EQ(BankPixel(7, 0, 0), 0u) << "outside the picture: nothing";
  BankStretchFromPixels(-1, -1, -1, -1, p.bgra.data(), 30, 20, 0, 0, 59, 39, 8, 1);
  EXPECT_EQ(BankPixel(8, 59, 39), SupportPixel(p, 29, 19));
  EXPECT_EQ(MergedRects(), "0,0,63,39");
}

}  // namespace
