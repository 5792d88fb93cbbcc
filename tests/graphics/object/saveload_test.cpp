// A saved game brings its objects back: a start scene loads an animated object, a still picture
// and a particle group; the game is saved, changes its objects and is loaded again. The objects
// draw the same frame as when the game was saved; the particles, not saved, are gone.
#include <string>

#include "core/window/display.h"
#include "core/window/pacing.h"
#include "graphics/dispobj.h"
#include "graphics/frame.h"
#include "graphics/imgcache.h"
#include "graphics/object/anm.h"
#include "graphics/object/object.h"
#include "graphics/object/particle.h"
#include "script/savepoint.h"
#include "script/saveslot.h"
#include "state/proc.h"
#include "state/runstate.h"
#include "state/saveblock.h"
#include "tests/core/config/game_fixture.h"
#include "tests/support/picture_writer.h"
#include "tools/lib/anmwrite.h"

namespace {

class ObjSaveLoadTest : public StartedGameTest {
 public:
  void SetUp() override {
    StartedGameTest::SetUp();
    // Objects over bank 0 make the frames compose into the window's picture.
    MemAlloc(&gScreenImage.handle, &gScreenImage.data, 640 * 480 * 4, "MEMWIN");
    gComposeSurface = nullptr;
  }
  void TearDown() override {
    StartedGameTest::TearDown();
    MemFree(&gScreenImage.handle, &gScreenImage.data);
  }
  // The objects of instance 0 as the composition draws them, over black.
  static std::vector<uint8_t> Objects() {
    std::vector<uint8_t> canvas(640 * 480 * 4, 0);
    gDrawTarget = DrawTarget{canvas.data(), 640, 480};
    gDrawClip = DirtyRect{0, 0, 639, 479};
    ObjStepAll(0);
    ObjComputeAll(0, 0, 5, 0);
    for (int32_t layer = 0; layer < kObjLayerCount; ++layer) ObjDrawLayer(0, layer, 0, 5, 0);
    ObjCommitAll(0, 0, 5, 0);
    return canvas;
  }
};

TEST_F(ObjSaveLoadTest, ObjectsAndTheirAnimationsComeBack) {
  PicAnm a;
  a.picture = "CELLS";
  a.frames = {{0, 0, 15, 15, 0, 0, 200}, {16, 0, 31, 15, 0, 0, 200}};
  a.sets = {{0, 1}};
  a.animations = {{0, {0}}};
  PutBytes("ANM/WALK.ANM", PicWriteAnm32(a));
  PutBytes("G00/CELLS.G00", PicWriteG00Type0(SupportPicture(32, 16, 5)));
  PutBytes("G00/STILL.G00", PicWriteG00Type0(SupportPicture(20, 10, 6)));
  PutBytes("G00/SNOW.G00", PicWriteG00Type0(SupportPicture(4, 4, 7)));
  Start(
      "cmd 1 71 1001 1 (3, \"WALK\", 0, 100, 80)\n"
      "cmd 1 71 1000 1 (4, \"STILL\", 0, 300, 200)\n"
      "cmd 1 81 1003 0 (4, 128)\n"
      "cmd 1 80 1010 0 (4, 2)\n"
      "cmd 1 120 0 0 (\"SNOW\", 1, 20)");
  ASSERT_EQ(gGrpObjects[3].instances[0].kind, kObjKindAnm);
  ASSERT_EQ(gGrpObjects[4].instances[0].kind, kObjKindImage);
  SaveSetPoint(&gScriptContext, &gScriptState, -1, kSavePointCommand);
  const GrpObject saved3 = gGrpObjects[3], saved4 = gGrpObjects[4];
  const auto shown = Objects();
  ASSERT_EQ(SaveWriteSlot(2, 0, 0), 1);
  // The game goes on: the animation moves on, the picture goes, another object comes.
  for (int32_t i = 0; i < 30; ++i) Objects(), gGameClock += 16;
  ObjReleaseBoth(4);
  ObjCreate(5, 0, "STILL");
  ASSERT_EQ(SaveLoadSlot(2, 0, 0), 1);
  EXPECT_EQ(gGrpObjects[4].layer, saved4.layer);
  EXPECT_EQ(gGrpObjects[3].instances[0].cursor.frame, saved3.instances[0].cursor.frame);
  EXPECT_EQ(gGrpObjects[5].instances[0].kind, kObjKindNone);
  EXPECT_EQ(gAnmNames[gGrpObjects[3].instances[0].slot].count, 1);
  EXPECT_EQ(gImgCacheNames[gGrpObjects[4].instances[0].slot].count, 1);
  EXPECT_EQ(PartAnyActive(), 0);
  EXPECT_TRUE(Objects() == shown);
  EXPECT_EQ(PlatBoxLogCount(), 0);
}

}  // namespace
