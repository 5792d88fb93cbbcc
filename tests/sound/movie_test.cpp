// Movies made by the test with ffmpeg's encoders, played headless in the main window's child area
// at their rectangle, on the virtual clock: pictures, loops, the last picture, the remembered
// movie and the movie's sound in the capture.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "blit/tables.h"
#include "core/services/file.h"
#include "core/services/mem.h"
#include "core/window/pacing.h"
#include "core/window/window.h"
#include "graphics/bank.h"
#include "graphics/dispmap.h"
#include "life/pacing.h"
#include "platform/plat_file.h"
#include "platform/plat_media_writer.h"
#include "platform/plat_sound.h"
#include "platform/plat_sys.h"
#include "platform/plat_window.h"
#include "script/frame.h"
#include "sound/command.h"
#include "sound/ds.h"
#include "sound/movie.h"
#include "state/proc.h"
#include "state/saveblock.h"
#include "tests/support/script_state.h"
#include "tests/support/sound_capture.h"

namespace {

constexpr int32_t kW = 64, kH = 48, kFrames = 8, kFps = 25;  // 320 ms

// Picture n: every pixel tells its place and the picture (blue x, green y, red 30 n + 20).
std::vector<uint8_t> Picture(int32_t n) {
  std::vector<uint8_t> p(static_cast<size_t>(kW) * kH * 4);
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) {
      uint8_t* q = &p[(static_cast<size_t>(y) * kW + x) * 4];
      q[0] = static_cast<uint8_t>(x * 3);
      q[1] = static_cast<uint8_t>(y * 5);
      q[2] = static_cast<uint8_t>(30 * n + 20);
      q[3] = 255;
    }
  return p;
}

class MovieTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/marrowline-movie-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    std::filesystem::create_directories(dir_ + "/game/MOV");
    for (int32_t i = 0; i < kFrames; ++i) pictures_.push_back(Picture(i));
    sound_ = ToneSegments({500}, 0.4, 2, 44100);
    Write("op.avi", true);
    Write("mpgonly.mpg", false);
    ASSERT_TRUE(PlatWindowStartup(PlatBackend::Headless));
    PlatUnmountAll();
    ASSERT_TRUE(PlatMount("C:\\GAME", (dir_ + "/game").c_str(), PlatDriveType::Fixed));
    std::strcpy(gBaseDirs[kFileBaseMovie], "C:\\GAME");
    std::strcpy(gFolderNames[kFileKindMov], "MOV");
    PlatWindowDesc d = {"Marrowline_Quarnel_movie",
                        "movie",
                        0,
                        PlatStylePopup | PlatStyleVisible,
                        0,
                        0,
                        640,
                        480,
                        PlatDefaultProc};
    gMainWnd = PlatWindowCreate(d);
    ASSERT_NE(gMainWnd, 0);
    gSaveBlock.movResume = MovResume{};
    capture_ = dir_ + "/capture.wav";
    ASSERT_TRUE(PlatSoundCaptureStart(capture_.c_str()));
    gDsFormatCode = 2048;
    DsInit();
    MovInit();
    SysVolumeThreadStart();
  }
  void TearDown() override {
    Stop();
    PlatWindowRelease(gMainWnd);
    gMainWnd = 0;
    PlatWindowShutdown();
    PlatUnmountAll();
    std::filesystem::remove_all(dir_);
  }
  void Stop() {
    SysVolumeThreadStop();
    MovTerm();
    DsTerm();
  }
  void Write(const std::string& name, bool withSound) {
    std::vector<const uint8_t*> frames;
    for (const auto& p : pictures_) frames.push_back(p.data());
    PlatMovieSpec spec{kW,
                       kH,
                       kFps,
                       kFrames,
                       frames.data(),
                       withSound ? sound_.data() : nullptr,
                       withSound ? static_cast<int32_t>(sound_.size() / 2) : 0,
                       2,
                       44100};
    ASSERT_TRUE(PlatWriteMovie((dir_ + "/game/MOV/" + name).c_str(), spec));
  }
  // Frames of the game: the clock steps and the housekeeping polls the movie.
  static void Frames(int32_t ms) {
    for (int32_t t = 0; t < ms; t += 10) {
      PlatClockStep(10);
      MovPoll(200);
    }
  }
  // Which picture the window shows at (x, y) .. (x + kW, y + kH); -1 for none of them.
  int32_t Shown(int32_t x, int32_t y) const {
    int32_t w = 0, h = 0;
    const uint8_t* image = PlatWindowImage(gMainWnd, &w, &h);
    for (int32_t n = 0; n < kFrames; ++n) {
      bool same = true;
      for (int32_t row = 0; row < kH && same; ++row)
        for (int32_t col = 0; col < kW && same; ++col)
          same = std::memcmp(image + (static_cast<size_t>(y + row) * w + x + col) * 4,
                             &pictures_[n][(static_cast<size_t>(row) * kW + col) * 4], 3) == 0;
      if (same) return n;
    }
    return -1;
  }
  std::string dir_, capture_;
  std::vector<std::vector<uint8_t>> pictures_;
  std::vector<int16_t> sound_;
};

