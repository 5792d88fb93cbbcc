// The whole road of a picture: a G00 loaded into bank 0 is what the window shows after frames of
// the real frame loop. Headless by default; with MARROWLINE_DESKTOP_TEST set (the desktop test
// under a virtual X display sets it) the window is a real one and the picture is read back from
// the display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "graphics/image.h"
#include "platform/plat_sys.h"
#include "tests/core/window/win_fixture.h"
#include "tests/support/picture_writer.h"

namespace {

class ScreenTest : public WinFixture {};

TEST_F(ScreenTest, AG00LoadedIntoBankZeroIsWhatTheWindowShows) {
  const bool desktop = std::getenv("MARROWLINE_DESKTOP_TEST") != nullptr;
  if (desktop) {
    PlatWindowShutdown();
    ASSERT_TRUE(PlatWindowStartup(PlatBackend::Desktop)) << "no display";
    ASSERT_EQ(PlatWindowBackendInUse(), PlatBackend::Desktop);
  }
  PicImage picture = SupportPicture(640, 480, 77);
  PicBytes file = PicWriteG00Type0(picture);
  std::filesystem::create_directories(folder_->HostPath() + "/G00");
  std::ofstream(folder_->HostPath() + "/G00/BG01.G00", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  Open();
  ASSERT_EQ(PlatBoxLogCount(), 0);
  WinFramePass();  // the first frame initialises the system
  Pump();
  BankLoadImage(0, "BG01");
  ASSERT_EQ(PlatBoxLogCount(), 0) << "the picture was found";
  std::vector<uint8_t> shot;
  int32_t w = 0, h = 0;
  bool same = false;
  // A real display shows the picture a little later than the frame that painted it.
  for (int32_t tries = 0; tries < (desktop ? 300 : 3) && !same; ++tries) {
    WinFramePass();
    Pump();
    if (desktop) PlatSleepMs(10);
    if (!PlatWindowGrab(gMainWnd, &shot, &w, &h) || w != 640 || h != 480) continue;
    same = true;
    for (int32_t i = 0; i < 640 * 480 && same; ++i)
      same = (SupportPixelAt(shot.data(), 640, i, 0) & 0xFFFFFF) ==
             (SupportPixelAt(picture.bgra.data(), 640, i, 0) & 0xFFFFFF);
  }
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 480);
  for (int32_t y = 0; y < 480; ++y)
    for (int32_t x = 0; x < 640; ++x)
      ASSERT_EQ(SupportPixelAt(shot.data(), 640, x, y) & 0xFFFFFF,
                SupportPixel(picture, x, y) & 0xFFFFFF)
          << x << "," << y;
}

}  // namespace
