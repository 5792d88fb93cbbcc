// The transition gallery: every family run by the real frame loop on the virtual clock, its
// frames read back from the window and compared with the plain model of the family's rule, at the
// first composed frame, the first running frame, the middle, the last running frame and the frame
// that shows the end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/bank.h"
#include "graphics/wipe/wipe.h"
#include "life/window.h"
#include "state/proc.h"
#include "tests/core/window/win_fixture.h"
#include "tests/graphics/wipe/wipe_reference.h"
#include "tests/support/picture_writer.h"

namespace {

// One row of a test table. The five effect values come first; a row that stops there runs for 320
// with the whole picture landing at (0, 0). Corners are inclusive, so {40, 30, 359, 269} is 320 x
// 240 pixels, and a destination of 200, 150 puts it on columns 200 to 519 and rows 150 to 389.
struct GalleryCase {
  int32_t effect, sub, p1, p2, p3;
  int32_t duration = 320;
  DirtyRect source = {0, 0, kRefWidth - 1, kRefHeight - 1};
  int32_t destX = 0, destY = 0;
};

// Labels a failure with the five effect values. The duration and rectangles are left out, so two
// rows that differ only there read the same.
std::string Name(const GalleryCase& c) {
  return "effect " + std::to_string(c.effect) + " sub " + std::to_string(c.sub) + " p " +
         std::to_string(c.p1) + "," + std::to_string(c.p2) + "," + std::to_string(c.p3);
}

// Copies raw bytes into 32-bit values; on a little-endian machine B, G, R, A bytes then read as
// 0xAARRGGBB. The buffer must hold kRefWidth x kRefHeight x 4 bytes.
RefPicture FromBgra(const void* bgra) {
  RefPicture p(size_t(kRefWidth) * kRefHeight);
  std::memcpy(p.data(), bgra, p.size() * 4);
  return p;
}

class WipeGalleryTest : public WinFixture {
 protected:
  void SetUp() override {
    WinFixture::SetUp();
    Open();
    PlatRunnerSetStep(16);
    WinFramePass();  // the first frame initialises the system
    Pump();
  }

  // Fresh pictures in banks 0 and 1, shown for one frame.
  void Reset() {
    // Fixed seeds, so every case starts from the same two pictures and a failure can be repeated.
    const PicImage oldPicture = SupportPicture(kRefWidth, kRefHeight, 11);
    const PicImage newPicture = SupportPicture(kRefWidth, kRefHeight, 29);
    BankEnsureSize(0, kRefWidth, kRefHeight, kGrpBankCount);
    BankEnsureSize(1, kRefWidth, kRefHeight, kGrpBankCount);
    std::memcpy(gBankTable[0].pixels.data, oldPicture.bgra.data(), oldPicture.bgra.size());
    std::memcpy(gBankTable[1].pixels.data, newPicture.bgra.data(), newPicture.bgra.size());
    // The pixels were copied straight into the banks' memory, so the redraw of the whole screen is
    // asked for by hand.
    gFullRedraw = 1;
    WinFramePass();
    Pump();
    // The model's inputs come from the generated pictures and not from the window, so they don't
    // depend on the drawing under test.
    oldScreen_ = FromBgra(oldPicture.bgra.data());
    newPicture_ = FromBgra(newPicture.bgra.data());
  }

  // What the window shows, as 0xAARRGGBB values.
  RefPicture Shot() {
    std::vector<uint8_t> bgra;
    int32_t w = 0, h = 0;
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value. The
    // size test below then gives a zeroed picture, which keeps the copy and the later comparison
    // inside their buffers.
    EXPECT_TRUE(PlatWindowGrab(gMainWnd, &bgra, &w, &h));
    EXPECT_EQ(w, kRefWidth);
    EXPECT_EQ(h, kRefHeight);
    if (w != kRefWidth || h != kRefHeight) return RefPicture(size_t(kRefWidth) * kRefHeight);
    return FromBgra(bgra.data());
  }

  // The new picture as the work bank holds it: the source rectangle from (0, 0).
  RefPicture NewBank(const GalleryCase& c) const {
    // With source.x1 = 40, bank column 0 holds picture column 40 and the last 40 columns stay 0.
    // Pixels past source.x2 and source.y2 are copied too; only the picture's own edge ends the
    // copy.
    RefPicture bank(size_t(kRefWidth) * kRefHeight, 0);
    for (int32_t y = 0; y + c.source.y1 < kRefHeight; ++y)
      for (int32_t x = 0; x + c.source.x1 < kRefWidth; ++x)
        bank[size_t(y) * kRefWidth + x] =
            newPicture_[size_t(y + c.source.y1) * kRefWidth + x + c.source.x1];
    return bank;
  }

