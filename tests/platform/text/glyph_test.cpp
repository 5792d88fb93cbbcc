// 1-bit glyphs: the box provider bit for bit, and the installed IPA faces behind the Windows names.
#include <gtest/gtest.h>

#include <vector>

#include "platform/plat_glyph.h"
#include "platform/plat_glyph_host.h"

namespace {

// Tests the glyph calls in two ways: against a small table of boxes whose metrics and bits are
// known exactly, and against real fonts, where only bounds and proportions can be checked. In
// both, a font is created for a face and cell height, asked for a glyph's size and metrics with no
// buffer, then asked again to draw into one of that size. The BoxGlyphs fixture swaps the table in
// and out around each test, so the InstalledGlyphs tests see the real faces. Face names are CP932
// bytes.
const char kGothic[] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック
const char kMincho[] = "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9";                  // ＭＳ 明朝

// The leftmost pixel is the highest bit of its byte: x = 9 is bit 6 of the second byte. The pitch
// is in bytes.
bool Bit(const std::vector<uint8_t>& picture, int32_t pitch, int32_t x, int32_t y) {
  return (picture[y * pitch + x / 8] >> (7 - x % 8)) & 1;
}

class BoxGlyphs : public ::testing::Test {
 protected:
  void SetUp() override { PlatHostUseGlyphBoxes(&boxes); }
  // Without this the table would stay in use for later tests, and the installed face names would
  // be refused.
  void TearDown() override { PlatHostUseGlyphBoxes(nullptr); }

  static constexpr const char* kFaces[1] = {"BOX"};
  // '#' is a set pixel and '.' a clear one; an entry without rows is drawn as a full box.
  static constexpr const char* kRing[3] = {"###", "#.#", "###"};
  // A code of -1 matches any code and a cellHeight of 0 any height. The general entries stand
  // before the more specific ones, so a search that took the first match would fail the test
  // below.
  static constexpr PlatGlyphBox kGlyphs[5] = {
      {.code = -1,
       .cellHeight = 0,
       .width = 2,
       .height = 2,
       .originX = 0,
       .originY = 2,
       .advance = 3},
      {.code = 0x82A0,
       .cellHeight = 0,
       .width = 3,
       .height = 3,
       .originX = 1,
       .originY = 5,
       .advance = 8,
       .rows = kRing},
      {.code = 0x82A0,
       .cellHeight = 40,
       .width = 33,
       .height = 2,
       .originX = -1,
       .originY = 7,
       .advance = 9},
      {.code = -1,
       .cellHeight = 40,
       .width = 5,
       .height = 1,
       .originX = 0,
       .originY = 1,
       .advance = 6},
      {.code = 0x82A2, .cellHeight = 0, .width = 4, .height = 4, .failing = 1},
  };
  // The numbers are the count of faces, the descent of 3 that the fonts report, and the count of
  // glyphs; the counts must follow the arrays.
  PlatGlyphBoxes boxes{kFaces, 1, 3, kGlyphs, 5};
};

TEST_F(BoxGlyphs, PicksTheMostSpecificEntryAndPadsRowsToFourBytes) {
  struct Case {
    int32_t cell, code;
    int32_t width, height, originX, originY, advance;
  } cases[] = {
      {24, 0x82A0, 3, 3, 1, 5, 8},    // the code's own entry at any height
      {40, 0x82A0, 33, 2, -1, 7, 9},  // the code's entry for that height
      {24, 0x41, 2, 2, 0, 2, 3},      // any code, any height
      {40, 0x41, 5, 1, 0, 1, 6},      // any code at that height
  };
  for (const Case& c : cases) {
    PlatGlyphFont* font = PlatGlyphFontCreate("BOX", c.cell);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(PlatGlyphFontDescent(font), 3);
    PlatGlyphMetrics m{};
    // With no buffer the call only reports the bytes needed and fills the metrics. A row of 33
    // pixels needs 5 bytes and is padded to 8, so two rows take 16.
    const int32_t bytes = PlatGlyphGet(font, c.code, &m, nullptr, 0);
    EXPECT_EQ(bytes, PlatGlyphPitch(c.width) * c.height) << c.cell << " " << c.code;
    EXPECT_EQ(PlatGlyphPitch(c.width), c.width > 32 ? 8 : 4);
    EXPECT_EQ(m.width, c.width);
    EXPECT_EQ(m.height, c.height);
    EXPECT_EQ(m.originX, c.originX);
    EXPECT_EQ(m.originY, c.originY);
    EXPECT_EQ(m.advance, c.advance);
    PlatGlyphFontDelete(font);
  }
  EXPECT_EQ(PlatHostGlyphFontsAlive(), 0);
}

TEST_F(BoxGlyphs, DrawsTheRowsGivenOrTheWholeBox) {
  PlatGlyphFont* font = PlatGlyphFontCreate("BOX", 24);
  PlatGlyphMetrics m{};
  // The 0xEE fill proves that the padding is written too: the loop below checks all 32 bits of a
  // row, though the ring is only 3 wide.
  std::vector<uint8_t> picture(12, 0xEE);
  ASSERT_EQ(PlatGlyphGet(font, 0x82A0, &m, picture.data(), 12), 12);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 32; ++x)
      EXPECT_EQ(Bit(picture, 4, x, y), x < 3 && !(x == 1 && y == 1)) << x << "," << y;
  // A buffer too small is left alone.
  std::vector<uint8_t> small(11, 0xEE);
  // The return value is still the size needed, so a caller must compare it with its buffer to know
  // whether anything was drawn.
  EXPECT_EQ(PlatGlyphGet(font, 0x82A0, &m, small.data(), 11), 12);
  EXPECT_EQ(small[0], 0xEE);
  PlatGlyphFontDelete(font);
}

