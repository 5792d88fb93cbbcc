// A tap: the decide key or the left button pressed and let go inside one frame, taken through the
// window layer and the key table as the frame loop takes it, picks a choice, presses a backlog
// panel button and leaves the backlog, by the pointer and by the key alike.
#include <ostream>

#include "core/window/keys.h"
#include "core/window/pacing.h"
#include "core/window/window.h"
#include "message/select.h"
#include "platform/plat_window_host.h"
#include "script/frame.h"
#include "tests/message/mw_fixture.h"
#include "tests/support/main_window.h"

namespace {

constexpr int32_t kWin = 2;

enum class Place { Choice, PanelButton, LeaveBacklog };

struct TapCase {
  const char* name;
  Place place;
  bool mouse;  // the left button, else Enter
};

void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class TapTest : public MwTest, public ::testing::WithParamInterface<TapCase> {
 protected:
  void SetUp() override {
    MwTest::SetUp();
    SupportMainWindowOpen();
    gKeyState = KeyState{};
    gIniDefaultSelWindow = kWin;
    gMwConfig[kWin].selComUse = 1;
    gMouseX = gMouseY = 0;
    gBackCount = gBackView = gBackOutsidePress = 0;
    for (int32_t& h : gBackPanelHover) h = 0;
    BackInit();
    KeyUpdate(gMainWnd, &gKeyState);  // every key up, as a frame without input leaves them
  }
  void TearDown() override {
    BackFree();
    for (int32_t& h : gBackPanelHover) h = 0;
    gBackCount = gBackView = gBackOutsidePress = 0;
    SupportMainWindowClose();
    MwTest::TearDown();
  }

  // The input of one frame: the tap's messages counted as the main window's procedure counts
  // them, then the key table's update, with the pointer inside the game.
  static void Tap(bool mouse) {
    if (mouse) {
      PlatInputButton(PlatButtonLeft, true, gMouseX, gMouseY);
      PlatInputButton(PlatButtonLeft, false, gMouseX, gMouseY);
    } else {
      PlatInputKey(PlatVkEnter, true);
      PlatInputKey(PlatVkEnter, false);
    }
    PlatMsg m{};
    while (PlatPeekMessage(&m, true)) {
      if (m.kind == PlatMsgKind::KeyDown || m.kind == PlatMsgKind::KeyUp)
        KeyCountEvent(&gKeyState, m.value);
      else if (m.kind == PlatMsgKind::ButtonDown || m.kind == PlatMsgKind::ButtonUp)
        KeyCountEvent(&gKeyState, PlatVkLeftButton);
      PlatDispatchMessage(m);  // a paint too, or it would come back for ever
    }
    gMouseFocus = 0;
    KeyUpdate(gMainWnd, &gKeyState);
  }
  // A frame without input.
  static void Idle() {
    gMouseFocus = 0;
    KeyUpdate(gMainWnd, &gKeyState);
    ProcRunFrame();
    gGameClock += 16;
  }

  static const SelItem& ItemAt(int32_t i) {
    return static_cast<const SelItem*>(R(kWin).selList.data)[i];
  }
  // Two items, B (value 2) under the pointer; true once B is chosen.
  void TapChoice(bool mouse) {
    Load(
        ".scene 1\n#Z00:\ncmd 0 2 0 0\nbytes 7b\nline 10\ntext \"A\"\nline 20\ntext \"B\"\n"
        "line 21\nbytes 7d\nset A[0] = store\n");
    Run();
    ASSERT_EQ(gProc.code, ProcSelInput);
    Idle();  // the key table's reset the choice asked for
    gMouseX = R(kWin).originX + ItemAt(1).x1 + 6;
    gMouseY = R(kWin).originY + (ItemAt(1).y1 + ItemAt(1).y2) / 2;
    Idle();
    ASSERT_EQ(R(kWin).selHighlight, 1);
    Tap(mouse);
    ProcRunFrame();
    EXPECT_NE(gProc.code, ProcSelInput);
    EXPECT_EQ(gStore, 2);
  }
  // In the backlog at its newest stored page of two.
  static void Browse() {
    gBackCount = 2;
    gBackView = 1;
    ProcPushCurrent();
    ProcSet(ProcBackBrowse, nullptr);
  }
};

TEST_P(TapTest, ATapInOneFrameActsAsAPressAndItsRelease) {
  const TapCase& c = GetParam();
  switch (c.place) {
    case Place::Choice:
      TapChoice(c.mouse);
      break;
    case Place::PanelButton:
      Browse();
      gBackPanelHover[kBackPanelLeft] = 1;  // the older-page button
      Tap(c.mouse);
      BackRunBrowse();
      EXPECT_EQ(gProc.code, ProcBackBrowse);
      EXPECT_EQ(gBackView, 2);
      break;
    case Place::LeaveBacklog:
      Browse();
      Tap(c.mouse);
      BackRunBrowse();
      EXPECT_EQ(gProc.code, ProcScript);
      EXPECT_EQ(gBackView, 0);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Places, TapTest,
    ::testing::Values(TapCase{"ChoiceByClick", Place::Choice, true},
                      TapCase{"ChoiceByEnter", Place::Choice, false},
                      TapCase{"PanelButtonByClick", Place::PanelButton, true},
                      TapCase{"PanelButtonByEnter", Place::PanelButton, false},
                      TapCase{"LeaveBacklogByClick", Place::LeaveBacklog, true},
                      TapCase{"LeaveBacklogByEnter", Place::LeaveBacklog, false}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

}  // namespace
