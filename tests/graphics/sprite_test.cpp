// The sprite packer: cells classified opaque, blended or empty, parts merged in their order, and
// the part walk over blocks it did not make.
#include <gtest/gtest.h>

#include "graphics/sprite.h"
#include "tests/support/graphics_fixture.h"

namespace {

// A picture of `w` x `h` pixels with alpha chosen per pixel.
template <class Alpha>
PicImage Picture(int32_t w, int32_t h, Alpha alpha) {
  // The generator's colours are kept and only the fourth byte of each BGRA pixel is replaced, so
  // the packer's classification depends on `alpha` alone while the colours still tell misplaced
  // pixels apart.
  PicImage p = SupportPicture(w, h, 11);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) p.bgra[(size_t(y) * w + x) * 4 + 3] = alpha(x, y);
  return p;
}

// The defaults describe a refused sprite: size 0, no parts and a zero info. `pixelsMatch` starts
// true and stays true when there are no parts, so it proves something only together with `parts`.
struct Packed {
  ChrSpriteInfo info{};
  std::string parts;  // "x,y,kind,w,h" for each part
  int32_t size = 0;
  bool pixelsMatch = true;
};
// Packs the rectangle with inclusive corners, then reads the block back through the part walk, so
// writer and reader are tested against each other. When no block is made the defaults are
// returned.
Packed Pack(const PicImage& p, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Packed out;
  MemBlock b{};
  if (!ImgMakeSprite(p.bgra.data(), p.width, p.height, x1, y1, x2, y2, 0, 0, &b.handle, &b.data,
                     &out.size))
    return out;
  ChrReadInfo(b.data, out.size, &out.info);
  // Part positions count from the top-left corner of the cut rectangle, so that corner is added
  // back to find the matching source pixel. The minimum is needed because the corners may come in
  // any order.
  const int32_t left = std::min(x1, x2), top = std::min(y1, y2);
  ChrWalk walk;
  ChrWalkBegin(&walk, b.data, out.size);
  ChrPartView v;
  while (ChrWalkNext(&walk, &v)) {
    if (!out.parts.empty()) out.parts += ' ';
    out.parts += std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.kind) +
                 "," + std::to_string(v.width) + "," + std::to_string(v.height);
    for (int32_t y = 0; y < v.height; ++y)
      for (int32_t x = 0; x < v.width; ++x)
        out.pixelsMatch = out.pixelsMatch && SupportPixelAt(v.pixels, v.width, x, y) ==
                                                 SupportPixel(p, left + v.x + x, top + v.y + y);
  }
  // The walk reads from the block itself, so the block may be freed only after the last part has
  // been compared.
  MemFree(&b.handle, &b.data);
  return out;
}

class SpriteTest : public GrpTest {};

