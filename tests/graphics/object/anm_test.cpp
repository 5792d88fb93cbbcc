// ANM32 animations: loading and cutting, the shared slots, files refused or held to their
// tables, and the player's groups, holds and end rules on the virtual clock.
#include <cstring>

#include "graphics/object/anm.h"
#include "graphics/object/object.h"
#include "platform/headless/box_host.h"
#include "tests/graphics/object/obj_fixture.h"

namespace {

class AnmTest : public ObjTest {
 protected:
  static int32_t CutCount(int32_t slot) {
    const GrpImage& cuts = gAnmFiles[slot].cuts;
    return cuts.data.data ? *static_cast<const int32_t*>(cuts.data.data) : 0;
  }
  static int32_t Cut(int32_t slot, int32_t frame) {
    return gAnmFiles[slot].frames[frame * 24 + kAnmFrameCut];
  }
  static int32_t SetCount(int32_t slot, int32_t set) { return gAnmFiles[slot].sets[set * 26 + 1]; }
  static int32_t AnimCount(int32_t slot, int32_t a) { return gAnmFiles[slot].anims[a * 30 + 1]; }
  static GrpObjInstance& In(int32_t object) { return gGrpObjects[object].instances[0]; }
};

TEST_F(AnmTest, FramesAreCutOnceEachAndEqualRectanglesShareACut) {
  PicAnm a = A3();
  a.frames.push_back({0, 0, 15, 15, 5, 5, 40});  // frame 4: frame 0's rectangle
  a.frames.push_back({});                        // frame 5: empty
  PutAnm("SHARE", a);
  const int32_t slot = AnmLoad(-1, "SHARE", 1);
  ASSERT_EQ(slot, 0);
  EXPECT_EQ(CutCount(slot), 6);  // the container has a slot per frame, four of them filled
  EXPECT_EQ(Cut(slot, 0), 0);
  EXPECT_EQ(Cut(slot, 3), 3);
  EXPECT_EQ(Cut(slot, 4), 0);
  EXPECT_EQ(Cut(slot, 5), -1);
  EXPECT_EQ(MemDataLinkGet(gAnmFiles[slot].cuts.data.data, 4), nullptr);
  EXPECT_EQ(gAnmFiles[slot].cuts.kind, kImgParts);
}

// A cut holds only what of its rectangle lies on the picture: memory follows the picture, not the
// file's numbers; the part is drawn where the whole rectangle puts it, and a rectangle off the
// picture cuts nothing.
TEST_F(AnmTest, CutsAreClippedToThePicture) {
  PicAnm a;
  a.picture = "A3PIC";                      // 64 x 16
  a.frames = {{0, 0, 3999, 3999, 0, 0, 0},  // 64 MB as the file asks
              {-16, 4, 15, 9, 0, 0, 0},     // its left half off the picture
              {64, 0, 79, 15, 0, 0, 0}};    // wholly off it
  a.sets = {{1}};
  a.animations = {{0, {0}}};
  PutAnm("CLIP", a);
  uint32_t current = 0, peak = 0;
  MemGetUsage(&current, &peak);
  const uint32_t peakBefore = peak;
  ObjCreate(0, 0, "CLIP");
  ASSERT_EQ(In(0).kind, kObjKindAnm);
  MemGetUsage(&current, &peak);
  EXPECT_LT(peak - peakBefore, 1u << 20);
  const int32_t slot = In(0).slot;
  const void* cuts = gAnmFiles[slot].cuts.data.data;
  EXPECT_EQ(MemDataLinkSize(cuts, 0), 64 * 16 * 4 + 208);
  EXPECT_EQ(MemDataLinkSize(cuts, 1), 16 * 6 * 4 + 208);
  EXPECT_EQ(Cut(slot, 2), -1);
  ObjAnmStart(0, 0, 0, kAnmStopped);
  std::vector<uint8_t> expected(640 * 480 * 4, 0);
  for (int32_t row = 0; row < 6; ++row)
    std::memcpy(&expected[(size_t(row) * 640 + 16) * 4], &picture_.bgra[size_t(4 + row) * 64 * 4],
                16 * 4);
  EXPECT_EQ(Frame(), expected);
}

TEST_F(AnmTest, OneNameSharesASlotAndTheCallersTextStays) {
  char name[] = "a3";
  const int32_t slot = AnmLoad(-1, name, 1);
  ASSERT_EQ(slot, 0);
  EXPECT_EQ(AnmLoad(-1, name, 1), slot);
  EXPECT_STREQ(name, "a3");
  EXPECT_EQ(gAnmNames[slot].count, 2);
  EXPECT_EQ(AnmFind("A3"), slot);
  EXPECT_EQ(gAnmNames[slot].count, 3);
  AnmRelease(slot, 0);
  AnmRelease(slot, 0);
  EXPECT_NE(gAnmFiles[slot].file.handle, nullptr);
  AnmRelease(slot, 0);
  EXPECT_EQ(gAnmFiles[slot].file.handle, nullptr);
  EXPECT_STREQ(gAnmNames[slot].name, "");
  EXPECT_EQ(AnmHasAnimation(slot, 0), 0);
}

TEST_F(AnmTest, AnimationNumbersOutsideTheTableAreNotThere) {
  const int32_t slot = AnmLoad(-1, "A3", 1);
  EXPECT_EQ(AnmHasAnimation(slot, 0), 1);
  EXPECT_EQ(AnmHasAnimation(slot, 1), 0);
  EXPECT_EQ(AnmHasAnimation(slot, -1), 0);
  EXPECT_EQ(AnmHasAnimation(-1, 0), 0);
  EXPECT_EQ(AnmHasAnimation(256, 0), 0);
}

TEST_F(AnmTest, BadFilesAreRefusedAndLeaveTheSlotCleared) {
  const auto with = [](auto change) {
    PicBytes b = PicWriteAnm32(A3());
    change(&b);
    return b;
  };
  const auto put32 = [](PicBytes* b, size_t at, int32_t v) { std::memcpy(b->data() + at, &v, 4); };
  PicAnm noPicture = A3(), starred = A3(), empty = A3(), off = A3();
  noPicture.picture = "NONE";
  starred.picture = "*A3PIC";
  for (PicAnmFrame& f : empty.frames) f = PicAnmFrame{};
  for (PicAnmFrame& f : off.frames) f.x1 += 64, f.x2 += 64;
  struct Case {
    const char* what;
    PicBytes file;
    int32_t boxes;
  };
  const Case cases[] = {
      {"wrong magic", with([](PicBytes* b) { (*b)[4] = '1'; }), 0},
      {"not 256", with([&](PicBytes* b) { put32(b, 8, 255); }), 0},
      {"shorter than the header", PicBytes(100, 0), 0},
      {"frames beyond the file", with([&](PicBytes* b) { put32(b, 140, 5); }), 0},
      {"negative frame count", with([&](PicBytes* b) { put32(b, 140, -1); }), 0},
      {"huge set count", with([&](PicBytes* b) { put32(b, 144, 0x7FFFFFFF); }), 0},
      {"missing picture", PicWriteAnm32(noPicture), 1},
      {"no picture", PicWriteAnm32(starred), 0},
      {"only empty frames", PicWriteAnm32(empty), 0},
      {"only frames off the picture", PicWriteAnm32(off), 0},
  };
  for (const Case& c : cases) {
    PutFile("ANM/BAD.ANM", c.file);
    PlatBoxLogClear();
    EXPECT_EQ(AnmLoad(-1, "BAD", 1), -1) << c.what;
    EXPECT_EQ(gAnmNames[0].count, 0) << c.what;
    EXPECT_EQ(gAnmFiles[0].file.handle, nullptr) << c.what;
    EXPECT_EQ(BoxCount(), c.boxes) << c.what;
  }
}

TEST_F(AnmTest, ListsAreHeldToWhatTheTablesHold) {
  PicAnm a = A3();
  a.sets = {{0, 1, 2, 7, 0}, {3, -1, 0}, std::vector<int32_t>(30, 3)};
  a.animations = {{-4, {0, 1, 9, 0}}, {0, std::vector<int32_t>(40, 2)}};
  PutAnm("LISTS", a);
  const int32_t slot = AnmLoad(-1, "LISTS", 1);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(SetCount(slot, 0), 3);   // frame 7 does not exist
  EXPECT_EQ(SetCount(slot, 1), 1);   // the -1 ends the list
  EXPECT_EQ(SetCount(slot, 2), 24);  // a set holds 24 frames
  EXPECT_EQ(AnimCount(slot, 0), 2);  // set 9 does not exist
  EXPECT_EQ(AnimCount(slot, 1), 28);
  EXPECT_EQ(gAnmFiles[slot].anims[0], 0);  // a restart position below 0 counts as 0
}

TEST_F(AnmTest, AReversedRectangleCutsTheSameAndALongGroupShowsEveryFrame) {
  PicAnm a;
  a.picture = "A3PIC";
  a.frames = {{15, 15, 0, 0, 0, 0, 0}, {31, 0, 16, 15, 0, 0, 0}};
  a.sets = {std::vector<int32_t>(23, 0)};
  a.sets[0].push_back(1);
  a.animations = {{0, {0}}};
  PutAnm("REV", a);
  ObjCreate(0, 0, "REV");
  ASSERT_EQ(In(0).kind, kObjKindAnm);
  ObjAnmStart(0, 0, 0, kAnmStopped);
  // 24 frames of wait 0 are one group: cell 0 23 times, then cell 1 over it, all at (0, 0).
  EXPECT_EQ(Frame(), Cells(-16, 0, {1}));
  EXPECT_EQ(gObjDrawStates[0][0].previousParts.count, 24);
}

TEST_F(AnmTest, OnceShowsEachGroupForItsHoldThenStopsOnTheLast) {
  ObjCreate(0, 0, "A3");
  ObjSetPos(0, 0, 100, 50);
  ObjAnmStart(0, 0, 0, kAnmOnce);
  const auto first = Cells(100, 50, {0, 1, 2}), last = Cells(100, 50, {3});
  // Frame 0 takes the hold, frame 1 starts the clock, so group 0 shows for frames 0 to 8 (the
  // first 16 ms step reaching 120 ms is frame 9); group 1 then holds 100 ms, to frame 16.
  int32_t frame = 0;
  for (; frame < 9; ++frame) ASSERT_EQ(Frame(), first) << frame;
  for (; frame < 16; ++frame) ASSERT_EQ(Frame(), last) << frame;
  EXPECT_EQ(ObjAnmIsPlaying(0, 0), 1);
  ASSERT_EQ(Frame(), last);
  EXPECT_EQ(In(0).player.mode, kAnmStopped);
  EXPECT_EQ(ObjAnmIsPlaying(0, 0), 0);
  for (int32_t i = 0; i < 20; ++i) ASSERT_EQ(Frame(), last);
}

TEST_F(AnmTest, OnceThenLoopRepeatsTheSetAtTheRestartPosition) {
  PicAnm a = A3();
  a.frames[3].wait = 32;
  PutAnm("LOOP", a);
  ObjCreate(0, 0, "LOOP");
  ObjAnmStart(0, 0, 0, kAnmOnceThenLoop);
  const auto first = Cells(0, 0, {0, 1, 2}), last = Cells(0, 0, {3});
  for (int32_t frame = 0; frame < 9; ++frame) ASSERT_EQ(Frame(), first) << frame;
  for (int32_t frame = 0; frame < 60; ++frame) ASSERT_EQ(Frame(), last) << frame;
  EXPECT_EQ(In(0).player.mode, kAnmLoopSet);
  EXPECT_EQ(In(0).cursor.set, 1);
}

TEST_F(AnmTest, BlinkAndLipSyncRestOnTheLastGroup) {
  for (int32_t mode : {kAnmBlink, kAnmLipSync}) {
    ObjCreate(0, 0, "A3");
    ObjAnmStart(0, 0, 0, mode);
    EXPECT_EQ(In(0).cursor.set, 1) << mode;
    EXPECT_EQ(Frame(), Cells(0, 0, {3})) << mode;
  }
  // With no voice the lip-sync animation goes on resting; a blink rests 0 to 5999 ms, then plays
  // the run from the restart position (set 1) again.
  for (int32_t frame = 0; frame < 100; ++frame) ASSERT_EQ(Frame(), Cells(0, 0, {3}));
  EXPECT_EQ(In(0).player.lipRest, 1);
  ObjCreate(1, 0, "A3");
  ObjAnmStart(1, 0, 0, kAnmBlink);
  for (int32_t frame = 0; frame < 400; ++frame) {
    Frame();
    ASSERT_GE(In(1).player.wait, 0);
    ASSERT_LT(In(1).player.wait, 6000);
    ASSERT_EQ(In(1).cursor.set, 1);
  }
}

TEST_F(AnmTest, AnAnimationNumberBeyondTheFileTurnsThePlayerInvalid) {
  ObjCreate(0, 0, "A3");
  In(0).cursor.animation = 5;
  ObjAnmStart(0, 0, 5, kAnmLoop);  // refused: the player stays idle
  EXPECT_EQ(In(0).player.mode, kAnmIdle);
  EXPECT_EQ(Frame(), std::vector<uint8_t>(640 * 480 * 4, 0));
  EXPECT_EQ(In(0).player.mode, kAnmInvalid);
}

}  // namespace