  // The frame the model gives for the values the frame was drawn from.
  void ExpectShown(const GalleryCase& c, const WipeParams& drawn, const char* when) {
    // The model writes only inside the transition's area, so starting from the old screen also
    // checks that the pixels around it were left alone.
    RefPicture expected = oldScreen_;
    const RefPicture bank = NewBank(c);
    // The work values, mask and delays are the live globals, so this must run before the next
    // frame pass changes them. Only the parameters come as a copy taken before the frame.
    RefDrawFrame(RefInputs{&oldScreen_, &bank, &drawn, &gWipeWork, &gWipeMask, &gWipeIntArrays[0]},
                 &expected);
    const RefPicture shown = Shot();
    int32_t wrong = 0;
    std::string first;
    for (int32_t i = 0; i < kRefWidth * kRefHeight; ++i)
      if ((shown[i] & 0xFFFFFF) != (expected[i] & 0xFFFFFF) && wrong++ == 0)
        first = std::to_string(i % kRefWidth) + "," + std::to_string(i / kRefWidth);
    EXPECT_EQ(wrong, 0) << Name(c) << " at " << when << ": first wrong pixel " << first;
  }

  // Drives one transition from start to end by stepping the frame loop and comparing chosen
  // frames. An ASSERT leaves only this method, so RunAll still goes on to the next case.
  void Run(const GalleryCase& c) {
    SCOPED_TRACE(Name(c));
    Reset();
    WipeSetParams(c.source.x1, c.source.y1, c.source.x2, c.source.y2, 1, c.destX, c.destY, 0,
                  c.duration, c.effect, c.sub, c.p1, c.p2, c.p3, 0, 0, 0);
    WinFramePass();  // process 80: the start
    Pump();
    ASSERT_EQ(gProc.code, ProcWipePrepare);
    WipeParams drawn = gWipeParams;
    WinFramePass();  // 81: the first composed frame, from the prepared values
    Pump();
    ExpectShown(c, drawn, "the first composed frame");
    WinFramePass();  // 82: the counters start
    Pump();
    ASSERT_EQ(gProc.code, ProcWipeRun);
    const int32_t armed = gGameClock;
    bool first = true, middle = false;
    // The limit stops a transition that never ends from hanging the test: 400 passes at a step of
    // 16 cover 6400, against a longest duration of 2000 in the tables.
    for (int32_t frame = 0; frame < 400 && gProc.code == ProcWipeRun; ++frame) {
      drawn = gWipeParams;
      const int32_t phase = gWipeWork.phase;
      WinFramePass();
      Pump();
      // A frame whose end test began a second phase was drawn from the values before it.
      if (gWipeWork.phase != phase) continue;
      // The end is noticed during a pass whose picture still came from the values before it. So
      // the pass that sets done is the last running frame, and the next one is drawn with done
      // already set.
      const bool last = !drawn.done && gWipeParams.done;
      // The first pass at or beyond half the duration, taken once: for 320 that is 160 after the
      // counters started. A pass skipped for a phase change leaves middle unset, so the next pass
      // gets the check.
      const bool half = !middle && int32_t(gGameClock - armed) >= c.duration / 2;
      if (first || half || last || drawn.done)
        ExpectShown(c, drawn,
                    first  ? "the first running frame"
                    : half ? "the middle"
                    : last ? "the last running frame"
                           : "the end");
      first = false;
      middle = middle || half;
    }
    // The loop also stops at its pass limit; this tells the two endings apart.
    EXPECT_NE(gProc.code, ProcWipeRun) << "the transition ends";
    // After the end sequence the destination bank holds the new picture.
    WinFramePass();
    Pump();
    // Setting done makes the model show the plain new picture, whatever the parameters hold by
    // now.
    drawn = gWipeParams;
    drawn.done = 1;
    ExpectShown(c, drawn, "after the end");
  }

  void RunAll(const std::vector<GalleryCase>& cases) {
    for (const GalleryCase& c : cases) Run(c);
  }

