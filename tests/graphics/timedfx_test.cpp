// The stretch, timed-effect and shake commands and their processes on the virtual game clock:
// each effect's frames against a plain model of what the screen shows at that time, the records
// that make a loaded game show the end state, rectangles held to the screen, and forms that do
// not exist.
#include <string>
#include <vector>

#include "core/config/graphics.h"
#include "core/config/window.h"
#include "core/window/display.h"
#include "core/window/pacing.h"
#include "graphics/grpstack.h"
#include "graphics/image.h"
#include "graphics/timedfx.h"
#include "script/frame.h"
#include "state/proc.h"
#include "tests/support/graphics_cmd_fixture.h"

namespace {

class TimedFxTest : public GrpCmdTest {
 protected:
  void SetUp() override {
    GrpCmdTest::SetUp();
    old_ = SupportPicture(640, 480, 41);
    new_ = SupportPicture(640, 480, 42);
    PutOpaque("OLD", old_);
    PutOpaque("NEW", new_);
    gGameClock = 1000;
  }
  // The old picture on the screen and the new one in bank 2, then the command: the script stops
  // where the command's process starts, at game clock 1000.
  void Start(const std::string& line) {
    GrpStkInit();
    ASSERT_TRUE(Run(Grp(70, 0, "(\"OLD\", 0)") + "\n" + Grp(70, 0, "(\"NEW\", 2)")));
    GrpStkTruncate(0);
    gGameClock = 1000;
    RunScript(line);
  }
  // One frame at game-clock time t (ms since the start).
  static void FrameAt(int32_t t) {
    gGameClock = 1000 + t;
    ProcRunFrame();
  }
  static bool Running() { return gProc.code >= ProcGrpStretchMove && gProc.code <= ProcGrpShake; }
  uint32_t Old(int32_t x, int32_t y) const { return SupportPixel(old_, x, y); }
  uint32_t New(int32_t x, int32_t y) const { return SupportPixel(new_, x, y); }
  PicImage old_, new_;
};

// BOXSCROLL: the destination shows the window of bank 2 at the point reached by time t.
TEST_F(TimedFxTest, ScrollShowsTheMovingWindow) {
  Start(Grp(406, 0, "(0, 0, 100, 50, 2, 10, 20, 59, 39, 200)"));
  ASSERT_EQ(gProc.code, ProcGrpScroll);
  for (int32_t t : {0, 48, 96, 150, 200}) {
    FrameAt(t);
    const int32_t sx = 100 * t / 200, sy = 50 * t / 200;
    for (int32_t y = 20; y <= 39; y += 3)
      for (int32_t x = 10; x <= 59; x += 7)
        ASSERT_EQ(BankPixel(0, x, y), New(sx + x - 10, sy + y - 20)) << t << ":" << x << "," << y;
    EXPECT_EQ(BankPixel(0, 9, 20), Old(9, 20));
    EXPECT_EQ(Running(), t < 200) << t;
  }
  const GrpStkEntry& e = gGrpStack[0];
  EXPECT_EQ(e.kind, 406);
  EXPECT_EQ(e.sx1 * 1000 + e.sy1, 100050);
  EXPECT_EQ(e.sx2 * 1000 + e.sy2, 149069);
  // After a load the replay shows the window at its end point.
  const auto before = AllBanks();
  BankLoadImage(0, "OLD");
  GrpStkReplay();
  EXPECT_EQ(AllBanks(), before);
}

// BOXSTRETCHMOVE with rectangles of one size is a plain copy of the moving source.
TEST_F(TimedFxTest, StretchMoveAndAZeroDuration) {
  Start(Grp(402, 0, "(0, 0, 29, 19, 60, 40, 89, 59, 2, 100, 100, 129, 119, 300)"));
  for (int32_t t : {0, 100, 299, 300}) {
    FrameAt(t);
    const int32_t sx = 60 * t / 300, sy = 40 * t / 300;
    for (int32_t y = 100; y <= 119; y += 4)
      for (int32_t x = 100; x <= 129; x += 3)
        ASSERT_EQ(BankPixel(0, x, y), New(sx + x - 100, sy + y - 100)) << t;
  }
  EXPECT_FALSE(Running());
  Start(Grp(402, 0, "(0, 0, 29, 19, 60, 40, 89, 59, 2, 100, 100, 129, 119, -5)"));
  FrameAt(0);
  EXPECT_FALSE(Running()) << "a negative duration ends in the first frame";
  EXPECT_EQ(BankPixel(0, 100, 100), New(60, 40));
}

// BOXFADE: the rectangle moves from the picture to the colour and ends as the colour; the
// record fills it; without a duration it fills at once.
TEST_F(TimedFxTest, FadeToAColour) {
  gColorTable[255] = ColorTableEntry{10, 20, 30, 255};
  gColorTable[0] = ColorTableEntry{1, 2, 3, 255};
  Start(Grp(403, 5, "(-10, -10, 49, 49, 300, 160)"));
  ASSERT_EQ(gProc.code, ProcGrpFade);
  FrameAt(0);
  EXPECT_EQ(BankPixel(0, 0, 0), Old(0, 0));
  FrameAt(80);
  const uint32_t mid = BankPixel(0, 20, 20);
  EXPECT_NE(mid, Old(20, 20));
  EXPECT_NE(mid & 0xFFFFFF, 0x0A141Eu);
  FrameAt(160);
  for (int32_t y = 0; y <= 49; y += 7)
    for (int32_t x = 0; x <= 49; x += 7) ASSERT_EQ(BankPixel(0, x, y) & 0xFFFFFF, 0x0A141Eu);
  EXPECT_EQ(BankPixel(0, 50, 50), Old(50, 50));
  EXPECT_FALSE(Running());
  EXPECT_EQ(gBankTable[16].pixels.data, nullptr) << "the kept picture is freed";
  const GrpStkEntry& e = gGrpStack[0];
  EXPECT_EQ(e.dx1 * 1000 + e.dy1, 0) << "the rectangle is held to the screen";
  EXPECT_EQ(e.dx2 * 1000 + e.dy2, 49049);
  EXPECT_EQ(e.red * 10000 + e.green * 100 + e.blue, 102030);

  Start(Grp(403, 0, "(-5)"));
  EXPECT_EQ(gProc.code, ProcScript) << "no duration: no process";
  EXPECT_EQ(BankPixel(0, 639, 479) & 0xFFFFFF, 0x010203u);
  EXPECT_EQ(GrpStkCount(), 1);
}

// Kind 404 holds the colour for its time; 405 flashes it max(n, 1) times, each phase starting
// when the last one's end was noticed; neither is recorded.
TEST_F(TimedFxTest, DelayedCopyAndFlashes) {
  Start(Grp(404, 3, "(600, 400, 700, 500, 255, 0, 0, 100)"));
  for (int32_t t = 0; t < 100; t += 16) {
    FrameAt(t);
    ASSERT_EQ(BankPixel(0, 620, 420) & 0xFFFFFF, 0xFF0000u) << t;
  }
  FrameAt(100);
  EXPECT_EQ(BankPixel(0, 620, 420), Old(620, 420));
  EXPECT_EQ(BankPixel(0, 599, 420), Old(599, 420));
  EXPECT_FALSE(Running());
  EXPECT_EQ(GrpStkCount(), 0);

  // A count below 1 flashes once, the lowest one too (it once wrapped to the highest).
  struct Case {
    const char* n;
    int32_t shown;
  } const cases[] = {{"0", 1}, {"1", 1}, {"3", 3}, {"-5", 1}, {"0x80000000", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    Start(Grp(405, 1, std::string("(0, 0, 255, ") + c.n + ", 50)"));
    int32_t shown = 0, frames = 0;
    bool coloured = true;  // the command paints the first phase
    for (int32_t t = 0; Running() && frames < 100; t += 16, ++frames) {
      FrameAt(t);
      const bool now = (BankPixel(0, 5, 5) & 0xFFFFFF) == 0x0000FFu;
      if (coloured && !now) ++shown;
      if (!now) {
        EXPECT_EQ(BankPixel(0, 5, 5), Old(5, 5));
      }
      coloured = now;
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(GrpStkCount(), 0);
  }
}

// BOXSHIFT from the left, with a source as large as the destination: the new picture's right
// part enters at the left and pushes the old picture right.
TEST_F(TimedFxTest, ShiftPushesTheOldPictureOut) {
  Start(Grp(407, 0, "(0, 0, 99, 59, 2, 200, 100, 299, 159, 2, 400)"));
  for (int32_t t : {0, 100, 250, 399}) {
    FrameAt(t);
    const int32_t k = 100 * t / 400;  // columns entered
    for (int32_t y = 100; y <= 159; y += 9) {
      for (int32_t x = 200; x <= 299; x += 3) {
        const int32_t c = x - 200;
        const uint32_t want = c < k ? New(100 - k + c, y - 100) : Old(200 + c - k, y);
        ASSERT_EQ(BankPixel(0, x, y), want) << t << ":" << x << "," << y;
      }
    }
  }
  FrameAt(400);
  EXPECT_FALSE(Running());
  EXPECT_EQ(gBankTable[16].pixels.data, nullptr);
  const GrpStkEntry& e = gGrpStack[0];
  EXPECT_EQ(e.kind, 407);
  EXPECT_EQ(e.direction, 2);
  EXPECT_EQ(e.s2x1 * 1000 + e.s2y1, 200100);
  EXPECT_EQ(e.s2x2 * 1000 + e.s2y2, 299159);
  EXPECT_EQ(e.sx1 * 1000 + e.sx2, 99);
  EXPECT_EQ(e.dx1 * 1000 + e.dy1, 200100);
}

// BOXSLIDE from the top and from the right (direction 7), the source smaller than the
// destination: the new picture slides over the old one, which is never moved.
TEST_F(TimedFxTest, SlideOverTheOldPicture) {
  struct Case {
    int32_t direction;
  } const cases[] = {{0}, {7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    Start(
        Grp(408, 0, "(0, 0, 39, 29, 2, 10, 10, 89, 69, " + std::to_string(c.direction) + ", 300)"));
    for (int32_t t : {96, 200, 300}) {
      FrameAt(t);
      const int32_t kx = 40 * t / 300, ky = 30 * t / 300;
      for (int32_t y = 10; y <= 69; y += 5) {
        for (int32_t x = 10; x <= 89; x += 5) {
          const int32_t cx = x - 10, cy = y - 10;
          uint32_t want = Old(x, y);
          if (c.direction == 0 && cy < ky) want = New(cx, 30 - ky + cy);
          // Across the whole destination height, as the part takes the destination's rows.
          if (c.direction == 7 && cx >= 80 - kx) want = New(cx - (80 - kx), cy);
          if (c.direction == 0 && cy >= ky) want = Old(x, y);
          ASSERT_EQ(BankPixel(0, x, y), want) << t << ":" << x << "," << y;
        }
      }
    }
    EXPECT_FALSE(Running());
  }
}

TEST_F(TimedFxTest, ShakesStepOncePerFrame) {
  gShakeConfigs[4] = ShakeConfig{};
  gShakeConfigs[4].count = 3;
  gShakeConfigs[4].steps[0] = {5, -5, 0};
  gShakeConfigs[4].steps[1] = {-3, 2, 0};
  gShakeConfigs[4].steps[2] = {7, 7, 0};
  Start(Grp(32, 0, "(4)"));
  ASSERT_EQ(gProc.code, ProcGrpShake);
  const int32_t want[][2] = {{5, -5}, {-3, 2}, {7, 7}, {0, 0}};
  for (int32_t f = 0; f < 4; ++f) {
    FrameAt(f);
    EXPECT_EQ(gShakeX * 100 + gShakeY, want[f][0] * 100 + want[f][1]) << f;
  }
  EXPECT_FALSE(Running());

  gShakeZoomConfigs[31] = ShakeZoomConfig{};
  gShakeZoomConfigs[31].count = 1;
  gShakeZoomConfigs[31].steps[0] = {80, 50};
  Start(Grp(33, 0, "(40)"));
  FrameAt(0);
  EXPECT_EQ(gShakeZoom, 80);
  EXPECT_EQ(gShakeZoomX * 1000 + gShakeZoomY, 320240);
  FrameAt(50);
  EXPECT_EQ(gShakeZoom, 80) << "the wait must be passed, not met";
  FrameAt(51);
  EXPECT_EQ(gShakeZoom | gShakeZoomX | gShakeZoomY, 0);
  EXPECT_FALSE(Running());
}

TEST_F(TimedFxTest, ExchangesAndStretches) {
  ASSERT_TRUE(Run(Grp(70, 0, "(\"OLD\", 3)") + "\n" + Grp(70, 0, "(\"NEW\", 4)") + "\n" +
                  Grp(1400, 1, "(0, 0, 10, 5, 3, 100, 200, 4)") + "\n" +
                  Grp(401, 0, "(0, 0, 9, 9, 3, 300, 300, 319, 319, 5)")));
  EXPECT_EQ(BankPixel(3, 9, 4), New(109, 204));
  EXPECT_EQ(BankPixel(4, 109, 204), Old(9, 4));
  EXPECT_EQ(BankPixel(3, 10, 4), Old(10, 4));
  EXPECT_EQ(BankPixel(5, 300, 300), New(100, 200));
  EXPECT_EQ(BankPixel(5, 319, 319), BankPixel(3, 9, 9));
  ASSERT_EQ(GrpStkCount(), 4);
  EXPECT_EQ(gGrpStack[2].sx2 * 100 + gGrpStack[2].sy2, 904);
  EXPECT_EQ(gGrpStack[3].dx2, 319);
  EXPECT_EQ(gGrpStack[3].copyKind, 0);
}

TEST_F(TimedFxTest, BanksOutsideTheScriptsAndFormsThatDoNotExist) {
  ASSERT_TRUE(Run(Grp(400, 0, "(16, 2)") + "\n" + Grp(401, 0, "(0,0,9,9, 2, 0,0,9,9, 16)") + "\n" +
                  Grp(406, 0, "(0, 0, 1, 1, 16, 0, 0, 9, 9, 100)") + "\n" +
                  Grp(408, 0, "(0, 0, 9, 9, -1, 0, 0, 9, 9, 0, 100)") + "\n" +
                  Grp(403, 6, "(700, 500, 800, 600, 1, 2, 3)")));
  EXPECT_EQ(GrpStkCount(), 0);
  struct Form {
    int32_t kind, overload;
  } const forms[] = {{400, 2}, {401, 2}, {403, 8}, {404, 4}, {405, 9}, {1409, 3}};
  for (const Form& f : forms) {
    ASSERT_FALSE(Run(Grp(f.kind, f.overload, "(1, 2, 3)"))) << f.kind;
    EXPECT_TRUE(StoppedUnhandled()) << f.kind;
    ClearLog();
  }
}

}  // namespace
