// The drawing tests' harness: the message tests' one, plus a temporary game folder
// (tests/support/game_folder.h) for pictures (G00 folder), the screen image the composition draws
// into, the banks and the dirty-cell map.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "blit/tables.h"
#include "core/window/display.h"
#include "graphics/bank.h"
#include "graphics/dispmap.h"
#include "graphics/frame.h"
#include "platform/headless/box_host.h"
#include "platform/plat_file.h"
#include "state/proc.h"
#include "tests/message/mw_fixture.h"
#include "tests/support/game_folder.h"
#include "tests/support/picture_writer.h"

class DrawTest : public MwTest {
 protected:
  void SetUp() override {
    MwTest::SetUp();
    root_ = SupportNewTempFolder("mw");
    SupportMountGameFolder(root_);
    PlatBoxLogClear();
    gScreenWidth = gGrpScreenWidth = kDispWidth;
    gScreenHeight = gGrpScreenHeight = kDispHeight;
    DispSetScreenClip(0, 0, 0, 0, 1);
    BankInitTable();
    DispMapAlloc();
    DispRectListFree(&gUpdateRects);
    MemAlloc(&screen_.handle, &screen_.data, kDispWidth * kDispHeight * 4, "MEMWIN");
    gComposeSurface = static_cast<uint8_t*>(screen_.data);
    ProcSetScreenBuffer(gComposeSurface);
    gFontUserQuality = gFontUserShadow = 0;  // whole glyph pixels, no shadow
    ForgetFrames();
  }
  // Frames load on first use and stay: every test starts without any.
  static void ForgetFrames() {
    for (int32_t set = 0; set < kWakuSetCount; ++set)
      for (int32_t n = 0; n < kWakuPerSet; ++n) {
        WakuFree(set, n);
        WakuClear(set, n);
      }
  }
  void TearDown() override {
    ForgetFrames();
    gComposeSurface = nullptr;
    MemFree(&screen_.handle, &screen_.data);
    BankFreeTable();
    DispMapFree();
    DispRectListFree(&gUpdateRects);
    PlatUnmountAll();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    MwTest::TearDown();
  }

  // A picture as a G00 type 0 file "G00/NAME.G00".
  void PutPicture(const std::string& name, const PicImage& image) const {
    const PicBytes bytes = PicWriteG00Type0(image);
    std::filesystem::create_directories(root_ / "G00");
    std::ofstream(root_ / "G00" / (name + ".G00"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // Bank 0 in one colour and everything to be redrawn, then one composed frame.
  static void Compose(uint32_t background) {
    GrpBank* b = BankUse(kBankScreen);
    auto* px = static_cast<uint32_t*>(b->pixels.data);
    for (int32_t i = 0; i < b->width * b->height; ++i) px[i] = background;
    gFullRedraw = 1;
    GrpComposeFrame(1);
  }
  uint32_t Screen(int32_t x, int32_t y) const {
    return static_cast<const uint32_t*>(screen_.data)[y * kDispWidth + x];
  }

  std::filesystem::path root_;
  MemBlock screen_{};
};

// A picture of one colour (0xAARRGGBB).
inline PicImage Solid(int32_t width, int32_t height, uint32_t colour) {
  PicImage p{width, height, PicBytes(static_cast<size_t>(width) * height * 4)};
  for (int32_t i = 0; i < width * height; ++i)
    for (int32_t k = 0; k < 4; ++k) p.bgra[i * 4 + k] = static_cast<uint8_t>(colour >> (8 * k));
  return p;
}
inline void Fill(PicImage* p, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  for (int32_t yy = y; yy < y + h && yy < p->height; ++yy)
    for (int32_t xx = x; xx < x + w && xx < p->width; ++xx)
      for (int32_t k = 0; k < 4; ++k)
        p->bgra[(static_cast<size_t>(yy) * p->width + xx) * 4 + k] =
            static_cast<uint8_t>(colour >> (8 * k));
}
