// Serial-PDT players through module 34 on the virtual game clock: frame players in loop and once
// (with the script's wait), finishing on a frame, a scroll across a picture with wrap-around and
// its drawing pixel for pixel,
// the graphics-stack records and their replay, a kept whole-screen frame swapped into bank 0,
// transitions, a saved game's players loaded back, and the faults the set-up refuses.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/services/math.h"
#include "core/services/trace.h"
#include "core/window/display.h"
#include "core/window/pacing.h"
#include "graphics/draw.h"
#include "graphics/frame.h"
#include "graphics/grpstack.h"
#include "graphics/object/spdt.h"
#include "platform/headless/box_host.h"
#include "script/frame.h"
#include "state/proc.h"
#include "tests/support/graphics_cmd_fixture.h"

namespace {

class SpdtTest : public GrpCmdTest {
 protected:
  void SetUp() override {
    GrpCmdTest::SetUp();
    SpdtClearCache();
    SpdtClearPlayers();
    GrpStkInit();
    for (int32_t i = 0; i < 3; ++i) {
      frames_.push_back(SupportPicture(32, 24, 50 + i));
      PutOpaque("F" + std::to_string(i), frames_.back());
    }
    wide_ = SupportPicture(200, 50, 60);
    PutOpaque("WIDE", wide_);
    gGameClock = 5000;
  }
  void TearDown() override {
    SpdtFreePlayers();
    SpdtFreeCache();
    GrpCmdTest::TearDown();
  }
  static std::string Spdt(int32_t op, const std::string& args, int32_t count = 0,
                          int32_t form = 0) {
    return Cmd(34, op, form, args, count);
  }
  // One frame of the game at game-clock time 5000 + t.
  static void FrameAt(int32_t t) {
    gGameClock = 5000 + t;
    ProcRunFrame();
  }
  // Which of the three frame pictures bank 0 shows at (x, y); -1 none.
  int32_t Shown(int32_t x, int32_t y) const {
    for (int32_t i = 0; i < 3; ++i)
      if (BankPixel(0, x + 5, y + 7) == SupportPixel(frames_[i], 5, 7)) return i;
    return -1;
  }
  std::vector<PicImage> frames_;
  PicImage wide_;
};

TEST_F(SpdtTest, ALoopShowsEachFrameForItsWait) {
  RunScript(Spdt(2102, "(3, 100, 50, (\"F0\", 100), (\"F1\", 100), (\"F2\", 100))", 3));
  EXPECT_EQ(gProc.code, ProcScript) << "a loop does not hold the script";
  EXPECT_EQ(gSpdtPlayers[3].mode, 2);
  std::vector<int32_t> order, since;
  int32_t last = -2, changed = 0;
  for (int32_t t = 0; t <= 1000; t += 16) {
    FrameAt(t);
    const int32_t now = Shown(100, 50);
    if (now != last) {
      order.push_back(now);
      since.push_back(t - changed);
      changed = t;
      last = now;
    }
  }
  ASSERT_GE(order.size(), 7u);
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], int32_t(i % 3)) << i;
  // Each frame stays at least its wait, and only the frame steps the test waits for beyond it.
  for (size_t i = 2; i < since.size(); ++i) {
    EXPECT_GE(since[i], 100) << i;
    EXPECT_LE(since[i], 100 + 3 * 16) << i;
  }
  EXPECT_EQ(gSpdtNames[gSpdtPlayers[3].frames[0].slot].refCount, 1);
}

TEST_F(SpdtTest, OnceWithAWaitRecordsItsLastFrame) {
  ASSERT_TRUE(Run(Spdt(2101, "(0, 10, 20, (\"F0\", 50), (\"F1\", 50))", 2)));
  EXPECT_EQ(gSpdtPlayers[0].mode, 0) << "finished before the script went on";
  EXPECT_EQ(Shown(10, 20), 1);
  ASSERT_EQ(GrpStkCount(), 1);
  const GrpStkEntry& e = gGrpStack[0];
  EXPECT_EQ(e.kind, 2000);
  EXPECT_STREQ(e.name, "F1");
  EXPECT_EQ(e.dx1 * 1000 + e.dy1, 10020);
  EXPECT_EQ(e.sx2 * 1000 + e.sy2, 31023);
  for (int32_t s = 0; s < kSpdtSlotCount; ++s) EXPECT_EQ(gSpdtNames[s].refCount, 0) << s;
  const auto before = AllBanks();
  BankFree(0);
  GrpStkReplay();
  EXPECT_EQ(AllBanks(), before);
}