TEST_F(MovieTest, PicturesShowAtTheRectangleOnTheClockAndTheLastOneStays) {
  Frames(20);
  MovPlay("OP", 163, 97, 100, 50, 0);  // given the other way round
  EXPECT_EQ(gMov.kind, kMovAvi);
  EXPECT_EQ(gMov.x1 * 1000 + gMov.y1, 100050);
  EXPECT_EQ(gMov.width * 1000 + gMov.height, 64048);
  EXPECT_EQ(MovIsOpen(), 1);
  struct At {
    int32_t ms;
    int32_t picture;
  } steps[] = {{20, 0}, {60, 1}, {140, 3}, {300, 7}, {700, 7}};
  int32_t at = 0;
  for (const At& s : steps) {
    Frames(s.ms - at);
    at = s.ms;
    EXPECT_EQ(Shown(100, 50), s.picture) << s.ms;
  }
  // The window's own painting leaves the movie alone.
  std::vector<uint8_t> black(640 * 480 * 4, 0);
  PlatPaintCopy(gMainWnd, PlatImage{black.data(), 640, 480, 640 * 4}, 0, 0, 640, 480, 0, 0);
  EXPECT_EQ(Shown(100, 50), 7);
  EXPECT_EQ(gMovPlaying, 0);  // ended, still open: the frame runner takes its last picture
  EXPECT_EQ(MovIsPlaying(), 0);
  MemBlock block{nullptr, nullptr};
  uint8_t* pixels = nullptr;
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, size = 0;
  MovCaptureFrame(&block, &pixels, &x1, &y1, &x2, &y2, &size);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(x1 * 1000000 + y1 * 10000 + (x2 - x1 + 1) * 100 + (y2 - y1 + 1), 100500000 + 6448);
  EXPECT_EQ(size, kW * kH * 4);
  for (int32_t i = 0; i < kW * kH; ++i) {
    ASSERT_EQ(std::memcmp(pixels + i * 4, &pictures_[7][static_cast<size_t>(i) * 4], 3), 0) << i;
    ASSERT_EQ(pixels[i * 4 + 3], 255);
  }
  MemFree(&block.handle, &block.data);
  EXPECT_STREQ(gSaveBlock.movResume.name, "OP");
  MovStop(1);
  EXPECT_EQ(MovIsOpen(), 0);
  EXPECT_EQ(gSaveBlock.movResume.name[0], '\0');
  PlatRect child;
  EXPECT_FALSE(PlatWindowGetChild(gMainWnd, &child));
}

TEST_F(MovieTest, ALoopingMoviePlaysAgainUntilAWaitAsksAndEndsAfterThatPass) {
  MovPlay("op", 0, 0, kW - 1, kH - 1, 1);
  EXPECT_EQ(gSaveBlock.movResume.loop, 1);
  // The end at 320 ms is seen by the poll of 400 ms (one every 200 ms), which plays it again from
  // its first picture.
  struct At {
    int32_t ms;
    int32_t picture;
  } steps[] = {{300, 7}, {390, 7}, {410, 0}, {600, 5}};
  int32_t at = 0;
  for (const At& s : steps) {
    Frames(s.ms - at);
    at = s.ms;
    EXPECT_EQ(Shown(0, 0), s.picture) << s.ms;
  }
  EXPECT_EQ(MovIsOpen(), 1);
  EXPECT_EQ(MovIsPlaying(), 1);  // the wait asks: this pass is the last
  EXPECT_EQ(gSaveBlock.movResume.loop, 0);
  Frames(800);
  EXPECT_EQ(MovIsPlaying(), 0);
}

TEST_F(MovieTest, FilesAreFoundAsAviThenMpgAndNothingElsePlays) {
  MovPlay("MPGONLY", 10, 10, 10 + kW - 1, 10 + kH - 1, 0);
  EXPECT_EQ(gMov.kind, kMovMpeg);
  EXPECT_EQ(gMovPlaying, 1);
  Frames(100);
  // MPEG pictures are near what was written, not equal: the red channel tells which it is.
  int32_t w = 0, h = 0;
  const uint8_t* image = PlatWindowImage(gMainWnd, &w, &h);
  int32_t red = image[(static_cast<size_t>(30) * w + 40) * 4 + 2];
  EXPECT_NEAR(red, 80, 8);  // picture 2
  MovStop(1);
  // A movie in a folder of the movie folder plays; names leaving the folder play nothing.
  std::filesystem::create_directories(dir_ + "/game/MOV/SUB");
  Write("SUB/INTRO.avi", false);
  MovPlay("SUB\\INTRO", 0, 0, 63, 47, 0);
  EXPECT_EQ(gMovPlaying, 1);
  EXPECT_STREQ(gSaveBlock.movResume.name, "SUB\\INTRO");
  MovStop(1);
  for (const char* name : {"MISSING", "..\\MOV\\OP", "\\GAME\\MOV\\OP", "C:\\GAME\\MOV\\OP", ""}) {
    MovPlay(name, 0, 0, 63, 47, 1);
    EXPECT_EQ(MovIsOpen(), 0) << name;
    EXPECT_EQ(MovIsPlaying(), 0) << name;
    EXPECT_EQ(gSaveBlock.movResume.name[0], '\0') << name;
  }
  MovStart("C:\\GAME\\MOV\\OP.WMV", 0, 0, 10, 10, 0, 0);  // not a movie kind
  EXPECT_EQ(MovIsOpen(), 0);
}

