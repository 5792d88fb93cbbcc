// Fonts and glyphs over the box provider: the font cache, the reductions bit for bit, drawing with
// shadows and blending, and the keep cache.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "blit/tables.h"
#include "core/services/mem.h"
#include "graphics/font.h"
#include "platform/plat_dialog_host.h"
#include "platform/plat_glyph_host.h"

namespace {

constexpr const char* kFaces[] = {"BOX", "OTHER"};

// A 4 x 3 glyph with its top 5 above the baseline, offset 1 to the right of the pen.
constexpr const char* kZ[] = {"##.#", ".#..", "#..#"};

const PlatGlyphBox kGlyphs[] = {
    {.code = -1,
     .cellHeight = 0,
     .width = 4,
     .height = 3,
     .originX = 1,
     .originY = 5,
     .advance = 8,
     .rows = kZ,
     .failing = 0},
    {.code = 0x82A2,
     .cellHeight = 0,
     .width = 1,
     .height = 1,
     .originX = 0,
     .originY = 0,
     .advance = 0,
     .rows = nullptr,
     .failing = 1},
    // A glyph as large as the biggest cell, wider than the unpack block's fixed room.
    {.code = 0x88A2,
     .cellHeight = 254,
     .width = 300,
     .height = 300,
     .originX = -5,
     .originY = 250,
     .advance = 254,
     .rows = nullptr,
     .failing = 0},
};

class Fonts : public ::testing::Test {
 protected:
  void SetUp() override {
    BltBuildTables();
    faces = {"BOX", "OTHER"};
    PlatHostSeedFontFaces(&faces);
    PlatHostUseGlyphBoxes(&boxes);
    FontInit();
    std::strcpy(gFontFace, "BOX");
    std::strcpy(gFontUserFace, "BOX");
    gFontBold = 0;
  }
  void TearDown() override {
    FontRelease();
    EXPECT_EQ(PlatHostGlyphFontsAlive(), 0);
    PlatHostUseGlyphBoxes(nullptr);
    PlatHostSeedFontFaces(nullptr);
    BltFreeTables();
  }

  // The glyph of the default box at a quality, as rows of level digits.
  std::vector<std::string> Levels(int32_t quality, int32_t bold, FontGlyph* out) {
    gFontBold = bold;
    EXPECT_GE(FontSelect("BOX", 20, 0, quality), 0);
    FontGlyph g{};
    EXPECT_EQ(FontGetGlyph(0x41, &g), 1);
    *out = g;
    std::vector<std::string> rows;
    for (int32_t y = 0; y < g.height; ++y) {
      std::string row;
      for (int32_t x = 0; x < g.width; ++x) row += "0123456789abcdefg"[g.levels[y * g.width + x]];
      rows.push_back(row);
    }
    return rows;
  }

