// Masks and mask banks: M00 files and pictures turned into levels by their kind, the search order,
// refused and missing files with their boxes, the size limit, masks from a bank's alpha, the
// start-up check, and masked copies and fills drawn through a loaded mask pixel for pixel.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "blit/tables.h"
#include "graphics/grpstack.h"
#include "graphics/m00.h"
#include "graphics/maskbank.h"
#include "graphics/wipe/mask_draw.h"
#include "platform/headless/box_host.h"
#include "state/saveblock.h"
#include "tests/support/graphics_cmd_fixture.h"

namespace {

constexpr PicOptions kLiterals{.literalOnly = true};

// Levels whose neighbours differ, with runs so the encoder finds copies.
PicBytes Levels(int32_t width, int32_t height, int32_t seed) {
  PicBytes v;
  for (int32_t i = 0; i < width * height; ++i)
    v.push_back(static_cast<uint8_t>((i % 7 < 3 ? 200 : i * 37 + seed) & 0xFF));
  return v;
}

// An M00 file image with its header fields as given around any stream.
PicBytes RawM00(int32_t width, int32_t height, const PicBytes& lzBlock) {
  PicBytes out;
  // Room first: GCC 12 at -O3 takes the growth of so small a vector for a copy out of its bounds.
  out.reserve(4 + lzBlock.size());
  BytesAppendU16(&out, width);
  BytesAppendU16(&out, height);
  out.insert(out.end(), lzBlock.begin(), lzBlock.end());
  return out;
}

class MaskBankTest : public GrpCmdTest {
 protected:
  void SetUp() override {
    GrpCmdTest::SetUp();
    MaskInitBanks();
  }
  void TearDown() override {
    MaskFreeBanks();
    GrpCmdTest::TearDown();
  }
  static std::vector<uint8_t> BankLevels(int32_t n) {
    const MaskBank& m = gMaskBanks[n];
    if (!m.data) return {};
    return std::vector<uint8_t>(m.data, m.data + size_t(m.width) * m.height);
  }
};

TEST_F(MaskBankTest, TheWorkedExampleDecodes) {
  const PicBytes file = Bytes({2, 0, 2, 0, 13, 0, 0, 0, 4, 0, 0, 0, 0x0F, 10, 100, 200, 255});
  EXPECT_EQ(PicWriteM00(2, 2, Bytes({10, 100, 200, 255}), kLiterals), file);
  PutFile("M00/EX.M00", file);
  MaskBankLoad(1, "ex");
  EXPECT_EQ(gMaskBanks[1].width * 100 + gMaskBanks[1].height, 202);
  EXPECT_EQ(BankLevels(1), Bytes({10, 100, 200, 255}));
  EXPECT_EQ(BoxCount(), 0);
}

TEST_F(MaskBankTest, PicturesBecomeLevelsByTheirKind) {
  PicImage pic = SupportPicture(30, 20, 5, SupportAlpha::Varied);
  pic.bgra[0] = pic.bgra[1] = pic.bgra[2] = 255;  // white: grey 254
  pic.bgra[4] = pic.bgra[5] = pic.bgra[6] = 0;    // black: grey 0 whatever its alpha
  auto grey = [&](int32_t i) {
    const uint8_t* p = pic.bgra.data() + i * 4;
    return (gMonoTableR[p[2]] + gMonoTableG[p[1]] + gMonoTableB[p[0]]) >> 8;
  };
  PicImage few = SupportPalettedPicture(30, 20, 12, SupportAlpha::Varied);
  struct Case {
    const char* what;
    std::string file;
    PicBytes bytes;
    const PicImage* source;
    int32_t byteOf;  // 0..3 the pixel byte taken, -1 grey
  };
  const Case cases[] = {
      {"g00 type 0: grey", "K0", PicWriteG00Type0(pic, kLiterals), &pic, -1},
      {"g00 type 1: green", "K1", PicWriteG00Type1(few), &few, 1},
      {"g00 type 2: alpha", "K2", PicWriteG00Type2(pic, {{0, 0, 29, 19}}), &pic, 3},
      {"pdt10 with a mask: its alpha", "K3", PicWritePdt10(pic, true), &pic, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool pdt = c.file == "K3";
    PutFile((pdt ? "PDT/" : "G00/") + c.file + (pdt ? ".PDT" : ".G00"), c.bytes);
    MaskBankLoad(2, c.file.c_str());
    ASSERT_EQ(gMaskBanks[2].width * 100 + gMaskBanks[2].height, 3020);
    const std::vector<uint8_t> got = BankLevels(2);
    for (int32_t i = 0; i < 600; ++i) {
      const int32_t want = c.byteOf < 0 ? grey(i) : c.source->bgra[i * 4 + c.byteOf];
      ASSERT_EQ(got[i], want) << i;
    }
    if (c.byteOf < 0) {
      EXPECT_EQ(got[0], 254);
      EXPECT_EQ(got[1], 0);
    }
  }
  EXPECT_EQ(BoxCount(), 0);
}

TEST_F(MaskBankTest, AnM00FileComesBeforeAPictureOfTheName) {
  PutOpaque("BOTH", SupportPicture(8, 8, 1));
  PutFile("M00/BOTH.M00", PicWriteM00(3, 2, Levels(3, 2, 4)));
  MaskBankLoad(0, "both.g00");
  EXPECT_EQ(BankLevels(0), Levels(3, 2, 4));
  MaskBank record{};
  MaskLoadInto(&record, 7, -3, "BOTH");
  EXPECT_EQ(record.width * 100 + record.height, 302);
  EXPECT_EQ(record.param1 * 100 + record.param2, 697);
  MaskFreeRecord(&record);
}

TEST_F(MaskBankTest, RefusedM00FilesLeaveTheBankEmpty) {
  const PicBytes levels = Levels(4, 3, 9);
  PicBytes shortBlock = PicLzBytes(levels.data(), 11, kLiterals);
  PicBytes longBlock = PicLzBytes(levels.data(), 12, kLiterals);
  PicBytes truncated = PicLzBytes(levels.data(), 12, kLiterals);
  truncated.resize(truncated.size() - 3);  // the header promises 12, the stream gives 9
  // A copy from 8 bytes back at the very start of the output.
  PicBytes early = Bytes({12, 0, 0, 0, 12, 0, 0, 0, 0x00});
  BytesAppendU16(&early, (8 << 4) | 10);
  struct Case {
    const char* what;
    PicBytes file;
  } const cases[] = {
      {"width 0", RawM00(0, 3, PicLzBytes(levels.data(), 0, kLiterals))},
      {"height 0", RawM00(4, 0, longBlock)},
      {"unpacked smaller than w x h", RawM00(4, 3, shortBlock)},
      {"unpacked larger than w x h", RawM00(3, 3, longBlock)},
      {"a stream that stops short", RawM00(4, 3, truncated)},
      {"a copy from before the start", RawM00(4, 3, early)},
      {"shorter than its headers", Bytes({4, 0, 3, 0, 12, 0})},
      {"a huge size from a few bytes", RawM00(65535, 65535, Bytes({12, 0, 0, 0, 1, 0, 255, 255}))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutFile("M00/BAD.M00", PicWriteM00(4, 3, levels));
    MaskBankLoad(3, "BAD");
    ASSERT_EQ(BankLevels(3), levels);
    PlatBoxLogClear();
    PutFile("M00/BAD.M00", c.file);
    MaskBankLoad(3, "BAD");
    EXPECT_EQ(gMaskBanks[3].data, nullptr);
    EXPECT_EQ(gMaskBanks[3].width | gMaskBanks[3].height, 0);
    ASSERT_EQ(BoxCount(), 1);
    EXPECT_EQ(Box(0), "ファイルエラー|BAD.m00 が読み込めません。");
  }
}

// A missing mask's box names the PDT; a line on the error stream names the three files looked
// for, in the game folder's real path.
TEST_F(MaskBankTest, MissingNamesAndBanksOutsideTheFour) {
  PutFile("M00/M.M00", PicWriteM00(2, 1, Bytes({1, 2})));
  MaskBankLoad(1, "M");
  gScriptContext.scene = 3;
  gScriptContext.line = 40;
  testing::internal::CaptureStderr();
  MaskBankLoad(1, "none");
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string real = std::filesystem::canonical(root_).string();
  const std::string line = "scene 3 line 40: a picture is missing: none of " + real +
                           "/M00/NONE.M00, " + real + "/G00/NONE.G00 or " + real +
                           "/PDT/NONE.PDT is there";
  EXPECT_NE(err.find("marrowline: " + line + "\n"), std::string::npos) << err;
  EXPECT_EQ(gMaskBanks[1].data, nullptr) << "freed before the load";
  ASSERT_EQ(BoxCount(), 1);
  EXPECT_EQ(Box(0), "ファイルエラー|none.pdt が見つかりません。\n" + line);
  MaskBankLoad(0, "M");
  MaskBankLoad(4, "NONE");
  MaskBankLoad(-1, "NONE");
  EXPECT_EQ(BoxCount(), 1) << "nothing is looked up for banks outside 0..3";
  EXPECT_EQ(BankLevels(0), Bytes({1, 2}));
}

TEST_F(MaskBankTest, PicturesBeyondSixScreensAreRefused) {
  struct Case {
    int32_t w, h;
    bool loads;
  } const cases[] = {{3840, 1, true}, {3841, 1, false}, {1, 2880, true}, {1, 2881, false}};
  for (bool pdt : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.w * 10000 + c.h + (pdt ? 100000000 : 0));
      const PicImage picture = SupportPicture(c.w, c.h, 2);
      const char* name = pdt ? "BIGPDT" : "BIG";
      if (pdt)
        PutFile("PDT/BIGPDT.PDT", PicWritePdt10(picture, false, kLiterals));
      else
        PutOpaque("BIG", picture);
      PlatBoxLogClear();
      MaskBankLoad(0, name);
      EXPECT_EQ(gMaskBanks[0].data != nullptr, c.loads);
      MaskBank record{};
      MaskLoadInto(&record, 0, 0, name);
      EXPECT_EQ(record.data != nullptr, c.loads);
      MaskFreeRecord(&record);
      // The file was read: a picture too large for a mask is no error.
      EXPECT_EQ(BoxCount(), 0);
    }
  }
}

TEST_F(MaskBankTest, MasksFromABanksAlpha) {
  PicImage pic = SupportPicture(800, 600, 3, SupportAlpha::Varied);
  PutWithAlpha("BIGA", pic);
  ASSERT_TRUE(Run(Grp(70, 0, "(\"BIGA\", 5)") + "\n" + Grp(21, 0, "(2, 5)")));
  ASSERT_EQ(gMaskBanks[2].width * 1000 + gMaskBanks[2].height, 800600);
  const std::vector<uint8_t> got = BankLevels(2);
  for (int32_t i = 0; i < 800 * 600; i += 97) ASSERT_EQ(got[i], pic.bgra[i * 4 + 3]) << i;
  MaskBankCopyAlpha(2, 9);  // no picture in bank 9
  MaskBankCopyAlpha(2, 32);
  MaskBankCopyAlpha(4, 5);
  EXPECT_EQ(gMaskBanks[2].width, 800) << "unchanged";

  // A mask larger than the picture keeps 255 where the picture has no pixel.
  MaskAllocBank(1, 4, 3);
  const PicBytes px = SupportPicture(2, 2, 8, SupportAlpha::Varied).bgra;
  MaskFromAlpha(&gMaskBanks[1], 4, 3, px.data(), 2, 2);
  EXPECT_EQ(BankLevels(1),
            Bytes({px[3], px[7], 255, 255, px[11], px[15], 255, 255, 255, 255, 255, 255}));
  MaskAllocBank(1, 3841, 1);
  EXPECT_EQ(gMaskBanks[1].width, 4) << "beyond the limit: unchanged";
}

TEST_F(MaskBankTest, TheStartUpCheck) {
  PutFile("PDT/P.PDT", PicWritePdt11(SupportPalettedPicture(2, 2, 2)));
  char out[32] = "x";
  EXPECT_EQ(MaskCheckFile("", out), 2);
  EXPECT_EQ(MaskCheckFile(nullptr, out), 2);
  EXPECT_STREQ(out, "x");
  EXPECT_EQ(MaskCheckFile("P", out), 1);
  EXPECT_EQ(MaskCheckFile("GONE", out), 0);
  EXPECT_STREQ(out, "GONE");
}

// A masked copy through a loaded M00 mask, against the compositor's coverage rule:
// clamp((m << shift) + level, 0, 255), the mask tiled from its origin; a masked fill and the
// copy come back the same from the replay.
TEST_F(MaskBankTest, MaskedDrawingFollowsTheLevels) {
  const int32_t mw = 5, mh = 3, ox = 2, oy = 1;
  const PicBytes levels = Levels(mw, mh, 11);
  PutFile("M00/TILE.M00", PicWriteM00(mw, mh, levels));
  // A white source over black: each colour byte comes out as the pixel's coverage.
  PicImage pic = SupportPicture(640, 480, 13);
  std::fill(pic.bgra.begin(), pic.bgra.end(), 255);
  PutOpaque("SRC", pic);
  ASSERT_TRUE(Run(Grp(20, 0, "(\"TILE\", 1)") + "\n" + Grp(70, 0, "(\"SRC\", 2)") + "\n" +
                  Grp(31, 0, "(3, 0, 0, 0)") + "\n" + Grp(31, 0, "(4, 0, 0, 0)") + "\n" +
                  Grp(120, 4, "(0, 0, 39, 39, 2, 0, 0, 3, 1, 2, 1, 8, 0)") + "\n" +
                  Grp(220, 0, "(4, 255, 255, 255, 1)")));
  for (int32_t y = 0; y < 40; ++y) {
    for (int32_t x = 0; x < 40; ++x) {
      const int32_t at = (((y - oy) % mh + mh) % mh) * mw + ((x - ox) % mw + mw) % mw;
      const int32_t copied = levels[at];
      ASSERT_EQ(BankPixel(3, x, y) & 0xFFFFFF, copied * 0x010101u) << x << "," << y;
    }
  }
  // After a load the replay loads the mask again and draws the same.
  const auto before = AllBanks();
  MaskFreeBanks();
  for (int32_t b = 2; b < 5; ++b) BankFree(b);
  GrpStkReplay();
  EXPECT_EQ(AllBanks(), before);
}

}  // namespace