TEST_F(SpdtTest, FinishingALoopOnAFrame) {
  RunScript(Spdt(2102, "(1, 0, 0, (\"F0\", 30), (\"F1\", 30), (\"F2\", 30))", 3));
  FrameAt(0);
  RunScript(Spdt(2000, "(1, 1)", 0, 1));
  EXPECT_EQ(gSpdtPlayers[1].mode, 1);
  for (int32_t t = 16; t < 400 && gSpdtPlayers[1].mode != 0; t += 16) FrameAt(t);
  EXPECT_EQ(gSpdtPlayers[1].mode, 0);
  EXPECT_EQ(Shown(0, 0), 1);
  ASSERT_EQ(GrpStkCount(), 1);
  EXPECT_STREQ(gGrpStack[0].name, "F1");
}

// A scroll once over 1000 ms from (0, 0) to (99, 0) through a 100 x 50 window of a 200 x 50
// picture: the window shows the picture from the point walked so far, wrapping at its edge.
TEST_F(SpdtTest, ScrollWalksThePointAndWraps) {
  RunScript(Spdt(2120, "(2, 0, 0, 149, 49, \"WIDE\", 0, 0, 99, 0, 1000)"));
  ASSERT_EQ(gSpdtPlayers[2].mode, 5);
  FrameAt(0);
  for (int32_t t = 16; gSpdtPlayers[2].mode != 0 && t < 2000; t += 16) {
    FrameAt(t);
    if (gSpdtPlayers[2].mode == 0) break;
    const int32_t px = gSpdtPlayers[2].curX;
    int32_t x = 0, y = 0;
    MathLineStep(0, 0, 99, 0, &x, &y, 100 * t / 1000);
    ASSERT_EQ(px, x) << t;
    for (int32_t dx = 0; dx < 150; dx += 13)
      ASSERT_EQ(BankPixel(0, dx, 9), SupportPixel(wide_, (px + dx) % 200, 9)) << t << ":" << dx;
  }
  EXPECT_EQ(gSpdtPlayers[2].mode, 0);
  ASSERT_EQ(GrpStkCount(), 1);
  const GrpStkEntry& e = gGrpStack[0];
  EXPECT_EQ(e.kind, 2002);
  EXPECT_EQ(e.sx1 * 1000 + e.sy1, 99000);
  for (int32_t dx = 0; dx < 150; dx += 7)
    EXPECT_EQ(BankPixel(0, dx, 30), SupportPixel(wide_, (99 + dx) % 200, 30)) << dx;
  const auto before = AllBanks();
  BankFree(0);
  GrpStkReplay();
  EXPECT_EQ(AllBanks(), before);
}

// A scroll drawing shows, pixel for pixel, the picture laid from the rectangle's corner at the
// scroll point with wrap-around, each pixel copied (or blended by its alpha) as a one-pixel copy
// of the picture would; rectangles partly off the bank show their part on it.
TEST_F(SpdtTest, AScrollDrawingIsThePictureLaidWithWrapAround) {
  struct Case {
    int32_t width, height, alpha, x1, y1, x2, y2, sx, sy;
  } const cases[] = {
      {2, 1, 0, -3, 5, 97, 60, 1, 0},       // a tiny picture, partly left of the bank
      {7, 5, 1, 700, 520, 600, 470, 3, 4},  // with alpha, corners reversed, off at the far sides
      {200, 50, 0, 10, 10, 109, 129, 150, 20},  // wider than the rectangle
      {3, 64, 1, 0, 0, 20, 30, 2, 63},
  };
  const PicImage under = SupportPicture(640, 480, 90);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const PicImage picture = SupportPicture(c.width, c.height, 91);
    for (int32_t bank : {3, 4}) {
      BankEnsureSize(bank, 640, 480, kGrpBankCount);
      std::memcpy(gBankTable[bank].pixels.data, under.bgra.data(), under.bgra.size());
    }
    SpdtDrawScroll(c.x1, c.y1, c.x2, c.y2, c.sx, c.sy, picture.bgra.data(), c.width, c.height,
                   c.alpha, 3, 0);
    const int32_t x1 = std::min(c.x1, c.x2), y1 = std::min(c.y1, c.y2);
    for (int32_t y = std::max(y1, 0); y <= std::min(std::max(c.y1, c.y2), 479); ++y)
      for (int32_t x = std::max(x1, 0); x <= std::min(std::max(c.x1, c.x2), 639); ++x) {
        const int32_t col = (c.sx + x - x1) % c.width, row = (c.sy + y - y1) % c.height;
        BankCopyFromPixels(col, row, col, row, picture.bgra.data(), c.alpha, c.width, c.height, x,
                           y, 4, 0);
      }
    EXPECT_EQ(Pixels(3), Pixels(4));
  }
}

