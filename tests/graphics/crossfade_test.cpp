// The whole road of the display commands in the running program: a start scene shows a
// background with BG and the background with two characters with BGCHR through cross-fades, and
// after the transitions the window shows what the source pictures make.
#include <filesystem>
#include <string>

#include "core/window/window.h"
#include "life/window.h"
#include "tests/core/window/win_fixture.h"
#include "tests/support/picture_writer.h"
#include "tools/lib/sceneasm.h"

namespace {

class CrossFadeTest : public WinFixture {
 protected:
  void Put(const std::string& rel, const std::string& bytes) const {
    std::filesystem::create_directories(
        (std::filesystem::path(folder_->HostPath()) / rel).parent_path());
    folder_->Write(rel, bytes);
  }
  void PutPicture(const std::string& name, const PicBytes& bytes) const {
    Put("G00/" + name + ".G00", std::string(bytes.begin(), bytes.end()));
  }
  // Start-up with a configuration of the test's own, as WinFixture::Open does.
  void OpenWith(const GameexeWriter& ini) {
    folder_->WriteGameexe(ini);
    SysStartup("");
    ASSERT_NE(WinCreateMainWindow(), 0);
    PlatWindowSetFocus(gMainWnd);
    if (gPendingPlacement) {
      WinApplyPlacement(gPendingPlacement);
      gPendingPlacement = 0;
    }
    Pump();
  }
};

// A source pixel composed over a destination with its alpha (colour bytes).
uint32_t Over(uint32_t d, uint32_t s) {
  const int32_t a = static_cast<int32_t>(s >> 24);
  uint32_t out = 0;
  for (int32_t k = 0; k < 24; k += 8) {
    const int32_t dv = (d >> k) & 0xFF, sv = (s >> k) & 0xFF;
    out |= static_cast<uint32_t>(dv + a * (sv - dv) / 255) << k;
  }
  return out;
}

TEST_F(CrossFadeTest, BackgroundAndTwoCharactersAfterTheirTransitions) {
  const PicImage bg = SupportPicture(640, 480, 51);
  const PicImage ch1 = SupportPicture(100, 150, 52, SupportAlpha::Varied);
  const PicImage ch2 = SupportPicture(120, 100, 53, SupportAlpha::Varied);
  PutPicture("BG01", PicWriteG00Type0(bg));
  PutPicture("CH01", PicWriteG00Type2(ch1, {{0, 0, 99, 149}}));
  PutPicture("CH02", PicWriteG00Type2(ch2, {{0, 0, 119, 99}}));
  const std::string item = "byte:0x61 byte:3 ";
  SceneAsmOutput scene;
  ASSERT_TRUE(
      SceneAssemble("#Z00:\n"
                    "cmd 1 33 73 0 (\"BG01\", 1)\n"
                    "cmd 1 33 75 0 count=2 (\"BG01\", 1 " +
                        item + "(\"CH01\", 0, 0, 99, 149, 50, 100) " + item +
                        "(\"CH02\", 0, 0, 119, 99, 300, 200))\n"
                        "end\n",
                    &scene))
      << scene.error;
  Put("TXT/SEEN0001.TXT", std::string(scene.image.begin(), scene.image.end()));
  // Preset 1: a cross-fade of 200 ms over the whole screen.
  OpenWith(GameexeWriter()
               .Int("#INIT_SCREENMODE", 1)
               .Int("#SEEN_START", 1)
               .FoldName("TXT", "TXT", 0, "SEEN.TXT")
               .Sel(false, 1, {0, 0, 639, 479, 0, 0, 200, 0, 0, 0, 0, 0, 0, 0, 255, 0}));
  for (int32_t frame = 0; frame < 120; ++frame) {
    WinFramePass();
    Pump();
  }
  EXPECT_EQ(PlatBoxLogCount(), 0);
  std::vector<uint8_t> shot;
  int32_t w = 0, h = 0;
  ASSERT_TRUE(PlatWindowGrab(gMainWnd, &shot, &w, &h));
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 480);
  for (int32_t y = 0; y < 480; ++y)
    for (int32_t x = 0; x < 640; ++x) {
      uint32_t want = SupportPixel(bg, x, y);
      if (x >= 50 && x < 150 && y >= 100 && y < 250)
        want = Over(want, SupportPixel(ch1, x - 50, y - 100));
      if (x >= 300 && x < 420 && y >= 200 && y < 300)
        want = Over(want, SupportPixel(ch2, x - 300, y - 200));
      ASSERT_EQ(SupportPixelAt(shot.data(), 640, x, y) & 0xFFFFFF, want & 0xFFFFFF)
          << x << "," << y;
    }
}

}  // namespace
