// Graphic objects: what a name loads, the setters' ranges, stacking within a layer and a layer
// change on the screen, the hand-over at a transition's end, the wait on playing animations and the
// table checked after a saved game's caches were reloaded.
#include "graphics/object/object.h"

#include <string>

#include "graphics/dispmap.h"
#include "graphics/imgcache.h"
#include "graphics/object/anm.h"
#include "graphics/wipe/wipe.h"
#include "platform/headless/box_host.h"
#include "state/proc.h"
#include "tests/graphics/object/obj_fixture.h"

namespace {

class ObjectTest : public ObjTest {
 protected:
  static GrpObjInstance& In(int32_t object, int32_t instance = 0) {
    return gGrpObjects[object].instances[instance];
  }
};

TEST_F(ObjectTest, ANameLoadsAnAnimationAPictureOrNothingWithOneBox) {
  PutOpaque("STILL", SupportPicture(8, 8, 3));
  ObjCreate(1, 0, "A3");
  ObjCreate(2, 0, "STILL");
  EXPECT_EQ(In(1).kind, kObjKindAnm);
  EXPECT_EQ(In(2).kind, kObjKindImage);
  EXPECT_EQ(In(2).display.shown, 1);
  EXPECT_EQ(In(2).display.opacity, 255);
  EXPECT_EQ(BoxCount(), 0);
  ObjCreate(3, 0, "NOWHERE");
  EXPECT_EQ(In(3).kind, kObjKindNone);
  EXPECT_EQ(In(3).display.shown, 0);
  ASSERT_EQ(BoxCount(), 1);
  EXPECT_EQ(Box(0), "ファイルエラー|NOWHERE.anm が見つかりません。");
  // Creating again releases what the instance held.
  ObjCreate(1, 0, "STILL");
  EXPECT_EQ(gAnmNames[0].count, 0);
  EXPECT_EQ(gImgCacheNames[In(1).slot].count, 2);
}

TEST_F(ObjectTest, SettersKeepTheirRanges) {
  ObjSetLayer(4, 9);
  EXPECT_EQ(gGrpObjects[4].layer, 5);
  ObjSetLayer(4, -3);
  EXPECT_EQ(gGrpObjects[4].layer, 0);
  ObjSetAlpha(4, 1, 0x1FF);
  int32_t a = -1, x = -1, y = -1;
  ObjGetAlpha(4, 1, &a);
  EXPECT_EQ(a, 255);
  ObjSetPos(4, 1, -7, 9);
  ObjGetPos(4, 1, &x, &y);
  EXPECT_EQ(x, -7);
  EXPECT_EQ(y, 9);
  // Outside the table nothing is stored and outputs stay.
  ObjSetPos(256, 0, 1, 1);
  ObjGetPos(-1, 0, &x, &y);
  ObjGetX(4, 2, &x);
  EXPECT_EQ(x, -7);
  ObjSetHandOver(4, 1);
  ObjCreate(4, 1, "A3");
  EXPECT_EQ(gGrpObjects[4].handOver, 0);  // preparing an instance clears the flag
}

TEST_F(ObjectTest, WithinALayerHigherNumbersAreDrawnOver) {
  ObjCreate(10, 0, "A3");
  ObjCreate(3, 0, "A3");
  ObjSetPos(3, 0, 8, 0);
  ObjAnmStart(10, 0, 0, kAnmStopped);
  ObjAnmStart(3, 0, 0, kAnmStopped);
  const auto shown = Frame();
  std::vector<uint8_t> expected = Cells(8, 0, {0, 1, 2});
  const auto over = Cells(0, 0, {0, 1, 2});
  for (size_t i = 0; i < 48 * 4; ++i)
    for (size_t row = 0; row < 16; ++row) expected[row * 640 * 4 + i] = over[row * 640 * 4 + i];
  EXPECT_EQ(shown, expected);
  // On a higher layer object 3 comes over object 10.
  ObjSetLayer(3, 2);
  std::vector<uint8_t> above = Cells(0, 0, {0, 1, 2});
  const auto three = Cells(8, 0, {0, 1, 2});
  for (size_t row = 0; row < 16; ++row)
    for (size_t i = 8 * 4; i < 56 * 4; ++i) above[row * 640 * 4 + i] = three[row * 640 * 4 + i];
  EXPECT_EQ(Frame(), above);
}

// A layer change alone restacks the objects on the screen: the frames composed through the dirty
// map show their overlaps in the new order, as a full redraw does.
TEST_F(ObjectTest, ALayerChangeRestacksWhatTheScreenShows) {
  const struct { int32_t x, y; } at[] = {{100, 100}, {130, 130}, {160, 110}};
  for (int32_t n = 0; n < 3; ++n) {
    const std::string name = "SQUARE" + std::to_string(n);
    PutOpaque(name, SupportPicture(50, 50, 20 + n));
    ObjCreate(n, 0, name.c_str());
    ObjSetPos(n, 0, at[n].x, at[n].y);
  }
  ComposedFrame();
  const struct { int32_t object, layer; } changes[] = {{0, 3}, {1, 5}, {2, 5}, {1, 0}};
  for (const auto& c : changes) {
    SCOPED_TRACE(std::to_string(c.object) + " to " + std::to_string(c.layer));
    const auto before = ComposedFrame();
    ObjSetLayer(c.object, c.layer);
    const auto shown = ComposedFrame();
    EXPECT_NE(Differing(shown, before), 0) << "an overlap changes";
    EXPECT_EQ(Differing(shown, WholeFrame()), 0);
  }
  // The layer it has already marks nothing.
  ComposedFrame();
  ObjSetLayer(1, 0);
  ComposedFrame();
  EXPECT_EQ(gUpdateRects.count, 0);
}

TEST_F(ObjectTest, TheHandOverReplacesWhatTheTransitionChanges) {
  gWipeParams.layerLimit = 2;
  ObjCreate(1, 0, "A3");  // layer 1, nothing prepared: goes
  ObjSetLayer(1, 1);
  ObjCreate(2, 0, "A3");  // layer 4, nothing prepared, no flag: stays
  ObjSetLayer(2, 4);
  ObjCreate(3, 0, "A3");  // layer 4, prepared: replaced
  ObjSetLayer(3, 4);
  ObjCreate(3, 1, "A3");
  ObjSetPos(3, 1, 30, 40);
  ObjCreate(4, 0, "A3");  // layer 5 with the flag: goes
  ObjSetLayer(4, 5);
  ObjSetHandOver(4, 1);
  EXPECT_EQ(gAnmNames[0].count, 5);
  ObjHandOver();
  EXPECT_EQ(In(1).kind, kObjKindNone);
  EXPECT_EQ(In(2).kind, kObjKindAnm);
  EXPECT_EQ(In(3).kind, kObjKindAnm);
  EXPECT_EQ(In(3).display.x, 30);
  EXPECT_EQ(In(3, 1).kind, kObjKindNone);
  EXPECT_EQ(In(4).kind, kObjKindNone);
  EXPECT_EQ(gGrpObjects[4].handOver, 0);
  EXPECT_EQ(gAnmNames[0].count, 2);  // objects 2 and 3; nothing released twice
}

TEST_F(ObjectTest, TheSelectionTakesWhatEachPassDraws) {
  gWipeParams.layerLimit = 2;
  ObjCreate(1, 0, "A3");
  ObjSetLayer(1, 4);
  ObjAnmStart(1, 0, 0, kAnmStopped);
  ObjStepAll(0);
  std::vector<uint8_t> canvas(640 * 480 * 4, 0);
  gDrawTarget = DrawTarget{canvas.data(), 640, 480};
  gDrawClip = DirtyRect{0, 0, 639, 479};
  // The old picture of a transition with limit 2 leaves object 1 out; the pass above takes it.
  ObjDrawLayer(0, 4, 0, 2, 0);
  EXPECT_EQ(canvas, std::vector<uint8_t>(640 * 480 * 4, 0));
  ObjDrawLayer(0, 4, 3, 5, 1);
  EXPECT_EQ(canvas, Cells(0, 0, {0, 1, 2}));
  // Once instance 1 is prepared the object belongs to the transition.
  ObjCreate(1, 1, "A3");
  canvas.assign(canvas.size(), 0);
  ObjDrawLayer(0, 4, 3, 5, 1);
  EXPECT_EQ(canvas, std::vector<uint8_t>(640 * 480 * 4, 0));
  ObjDrawLayer(0, 4, 0, 2, 0);
  EXPECT_EQ(canvas, Cells(0, 0, {0, 1, 2}));
}

TEST_F(ObjectTest, TheWaitEndsWhenNoWatchedAnimationPlays) {
  ObjCreate(5, 0, "A3");
  ObjCreate(5, 1, "A3");
  ObjAnmStart(5, 1, 0, kAnmOnceRemove);
  struct Case {
    int32_t object, instance;
    bool waits;
  };
  const Case cases[] = {{5, -1, true},  {5, 1, true},   {5, 0, false},
                        {-1, -1, true}, {-1, 0, false}, {6, -1, false}};
  for (const Case& c : cases) {
    ProcReset();
    ProcSet2(ProcObjAnmWait, c.object, c.instance);
    ObjAnmWaitProc(c.object, c.instance);
    EXPECT_EQ(gProc.code == ProcObjAnmWait, c.waits) << c.object << " " << c.instance;
  }
  ProcReset();
  // A paused once-animation still counts as playing; a pause twice counts once.
  ObjAnmPause(5, 1);
  const int32_t counter = In(5, 1).display.changeCounter;
  ObjAnmPause(5, 1);
  EXPECT_EQ(In(5, 1).display.changeCounter, counter);
  EXPECT_EQ(ObjAnmIsPlaying(5, 1), 1);
  ObjAnmResume(5, 1);
  // Mode 8 releases the instance at its end.
  for (int32_t frame = 0; frame < 40; ++frame) Frame(1);
  EXPECT_EQ(In(5, 1).kind, kObjKindNone);
  EXPECT_EQ(gAnmNames[0].count, 1);
}

TEST_F(ObjectTest, ALoadedTableDropsWhatCouldNotBeLoadedAgain) {
  PutOpaque("STILL", SupportPicture(8, 8, 3));
  ObjCreate(0, 0, "A3");
  ObjCreate(1, 0, "STILL");
  ObjCreate(2, 0, "STILL");
  gGrpObjects[3].instances[0].kind = 7;  // from a damaged save
  gGrpObjects[3].instances[0].slot = 4;
  gGrpObjects[4].layer = 40;
  gGrpObjects[0].instances[0].display.mask = 0xDEAD;
  const int32_t image = In(1).slot;
  // The files are gone when the game is loaded again.
  std::filesystem::remove(Host("ANM/A3.ANM"));
  std::filesystem::remove(Host("G00/STILL.G00"));
  AnmFreeSlots();
  ImgCacheFree();
  gAnmNames[0] = CacheName{"A3", 1};
  gImgCacheNames[image] = CacheName{"STILL", 2};
  AnmReloadSlots();
  ImgCacheReload();
  ObjCheckLoaded();
  for (int32_t n = 0; n < 4; ++n) {
    EXPECT_EQ(In(n).kind, kObjKindNone) << n;
    EXPECT_EQ(In(n).slot, -1) << n;
  }
  EXPECT_EQ(gGrpObjects[4].layer, 5);
  EXPECT_EQ(In(0).display.mask, 0u);
  EXPECT_EQ(gImgCacheNames[image].count, 0);  // both holders' references dropped
  // A new load into the freed slots is not released by the old holders.
  PutOpaque("OTHER", SupportPicture(8, 8, 4));
  ObjCreate(9, 0, "OTHER");
  ObjReleaseAll();
  EXPECT_EQ(BoxCount(), 1);  // the picture reload's box only
}

}  // namespace
