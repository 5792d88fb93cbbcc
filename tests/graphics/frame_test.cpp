// Frame composition: the display choice, the update rectangles of each mode, refresh mode 2 and a
// transition's four passes through the work banks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/window/window.h"
#include "graphics/draw.h"
#include "graphics/frame.h"
#include "graphics/wipe/wipe.h"
#include "sound/movie.h"
#include "state/proc.h"
#include "tests/support/graphics_fixture.h"

namespace {

// Holds the presentation state at a known start for each test: bank 0 filled with a picture, and a
// separate 640 x 480 surface of 4 bytes a pixel. Because the two buffers differ, the address in
// gBackBuffer tells whether a frame shows bank 0 itself or a composed copy. Tests set the globals,
// call GrpComposeFrame, then read the draw mode, the back buffer and the update rectangles.
class FrameTest : public GrpTest {
 protected:
  void SetUp() override {
    GrpTest::SetUp();
    MemAlloc(&gScreenImage.handle, &gScreenImage.data, 640 * 480 * 4, "MEMWIN");
    gComposeSurface = nullptr;
    gProc.code = ProcScript;
    gGrpRefreshMode = 0;
    gMovDevice = -1;
    gWipeParams = WipeParams{};
    gWipeWork = WipeWork{};
    Pattern(0, 1);
    // Comes after Pattern, which may allocate the pixels. With bank 0 already the previous buffer,
    // a direct frame counts as unchanged and lists only marked areas, not the full screen.
    gPrevScreenBuffer = static_cast<uint8_t*>(gBankTable[0].pixels.data);
  }
  void TearDown() override {
    MemFree(&gScreenImage.handle, &gScreenImage.data);
    gProc.code = 0;
    GrpTest::TearDown();
  }
  static void Pattern(int32_t bank, uint32_t seed) {
    PicImage p = SupportPicture(640, 480, seed);
    // The copy below writes a full 640 x 480 picture, so the bank must have that size first, also
    // when an earlier step freed or shrank it.
    BankEnsureSize(bank, 640, 480, kGrpBankCount);
    std::memcpy(gBankTable[bank].pixels.data, p.bgra.data(), p.bgra.size());
  }
  static bool Same(const void* a, const void* b) { return std::memcmp(a, b, 640 * 480 * 4) == 0; }
  // Writes the list in order as "x1,y1,x2,y2" separated by spaces, so one string comparison also
  // checks the number of rectangles. Corners are inclusive: the full screen is 0,0,639,479.
  static std::string Rects() {
    std::string s;
    for (int32_t i = 0; i < gUpdateRects.count; ++i) {
      const DirtyRect& r = gUpdateRects.items[i];
      s += (s.empty() ? "" : " ") + std::to_string(r.x1) + "," + std::to_string(r.y1) + "," +
           std::to_string(r.x2) + "," + std::to_string(r.y2);
    }
    return s;
  }
  static uint8_t* Surface() { return static_cast<uint8_t*>(gScreenImage.data); }
};

TEST_F(FrameTest, OnlyBankZeroIsShownDirectly) {
  std::memset(Surface(), 0xAB, 640 * 480 * 4);
  DispMapMarkRect(5, 5, 20, 9);
  gWindowDirty = 0;
  GrpComposeFrame(0);
  EXPECT_EQ(gDrawMode, kDrawDirect);
  EXPECT_EQ(gBackBuffer, gBankTable[0].pixels.data);
  // Marks grow outward to 8-pixel cells: x 5 to 20 touches cells 0 to 2, giving 0 to 23, and y 5
  // to 9 touches cells 0 and 1, giving 0 to 15.
  EXPECT_EQ(Rects(), "0,0,23,15");
  EXPECT_EQ(gWindowDirty, 1);
  EXPECT_EQ(Surface()[0], 0xAB) << "no pixel is copied";
}

TEST_F(FrameTest, SomethingOverBankZeroComposesIntoTheSurfaceAndRedrawsItOnce) {
  gMovDevice = 3;
  GrpComposeFrame(1);
  EXPECT_EQ(gDrawMode, kDrawNormal);
  EXPECT_EQ(gBackBuffer, Surface());
  EXPECT_EQ(Rects(), "0,0,639,479") << "the presented buffer changed";
  EXPECT_TRUE(Same(Surface(), gBankTable[0].pixels.data));
  EXPECT_EQ(gFullRedraw, 0);
  // The test records the presented buffer itself; otherwise the next frame would again see a
  // change and list the whole screen.
  gPrevScreenBuffer = gBackBuffer;
  BankPutPixel(0, 100, 100, 1, 2, 3, 255);
  GrpComposeFrame(1);
  EXPECT_EQ(Rects(), "96,96,103,103");
  EXPECT_EQ(SupportPixelAt(Surface(), 640, 100, 100), 0xFF010203u);
  // With the movie device back at -1, the process code alone must keep the composed mode.
  gProc.code = ProcBackBrowse;
  gMovDevice = -1;
  GrpComposeFrame(1);
  EXPECT_EQ(gDrawMode, kDrawNormal);
}

TEST_F(FrameTest, RefreshModeTwoWithoutForceOnlyChoosesTheDisplay) {
  DispRectListAdd(&gUpdateRects, 1, 2, 3, 4);
  gGrpRefreshMode = 2;
  // Null differs from bank 0's address, so the frame finds a changed buffer. The unforced call
  // leaves that pending in gFullRedraw and the list untouched; the forced call then spends it.
  gPrevScreenBuffer = nullptr;
  gWindowDirty = 0;
  GrpComposeFrame(0);
  EXPECT_EQ(gDrawMode, kDrawDirect);
  EXPECT_EQ(Rects(), "1,2,3,4");
  EXPECT_EQ(gFullRedraw, 1);
  EXPECT_EQ(gWindowDirty, 0);
  GrpComposeFrame(1);
  EXPECT_EQ(Rects(), "0,0,639,479");
  EXPECT_EQ(gFullRedraw, 0);
}

TEST_F(FrameTest, ATransitionComposesTheOldAndNewPicturesThroughTheWorkBanks) {
  Pattern(1, 2);
  BankEnsureSize(kBankWipeOld, 640, 480, kGrpBankCount);
  BankEnsureSize(kBankWipeNew, 640, 480, kGrpBankCount);
  gWipeParams.layerLimit = 2;
  gWipeParams.srcBank = 1;
  gWipeParams.dstBank = 0;
  gWipeParams.dx1 = gWipeParams.dy1 = 100;
  gWipeParams.dx2 = gWipeParams.dy2 = 199;
  gProc.code = ProcWipeRun;
  gFullRedraw = 1;
  GrpComposeFrame(1);
  EXPECT_EQ(gDrawMode, kDrawTransition);
  EXPECT_EQ(gBackBuffer, Surface());
  EXPECT_TRUE(Same(gBankTable[kBankWipeNew].pixels.data, gBankTable[1].pixels.data));
  EXPECT_TRUE(Same(gBankTable[kBankWipeOld].pixels.data, gBankTable[0].pixels.data));
  // A cross-fade at level 0 leaves the old picture on the screen.
  EXPECT_TRUE(Same(Surface(), gBankTable[0].pixels.data));
  EXPECT_EQ(Rects(), "0,0,639,479");
  EXPECT_EQ(gFullRedraw, 0);
  // Without a full redraw the window repaints the union of what passes C and D drew.
  gPrevScreenBuffer = gBackBuffer;
  // This mark lies outside the transition's area and must not show up in the list. The area 100 to
  // 199 becomes 96 to 199, as 199 already ends a cell.
  DispMapMarkRect(0, 0, 7, 7);
  GrpComposeFrame(1);
  EXPECT_EQ(Rects(), "96,96,199,199");
  gProc.code = ProcWipePrepare;
  GrpComposeFrame(1);
  EXPECT_EQ(gDrawMode, kDrawTransition);
}

TEST_F(FrameTest, ThePainterFollowsBankZeroWhenItIsReallocated) {
  GrpComposeFrame(1);
  ASSERT_EQ(gDrawMode, kDrawDirect);
  // Kept as an address only: after the release it serves as the stale value a painter might still
  // hold, which GrpShownPixels must map to the current picture.
  uint8_t* shown = gBackBuffer;
  BankFreePicture(0);
  BankEnsureSize(0, 640, 480, kGrpBankCount);
  EXPECT_EQ(GrpShownPixels(shown), gBankTable[0].pixels.data);
  EXPECT_EQ(gBackBuffer, Surface()) << "the freed picture is no longer presented";
  ProcSetScreenBuffer(nullptr);
  EXPECT_EQ(gBackBuffer, Surface()) << "nor remembered for the next frame";
  BankFreePicture(0);
  EXPECT_EQ(GrpShownPixels(shown), Surface()) << "without a bank 0 picture: the surface";
  EXPECT_EQ(GrpShownPixels(Surface()), Surface());
}

// Bank 0 shown directly is the remembered screen; a picture presented over it for a frame (the
// fade-in's) then leaves it remembered without being shown. However bank 0 is then released,
// the next frame and its paint must not come back to the freed pixels.
TEST_F(FrameTest, AReleasedScreenBankIsNotRememberedForTheNextFrame) {
  struct Case {
    const char* what;
    void (*release)();
  };
  const Case cases[] = {
      {"freed", [] { BankFree(0); }},
      {"picture freed", [] { BankFreePicture(0); }},
      {"given another size", [] { BankEnsureSize(0, 320, 240, kGrpBankCount); }},
      {"the table released and made again, as a load or a restart does",
       [] {
         BankFreeTable();
         BankInitTable();
       }},
  };
  std::vector<uint8_t> fade(640 * 480 * 4, 0x11);
  for (const Case& c : cases) {
    Pattern(0, 1);
    GrpComposeFrame(1);
    ASSERT_EQ(gDrawMode, kDrawDirect) << c.what;
    const uint8_t* released = gBackBuffer;
    // Moved away before the release, so bank 0 is remembered but not on show when its pixels go.
    gBackBuffer = fade.data();
    c.release();
    // Null asks for the remembered screen again, which must now be the surface.
    ProcSetScreenBuffer(nullptr);
    EXPECT_NE(gBackBuffer, released) << c.what;
    EXPECT_EQ(gBackBuffer, Surface()) << c.what;
    // What a paint reads.
    const uint8_t* painted = GrpShownPixels(gBackBuffer);
    // Building the vector reads every byte of a full screen, so the painted buffer must really be
    // that large and still allocated.
    EXPECT_EQ(std::vector<uint8_t>(painted, painted + 640 * 480 * 4).size(), fade.size());
  }
}

}  // namespace
