// Falling-sprite particles on the virtual clock: each particle falls along its line at the rate
// its fall time gives, sways by the sine of its angle and starts again at -40 when it arrives;
// the group's counts and numbers are held to their ranges, and Ctrl-skipping hides them.
#include "graphics/object/particle.h"
#include "core/services/math.h"
#include "core/window/pacing.h"
#include "message/input.h"
#include "tests/graphics/object/obj_fixture.h"

namespace {

class PartTest : public ObjTest {
 protected:
  void SetUp() override {
    ObjTest::SetUp();
    PutOpaque("SNOW", SupportPicture(4, 4, 9));
    gCtrlSkip = 0;
  }
  void TearDown() override {
    gCtrlSkip = 0;
    ObjTest::TearDown();
  }
  static void Advance(int32_t ms) {
    gFrameClock += ms;
    gGameClock += ms;
  }
  // Where a particle stands after `elapsed` ms of its current fall, by the plain rule: one pixel
  // per (fall time x 256 / length) / 256 ms along the line from its start height (which it also
  // starts counting from), one degree per (sway period x 256 / 360) / 256 ms of its
  // swing (followed up to its first turn).
  struct Model {
    int32_t startX, startY, fallTime, swayPeriod, angle0;
    // The angle before its first turn past 360 (-1 after it).
    int32_t Angle(int32_t elapsed) const {
      const int32_t angle = angle0 + elapsed * 256 / (swayPeriod * 256 / 360);
      return angle < 360 ? angle : -1;
    }
    int32_t Y(int32_t elapsed) const {
      const int32_t length = 520 - startY;
      const int32_t n = startY + elapsed * 256 / (fallTime * 256 / length);
      return n >= length ? 520 : startY + n;
    }
  };
};

TEST_F(PartTest, ParticlesFallAndSwayAsTheirTimesSay) {
  PartStart(0, "SNOW", 5);
  ASSERT_EQ(PartAnyActive(), 1);
  std::vector<Model> models;
  for (int32_t i = 0; i < 5; ++i) {
    const Particle& p = gPartGroups[0].particles[i];
    EXPECT_GE(p.startX, 0);
    EXPECT_LT(p.startX, 640);
    EXPECT_LE(p.startY, -40);
    EXPECT_GT(p.startY, -520);
    EXPECT_GE(p.fallTime, 2000);
    EXPECT_LT(p.fallTime, 4000);
    EXPECT_GE(p.swayPeriod, 3000);
    EXPECT_LT(p.swayPeriod, 4000);
    models.push_back({p.startX, p.startY, p.fallTime, p.swayPeriod, p.sway.current});
  }
  for (int32_t elapsed = 16; elapsed <= 800; elapsed += 16) {
    Advance(16);
    PartStepAll();
    for (int32_t i = 0; i < 5; ++i) {
      const DispObj& d = gPartGroups[0].particles[i].current;
      ASSERT_EQ(d.y, models[i].Y(elapsed)) << i << " at " << elapsed;
      const int32_t angle = models[i].Angle(elapsed);
      if (angle < 0) continue;
      ASSERT_EQ(d.x, models[i].startX + MathSin(angle) / 800) << i;
    }
  }
}

TEST_F(PartTest, AParticleStartsAgainAtTheTopWhenItArrives) {
  PartStart(1, "SNOW", 1);
  Particle& p = gPartGroups[1].particles[0];
  int32_t frames = 0;
  while (p.startY != -40 && frames < 2000) {
    Advance(16);
    PartStepAll();
    ++frames;
  }
  ASSERT_LT(frames, 2000);
  EXPECT_EQ(p.current.y, 520);  // the arriving frame keeps its place
  EXPECT_EQ(p.fall.current, -40);
  EXPECT_EQ(p.fall.target, 560);
  Advance(16);
  PartStepAll();
  EXPECT_LE(p.current.y, -80 + 560 * 16 / 2000 + 1);
}

TEST_F(PartTest, CountsAndGroupsAreHeldToTheirRanges) {
  PartStart(2, "SNOW", 300);
  EXPECT_EQ(gPartGroups[2].count, 128);
  PartStart(3, "SNOW", -5);
  EXPECT_EQ(gPartGroups[3].count, 0);
  PartStart(-1, "SNOW", 4);
  PartStart(8, "SNOW", 4);
  PartStop(-1);
  PartStart(4, "NOSUCH", 4);
  EXPECT_EQ(gPartGroups[4].sprite.data.handle, nullptr);
  // Starting a running group again loads its sprite anew.
  PartStart(2, "SNOW", 1);
  EXPECT_EQ(gPartGroups[2].count, 1);
}

TEST_F(PartTest, CtrlSkippingHidesTheParticlesButTheyGoOnFalling) {
  PartStart(0, "SNOW", 3);
  gCtrlSkip = 1;
  EXPECT_EQ(PartAnyActive(), 0);
  const int32_t y = gPartGroups[0].particles[0].current.y;
  Advance(160);
  PartStepAll();
  EXPECT_NE(gPartGroups[0].particles[0].current.y, y);
  std::vector<uint8_t> canvas(640 * 480 * 4, 0);
  gDrawTarget = DrawTarget{canvas.data(), 640, 480};
  gDrawClip = DirtyRect{0, 0, 639, 479};
  for (Particle& p : gPartGroups[0].particles) p.current.x = 10, p.current.y = 10;
  PartComputeAll();
  PartDrawAll();
  EXPECT_EQ(canvas, std::vector<uint8_t>(640 * 480 * 4, 0));
  EXPECT_EQ(MergedRects(), "");
  gCtrlSkip = 0;
  PartComputeAll();
  PartDrawAll();
  EXPECT_NE(canvas, std::vector<uint8_t>(640 * 480 * 4, 0));
  EXPECT_NE(MergedRects(), "");
}

}  // namespace
