// The debug window manager: snapping arithmetic, opening and closing with the layouts kept, the
// layouts in the settings file and the start-up's reset of them.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "core/services/bytes.h"
#include "debug/menu.h"
#include "debug/window.h"
#include "life/settings.h"
#include "life/window.h"
#include "platform/desktop/dialog_gtk.h"
#include "tests/debug/debug_fixture.h"

namespace {

void SetTargets(std::initializer_list<PlatRect> rects) {
  gDbgSnapRectCount = 0;
  for (const PlatRect& r : rects) gDbgSnapRects[gDbgSnapRectCount++] = r;
}

struct SnapCase {
  const char* what;
  PlatRect rect;
  PlatRect expected;
};

TEST(DbgSnap, AMovedRectangleJumpsOntoNearEdgesAndKeepsItsSize) {
  // Work area 0..1024 x 0..768, a window at 100..300 x 100..400.
  const SnapCase cases[] = {
      {"left edge 5 px off the work area", {5, 50, 105, 150}, {0, 50, 100, 150}},
      {"6 px still snaps", {6, 50, 106, 150}, {0, 50, 100, 150}},
      {"7 px is free", {7, 50, 107, 150}, {7, 50, 107, 150}},
      {"beside the window's right edge", {303, 120, 403, 220}, {300, 120, 400, 220}},
      {"under the window's bottom", {150, 404, 250, 504}, {150, 400, 250, 500}},
      {"far from all", {500, 300, 600, 400}, {500, 300, 600, 400}},
  };
  for (const SnapCase& c : cases) {
    SetTargets({{0, 0, 1024, 768}, {100, 100, 300, 400}});
    PlatRect r = c.rect;
    DbgSnapRect(&r);
    EXPECT_EQ(r.left, c.expected.left) << c.what;
    EXPECT_EQ(r.top, c.expected.top) << c.what;
    EXPECT_EQ(r.right, c.expected.right) << c.what;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.what;
  }
}

TEST(DbgSnap, TheCandidateFoundLastWins) {
  // Two targets both within reach of the left edge: the later one in gathering order wins.
  SetTargets({{0, 0, 1024, 768}, {0, 0, 203, 300}, {0, 0, 198, 300}});
  PlatRect r{200, 50, 300, 150};
  DbgSnapRect(&r);
  EXPECT_EQ(r.left, 198);
  EXPECT_EQ(r.right, 298);
}

TEST(DbgSnap, SizingTheBottomRightCornerMovesOnlyThoseEdges) {
  SetTargets({{0, 0, 1024, 768}});
  PlatRect r{3, 4, 1020, 764};
  DbgSnapSizing(&r, 8);
  EXPECT_EQ(r.left, 3);
  EXPECT_EQ(r.top, 4);
  EXPECT_EQ(r.right, 1024);
  EXPECT_EQ(r.bottom, 768);
  PlatRect l{3, 4, 500, 500};
  DbgSnapSizing(&l, 1);  // the left edge alone
  EXPECT_EQ(l.left, 0);
  EXPECT_EQ(l.top, 4);
}

class DbgWindows : public DbgFixture {};

TEST_F(DbgWindows, ADragSticksWithinSixPixelsAndFollowsTheCursorBeyond) {
  Open();
  DbgToggleWindow(kDbgSlotSysInfo);
  PlatRect start;
  PlatDialogGetRect(gDbgWindows[0], &start);
  const int32_t w = start.right - start.left, h = start.bottom - start.top;
  // The cursor grabs the caption 10 px right of the window's left edge; the window is taken to
  // 4 px from the screen's left edge.
  PlatCursorSetPos(14, 300);
  PlatRect r{4, 290, 4 + w, 290 + h};
  DbgSnapMoving(kDbgSlotSysInfo, 0, &r);
  EXPECT_EQ(r.left, 0);
  DbgCacheWindowRect(kDbgSlotSysInfo);
  EXPECT_EQ(gDbgSnapDrag.phase, 1);
  // Further on: the rectangle comes from the cursor, 10 px left of it.
  PlatCursorSetPos(300, 200);
  PlatRect next{0, 290, w, 290 + h};
  DbgSnapMoving(kDbgSlotSysInfo, 0, &next);
  EXPECT_EQ(next.left, 290);
  EXPECT_EQ(next.top, 190);
  EXPECT_EQ(next.right, 290 + w);
  EXPECT_EQ(DbgEndSnap(), -1);
  EXPECT_EQ(gDbgSnapDrag.phase, 0);
}

TEST_F(DbgWindows, TheGameWindowSnapsToToolWindowsButNeverToItself) {
  Open();
  DbgToggleWindow(kDbgSlotMessages);
  PlatRect main;
  PlatWindowGetRect(gMainWnd, &main);
  PlatCursorSetPos(main.left + 2, main.top + 2);
  PlatRect r{main.left + 3, main.top + 3, main.right + 3, main.bottom + 3};
  DbgSnapMoving(kDbgDragMain, 0, &r);
  for (int32_t i = 0; i < gDbgSnapRectCount; ++i)
    EXPECT_FALSE(gDbgSnapRects[i].left == main.left && gDbgSnapRects[i].top == main.top &&
                 gDbgSnapRects[i].right == main.right)
        << "the game window's own rectangle is no target";
  EXPECT_EQ(gDbgSnapRectCount, 2);  // the work area and the message window
}

TEST_F(DbgWindows, CloseBoxForgetsTheWindowButF9AndExitRememberIt) {
  Open();
  DbgToggleWindow(kDbgSlotSysInfo);
  DbgToggleWindow(kDbgSlotMouse);
  ASSERT_TRUE(DbgIsWindowOpen(kDbgSlotSysInfo));
  PlatDlgInputClose(gDbgWindows[kDbgSlotSysInfo]);
  Pump();
  EXPECT_FALSE(DbgIsWindowOpen(kDbgSlotSysInfo));
  EXPECT_EQ(gDbgLayouts[kDbgSlotSysInfo].open, 0);
  EXPECT_EQ(gDbgLayouts[kDbgSlotSysInfo].useDefaults, 0);
  DbgKeyToggleWindowsNow();  // F9: close all, to come back
  EXPECT_FALSE(DbgIsWindowOpen(kDbgSlotMouse));
  EXPECT_EQ(gDbgLayouts[kDbgSlotMouse].open, 1);
  EXPECT_EQ(gDbgAllHidden, 1);
  DbgKeyToggleWindowsNow();  // F9 again: exactly the windows that were open
  EXPECT_TRUE(DbgIsWindowOpen(kDbgSlotMouse));
  EXPECT_FALSE(DbgIsWindowOpen(kDbgSlotSysInfo));
  EXPECT_EQ(gDbgAllHidden, 0);
}

TEST_F(DbgWindows, F9WithNothingOpenHidesNothingAndTheNextF9ReopensNothing) {
  Open();
  DbgKeyToggleWindowsNow();
  EXPECT_EQ(gDbgAllHidden, 1);
  DbgKeyToggleWindowsNow();
  EXPECT_EQ(gDbgAllHidden, 0);
  for (int32_t k = 0; k < kDbgSlotCount; ++k) EXPECT_FALSE(DbgIsWindowOpen(k)) << k;
}

TEST_F(DbgWindows, SlotsOutsideTheUsedOnesCreateNothing) {
  Open();
  for (int32_t slot : {-1, 20, 31, 32}) {
    EXPECT_EQ(DbgToggleWindow(slot), 0) << slot;
    EXPECT_EQ(DbgIsWindowOpen(slot), 0) << slot;
  }
}

TEST_F(DbgWindows, ALayoutStoresMissingColumnsAsZeroAndWideOnesAs100) {
  Open();
  DbgToggleWindow(kDbgSlotSysInfo);
  PlatListViewSetColumnWidth(gDbgWindows[0], kDbgListId, 1, 1500);
  DbgSaveLayout(kDbgSlotSysInfo, 1);
  const DbgWindowLayout& l = gDbgLayouts[kDbgSlotSysInfo];
  EXPECT_EQ(l.columnWidths[0], 80);
  EXPECT_EQ(l.columnWidths[1], 100);
  EXPECT_EQ(l.columnWidths[2], 0);
  EXPECT_EQ(l.columnWidths[63], 0);
  EXPECT_EQ(l.open, 1);
}

TEST_F(DbgWindows, LayoutsRoundTripThroughTheSettingsFile) {
  Open();
  DbgToggleWindow(kDbgSlotCallStack);
  const PlatDialog w = gDbgWindows[kDbgSlotCallStack];
  PlatDialogSetPos(w, 40, 50, 300, 420, PlatZOrder::NotTopmost, true);
  PlatListViewSetColumnWidth(w, kDbgListId, 3, 77);
  PlatListViewSetState(w, kDbgListId, 9, kPlatLvSelected, kPlatLvSelected);
  Pump();
  ASSERT_EQ(SysSaveSystemFile(), 1);
  // What the file holds, at the record of slot 15.
  char name[kFilePathSize];
  SysSystemFileName(name, sizeof name);
  std::ifstream in(folder_->HostPath() + "/SAVEDATA/" + name, std::ios::binary);
  ASSERT_TRUE(in.good());
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), static_cast<size_t>(kSysSaveSize));
  auto at = [&](int32_t offset) {
    return ReadI32(reinterpret_cast<const uint8_t*>(bytes.data()) + offset);
  };
  const int32_t rec = 280 + 288 * kDbgSlotCallStack;
  EXPECT_EQ(at(rec + 0), 0);  // stored
  EXPECT_EQ(at(rec + 4), 1);  // open at exit
  EXPECT_EQ(at(rec + 8), 40);
  EXPECT_EQ(at(rec + 12), 50);
  EXPECT_EQ(at(rec + 16), 300);
  EXPECT_EQ(at(rec + 20), 420);
  EXPECT_EQ(at(rec + 24 + 4 * 3), 77);
  EXPECT_EQ(at(rec + 24 + 4 * 4), 0);
  EXPECT_EQ(at(rec + 284), 9);
  EXPECT_EQ(at(280), 1);  // slot 0 never opened: defaults
  // Read back after a reset: the window comes back where it was, with its column.
  DbgCloseAllWindows();
  DbgResetLayouts();
  SysLoadSystemFile();
  EXPECT_EQ(gDbgLayouts[kDbgSlotCallStack].x, 40);
  DbgReopenWindows();
  ASSERT_TRUE(DbgIsWindowOpen(kDbgSlotCallStack));
  PlatRect r;
  PlatDialogGetRect(gDbgWindows[kDbgSlotCallStack], &r);
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.top, 50);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(PlatListViewColumnWidth(gDbgWindows[kDbgSlotCallStack], kDbgListId, 3), 77);
  EXPECT_EQ(Selected(kDbgSlotCallStack), 9);
}