  std::vector<std::string> faces;
  PlatGlyphBoxes boxes{kFaces, 2, 3, kGlyphs, 3};
};

TEST_F(Fonts, SelectionHoldsTheSizeAndRendersAtTheQualitysHeight) {
  struct Case {
    int32_t size, quality, height;
  } cases[] = {{2, 0, 4}, {100, 0, 64}, {24, 0, 24}, {24, 1, 47}, {24, 2, 94}, {64, 2, 254}};
  for (const Case& c : cases) {
    ASSERT_EQ(FontSelect(nullptr, c.size, 1, c.quality), 0) << c.size;
    EXPECT_EQ(gFontCache[gFontCurrent].height, c.height) << c.size << " q" << c.quality;
    EXPECT_EQ(gFontSize, c.height == 254 || c.size > 64 ? 64 : std::max(c.size, 4));
    EXPECT_EQ(gFontQuality, c.quality);
    EXPECT_EQ(gFontDescent, 3);
  }
  // The same font again counts a use of its entry and answers that entry.
  const int32_t current = gFontCurrent, uses = gFontCache[current].useCount;
  EXPECT_EQ(FontSelect(nullptr, -1, -1, -1), current);
  EXPECT_EQ(gFontCache[current].useCount, uses + 1);
}

TEST_F(Fonts, ANinthFontEvictsTheLeastUsedAndAFrequentOneSurvives) {
  for (int32_t size = 10; size < 18; ++size) ASSERT_EQ(FontSelect(nullptr, size, 1, 0), 0);
  for (int32_t i = 0; i < 5; ++i) FontSelect(nullptr, 10, 1, 0);  // size 10: often used
  for (int32_t i = 0; i < 3; ++i) {
    FontSelect(nullptr, 12 + i, 1, 0);  // sizes 12..14 used once more; 11 and 15..17 not
    FontSelect(nullptr, 12 + i, 1, 0);
  }
  ASSERT_EQ(FontSelect(nullptr, 30, 1, 0), 0);
  EXPECT_EQ(PlatHostGlyphFontsAlive(), kFontCacheCount);
  std::vector<int32_t> heights;
  for (const FontCacheEntry& e : gFontCache) heights.push_back(e.height);
  // Size 11 was the first of the least used; everything else stays.
  EXPECT_EQ(heights, (std::vector<int32_t>{10, 30, 12, 13, 14, 15, 16, 17}));
}

TEST_F(Fonts, ReductionsSpreadAndSumBlocks) {
  FontGlyph g{};
  // Plain: the glyph as it is, 0 or 1 a pixel, origin y counted from the cell's bottom.
  EXPECT_EQ(Levels(0, 0, &g), (std::vector<std::string>{"1101", "0100", "1001"}));
  EXPECT_EQ(g.originX, 1);
  EXPECT_EQ(g.originY, 8);
  // Low: padded to 8 x 8, every pixel spread to 2 x 2, then 2 x 2 sums.
  EXPECT_EQ(Levels(1, 0, &g), (std::vector<std::string>{"4420", "4320", "0000", "0000"}));
  EXPECT_EQ(g.originX, 0);
  EXPECT_EQ(g.originY, 4);
  // High: 4 x 4 sums of the pixels as they are...
  EXPECT_EQ(Levels(2, 0, &g), (std::vector<std::string>{"60", "00"}));
  EXPECT_EQ(g.originX, 0);
  EXPECT_EQ(g.originY, 2);
  // ... or, bold, of every pixel spread to 4 x 4.
  EXPECT_EQ(Levels(2, 1, &g), (std::vector<std::string>{"gc", "86"}));
}

TEST_F(Fonts, AGlyphLargerThanTheWorkBlocksIsReducedWhole) {
  gFontBold = 1;
  ASSERT_EQ(FontSelect(nullptr, 64, 0, 2), 0);
  FontGlyph g{};
  ASSERT_EQ(FontGetGlyph(0x88A2, &g), 1);
  EXPECT_EQ(g.width, 76);  // (300 + 4) / 4
  EXPECT_EQ(g.height, 76);
  EXPECT_EQ(g.levels[0], 16);
  EXPECT_EQ(g.levels[74], 16);  // columns 296..299
  EXPECT_EQ(g.levels[75], 12);  // the spill of three columns into the padding
  EXPECT_EQ(g.originX, -2);     // -5 >> 2
  EXPECT_EQ(g.originY, 63);     // (250 + 3) >> 2
}

struct Picture {
  int32_t width, height;
  std::vector<uint8_t> px;
  Picture(int32_t w, int32_t h) : width(w), height(h), px(w * h * 4, 0) {}
  const uint8_t* At(int32_t x, int32_t y) const { return &px[(y * width + x) * 4]; }
  uint8_t* At(int32_t x, int32_t y) { return &px[(y * width + x) * 4]; }
  std::string Mask() const {
    std::string s;
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x)
        s += At(x, y)[3] == 0 ? '.' : At(x, y)[2] == 9 ? 's' : '#';
      s += '\n';
    }
    return s;
  }
};

TEST_F(Fonts, DrawsTheShadowFirstThenTheColourInBothPictures) {
  ASSERT_EQ(FontSelect(nullptr, 6, 1, 0), 0);
  Picture a(8, 8), b(8, 8);
  const FontColor red{200, 0, 0}, shadow{9, 9, 9}, blue{0, 0, 200};
  // The glyph's left edge is x + 1, its top y + size - (5 + descent 3), the shadow 2 and 2 off.
  ASSERT_EQ(FontDrawChar(a.px.data(), b.px.data(), 8, 8, 0x41, 0, 3, &red, &shadow, &blue, nullptr),
            1);
  EXPECT_EQ(a.Mask(),
            "........\n"
            ".##.#...\n"
            "..#.....\n"
            ".#.s#.s.\n"
            "....s...\n"
            "...s..s.\n"
            "........\n"
            "........\n");
  EXPECT_EQ(a.At(1, 1)[2], 200);
  EXPECT_EQ(a.At(1, 1)[3], 255);
  EXPECT_EQ(b.At(1, 1)[0], 200);
  EXPECT_EQ(b.At(6, 3)[3], 0);  // no shadow for B
  // Without the font's shadow no shadow is drawn; off the picture nothing is written.
  ASSERT_EQ(FontSelect(nullptr, 6, 0, 0), 0);
  Picture c(3, 2);
  EXPECT_EQ(FontDrawChar(c.px.data(), nullptr, 3, 2, 0x41, -2, 2, &red, &shadow, nullptr, nullptr),
            1);
  EXPECT_EQ(c.Mask(), "#.#\n#..\n");
}