TEST_F(SpdtTest, AKeptWholeScreenFrameBecomesTheScreensBlock) {
  const PicImage screen = SupportPicture(640, 480, 77);
  PutOpaque("FULL", screen);
  BankUse(0);
  FrameAt(0);
  const void* old = gBankTable[0].pixels.data;
  ASSERT_NE(old, nullptr);
  ASSERT_EQ(gBackBuffer, old) << "bank 0 is shown directly";
  RunScript(Spdt(2103, "(4, 0, 0, (\"FULL\", 100))", 1));
  FrameAt(16);
  EXPECT_NE(gBankTable[0].pixels.data, old);
  EXPECT_EQ(gBackBuffer, gBankTable[0].pixels.data) << "the presented buffer follows the swap";
  EXPECT_EQ(BankPixel(0, 639, 479), SupportPixel(screen, 639, 479));
}

TEST_F(SpdtTest, TransitionsMoveBackPlayersAndDropScreenOnes) {
  RunScript(Spdt(3102, "(5, 0, 0, (\"F0\", 40), (\"F1\", 40))", 2));
  RunScript(Spdt(2102, "(6, 0, 0, (\"F2\", 40))", 1));
  FrameAt(0);
  SpdtDropScreenKeep(1);
  SpdtEndWipe();
  EXPECT_EQ(gSpdtPlayers[5].bank, 0);
  EXPECT_EQ(gSpdtPlayers[5].mode, 2);
  EXPECT_EQ(gSpdtPlayers[6].mode, 0) << "a screen player that lost keep is dropped";
  EXPECT_EQ(GrpStkCount(), 0) << "and not recorded";
}

// A saved game: the records come back with the block, the cache reloads into the same slots and
// every player's last frame is drawn again.
TEST_F(SpdtTest, ASavedGameShowsTheSameScreen) {
  RunScript(Spdt(2102, "(7, 40, 30, (\"F0\", 60), (\"F1\", 60), (\"F2\", 60))", 3));
  RunScript(Spdt(2122, "(8, 300, 200, 399, 249, \"WIDE\", 10, 0, 150, 0, 700)"));
  for (int32_t t = 0; t <= 300; t += 16) FrameAt(t);
  const std::vector<uint8_t> shown = Pixels(0);
  std::vector<uint8_t> saved(sizeof(SpdtName) * kSpdtSlotCount + sizeof(SpdtPlayer) * 32);
  std::memcpy(saved.data(), gSpdtNames, saved.size());
  SpdtFreeCache();
  SpdtFreePlayers();
  BankFree(0);
  std::memcpy(gSpdtNames, saved.data(), saved.size());  // the two tables lie side by side
  SpdtReloadCache();
  SpdtMarkRedraw();
  GrpStkReplay();
  SpdtDrawBank(0, 1);
  EXPECT_EQ(Pixels(0), shown);
}

