// PDT10 and PDT11 decoding: hand-assembled files straight from the format tables, files from the
// writers, and damaged files.
#include <gtest/gtest.h>

#include "blit/tables.h"
#include "graphics/pdt.h"
#include "tests/support/graphics_fixture.h"

namespace {

// A PDT10 header; the file size and mask offset are set by Finish.
PicBytes Pdt10(int32_t w, int32_t h) {
  PicBytes f = Bytes({'P', 'D', 'T', '1', '0', 0, 'x', 'y'});
  BytesAppendU32(&f, 0);
  BytesAppendU32(&f, w);
  BytesAppendU32(&f, h);
  f.resize(32, 0);
  return f;
}
void SetAt(PicBytes* f, size_t at, int32_t v) {
  for (int32_t i = 0; i < 4; ++i) (*f)[at + i] = uint8_t(uint32_t(v) >> (8 * i));
}
void Add(PicBytes* f, std::initializer_list<int32_t> bytes) {
  for (int32_t b : bytes) f->push_back(uint8_t(b));
}

PicBytes Pdt11(int32_t w, int32_t h, const std::vector<int32_t>& distances) {
  PicBytes f = Bytes({'P', 'D', 'T', '1', '1', 0, 0, 0});
  BytesAppendU32(&f, 0);
  BytesAppendU32(&f, w);
  BytesAppendU32(&f, h);
  f.resize(32, 0);
  for (int32_t i = 0; i < 256; ++i) Add(&f, {i, 255 - i, i / 2, 0x77});  // B, G, R, unread
  for (int32_t i = 0; i < 16; ++i)
    BytesAppendU32(&f, i < int32_t(distances.size()) ? distances[i] : 1);
  return f;
}

struct Decoded {
  int32_t ok = 0, width = 0, height = 0, mask = 0;
  std::vector<uint32_t> px;
};
Decoded Decode(const PicBytes& f) {
  Decoded d;
  MemBlock b{};
  d.ok =
      PdtDecode(f.data(), int32_t(f.size()), &b.handle, &b.data, 0, &d.width, &d.height, &d.mask);
  if (b.data)
    for (int32_t i = 0; i < d.width * d.height; ++i)
      d.px.push_back(SupportPixelAt(b.data, 1, i, 0));
  MemFree(&b.handle, &b.data);
  return d;
}
std::vector<uint8_t> Levels(const PicBytes& f, int32_t* mask) {
  MemBlock b{};
  int32_t w = 0, h = 0;
  PdtDecodeMask(f.data(), int32_t(f.size()), &b.handle, &b.data, 0, &w, &h, mask);
  std::vector<uint8_t> out;
  if (b.data) out.assign(static_cast<uint8_t*>(b.data), static_cast<uint8_t*>(b.data) + w * h);
  MemFree(&b.handle, &b.data);
  return out;
}

class PdtTest : public GrpTest {};

TEST_F(PdtTest, Pdt10WithoutMaskIsOpaque) {
  PicBytes f = Pdt10(3, 1);
  // Flags MSB first: literal, literal, copy; the copy word 0x0010 copies 1 pixel from 2 back.
  Add(&f, {0xC0, 1, 2, 3, 4, 5, 6, 0x10, 0x00});
  SetAt(&f, 8, int32_t(f.size()));
  Decoded d = Decode(f);
  ASSERT_EQ(d.ok, 1);
  EXPECT_EQ(d.width, 3);
  EXPECT_EQ(d.mask, 0);
  EXPECT_EQ(d.px, (std::vector<uint32_t>{0xFF030201, 0xFF060504, 0xFF030201}));
}

TEST_F(PdtTest, Pdt10MaskDividesThePremultipliedColours) {
  PicBytes f = Pdt10(4, 1);
  Add(&f, {0xF0, 64, 64, 64, 9, 9, 9, 200, 100, 50, 10, 20, 30});
  SetAt(&f, 28, int32_t(f.size()));
  // Mask: literals 128, 0, 100; then a copy word (w & 255) + 2 = 2 values from (w >> 8) + 1 = 3
  // back, cut at the last pixel.
  Add(&f, {0xE0, 128, 0, 100, 0x00, 0x02});
  SetAt(&f, 8, int32_t(f.size()));
  Decoded d = Decode(f);
  ASSERT_EQ(d.ok, 1);
  EXPECT_EQ(d.mask, 1);
  // 255 x 64 / 128 = 127; alpha 0 clears the colour; a stored colour above its alpha (200 over
  // 100) is held at 255; the last pixel copied alpha 128 from three back.
  EXPECT_EQ(d.px, (std::vector<uint32_t>{0x807F7F7F, 0x00000000, 0x647FFFFF, 0x803B2713}));
}

TEST_F(PdtTest, Pdt10CopiesBeforeTheFirstPixelGiveZero) {
  PicBytes f = Pdt10(3, 1);
  Add(&f, {0x40, 0x12, 0x00, 7, 8, 9});  // copy 3 pixels from 2 back, then unused literal
  SetAt(&f, 8, int32_t(f.size()));
  Decoded d = Decode(f);
  EXPECT_EQ(d.px, (std::vector<uint32_t>{0xFF000000, 0xFF000000, 0xFF000000}));
}

TEST_F(PdtTest, Pdt11LiteralsCopiesAndTheirEdges) {
  // Distances: [0] 1, [1] 5 (before the first pixel at first), [2] 0, [3] -4.
  PicBytes f = Pdt11(12, 1, {1, 5, 0, -4});
  // literal 7; copy b=0x00 (2 from 1 back); copy 0x01 (2 from 5 back: before the start);
  // copies 0x02 (distance 0) and 0x03 (negative) give index 0; literal 9; the last copy 0xF0
  // asks for 17 from 1 back and stops at the last pixel.
  Add(&f, {0x84, 7, 0x00, 0x01, 0x02, 0x03, 9, 0xF0});
  Decoded d = Decode(f);
  ASSERT_EQ(d.ok, 1);
  auto entry = [](int32_t i) {
    return 0xFF000000u | uint32_t(i / 2) << 16 | uint32_t(255 - i) << 8 | i;
  };
  EXPECT_EQ(d.px,
            (std::vector<uint32_t>{entry(7), entry(7), entry(7), entry(0), entry(0), entry(0),
                                   entry(0), entry(0), entry(0), entry(9), entry(9), entry(9)}));
  int32_t mask = -1;
  std::vector<uint8_t> levels = Levels(f, &mask);
  EXPECT_EQ(mask, 0);
  EXPECT_EQ(levels, (std::vector<uint8_t>{7, 7, 7, 0, 0, 0, 0, 0, 0, 9, 9, 9}));
}

TEST_F(PdtTest, LevelsOfPdt10AreTheMaskOrTheGreyPicture) {
  PicBytes f = Pdt10(2, 1);
  Add(&f, {0xC0, 255, 255, 255, 0, 0, 200});
  PicBytes grey = f;
  SetAt(&grey, 8, int32_t(grey.size()));
  SetAt(&f, 28, int32_t(f.size()));
  Add(&f, {0xC0, 12, 34});
  SetAt(&f, 8, int32_t(f.size()));
  int32_t mask = 0;
  EXPECT_EQ(Levels(f, &mask), (std::vector<uint8_t>{12, 34}));
  EXPECT_EQ(mask, 1);
  // The grey weights give white 254 and a pure red its red weight.
  EXPECT_EQ(Levels(grey, &mask), (std::vector<uint8_t>{254, uint8_t(gMonoTableR[200] >> 8)}));
  EXPECT_EQ(mask, 0);
}

TEST_F(PdtTest, WrittenPicturesDecodeToThemselves) {
  PicImage opaque = SupportPicture(37, 11, 5);
  PicImage alpha = SupportPicture(37, 11, 9, SupportAlpha::Varied);
  PicImage paletted = SupportPalettedPicture(37, 11, 200);
  struct Case {
    const char* name;
    PicBytes file;
    const PicImage* image;
    int32_t mask;
  } cases[] = {
      {"pdt10", PicWritePdt10(opaque, false), &opaque, 0},
      {"pdt10 literal", PicWritePdt10(opaque, false, {.literalOnly = true}), &opaque, 0},
      {"pdt10 mask", PicWritePdt10(alpha, true), &alpha, 1},
      {"pdt11", PicWritePdt11(paletted), &paletted, 0},
      {"pdt11 literal", PicWritePdt11(paletted, {.literalOnly = true}), &paletted, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Decoded d = Decode(c.file);
    ASSERT_EQ(d.ok, 1);
    EXPECT_EQ(d.mask, c.mask);
    ASSERT_EQ(d.px.size(), size_t(37 * 11));
    for (int32_t i = 0; i < 37 * 11; ++i) {
      uint32_t want = SupportPixel(*c.image, i % 37, i / 37);
      if (c.mask == 0) want |= 0xFF000000;
      if ((want >> 24) == 0) want = 0;
      // Premultiplied colours under a low alpha lose precision: within 255 / alpha.
      uint32_t got = d.px[i];
      int32_t a = int32_t(want >> 24);
      ASSERT_EQ(got >> 24, want >> 24) << i;
      for (int32_t s = 0; s < 24; s += 8)
        ASSERT_LE(std::abs(int32_t((got >> s) & 255) - int32_t((want >> s) & 255)),
                  a == 255 || a == 0 ? 0 : 255 / a + 1)
            << i;
    }
  }
}

TEST_F(PdtTest, DamagedFilesDecodeNothingOrStayInside) {
  PicBytes good = PicWritePdt10(SupportPicture(8, 8, 1), true);
  struct Case {
    const char* name;
    PicBytes file;
    int32_t ok;
  } cases[] = {
      {"wrong magic",
       [&] {
         PicBytes f = good;
         f[4] = '2';
         return f;
       }(),
       0},
      {"magic without NUL",
       [&] {
         PicBytes f = good;
         f[5] = 'x';
         return f;
       }(),
       0},
      {"short header", PicBytes(good.begin(), good.begin() + 20), 0},
      {"width 0",
       [&] {
         PicBytes f = good;
         SetAt(&f, 12, 0);
         return f;
       }(),
       0},
      {"negative height",
       [&] {
         PicBytes f = good;
         SetAt(&f, 16, -5);
         return f;
       }(),
       0},
      {"absurd width",
       [&] {
         PicBytes f = good;
         SetAt(&f, 12, 1 << 20);
         return f;
       }(),
       0},
      {"cut stream", PicBytes(good.begin(), good.begin() + 60), 1},
      {"ends past the file",
       [&] {
         PicBytes f = good;
         SetAt(&f, 8, 1 << 30);
         SetAt(&f, 28, 1 << 29);
         return f;
       }(),
       1},
      {"mask offset in the header",
       [&] {
         PicBytes f = good;
         SetAt(&f, 28, 4);
         return f;
       }(),
       1},
      {"short pdt11",
       [] {
         PicBytes f = PicWritePdt11(SupportPalettedPicture(4, 4, 3));
         f.resize(1100);
         return f;
       }(),
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Decoded d = Decode(c.file);
    EXPECT_EQ(d.ok, c.ok);
    int32_t mask = 0;
    Levels(c.file, &mask);
  }
}

TEST_F(PdtTest, DecodingIntoTheCallersBlockStopsAtItsCapacity) {
  PicBytes f = PicWritePdt10(SupportPicture(16, 4, 3), false);
  std::vector<uint8_t> block(16 * 2 * 4 + 8, 0xAB);
  MemBlock b{reinterpret_cast<MemHandle>(1), block.data()};
  int32_t w, h, mask;
  ASSERT_EQ(PdtDecode(f.data(), int32_t(f.size()), &b.handle, &b.data, 16 * 2 * 4, &w, &h, &mask),
            1);
  for (size_t i = 16 * 2 * 4; i < block.size(); ++i) EXPECT_EQ(block[i], 0xAB) << i;
}

}  // namespace