TEST_F(Fonts, PartialLevelsComposeByTheStraightAlphaRule) {
  // Glyphs whose first block reduces to one level: at low quality a pixel at (1, 0) spreads into
  // half of its block (2 of 4) and one at (0, 0) fills it; at high quality 8 of 16 pixels are set.
  static constexpr const char* kHalfLow[] = {".#"};
  static constexpr const char* kFullLow[] = {"#"};
  static constexpr const char* kHalfHigh[] = {"####", "####"};
  struct Case {
    const char* what;
    const char* const* rows;
    int32_t width, height, quality;
    uint8_t d, da, s;
    uint8_t out, outAlpha;
  } cases[] = {
      {"onto a clear pixel", kHalfLow, 2, 1, 1, 77, 0, 255, 255, 128},
      {"onto black", kHalfLow, 2, 1, 1, 0, 255, 255, 128, 255},
      {"c' = 78, 78 - 39 = 39, 255 x 39 / 228", kHalfLow, 2, 1, 1, 200, 100, 0, 43, 228},
      {"the full level writes the colour", kFullLow, 1, 1, 1, 10, 10, 250, 250, 255},
      {"level 8 of 16 is alpha 128 too", kHalfHigh, 4, 2, 2, 200, 100, 0, 43, 228},
  };
  for (const Case& c : cases) {
    const PlatGlyphBox one{.code = -1,
                           .cellHeight = 0,
                           .width = c.width,
                           .height = c.height,
                           .originX = 0,
                           .originY = 0,
                           .advance = 1,
                           .rows = c.rows,
                           .failing = 0};
    const PlatGlyphBoxes b{kFaces, 1, 0, &one, 1};
    FontRelease();
    PlatHostUseGlyphBoxes(&b);
    FontInit();
    std::strcpy(gFontFace, "BOX");
    gFontBold = 0;
    ASSERT_EQ(FontSelect(nullptr, 8, 0, c.quality), 0);
    // Origin 0, 0 and no descent: the first block lands at (0, size).
    Picture p(2, 9);
    uint8_t* px = p.At(0, 8);
    px[0] = px[1] = px[2] = c.d;
    px[3] = c.da;
    const FontColor color{c.s, c.s, c.s};
    ASSERT_EQ(
        FontDrawChar(p.px.data(), nullptr, 2, 9, 0x41, 0, 0, &color, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(px[0], c.out) << c.what;
    EXPECT_EQ(px[2], c.out) << c.what;
    EXPECT_EQ(px[3], c.outAlpha) << c.what;
  }
  PlatHostUseGlyphBoxes(&boxes);
}

TEST_F(Fonts, KeptGlyphsServeTheCommonCodesAtTheCommonSizes) {
  const FontColor white{255, 255, 255};
  Picture p(64, 64);
  struct Case {
    const char* what;
    int32_t code, size, quality;
    int32_t rendersAgain;
  } cases[] = {
      {"hiragana at 24 is kept", 0x82A0, 24, 1, 0}, {"the last kept code", 0x83D6, 16, 0, 0},
      {"past the kept codes", 0x83D7, 24, 1, 1},    {"below the kept sizes", 0x82A0, 15, 1, 1},
      {"above the kept sizes", 0x82A0, 49, 2, 1},   {"single bytes", 0x41, 24, 1, 1},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(FontSelect(nullptr, c.size, 0, c.quality), 0);
    FontDrawChar(p.px.data(), nullptr, 64, 64, c.code, 0, 0, &white, nullptr, nullptr, nullptr);
    const int32_t before = PlatHostGlyphRequests();
    FontDrawChar(p.px.data(), nullptr, 64, 64, c.code, 0, 0, &white, nullptr, nullptr, nullptr);
    EXPECT_EQ(PlatHostGlyphRequests() - before, c.rendersAgain) << c.what;
  }
  // Bold at high quality is another glyph: the kept one is replaced, then kept again.
  ASSERT_EQ(FontSelect(nullptr, 24, 0, 2), 0);
  FontDrawChar(p.px.data(), nullptr, 64, 64, 0x82A0, 0, 0, &white, nullptr, nullptr, nullptr);
  const int32_t before = PlatHostGlyphRequests();
  gFontBold = 1;
  FontDrawChar(p.px.data(), nullptr, 64, 64, 0x82A0, 0, 0, &white, nullptr, nullptr, nullptr);
  FontDrawChar(p.px.data(), nullptr, 64, 64, 0x82A0, 0, 0, &white, nullptr, nullptr, nullptr);
  EXPECT_EQ(PlatHostGlyphRequests() - before, 1);
  EXPECT_EQ(gFontKeep[0x82A0 - kFontKeepFirst][1].bold, 1);
  // Another face drops every kept glyph.
  ASSERT_EQ(FontSelect("OTHER", 24, 0, 2), 0);
  FontDrawChar(p.px.data(), nullptr, 64, 64, 0x82A0, 0, 0, &white, nullptr, nullptr, nullptr);
  EXPECT_EQ(PlatHostGlyphRequests() - before, 2);
  EXPECT_EQ(gFontKeep[0x83D6 - kFontKeepFirst][0].glyph.data, nullptr);
}

TEST_F(Fonts, SpacesDrawNothingAndFailedGlyphsAreReportedOnce) {
  ASSERT_EQ(FontSelect(nullptr, 16, 1, 1), 0);
  Picture p(32, 32);
  const FontColor white{255, 255, 255}, black{0, 0, 0};
  EXPECT_EQ(
      FontDrawChar(p.px.data(), nullptr, 32, 32, 0x8140, 0, 0, &white, &black, nullptr, nullptr),
      1);
  EXPECT_EQ(FontDrawChar(p.px.data(), nullptr, 32, 32, ' ', 0, 0, &white, &black, nullptr, nullptr),
            1);
  EXPECT_EQ(p.Mask().find_first_not_of(".\n"), std::string::npos);
  ::testing::internal::CaptureStderr();
  for (int32_t i = 0; i < 3; ++i)
    EXPECT_EQ(
        FontDrawChar(p.px.data(), nullptr, 32, 32, 0x82A2, 0, 0, &white, nullptr, nullptr, nullptr),
        0);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("get_font"), err.rfind("get_font"));
  EXPECT_NE(err.find("0x82A2"), std::string::npos) << err;
}

TEST_F(Fonts, AMissingFaceFallsBackToThePlayersFaceThenGivesUpQuietly) {
  std::strcpy(gFontUserFace, "OTHER");
  ASSERT_EQ(FontSelect("GONE", 20, 1, 1), 0);
  EXPECT_STREQ(gFontFace, "OTHER");
  // No usable face at all: nothing is current, nothing is drawn, one line says so.
  FontRelease();
  std::vector<std::string> none;
  PlatHostSeedFontFaces(&none);
  FontInit();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(FontSelect("GONE", 20, 1, 1), -1);
  EXPECT_EQ(FontSelect("GONE", 21, 1, 1), -1);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("no usable font"), std::string::npos);
  EXPECT_EQ(err.find("no usable font"), err.rfind("no usable font"));
  Picture p(8, 8);
  const FontColor white{255, 255, 255};
  EXPECT_EQ(FontDrawChar(p.px.data(), nullptr, 8, 8, 0x41, 0, 0, &white, nullptr, nullptr, nullptr),
            0);
}

