// Falling-sprite particles on the virtual clock: each particle falls along its line at the rate
// its fall time gives, sways by the sine of its angle and starts again at -40 when it arrives;
// the group's counts and numbers are held to their ranges, Ctrl-skipping hides them, and frames
// composed through the dirty map leave nothing of them behind.
#include "graphics/object/particle.h"

#include <cstring>
#include <string>

#include "core/services/math.h"
#include "core/window/pacing.h"
#include "graphics/object/object.h"
#include "state/runstate.h"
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
  // The arrival is the step whose fall counter goes back: the first fall may itself have
  // started at -40, so the start height alone does not tell it.
  int32_t frames = 0;
  for (int32_t before = p.fall.current; frames < 2000; before = p.fall.current) {
    Advance(16);
    PartStepAll();
    ++frames;
    if (p.fall.current < before) break;
  }
  ASSERT_LT(frames, 2000);
  EXPECT_EQ(p.startY, -40);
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
  // The first pass of the skip marks where the particles were and are, so that the screen loses
  // them; later ones mark nothing.
  for (Particle& p : gPartGroups[0].particles) p.current.x = 10, p.current.y = 10;
  PartComputeAll();
  EXPECT_NE(MergedRects(), "");
  PartCommitAll();
  for (Particle& p : gPartGroups[0].particles) p.current.x = 30;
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

// Each update rectangle shows what drawing every particle in order shows there: the particles
// the drawing passes over could not have touched it. Plain and multi-part sprites, over one
// another.
TEST_F(PartTest, AnUpdateRectangleShowsWhatDrawingEveryParticleShows) {
  PutOpaque("SNOW2", SupportPicture(6, 5, 11));
  PutWithAlpha("PETAL", SupportPicture(7, 7, 12));
  PartStart(0, "SNOW", 128);
  PartStart(3, "PETAL", 40);
  PartStart(5, "SNOW2", 128);
  ASSERT_EQ(gPartGroups[3].sprite.kind, kImgParts);
  for (int32_t g = 0; g < kPartGroups; ++g)
    for (int32_t i = 0; i < kPartMax; ++i) {
      DispObj& d = gPartGroups[g].particles[i].current;
      d.x = (i * 7 + g) % 44 - 4;
      d.y = (i * 3 + g * 5) % 44 - 4;
    }
  PartComputeAll();
  const DirtyRect clips[] = {{0, 0, 7, 7}, {8, 8, 15, 23}, {32, 0, 39, 39}, {0, 0, 639, 479}};
  std::vector<uint8_t> drawn(640 * 480 * 4), every(640 * 480 * 4);
  for (const DirtyRect& clip : clips) {
    SCOPED_TRACE(std::to_string(clip.x1) + "," + std::to_string(clip.y1));
    gDrawClip = clip;
    drawn.assign(drawn.size(), 0);
    gDrawTarget = DrawTarget{drawn.data(), 640, 480};
    PartDrawAll();
    every.assign(every.size(), 0);
    gDrawTarget = DrawTarget{every.data(), 640, 480};
    for (PartGroup& g : gPartGroups)
      if (g.sprite.data.handle)
        for (int32_t i = 0; i < g.count; ++i)
          DispObjDraw(&g.sprite, &g.particles[i].current, 1, -1, 0, 0);
    EXPECT_NE(Differing(every, std::vector<uint8_t>(every.size(), 0)), 0);
    EXPECT_EQ(Differing(drawn, every), 0);
  }
}

// The frames below are composed as the player composes them, only where the dirty map says, with
// a still object shown so that bank 0 is never presented as it is.
class PartScreenTest : public PartTest {
 protected:
  void SetUp() override {
    PartTest::SetUp();
    PutOpaque("MARK", SupportPicture(8, 8, 5));
    ObjCreate(0, 0, "MARK");
  }
  // Particles whose first, longer fall is over, spread over the screen.
  static void Fall() {
    for (int32_t i = 0; i < 250; ++i) ComposedFrame();
  }
  // The pixels a frame shows that bank 0 and the object do not.
  static int32_t OverScreen(const std::vector<uint8_t>& shown) {
    const auto* bank = static_cast<const uint8_t*>(gBankTable[0].pixels.data);
    int32_t n = 0;
    for (int32_t y = 8; y < 480; ++y)
      for (int32_t x = 0; x < 640; ++x)
        n += std::memcmp(&shown[(y * 640 + x) * 4], bank + (y * 640 + x) * 4, 4) != 0;
    return n;
  }
};

TEST_F(PartScreenTest, NoFlakeStaysOnTheScreenWhileCtrlSkipsAndAllShowAfter) {
  PartStart(0, "SNOW", 128);
  Fall();
  ASSERT_GT(OverScreen(ComposedFrame()), 16 * 30) << "flakes on the screen";
  gCtrlSkip = 1;
  for (int32_t i = 0; i < 3; ++i) {
    const auto shown = ComposedFrame();
    EXPECT_EQ(OverScreen(shown), 0) << i;
    EXPECT_EQ(Differing(shown, WholeFrame()), 0) << i;
  }
  gCtrlSkip = 0;
  const auto shown = ComposedFrame();
  EXPECT_GT(OverScreen(shown), 16 * 30);
  EXPECT_EQ(Differing(shown, WholeFrame()), 0);
}

TEST_F(PartScreenTest, ARestartLeavesNothingOfTheParticlesItDrops) {
  struct Case {
    const char* sprite;
    int32_t count;
  } const cases[] = {{"SNOW", 0}, {"SNOW", 5}, {"NOSUCH", 128}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sprite) + " " + std::to_string(c.count));
    PartStart(0, "SNOW", 128);
    Fall();
    PartStart(0, c.sprite, c.count);
    const auto shown = ComposedFrame();
    EXPECT_EQ(Differing(shown, WholeFrame()), 0);
  }
}

}  // namespace