TEST_F(SpdtTest, WhatTheSetUpRefuses) {
  // No frames: the player stays free.
  RunScript(Spdt(2101, "(9, 0, 0)", 0));
  EXPECT_EQ(gSpdtPlayers[9].mode, 0);
  EXPECT_EQ(gProc.code, ProcScript) << "nothing to wait for";
  // Items past the 64 frames load nothing.
  std::string items;
  for (int32_t i = 0; i < 70; ++i) items += ", (\"F0\", 10)";
  RunScript(Spdt(2100, "(10, 0, 0" + items + ")", 70));
  EXPECT_EQ(gSpdtPlayers[10].count, 64);
  EXPECT_EQ(gSpdtNames[gSpdtPlayers[10].frames[0].slot].refCount, 64);
  // A name beyond 19 bytes stays within its field.
  RunScript(Spdt(2106, "(11, 0, 0, (\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\", 10))", 1));
  EXPECT_EQ(std::strlen(gSpdtPlayers[11].frames[0].name), 19u);
  EXPECT_EQ(gSpdtPlayers[11].frames[0].slot, -1) << "loaded when drawn";
  // A scroll period of 0 ends at once at the end point.
  RunScript(Spdt(2120, "(12, 0, 0, 99, 49, \"WIDE\", 0, 0, 50, 0, 0)"));
  FrameAt(0);
  FrameAt(16);
  EXPECT_EQ(gSpdtPlayers[12].mode, 0);
  EXPECT_EQ(gGrpStack[GrpStkCount() - 1].sx1, 50);
  // A picture without pixels is refused with the box.
  PlatBoxLogClear();
  PicBytes empty = PicWriteG00Type0(SupportPicture(1, 1, 1));
  empty[1] = empty[2] = 0;  // width 0
  PutFile("G00/EMPTY.G00", empty);
  EXPECT_EQ(SpdtLoad(-1, "EMPTY", kSpdtExpanded, 1), -1);
  ASSERT_EQ(BoxCount(), 1);
  EXPECT_EQ(Box(0), "ファイルエラー|EMPTY.g00 が読み込めません。");
  // Load type 3 is no load type.
  ASSERT_FALSE(Run(Spdt(2109, "(13, 0, 0, (\"F0\", 10))", 1)));
  EXPECT_TRUE(StoppedUnhandled());
  // A lookup leaves the caller's text as it was.
  char name[] = "f1";
  SpdtLoad(-1, "F1", kSpdtKept, 1);
  EXPECT_GE(SpdtFind(name, kSpdtKept), 0);
  EXPECT_STREQ(name, "f1");
}

// A looping player whose frames load when drawn shows the box of a missing picture once per name
// for each set-up; its later failures go to the debug log.
TEST_F(SpdtTest, AFrameMissingWhenDrawnIsReportedOncePerName) {
  const std::string setup =
      Spdt(2108, "(6, 0, 0, (\"F0\", 20), (\"NOSUCH\", 20), (\"NOSUCH\", 20))", 3);
  RunScript(setup);
  ASSERT_EQ(gSpdtPlayers[6].mode, 2);
  PlatBoxLogClear();
  for (int32_t t = 0; t < 1000; t += 16) FrameAt(t);
  ASSERT_EQ(BoxCount(), 1);
  EXPECT_EQ(Box(0).rfind("ファイルエラー|NOSUCH.pdt が見つかりません。\n", 0), 0u) << Box(0);
  int32_t logged = 0;
  for (int32_t i = 0; i < gDbgMessages.count; ++i)
    logged += std::strstr(gDbgMessages.entries[(gDbgMessages.oldest + i) % kDbgMessageCount].text,
                          "NOSUCH.pdt") != nullptr;
  EXPECT_GT(logged, 5);
  // A new set-up reports it again, once.
  RunScript(setup);
  for (int32_t t = 1000; t < 1500; t += 16) FrameAt(t);
  EXPECT_EQ(BoxCount(), 2);
}