  RefPicture oldScreen_, newPicture_;
};

// The model has no branch of its own for these effects; they all go through its mask and level
// blend.
TEST_F(WipeGalleryTest, CrossFadesInstantAndHold) {
  RunAll({{0, 0, 0, 0, 0},
          {50, 0, 0, 0, 0, 200, {40, 30, 359, 269}, 200, 150},
          {1, 0, 0, 0, 0},
          {2, 0, 0, 0, 0, 200},
          {3, 0, 0, 0, 0, 2000},
          {900, 0, 4, 70, 0}});
}

// The model reads the mask the program built, so these rows check how a mask is applied; its
// levels are checked in wipe_masks_test.cpp. The last row moves a 400 x 300 part to (120, 40).
TEST_F(WipeGalleryTest, MaskWipes) {
  RunAll({{4, 0, 4, 0, 0},    {5, 0, 8, 3, 2},
          {10, 1, 2, 0, 0},   {10, 2, 6, 0, 0},
          {25, 1, 3, 0, 0},   {27, 0, 5, 0, 0},
          {30, 1, 4, 6, 0},   {31, 0, 3, 5, 0},
          {40, 0, 2, 0, 0},   {45, 1, 4, 100, 90},
          {61, 0, 6, 0, 0},   {62, 1, 0, 0, 0},
          {63, 0, 3, 0, 40},  {64, 1, 4, 48, 0},
          {65, 0, 5, 33, 64}, {100, 2, 2, 0, 0},
          {101, 0, 3, 3, 5},  {102, 1, 3, 0, 40},
          {110, 1, 4, 0, 0},  {111, 0, 4, 0, 0},
          {120, 3, 4, 30, 0}, {130, 2, 1, 0, 0},
          {140, 0, 4, 0, 0},  {140, 1, 6, 500, 60},
          {150, 0, 3, 0, 0},  {180, 0, 4, 30, 24},
          {181, 1, 2, 5, 0},  {181, 0, 2, 8, 0},
          {54, 0, 4, 0, 0},   {45, 0, 0, 0, 0, 320, {100, 80, 499, 379}, 120, 40}});
}

TEST_F(WipeGalleryTest, SlidesHalvesAndQuarters) {
  RunAll(
      {{15, 0, 0, 0, 0},  {16, 1, 0, 0, 0},  {17, 2, 0, 0, 0},
       {18, 3, 0, 0, 0},  {20, 2, 0, 0, 0},  {21, 0, 0, 0, 0},
       {34, 1, 8, 0, 0},  {35, 0, 4, 0, 0},  {36, 0, 6, 0, 0},
       {37, 1, 0, 0, 0},  {38, 1, 0, 0, 0},  {39, 0, 0, 0, 0},
       {112, 1, 0, 0, 0}, {113, 0, 0, 0, 0}, {114, 1, 0, 0, 0},
       {115, 0, 0, 0, 0}, {116, 1, 0, 0, 0}, {117, 0, 0, 0, 0},
       {118, 1, 0, 0, 0}, {119, 0, 0, 0, 0}, {21, 3, 0, 0, 0, 320, {20, 10, 300, 200}, 300, 250}});
}

// Effects 162 and 187 change from the old picture to the new one at a second phase, which is where
// Run skips a pass.
TEST_F(WipeGalleryTest, ZoomsAndMosaics) {
  RunAll({{160, 0, 0, 0, 0},
          {160, 3, 1, 0, 0},
          {161, 5, 0, 0, 0},
          {161, 1, 1, 0, 0},
          {162, 4, 0, 0, 0},
          {162, 7, 0, 0, 0},
          {163, 9, 0, 0, 0},
          {164, 6, 0, 0, 0},
          {164, 12, 0, 0, 0},
          {185, 0, 0, 0, 0},
          {186, 0, 0, 0, 0},
          {187, 0, 0, 0, 0}});
}

TEST_F(WipeGalleryTest, RipplesAndTiles) {
  RunAll({{170, 0, 8, 2, 0},
          {171, 1, 4, 3, 400},
          {194, 0, 16, 1, 0},
          {195, 2, 0, 0, 0},
          {196, 1, 100, 70, 6000},
          {197, 0, 2, 5, 100},
          {190, 0, 0, 0, 0},
          {191, 0, 32, 8, 1},
          {190, 0, 0, 20, 1},
          {191, 0, 2, 0, 0}});
}

// The number's tens choose how a strip shows its picture and its last digit how the strips are
// split and directed. The last row tests a 320 x 200 area away from the corner.
TEST_F(WipeGalleryTest, Strips) {
  RunAll({{200, 2, 8, 0, 1},
          {200, 0, 4, 0, 0},
          {201, 0, 16, 100, 2},
          {202, 0, 0, 0, 1},
          {203, 2, 12, 0, 1},
          {204, 3, 10, 0, 2},
          {220, 1, 8, 0, 1},
          {221, 2, 6, 60, 0},
          {222, 0, 20, 0, 2},
          {223, 1, 7, 0, 1},
          {224, 2, 9, 0, 1},
          {230, 3, 8, 0, 1},
          {231, 0, 5, 0, 0},
          {232, 0, 16, 0, 1},
          {234, 2, 16, 0, 2},
          {240, 2, 8, 0, 1},
          {241, 1, 12, 0, 1},
          {242, 0, 10, 0, 0},
          {243, 3, 4, 0, 1},
          {244, 0, 24, 50, 2},
          {240, 0, 8, 0, 1, 320, {10, 20, 329, 219}, 250, 200}});
}

}  // namespace
