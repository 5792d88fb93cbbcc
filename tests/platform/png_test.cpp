// The PNG reader and writer: what is written reads back, every form of PNG reads to its pixels as
// 8-bit B, G, R, A, and a file that is none is refused with why.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/common/png.h"
#include "tests/support/game_folder.h"
#include "tests/support/png_file.h"

namespace {

const SupportTempFolder gFolder("png");

void Put(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

TEST(PngTest, WrittenPictureReadsBackAndGarbageIsRefused) {
  std::vector<uint8_t> pic = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0};
  const std::string path = gFolder.File("png_round.png");
  ASSERT_TRUE(PlatPngWrite(path.c_str(), pic.data(), 2, 2, 8));
  std::vector<uint8_t> back;
  int32_t w = 0, h = 0;
  ASSERT_TRUE(PlatPngRead(path.c_str(), &back, &w, &h));
  ASSERT_EQ(back.size(), 16u);
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(back[i], i % 4 == 3 ? 255 : pic[i]);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fputs("not a png at all", f);
  std::fclose(f);
  EXPECT_FALSE(PlatPngRead(path.c_str(), &back, &w, &h));
  // A picture that compresses well is no file too small for its pixels.
  const std::vector<uint8_t> black(1024 * 1024 * 4, 0);
  ASSERT_TRUE(PlatPngWrite(path.c_str(), black.data(), 1024, 1024, 4096));
  std::string why;
  EXPECT_TRUE(PlatPngRead(path.c_str(), &back, &w, &h, &why)) << why;
  EXPECT_EQ(back.size(), black.size());
  EXPECT_FALSE(PlatPngWrite(path.c_str(), pic.data(), 2, 2, 4));  // stride too small
  EXPECT_FALSE(
      PlatPngWrite(path.c_str(), pic.data(), 0x40000000, 1, 16));  // its rows overflow int32
}

// Why a picture was not written: the system's reason, or that it could not be encoded.
TEST(PngTest, AWriteThatFailsSaysWhy) {
  const std::vector<uint8_t> pic(16, 7);
  const struct {
    std::string path;
    int32_t stride;
    const char* why;
  } cases[] = {
      {gFolder.File("no/such/folder/shot.png"), 8, "No such file or directory"},
      {gFolder.File("narrow.png"), 4, "the picture could not be encoded"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(PlatPngWrite(c.path.c_str(), pic.data(), 2, 2, c.stride, &why)) << c.path;
    EXPECT_EQ(why, c.why) << c.path;
  }
}

TEST(PngTest, EveryFormReadsToItsPixels) {
  struct Form {
    int32_t colourType;
    std::vector<int32_t> depths;
  };
  const Form forms[] = {
      {0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
  const std::string path = gFolder.File("form.png");
  for (const Form& form : forms)
    for (int32_t depth : form.depths)
      for (bool interlaced : {false, true})
        for (bool transparent : {false, true}) {
          // 11 x 9: every interlace pass holds pixels, and rows end inside a byte.
          SupportPngForm f{11, 9, form.colourType, depth, interlaced, transparent};
          SCOPED_TRACE(testing::Message() << "type " << f.colourType << ", " << depth << " bits"
                                          << (interlaced ? ", interlaced" : "")
                                          << (transparent ? ", transparent" : ""));
          Put(path, SupportPngFile(f));
          std::vector<uint8_t> bgra;
          int32_t w = 0, h = 0;
          std::string why;
          ASSERT_TRUE(PlatPngRead(path.c_str(), &bgra, &w, &h, &why)) << why;
          ASSERT_EQ(w, 11);
          ASSERT_EQ(h, 9);
          ASSERT_EQ(bgra.size(), 11u * 9u * 4u);
          for (int32_t y = 0; y < 9; ++y)
            for (int32_t x = 0; x < 11; ++x) {
              const uint8_t* p = &bgra[static_cast<size_t>(y * 11 + x) * 4];
              const uint32_t got = uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | p[1] << 8 | p[0];
              ASSERT_EQ(got, SupportPngPixel(f, x, y)) << x << ", " << y;
            }
        }
}

// Why a file is no picture: the system's reason when it cannot be read, what is wrong with its
// bytes when it can.
TEST(PngTest, ARefusalSaysWhy) {
  std::vector<uint8_t> png = SupportPngFile({});
  std::vector<uint8_t> cut(png.begin(), png.begin() + 40);
  std::vector<uint8_t> large = SupportPngFile({16385, 1, 0, 1});
  std::vector<uint8_t> damaged = png;
  damaged[20] ^= 1;  // the header's checksum no longer holds
  // A header that declares 16384 x 16384 pixels in a file of a few dozen bytes.
  std::vector<uint8_t> hollow = SupportPngFile({2, 2, 0, 1});
  for (size_t at : {16u, 20u}) {
    hollow[at + 1] = 0;
    hollow[at + 2] = 0x40;
    hollow[at + 3] = 0;
  }
  SupportPngMendChecksums(&hollow);
  Put(gFolder.File("text.png"), {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
  Put(gFolder.File("cut.png"), cut);
  Put(gFolder.File("large.png"), large);
  Put(gFolder.File("damaged.png"), damaged);
  Put(gFolder.File("hollow.png"), hollow);
  Put(gFolder.File("locked.png"), png);
  ::chmod(gFolder.File("locked.png").c_str(), 0);
  const bool locked = !std::ifstream(gFolder.File("locked.png"));  // not so for the superuser
  const struct {
    std::string name;
    std::string why;
  } cases[] = {
      {"missing.png", "does not exist"},
      {"", "cannot be read (Is a directory)"},
      {"text.png", "is not a PNG picture (Not a PNG file)"},
      {"cut.png", "is not a PNG picture (the file ends early)"},
      {"large.png", "is larger than 16384 pixels on a side (16385 x 1)"},
      {"damaged.png", "is not a PNG picture (IHDR: CRC error)"},
      {"hollow.png", "is not a PNG picture (its 16384 x 16384 pixels cannot come from a file of " +
                         std::to_string(hollow.size()) + " bytes)"},
      {"locked.png", locked ? "cannot be read (Permission denied)" : ""},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bgra;
    int32_t w = 0, h = 0;
    std::string why;
    EXPECT_EQ(PlatPngRead(gFolder.File(c.name).c_str(), &bgra, &w, &h, &why), c.why.empty())
        << c.name;
    EXPECT_EQ(why, c.why) << c.name;
  }
}

}  // namespace