// Kind 0 is an opaque part and kind 1 a blended one. With column 3 transparent in a 16 x 8
// picture, the left cell is blended and the right one opaque, so the right cell is listed first
// although it lies later in the scan. Neighbouring cells of one kind merge along a row: 8 + 8 + 4
// gives one part 20 wide.
TEST_F(SpriteTest, PartsComeOpaqueFirstThenBlendedInScanOrder) {
  auto opaque = [](int32_t, int32_t) { return 255; };
  struct Case {
    const char* name;
    PicImage picture;
    const char* parts;
    int32_t box[4];
  } cases[] = {
      {"opaque 16 x 16", Picture(16, 16, opaque), "0,0,0,16,16", {0, 0, 16, 16}},
      {"opaque 20 x 8: cells 8, 8 and 4 wide", Picture(20, 8, opaque), "0,0,0,20,8", {0, 0, 20, 8}},
      {"top-right cell transparent",
       Picture(16, 16, [](int32_t x, int32_t y) { return x >= 8 && y < 8 ? 0 : 255; }),
       "0,0,0,8,8 0,8,0,16,8",
       {0, 0, 16, 16}},
      {"a cell mixing 0 and 255 is blended",
       Picture(16, 8, [](int32_t x, int32_t) { return x == 3 ? 0 : 255; }),
       "8,0,0,8,8 0,0,1,8,8",
       {0, 0, 16, 8}},
      {"empty cells leave gaps",
       Picture(24, 16, [](int32_t x, int32_t y) { return x >= 16 && y >= 8 ? 128 : 0; }),
       "16,8,1,8,8",
       {16, 8, 8, 8}},
      {"all transparent", Picture(16, 16, [](int32_t, int32_t) { return 0; }), "", {-1, -1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Packed p = Pack(c.picture, 0, 0, c.picture.width - 1, c.picture.height - 1);
    EXPECT_EQ(p.parts, c.parts);
    EXPECT_TRUE(p.pixelsMatch);
    EXPECT_EQ(p.info.boxX, c.box[0]);
    EXPECT_EQ(p.info.boxY, c.box[1]);
    EXPECT_EQ(p.info.boxWidth, c.box[2]);
    EXPECT_EQ(p.info.boxHeight, c.box[3]);
    EXPECT_EQ(p.info.fullWidth, c.picture.width);
  }
  // With no parts the block is its header alone, 116 bytes. The offsets patched in the walk test
  // below count from this size.
  EXPECT_EQ(Pack(Picture(16, 16, [](int32_t, int32_t) { return 0; }), 0, 0, 15, 15).size, 116);
}

TEST_F(SpriteTest, TheRectangleIsCutAndClippedToThePicture) {
  PicImage p = Picture(40, 20, [](int32_t, int32_t) { return 255; });
  // Both corners belong to the rectangle: columns 10 to 30 and rows 4 to 12 give 21 x 9.
  Packed inside = Pack(p, 30, 12, 10, 4);  // corners in any order
  EXPECT_EQ(inside.parts, "0,0,0,21,9");
  EXPECT_TRUE(inside.pixelsMatch);
  EXPECT_EQ(inside.info.fullHeight, 9);
  // The picture ends at column 39 and row 19, so 30 to 60 is cut to 10 columns and 15 to 40 to 5
  // rows.
  Packed clipped = Pack(p, 30, 15, 60, 40);
  EXPECT_EQ(clipped.parts, "0,0,0,10,5");
  EXPECT_EQ(Pack(p, 50, 0, 60, 5).size, 0) << "wholly outside: no block";
  // A rectangle whose cut picture no block can hold is refused before a pixel is read (its
  // size in 32 bits would be 128 KB).
  MemBlock b{};
  int32_t size = 0;
  // 32768 x 32769 pixels of 4 bytes are 2^32 + 131072 bytes, which wraps to 131072 in 32 bits. The
  // pixels passed belong to a 40 x 20 picture, so the refusal has to come from the sizes before
  // the copy starts.
  EXPECT_EQ(ImgMakeSprite(p.bgra.data(), 32768, 32769, 0, 0, 32767, 32768, 0, 0, &b.handle, &b.data,
                          &size),
            0);
  EXPECT_EQ(b.handle, nullptr);
}

TEST_F(SpriteTest, TheWalkStopsAtWhatDoesNotFit) {
  PicImage p = Picture(16, 8, [](int32_t x, int32_t) { return x < 8 ? 255 : 100; });
  MemBlock b{};
  int32_t size = 0;
  ASSERT_EQ(ImgMakeSprite(p.bgra.data(), 16, 8, 0, 0, 15, 7, 0, 0, &b.handle, &b.data, &size), 1);
  // The block is copied so that each check below can shorten or patch its own version.
  PicBytes block(static_cast<uint8_t*>(b.data), static_cast<uint8_t*>(b.data) + size);
  MemFree(&b.handle, &b.data);
  auto parts = [](const PicBytes& blob) {
    ChrWalk walk;
    ChrWalkBegin(&walk, blob.data(), int32_t(blob.size()));
    ChrPartView v;
    int32_t n = 0;
    while (ChrWalkNext(&walk, &v)) ++n;
    return n;
  };
  EXPECT_EQ(parts(block), 2);
  EXPECT_EQ(parts(PicBytes(block.begin(), block.end() - 1)), 1) << "second part cut short";
  EXPECT_EQ(parts(PicBytes(block.begin(), block.begin() + 100)), 0) << "header only";
  PicBytes big = block;
  // A height of 255 at 8 pixels wide needs 8160 bytes, more than the block holds. The walk ends
  // there instead of searching for the intact second part, so the count is 0.
  big[116 + 8] = 0xFF;  // first part's height
  EXPECT_EQ(parts(big), 0);
  PicBytes kind = block;
  // The second part follows the 116-byte header, the first part's 92-byte header and its 8 x 8 x 4
  // = 256 pixel bytes; its kind lies 4 bytes in. The first part still counts.
  kind[116 + 92 + 256 + 4] = 2;  // the second part claims to be empty
  EXPECT_EQ(parts(kind), 1);
}

}  // namespace
