// Picture loading: the lookup rule (g00, then pdt), bank sizes, the error boxes, and banks left
// as they were by pictures that cannot be read.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "core/config/system.h"
#include "core/services/fmt.h"
#include "graphics/image.h"
#include "graphics/texts.h"
#include "state/saveblock.h"
#include "tests/support/debug_reports.h"
#include "tests/support/graphics_fixture.h"

namespace {

constexpr const char kMissing[] = "ファイルエラー|%s が見つかりません。";
constexpr const char kUnreadable[] = "ファイルエラー|%s が読み込めません。";

std::string Text(const char* format, const char* name) {
  std::string s = format;
  return s.replace(s.find("%s"), 2, name);
}

class ImageTest : public GrpTest {
 protected:
  // The pictures are loaded as though by a command on line 12 of scene 7.
  void SetUp() override {
    GrpTest::SetUp();
    gScriptContext.scene = 7;
    gScriptContext.line = 12;
  }
  void TearDown() override {
    gDebugMode = 0;
    GrpTest::TearDown();
  }
  // What a picture found nowhere says: the line (without "marrowline: ") names both files looked
  // for as a game folder holds them, in the folder's real path, with the command's scene and line;
  // the system's box names the PDT and carries the line under its text.
  std::string MissingLine(const std::string& upper) const {
    const std::string real = std::filesystem::canonical(root_).string();
    return "scene 7 line 12: a picture is missing: neither " + real + "/G00/" + upper +
           ".G00 nor " + real + "/PDT/" + upper + ".PDT is there";
  }
  std::string MissingBox(const char* name, const std::string& upper) const {
    return Text(kMissing, (std::string(name) + ".pdt").c_str()) + "\n" + MissingLine(upper);
  }
  // Every pixel of the bank inside the picture's size is the picture's, the rest zero.
  static void ExpectBankHolds(int32_t bank, const PicImage& p, bool opaque) {
    const GrpBank& b = gBankTable[bank];
    for (int32_t y = 0; y < b.height; ++y)
      for (int32_t x = 0; x < b.width; ++x) {
        uint32_t want = 0;
        if (x < p.width && y < p.height) want = SupportPixel(p, x, y) | (opaque ? 0xFF000000 : 0);
        ASSERT_EQ(BankPixel(bank, x, y), want) << bank << ": " << x << "," << y;
      }
  }
};

TEST_F(ImageTest, BankSizesFollowTheScreenAndThePicture) {
  struct Case {
    int32_t bank, width, height, bankWidth, bankHeight;
  } cases[] = {
      {3, 640, 480, 640, 480},   {3, 100, 50, 640, 480},  {0, 1280, 480, 640, 480},
      {2, 1280, 480, 1280, 480}, {2, 320, 600, 640, 600}, {0, 100, 50, 640, 480},
  };
  for (const Case& c : cases) {
    PicImage p = SupportPicture(c.width, c.height, uint32_t(c.width + c.bank));
    PutFile("G00/PIC.G00", PicWriteG00Type0(p));
    gFullRedraw = gScreenBankChanged = 0;
    BankLoadImage(c.bank, "pic");
    ASSERT_EQ(gBankTable[c.bank].width, c.bankWidth);
    ASSERT_EQ(gBankTable[c.bank].height, c.bankHeight);
    ExpectBankHolds(c.bank, p, true);
    EXPECT_EQ(gFullRedraw, c.bank == 0 ? 1 : 0);
    EXPECT_EQ(gScreenBankChanged, c.bank == 0 ? 1 : 0);
  }
  EXPECT_EQ(BoxCount(), 0);
}

TEST_F(ImageTest, EachFormatLoadsIntoABank) {
  PicImage alpha = SupportPicture(64, 40, 2, SupportAlpha::Varied);
  PicImage paletted = SupportPalettedPicture(64, 40, 16, SupportAlpha::Varied);
  struct Case {
    const char* file;
    PicBytes bytes;
    const PicImage* image;
    bool opaque;
  } cases[] = {
      {"G00/A.G00", PicWriteG00Type1(paletted), &paletted, false},
      {"PDT/A.PDT", PicWritePdt10(SupportPicture(64, 40, 2), false), nullptr, true},
      {"PDT/A.PDT", PicWritePdt11(paletted), &paletted, true},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(Host("G00"));
    std::filesystem::remove_all(Host("PDT"));
    PutFile(c.file, c.bytes);
    BankLoadImage(4, "a");
    PicImage expected = c.image ? *c.image : SupportPicture(64, 40, 2);
    ExpectBankHolds(4, expected, c.opaque);
  }
  // A type 2 picture: the regions' parts at their places, zero between.
  std::filesystem::remove_all(Host("PDT"));
  PicImage q = SupportPicture(64, 40, 3);
  PutFile("G00/A.G00", PicWriteG00Type2(q, {{8, 8, 15, 15}, {40, 0, 47, 7}}));
  BankLoadImage(4, "a");
  EXPECT_EQ(BankPixel(4, 8, 8), SupportPixel(q, 8, 8));
  EXPECT_EQ(BankPixel(4, 47, 7), SupportPixel(q, 47, 7));
  EXPECT_EQ(BankPixel(4, 16, 8), 0u);
  (void)alpha;
}

TEST_F(ImageTest, TheLookupTriesG00ThenPdtWithTheExtensionReplaced) {
  PicImage g = SupportPicture(8, 8, 1), p = SupportPicture(8, 8, 2);
  PutFile("PDT/BG01.PDT", PicWritePdt10(p, false));
  BankLoadImage(2, "bg01.bmp");
  EXPECT_EQ(BankPixel(2, 0, 0), SupportPixel(p, 0, 0) | 0xFF000000);
  PutFile("G00/BG01.G00", PicWriteG00Type0(g));
  BankLoadImage(2, "BG01");
  EXPECT_EQ(BankPixel(2, 0, 0), SupportPixel(g, 0, 0) | 0xFF000000);
  EXPECT_EQ(ImgFileExists("bg01.xyz"), 1);
  EXPECT_EQ(ImgFileExists("bg02"), 0);
  EXPECT_EQ(BoxCount(), 0);
}

TEST_F(ImageTest, MissingAndUnreadablePicturesLeaveTheBankAndSayWhy) {
  PicImage keep = SupportPicture(640, 480, 5);
  PutFile("G00/KEEP.G00", PicWriteG00Type0(keep));
  BankLoadImage(0, "keep");
  PutFile("G00/EMPTY.G00", {});
  PicBytes absurd = PicWritePdt10(SupportPicture(4, 4, 1), false);
  absurd[12] = 0xFF, absurd[13] = 0xFF, absurd[14] = 0xFF, absurd[15] = 0x7F;
  PutFile("PDT/HUGE.PDT", absurd);
  PicBytes negative = absurd;
  negative[15] = 0xFF;
  PutFile("PDT/NEG.PDT", negative);
  PutFile("PDT/NOTPDT.PDT", Bytes({'P', 'N', 'G', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // The box is the system's; the line names the files on the host, in the folder's real path.
  // Debug mode's log records a missing picture as well.
  gDebugMode = 1;
  const std::string real = std::filesystem::canonical(root_).string();
  const std::string damaged = " is damaged: it cannot be read as a picture\n";
  struct Case {
    const char* name;
    std::string box, line;
  } cases[] = {
      {"gone", MissingBox("gone", "GONE"), MissingLine("GONE") + "\n"},
      {"empty", Text(kUnreadable, "empty.g00"), real + "/G00/EMPTY.G00" + damaged},
      {"huge", Text(kUnreadable, "huge.pdt"), real + "/PDT/HUGE.PDT" + damaged},
      {"neg", Text(kUnreadable, "neg.pdt"), real + "/PDT/NEG.PDT" + damaged},
      {"notpdt", Text(kUnreadable, "notpdt.pdt"), real + "/PDT/NOTPDT.PDT" + damaged},
  };
  int32_t boxes = 0;
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    BankLoadImage(0, c.name);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("marrowline: " + c.line), std::string::npos) << err;
    ASSERT_EQ(BoxCount(), ++boxes) << c.name;
    EXPECT_EQ(Box(boxes - 1), c.box);
    ExpectBankHolds(0, keep, true);
    if (c.name == std::string("gone")) {
      char system[64];
      FmtString(system, sizeof system, kTxtFileMissing, "gone.pdt");
      EXPECT_TRUE(SupportReported(system, MissingLine("GONE").c_str()));
    }
    BankLoadImage(6, c.name);
    EXPECT_EQ(gBankTable[6].pixels.handle, nullptr) << c.name;
    ++boxes;
  }
}

TEST_F(ImageTest, AnUnknownG00TypeLeavesTheBankZeroedAtItsNewSize) {
  BankEnsureSize(5, 10, 10, kGrpBankCount);
  std::memset(gBankTable[5].pixels.data, 9, 400);
  PicBytes f = PicWriteG00Type0(SupportPicture(700, 20, 1));
  f[0] = 9;
  PutFile("G00/ODD.G00", f);
  BankLoadImage(5, "odd");
  EXPECT_EQ(gBankTable[5].width, 700);
  EXPECT_EQ(BankPixel(5, 0, 0), 0u);
  EXPECT_EQ(BoxCount(), 0);
}

// Pictures loaded this way (frames, the title) are reported as the banks' pictures are: a file
// that cannot be read gets the cannot-read box, a missing one the missing box.
TEST_F(ImageTest, ImgLoadGivesTheKindAndReportsWhatItCannotRead) {
  PicImage alpha = SupportPicture(16, 8, 4, SupportAlpha::Varied);
  PutFile("PDT/M.PDT", PicWritePdt10(alpha, true));
  PutFile("PDT/P.PDT", PicWritePdt11(SupportPalettedPicture(16, 8, 5)));
  PutFile("G00/T2.G00", PicWriteG00Type2(alpha, {{0, 0, 15, 7}}));
  PutFile("G00/EMPTY.G00", {});
  struct Case {
    const char* name;
    int32_t loaded, kind, width;
  } cases[] = {
      {"m", 1, 1, 16}, {"p", 1, 0, 16}, {"t2", 1, 2, 0}, {"empty", 0, 0, 0}, {"none", 0, 0, 0}};
  for (const Case& c : cases) {
    GrpImage image{};
    ImgLoad(&image, c.name);
    EXPECT_EQ(image.data.handle != nullptr, c.loaded == 1) << c.name;
    EXPECT_EQ(image.kind, c.kind) << c.name;
    EXPECT_EQ(image.width, c.width) << c.name;
    ImgFree(&image);
    EXPECT_EQ(image.data.handle, nullptr);
  }
  PutFile("G00/NOISE.G00", Bytes({7, 1, 2, 3}));
  GrpImage noise{};
  ImgLoad(&noise, "noise");
  EXPECT_EQ(noise.data.handle, nullptr);
  ASSERT_EQ(BoxCount(), 3);
  EXPECT_EQ(Box(0), Text(kUnreadable, "empty.g00"));
  EXPECT_EQ(Box(1), MissingBox("none", "NONE"));
  EXPECT_EQ(Box(2), Text(kUnreadable, "noise.g00"));
}

TEST_F(ImageTest, FileInfoReadsTheHeader) {
  PutFile("G00/A.G00", PicWriteG00Type1(SupportPalettedPicture(300, 200, 4)));
  PutFile("PDT/B.PDT", PicWritePdt10(SupportPicture(30, 20, 1, SupportAlpha::Varied), true));
  int32_t kind, w, h;
  EXPECT_EQ(ImgReadFileInfo("a", &kind, &w, &h), 1);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 200);
  EXPECT_EQ(ImgReadFileInfo("b", &kind, &w, &h), 1);
  EXPECT_GT(kind, 32) << "the mask-stream offset";
  EXPECT_EQ(w, 30);
  EXPECT_EQ(ImgReadFileInfo("c", &kind, &w, &h), 0);
  EXPECT_EQ(w + h + kind, 0);
  EXPECT_EQ(Box(0), MissingBox("c", "C"));
}

TEST_F(ImageTest, LoadRectCopiesPartOfAPictureThroughAPrivateScratch) {
  PicImage p = SupportPicture(100, 100, 7);
  PutFile("G00/PART.G00", PicWriteG00Type0(p));
  BankLoadImageRect(0, "part", 10, 10, 19, 19, 300, 200, 255, 0);
  EXPECT_EQ(BankPixel(0, 300, 200), SupportPixel(p, 10, 10) | 0xFF000000);
  EXPECT_EQ(BankPixel(0, 309, 209), SupportPixel(p, 19, 19) | 0xFF000000);
  EXPECT_EQ(BankPixel(0, 310, 200), 0u);
  EXPECT_EQ(MergedRects(), "296,200,311,215");
  // A missing picture copies nothing over the destination.
  BankLoadImageRect(0, "none", 0, 0, 9, 9, 300, 200, 255, 0);
  EXPECT_EQ(BankPixel(0, 300, 200), SupportPixel(p, 10, 10) | 0xFF000000);
  EXPECT_EQ(Box(0), MissingBox("none", "NONE"));
  // Bank 28 is one of the script's banks like any other: loading into it keeps the picture.
  BankLoadImageRect(28, "part", 0, 0, 9, 9, 0, 0, 255, 0);
  EXPECT_EQ(BankPixel(28, 0, 0), SupportPixel(p, 0, 0) | 0xFF000000);
}

}  // namespace