TEST_F(BoxGlyphs, RefusesUnknownFacesAndFailingGlyphs) {
  // While the boxes are in use, only the faces they list exist.
  EXPECT_EQ(PlatGlyphFontCreate(kGothic, 24), nullptr);
  EXPECT_EQ(PlatGlyphFontCreate("BOX", 0), nullptr);
  PlatGlyphFont* font = PlatGlyphFontCreate("BOX", 24);
  PlatGlyphMetrics m{.width = 77, .height = 0, .originX = 0, .originY = 0, .advance = 0};
  EXPECT_EQ(PlatGlyphGet(font, 0x82A2, &m, nullptr, 0), -1);
  // A failing glyph leaves the caller's metrics as they were.
  EXPECT_EQ(m.width, 77);
  PlatGlyphFontDelete(font);
}

// The installed faces: what the cell height and the metrics of a real face come to.
struct Drawn {
  PlatGlyphMetrics m;
  std::vector<uint8_t> picture;
  // Number of set pixels, 0 for a blank glyph.
  int32_t set = 0;
};

// Asks for the size, then draws into a buffer of exactly that size; both calls must agree on it. A
// code without a glyph returns an empty picture with set at 0, so callers that expect ink fail on
// the count.
Drawn Draw(PlatGlyphFont* font, int32_t code) {
  Drawn d{};
  const int32_t bytes = PlatGlyphGet(font, code, &d.m, nullptr, 0);
  if (bytes < 0) return d;
  d.picture.assign(bytes, 0);
  EXPECT_EQ(PlatGlyphGet(font, code, &d.m, d.picture.data(), bytes), bytes);
  const int32_t pitch = PlatGlyphPitch(d.m.width);
  for (int32_t y = 0; y < d.m.height; ++y)
    for (int32_t x = 0; x < d.m.width; ++x) d.set += Bit(d.picture, pitch, x, y);
  return d;
}

TEST(InstalledGlyphs, WindowsNamesDrawJapaneseWithinTheCell) {
  for (const char* face : {kGothic, kMincho}) {
    for (int32_t cell : {24, 94}) {
      PlatGlyphFont* font = PlatGlyphFontCreate(face, cell);
      ASSERT_NE(font, nullptr) << "the IPA faces are installed by ./run";
      const int32_t descent = PlatGlyphFontDescent(font);
      EXPECT_GT(descent, 0);
      EXPECT_LT(descent, cell / 3);
      for (int32_t code : {0x82A0, 0x88A2, 0x8341, 0x41, 0xB1}) {  // あ 亜 ア A ｱ
        const Drawn d = Draw(font, code);
        EXPECT_GT(d.set, 0) << code;
        // originY is the top edge above the baseline, and the baseline lies descent pixels above
        // the bottom of the cell. Top and bottom may each pass the cell by one pixel for rounding.
        EXPECT_LE(d.m.originY, cell - descent + 1) << code;
        EXPECT_GE(d.m.originY - d.m.height, -descent - 1) << code;
        EXPECT_LE(d.m.width, cell) << code;
      }
      // Half-width characters advance by half a full-width one.
      EXPECT_NEAR(Draw(font, 0xB1).m.advance * 2, Draw(font, 0x8341).m.advance, 2);
      PlatGlyphFontDelete(font);
    }
  }
}

TEST(InstalledGlyphs, SpacesAreBlankAndBadCodesHaveNoGlyph) {
  PlatGlyphFont* font = PlatGlyphFontCreate(kGothic, 24);
  ASSERT_NE(font, nullptr);
  for (int32_t code : {0x20, 0x8140}) {
    const Drawn d = Draw(font, code);
    // A space is a blank picture of one pixel, not a missing glyph: the call succeeds, and the
    // advance still moves the pen.
    EXPECT_EQ(d.m.width, 1);
    EXPECT_EQ(d.m.height, 1);
    EXPECT_EQ(d.set, 0);
    EXPECT_GT(d.m.advance, 0);
  }
  PlatGlyphMetrics m{};
  // Control codes, a double-byte code with an impossible trail byte and values beyond two bytes
  // are refused. So is -1, which means any code only inside the box table.
  for (int32_t code : {0x1F, 0x7F, 0x80, 0x81FF, 0xFFFF, 0x10000, -1})
    EXPECT_EQ(PlatGlyphGet(font, code, &m, nullptr, 0), -1) << code;
  PlatGlyphFontDelete(font);
}

TEST(InstalledGlyphs, AFourTimesHigherCellGivesAboutFourTimesTheGlyph) {
  PlatGlyphFont* small = PlatGlyphFontCreate(kGothic, 24);
  PlatGlyphFont* big = PlatGlyphFontCreate(kGothic, 94);
  const Drawn a = Draw(small, 0x88A2), b = Draw(big, 0x88A2);
  // Multiplying before dividing keeps the fraction: a height of 20 gives 78, whereas 94 / 24 taken
  // first would be 3 and give 60.
  EXPECT_NEAR(b.m.height, a.m.height * 94 / 24, 4);
  EXPECT_NEAR(b.m.advance, a.m.advance * 94 / 24, 4);
  PlatGlyphFontDelete(small);
  PlatGlyphFontDelete(big);
}

}  // namespace
