// G00 decoding: hand-assembled files of each type straight from the format tables (literal-only
// streams), files from the writers, and damaged files.
#include <gtest/gtest.h>

#include "graphics/g00.h"
#include "tests/support/graphics_fixture.h"

namespace {

// An LZSS container of literals only: flag bytes least significant bit first.
PicBytes LzLiterals(const PicBytes& raw, int32_t unitBytes = 1) {
  PicBytes stream;
  const size_t units = raw.size() / unitBytes;
  for (size_t i = 0; i < units; i += 8) {
    size_t n = std::min<size_t>(8, units - i);
    stream.push_back(uint8_t((1u << n) - 1));
    stream.insert(stream.end(), raw.begin() + i * unitBytes, raw.begin() + (i + n) * unitBytes);
  }
  PicBytes out;
  // Room first: GCC 12 at -O3 takes the growth of so small a vector for a copy out of its bounds.
  out.reserve(8 + stream.size());
  BytesAppendU32(&out, int32_t(stream.size()) + 8);
  BytesAppendU32(&out, int32_t(units * (unitBytes == 3 ? 4 : 1)));
  out.insert(out.end(), stream.begin(), stream.end());
  return out;
}

PicBytes Header(int32_t type, int32_t w, int32_t h) {
  PicBytes f{uint8_t(type)};
  BytesAppendU16(&f, w);
  BytesAppendU16(&f, h);
  return f;
}
PicBytes Join(PicBytes a, const PicBytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A type 2 file of one region at (rx, ry) holding the given blob.
PicBytes Type2(int32_t w, int32_t h, int32_t rx, int32_t ry, const PicBytes& blob) {
  PicBytes f = Header(2, w, h);
  BytesAppendU32(&f, 1);
  BytesAppendU32(&f, rx);
  BytesAppendU32(&f, ry);
  f.resize(f.size() + 16, 0);
  PicBytes link;
  BytesAppendU32(&link, 1);
  BytesAppendU32(&link, 12);
  BytesAppendU32(&link, int32_t(blob.size()));
  return Join(f, LzLiterals(Join(link, blob)));
}

// A sprite blob with parts of (x, y, kind, w, h, pixels).
struct Part {
  int32_t x, y, kind, w, h;
  std::vector<uint32_t> px;
};
PicBytes Blob(const std::vector<Part>& parts) {
  PicBytes b = Bytes({1, 0});
  // Room first: GCC 12 at -O3 takes the growth of so small a vector for a copy out of its bounds.
  b.reserve(116);
  BytesAppendU16(&b, int32_t(parts.size()));
  b.resize(116, 0);
  for (const Part& p : parts) {
    BytesAppendU16(&b, p.x);
    BytesAppendU16(&b, p.y);
    b.push_back(uint8_t(p.kind));
    b.push_back(0);
    BytesAppendU16(&b, p.w);
    BytesAppendU16(&b, p.h);
    b.resize(b.size() + 82, 0);
    for (uint32_t v : p.px) BytesAppendU32(&b, int32_t(v));
  }
  return b;
}

struct Picture {
  int32_t ok = 0;
  std::vector<uint32_t> px;
};
Picture DecodePixels(const PicBytes& f) {
  Picture out;
  MemBlock b{};
  out.ok = G00DecodePixels(f.data(), int32_t(f.size()), &b.handle, &b.data, 0, "TEST");
  int32_t type, w, h;
  G00ReadInfo(f.data(), int32_t(f.size()), &type, &w, &h);
  if (b.data)
    for (int32_t i = 0; i < w * h; ++i) out.px.push_back(SupportPixelAt(b.data, 1, i, 0));
  MemFree(&b.handle, &b.data);
  return out;
}

class G00Test : public GrpTest {};

TEST_F(G00Test, HandAssembledFilesOfEachType) {
  // Type 0: literals B, G, R with alpha 255, then a copy word (2 << 4 | 0): 1 pixel from 2 back.
  PicBytes t0 = Header(0, 3, 1);
  BytesAppendU32(&t0, 8 + 1 + 6 + 2);
  BytesAppendU32(&t0, 12);
  t0 = Join(t0, Bytes({0x03, 1, 2, 3, 4, 5, 6, 0x20, 0x00}));
  // Type 1: two palette entries with alpha; index 5 lies past the palette.
  PicBytes t1 =
      Join(Header(1, 3, 1), LzLiterals(Bytes({2, 0, 10, 20, 30, 128, 40, 50, 60, 0, 0, 1, 5})));
  // Type 2: one region at (3, 1) with one blended 2 x 1 part at (1, 0).
  PicBytes t2 = Type2(8, 2, 3, 1, Blob({{1, 0, 1, 2, 1, {0x80112233, 0x01445566}}}));
  EXPECT_EQ(t2.size(), 5u + 4 + 24 + 8 + 1 + 228 + 29 - 1);  // 228 unpacked bytes in literals
  struct Case {
    const char* name;
    PicBytes file;
    std::vector<uint32_t> px;
  } cases[] = {
      {"type 0", t0, {0xFF030201, 0xFF060504, 0xFF030201}},
      {"type 1", t1, {0x801E140A, 0x003C3228, 0x00000000}},
      {"type 2", t2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80112233, 0x01445566, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture p = DecodePixels(c.file);
    EXPECT_EQ(p.ok, 1);
    EXPECT_EQ(p.px, c.px);
  }
}

TEST_F(G00Test, DecodeImageGivesTheKindOfEachType) {
  PicImage pic = SupportPalettedPicture(20, 10, 9, SupportAlpha::Varied);
  struct Case {
    PicBytes file;
    int32_t ok, kind;
  } cases[] = {
      {PicWriteG00Type0(pic), 1, 0},
      {PicWriteG00Type1(pic), 1, 0},
      {PicWriteG00Type2(pic, {{0, 0, 19, 9}}), 1, 2},
      {Join(Header(7, 4, 4), PicBytes(20, 0)), 0, 7},
  };
  for (const Case& c : cases) {
    GrpImage image{};
    EXPECT_EQ(G00DecodeImage(c.file.data(), int32_t(c.file.size()), &image, "TEST"), c.ok);
    EXPECT_EQ(image.kind, c.kind);
    if (c.kind == 0) {
      EXPECT_EQ(image.width, 20);
      EXPECT_EQ(image.height, 10);
    }
    EXPECT_EQ(image.data.handle != nullptr, c.ok == 1);
    MemFree(&image.data.handle, &image.data.data);
  }
}

TEST_F(G00Test, WrittenPicturesDecodeToThemselves) {
  PicImage opaque = SupportPicture(45, 19, 3);
  PicImage paletted = SupportPalettedPicture(45, 19, 256, SupportAlpha::Varied);
  PicImage alpha = SupportPicture(48, 32, 8, SupportAlpha::Varied);
  // The last region reaches past the picture's left and bottom edges.
  std::vector<PicRegion> regions = {{0, 0, 15, 15}, {24, 8, 39, 23}, {-8, 24, 9, 40}};
  // Type 2 keeps what the regions' non-empty cells hold; everything else is zero.
  auto inRegion = [&](int32_t x, int32_t y) {
    for (const PicRegion& r : regions)
      if (x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2) return true;
    return false;
  };
  struct Case {
    const char* name;
    PicBytes file;
    const PicImage* image;
  } cases[] = {
      {"type 0", PicWriteG00Type0(opaque), &opaque},
      {"type 0 literal", PicWriteG00Type0(opaque, {.literalOnly = true}), &opaque},
      {"type 1", PicWriteG00Type1(paletted), &paletted},
      {"type 2", PicWriteG00Type2(alpha, regions), &alpha},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture p = DecodePixels(c.file);
    ASSERT_EQ(p.ok, 1);
    const PicImage& im = *c.image;
    ASSERT_EQ(p.px.size(), size_t(im.width * im.height));
    for (int32_t y = 0; y < im.height; ++y)
      for (int32_t x = 0; x < im.width; ++x) {
        uint32_t want = SupportPixel(im, x, y);
        if (c.file[0] == 0) want |= 0xFF000000;
        if (c.file[0] == 2 && (!inRegion(x, y) || (want >> 24) == 0)) want = 0;
        ASSERT_EQ(p.px[y * im.width + x], want) << x << "," << y;
      }
  }
}

TEST_F(G00Test, DamagedFilesStayInside) {
  PicBytes blob = Blob({{0, 0, 0, 2, 1, {0xFF010203, 0xFF040506}}, {4, 0, 0, 1, 1, {0xFFAAAAAA}}});
  PicBytes good = Type2(8, 2, 0, 0, blob);
  auto with = [&](size_t at, int32_t v) {
    PicBytes f = good;
    for (int32_t i = 0; i < 4; ++i) f[at + i] = uint8_t(uint32_t(v) >> (8 * i));
    return f;
  };
  // The second part's kind byte 5 ends the region after the first part.
  PicBytes badKind = blob;
  badKind[116 + 92 + 8 + 4] = 5;
  // The second part claims more pixels than the blob holds.
  PicBytes tooBig = blob;
  tooBig[116 + 92 + 8 + 6] = 200;
  PicBytes manyParts = blob;
  manyParts[2] = 0xFF;
  const std::vector<uint32_t> firstOnly = {0xFF010203, 0xFF040506, 0, 0, 0, 0, 0, 0,
                                           0,          0,          0, 0, 0, 0, 0, 0};
  std::vector<uint32_t> both = firstOnly;
  both[4] = 0xFFAAAAAA;
  struct Case {
    const char* name;
    PicBytes file;
    int32_t ok;
    std::vector<uint32_t> px;
  } cases[] = {
      {"good", good, 1, both},
      {"negative region count", with(5, -1), 1, std::vector<uint32_t>(16, 0)},
      {"region table past the file", with(5, 1 << 20), 1, std::vector<uint32_t>(16, 0)},
      {"part of another kind", Type2(8, 2, 0, 0, badKind), 1, firstOnly},
      {"part larger than its blob", Type2(8, 2, 0, 0, tooBig), 1, firstOnly},
      {"more parts than stored", Type2(8, 2, 0, 0, manyParts), 1, both},
      {"region off the picture", Type2(8, 2, -50, 70000, blob), 1, std::vector<uint32_t>(16, 0)},
      {"region at the largest position", Type2(8, 2, INT32_MAX, INT32_MAX, blob), 1,
       std::vector<uint32_t>(16, 0)},
      {"width 0", Join(Header(0, 0, 4), PicBytes(40, 0)), 0, {}},
      {"absurd size", Join(Header(1, 65535, 65535), PicBytes(40, 0)), 0, {}},
      {"type 3", Join(Header(3, 2, 2), PicBytes(40, 0)), 0, {}},
      {"short header", Bytes({0, 4, 0}), 0, {}},
      {"type 0 cut short: drawn as far as it goes",
       Join(Header(0, 2, 2), Bytes({30, 0, 0, 0, 16, 0, 0, 0, 0x0F, 1, 2, 3})),
       2,
       {0xFF030201, 0, 0, 0}},
      {"type 1 palette past the block",
       Join(Header(1, 2, 2), LzLiterals(Bytes({200, 0, 1, 2, 3}))),
       1,
       {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture p = DecodePixels(c.file);
    EXPECT_EQ(p.ok, c.ok);
    EXPECT_EQ(p.px, c.px);
  }
  // The DataLink slot points outside the unpacked block: the region is skipped.
  PicBytes f = Header(2, 8, 2);
  BytesAppendU32(&f, 1);
  f.resize(f.size() + 24, 0);
  PicBytes link;
  BytesAppendU32(&link, 1);
  BytesAppendU32(&link, 400);
  BytesAppendU32(&link, int32_t(blob.size()));
  f = Join(f, LzLiterals(Join(link, blob)));
  EXPECT_EQ(DecodePixels(f).px, std::vector<uint32_t>(16, 0));
}

}  // namespace