TEST_F(DbgWindows, StartUpResetsTheLayoutsOutsideDebugModeToo) {
  gDebugMode = 0;
  std::memset(gSysSave.dbgLayouts, 0, sizeof gSysSave.dbgLayouts);
  Open();
  for (int32_t k = 0; k < kDbgSlotCount; ++k) {
    EXPECT_EQ(gDbgLayouts[k].useDefaults, 1) << k;
    EXPECT_EQ(gDbgLayouts[k].open, 0) << k;
  }
}

TEST_F(DbgWindows, TheCursorOverAToolWindowCountsEdgesIncluded) {
  Open();
  DbgToggleWindow(kDbgSlotMouse);
  PlatRect r;
  PlatDialogGetRect(gDbgWindows[kDbgSlotMouse], &r);
  PlatCursorSetPos(r.right, r.bottom);
  EXPECT_EQ(DbgIsCursorOverWindow(), 1);
  PlatCursorSetPos(r.right + 1, r.bottom);
  EXPECT_EQ(DbgIsCursorOverWindow(), 0);
}

// A tool window's place and size as the person left them, through the dialog layer of either
// backend: headless by default, the real desktop with MARROWLINE_DESKTOP_TEST set (the desktop
// test under a virtual X display sets it), where the person moves and sizes the window at the
// display server and the display shows where the game put it.
class DbgLayoutKept : public DbgFixture {
 protected:
  void SetUp() override {
    DbgFixture::SetUp();
    desktop_ = std::getenv("MARROWLINE_DESKTOP_TEST") != nullptr;
    if (desktop_) {
      PlatWindowShutdown();
      ASSERT_TRUE(PlatWindowStartup(PlatBackend::Desktop)) << "no display";
    }
  }
  // Takes messages until the condition holds (the display answers a little later).
  bool Until(const std::function<bool()>& done) {
    for (int32_t i = 0; i < (desktop_ ? 1000 : 1); ++i) {
      Pump();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }
  // What the person does: drags the window to x, y and its corner out to width x height.
  void PlaceAsUser(PlatDialog w, const PlatRect& r) {
    if (desktop_) {
      ASSERT_TRUE(Until([&] { return DtDialogShownRect(w, &shown_); }));
      ASSERT_TRUE(DtDialogPlaceAsUser(w, r.left, r.top, r.right - r.left, r.bottom - r.top));
    } else {
      PlatDlgInputMove(w, r.left, r.top);
      PlatDlgInputResize(w, 8, r);
    }
  }
  // The window of the slot stands at r in the game's view and, on the desktop, on the display,
  // and stays there.
  void ExpectAt(int32_t slot, const PlatRect& r, const char* when) {
    ASSERT_TRUE(DbgIsWindowOpen(slot)) << when;
    const PlatDialog w = gDbgWindows[slot];
    auto at = [&] {
      PlatRect m;
      PlatDialogGetRect(w, &m);
      bool same = m.left == r.left && m.top == r.top && m.right == r.right && m.bottom == r.bottom;
      if (desktop_)
        same = same && DtDialogShownRect(w, &shown_) && shown_.left == r.left &&
               shown_.top == r.top && shown_.right == r.right && shown_.bottom == r.bottom;
      return same;
    };
    EXPECT_TRUE(Until(at)) << when;
    // Whatever the display still had to say about the window's first place has been said.
    for (int32_t i = 0; i < (desktop_ ? 40 : 1); ++i) {
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    PlatRect m;
    PlatDialogGetRect(w, &m);
    EXPECT_EQ(m.left, r.left) << when;
    EXPECT_EQ(m.top, r.top) << when;
    EXPECT_EQ(m.right - m.left, r.right - r.left) << when;
    EXPECT_EQ(m.bottom - m.top, r.bottom - r.top) << when;
    if (desktop_) {
      EXPECT_TRUE(DtDialogShownRect(w, &shown_));
      EXPECT_EQ(shown_.right - shown_.left, r.right - r.left) << when << " (on the display)";
      EXPECT_EQ(shown_.bottom - shown_.top, r.bottom - r.top) << when << " (on the display)";
    }
  }
  bool desktop_ = false;
  PlatRect shown_{};
};

TEST_F(DbgLayoutKept, AWindowMovedSizedAndClosedComesBackWhereAndAsLargeAsItWas) {
  Open();
  WinFramePass();  // the first frame starts the game
  const PlatRect where{60, 40, 340, 400};
  DbgToggleWindow(kDbgSlotSysInfo);
  PlaceAsUser(gDbgWindows[kDbgSlotSysInfo], where);
  ExpectAt(kDbgSlotSysInfo, where, "moved and sized");
  PlatDlgInputClose(gDbgWindows[kDbgSlotSysInfo]);
  ASSERT_TRUE(Until([] { return !DbgIsWindowOpen(kDbgSlotSysInfo); }));
  DbgToggleWindow(kDbgSlotSysInfo);  // opened again from its menu item
  ExpectAt(kDbgSlotSysInfo, where, "opened again");
  DbgMenuCommand(kDbgCmdRestart);
  WinFramePass();
  ExpectAt(kDbgSlotSysInfo, where, "after the restart");
  // The game ends with the window open, and a new run opens it again where it was.
  PlatSendMessage(gMainWnd, PlatMsgKind::Destroy, 0);
  Pump();
  ASSERT_FALSE(DbgIsWindowOpen(kDbgSlotSysInfo));
  DbgResetLayouts();
  Open();
  WinFramePass();
  ExpectAt(kDbgSlotSysInfo, where, "in a new run");
}

}  // namespace