TEST(InstalledFont, TheDefaultFaceDrawsSmoothedJapanese) {
  BltBuildTables();
  FontInit();
  const char gothic[] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";
  ASSERT_EQ(FontSelect(gothic, 24, 1, 2), 0) << "the IPA faces are installed by ./run";
  Picture p(32, 32);
  const FontColor white{255, 255, 255}, black{0, 0, 0};
  ASSERT_EQ(
      FontDrawChar(p.px.data(), nullptr, 32, 32, 0x82A0, 2, 2, &white, &black, nullptr, nullptr),
      1);  // あ
  int32_t full = 0, partial = 0, rows = 0;
  for (int32_t y = 0; y < 32; ++y) {
    bool any = false;
    for (int32_t x = 0; x < 32; ++x) {
      const uint8_t a = p.At(x, y)[3];
      full += a == 255 && p.At(x, y)[0] == 255;
      partial += a > 0 && a < 255;
      any = any || a > 0;
    }
    rows += any;
  }
  EXPECT_GT(full, 20);
  EXPECT_GT(partial, 20);
  EXPECT_GT(rows, 16);  // the character fills most of its 24-pixel cell
  EXPECT_LE(rows, 26);  // and its shadow two rows more
  FontRelease();
  BltFreeTables();
}

}  // namespace