TEST_F(MovieTest, ARectangleOfAnotherSizeGetsThePictureScaled) {
  MovPlay("OP", 600, 400, 40, 20, 0);
  EXPECT_EQ(gMov.width * 1000 + gMov.height, 561381);
  Frames(30);
  int32_t w = 0, h = 0;
  const uint8_t* image = PlatWindowImage(gMainWnd, &w, &h);
  // Pixel (10, 10) of the picture covers the area from about (87.7, 79.4) to (96.4, 87.3).
  const uint8_t* p = image + (static_cast<size_t>(20 + 83) * w + 40 + 92) * 4;
  const uint8_t* want = &pictures_[0][(static_cast<size_t>(10) * kW + 10) * 4];
  EXPECT_EQ(std::memcmp(p, want, 3), 0);
}

// Rectangles from scripts and saved games are clipped to the client area; one wholly outside it
// plays the movie's sound only.
TEST_F(MovieTest, TheRectangleIsClippedToTheClientArea) {
  struct Case {
    int32_t x1, y1, x2, y2;
    int32_t left, top, width, height;
  } cases[] = {
      {-2147483647, 0, 2147483647, 10, 0, 0, 640, 11},
      {0, 0, 30000, 30000, 0, 0, 640, 480},
      {600, 400, 700, 500, 600, 400, 40, 80},
      {700, 0, 900, 100, 0, 0, 0, 0},
      {0, INT32_MIN, 10, -1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x1);
    MovPlay("OP", c.x1, c.y1, c.x2, c.y2, 0);
    EXPECT_EQ(gMovPlaying, 1);
    if (c.width > 0) {
      EXPECT_EQ(gMov.x1, c.left);
      EXPECT_EQ(gMov.y1, c.top);
    }
    EXPECT_EQ(gMov.width, c.width);
    EXPECT_EQ(gMov.height, c.height);
    Frames(40);
    PlatRect child;
    EXPECT_EQ(PlatWindowGetChild(gMainWnd, &child), c.width > 0);
    MovStop(1);
  }
}

TEST_F(MovieTest, TheMoviesSoundIsMixedIntoTheOutput) {
  Frames(100);
  MovPlay("OP", 0, 0, kW - 1, kH - 1, 0);
  Frames(600);
  Stop();
  Captured c = ReadCapture(capture_);
  int32_t offset = 4410;  // the play began at 100 ms
  for (int32_t i = 0; i < 17640; ++i) {
    ASSERT_EQ(CapturedSample(c, offset + i, 0), sound_[2 * i]) << i;
    ASSERT_EQ(CapturedSample(c, offset + i, 1), sound_[2 * i + 1]) << i;
  }
  EXPECT_EQ(CapturedFrequency(c, 0.55, 0.65), 0);
}

TEST_F(MovieTest, TheMovieCommandsProcessesPlayWaitAndLeaveTheLastPictureInTheScreenBank) {
  SupportScriptReset(0);
  gGrpScreenWidth = 640;
  gGrpScreenHeight = 480;
  BltBuildTables();
  BankInitTable();
  DispMapAlloc();
  ASSERT_NE(BankUse(0), nullptr);
  std::strcpy(gMovRequest.name, "OP");
  gMovRequest.x1 = 200;
  gMovRequest.y1 = 100;
  gMovRequest.x2 = 200 + kW - 1;
  gMovRequest.y2 = 100 + kH - 1;
  gMovRequest.loop = 0;
  gMovRequest.waitMode = 1;
  ProcPushCurrent();
  ProcSet(ProcMovieStart, nullptr);
  ProcRunFrame();
  EXPECT_EQ(gProc.code, ProcMovieWait);
  int32_t frames = 0;
  for (; gProc.code == ProcMovieWait && frames < 200; ++frames) {
    PlatClockStep(10);
    MovPoll(200);
    ProcRunFrame();
  }
  EXPECT_GE(frames * 10, 320);  // the wait lasted the movie
  EXPECT_EQ(MovIsOpen(), 0);
  const GrpBank& bank = gBankTable[0];
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x)
      ASSERT_EQ(std::memcmp(static_cast<const uint8_t*>(bank.pixels.data) +
                                (static_cast<size_t>(100 + y) * bank.width + 200 + x) * 4,
                            &pictures_[kFrames - 1][(static_cast<size_t>(y) * kW + x) * 4], 3),
                0)
          << x << "," << y;
  gMovRequest = MovRequest{};
  BankFreeTable();
  BltFreeTables();
  SupportScriptRelease();
}

}  // namespace