// Wherever a serial picture is found under neither name, the box names the PDT and a line on the
// error stream both files looked for, in the game folder's real path; a frame loaded when drawn
// says it once per name, as its box.
TEST_F(SpdtTest, AMissingPictureNamesBothFilesLookedForAndWhere) {
  const std::string real = std::filesystem::canonical(root_).string();
  const std::string line = "a picture is missing: neither " + real + "/G00/NOSUCH.G00 nor " + real +
                           "/PDT/NOSUCH.PDT is there\n";
  struct Case {
    const char* how;
    std::function<void()> run;
  } cases[] = {
      {"a load", [] { SpdtLoad(-1, "NOSUCH", kSpdtExpanded, 1); }},
      {"a replayed drawing",
       [] { SpdtReplayEntry("NOSUCH", 0, 0, 9, 9, 0, 0, 0, 9, 9, kGrpStkSerialPdtAnm); }},
      {"a frame loaded when drawn",
       [] {
         RunScript(Spdt(2108, "(6, 0, 0, (\"F0\", 20), (\"NOSUCH\", 20), (\"NOSUCH\", 20))", 3));
         for (int32_t t = 0; t < 1000; t += 16) FrameAt(t);
       }},
  };
  for (const Case& c : cases) {
    PlatBoxLogClear();
    testing::internal::CaptureStderr();
    c.run();
    const std::string err = testing::internal::GetCapturedStderr();
    const size_t at = err.find(line);
    EXPECT_NE(at, std::string::npos) << c.how << ": " << err;
    EXPECT_EQ(err.find(line, at + 1), std::string::npos) << c.how << ": said once";
    ASSERT_EQ(BoxCount(), 1) << c.how;
    // The box carries the same line under the system's text.
    EXPECT_EQ(Box(0).rfind("ファイルエラー|NOSUCH.pdt が見つかりません。\n", 0), 0u) << c.how;
    EXPECT_NE((Box(0) + "\n").find(line), std::string::npos) << Box(0);
  }
}

TEST_F(SpdtTest, TheCacheKeepsNamesAsTheLookupLeavesThem) {
  // Nothing is in use: the name is stored as given.
  const int32_t a = SpdtLoad(-1, "f0", kSpdtKept, 1);
  ASSERT_GE(a, 0);
  EXPECT_STREQ(gSpdtNames[a].name, "f0");
  // A lookup compared with slot a: both names are upper-cased, the new one stored so.
  const int32_t b = SpdtLoad(-1, "f1", kSpdtKept, 1);
  ASSERT_GE(b, 0);
  EXPECT_STREQ(gSpdtNames[a].name, "F0");
  EXPECT_STREQ(gSpdtNames[b].name, "F1");
  // Only slots of the same expand mode are compared with.
  const int32_t c = SpdtLoad(-1, "f2", kSpdtExpanded, 1);
  ASSERT_GE(c, 0);
  EXPECT_STREQ(gSpdtNames[c].name, "f2");
  // Names beyond the 19 bytes a slot keeps never equal a stored one, even when their first 19
  // bytes do: each is its own picture.
  PutOpaque("LONGFRAMEPICTURE_ABC", frames_[1]);
  PutOpaque("LONGFRAMEPICTURE_ABD", frames_[2]);
  const int32_t d = SpdtLoad(-1, "LONGFRAMEPICTURE_ABC", kSpdtExpanded, 1);
  const int32_t e = SpdtLoad(-1, "LONGFRAMEPICTURE_ABD", kSpdtExpanded, 1);
  ASSERT_GE(d, 0);
  ASSERT_GE(e, 0);
  EXPECT_NE(d, e);
  EXPECT_EQ(gSpdtNames[d].refCount, 1);
  const uint8_t* pixels = nullptr;
  int32_t w = 0, h = 0, alpha = 0;
  ASSERT_EQ(SpdtGetImage(e, &pixels, &w, &h, &alpha), 1);
  uint32_t shown = 0;
  std::memcpy(&shown, pixels + (7 * w + 5) * 4, 4);
  EXPECT_EQ(shown, SupportPixel(frames_[2], 5, 7));
}

TEST_F(SpdtTest, FramesKeepTheirNamesAsTheLookupLeavesThem) {
  // The first frame meets an empty cache; the second's lookup compares with the first's slot.
  RunScript(Spdt(2102, "(0, 0, 0, (\"f0\", 100), (\"f1\", 100))", 2));
  EXPECT_STREQ(gSpdtPlayers[0].frames[0].name, "f0");
  EXPECT_STREQ(gSpdtPlayers[0].frames[1].name, "F1");
  // A frame loaded when it is drawn takes the name of its lookup then.
  RunScript(Spdt(2108, "(1, 100, 0, (\"f2\", 100))", 1));
  EXPECT_STREQ(gSpdtPlayers[1].frames[0].name, "f2");
  FrameAt(0);
  EXPECT_EQ(Shown(100, 0), 2);
  EXPECT_STREQ(gSpdtPlayers[1].frames[0].name, "F2");
}

}  // namespace
