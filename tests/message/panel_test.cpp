// The backlog panel: its picture cut into eight strips (clipped to the picture), the file check of
// the start-up report, the strips drawn for the page shown, hovering and dragging.
#include "core/config/frame.h"
#include "core/window/window.h"
#include "tests/message/draw_fixture.h"

namespace {

constexpr uint32_t kKey = 0xFFFF00FF;  // the first pixel: transparent after the colour key
constexpr uint32_t kPanel = 0xFFC00000;
constexpr int32_t kW = 40, kH = 20;
constexpr uint32_t StripColour(int32_t k) { return 0xFF000000u | static_cast<uint32_t>(k * 30); }

class PanelTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    MsgBkWindowConfig& c = gMsgBkWindowConfig;
    c = MsgBkWindowConfig{};
    std::snprintf(c.name, sizeof c.name, "PANEL");
    c.posX = 100;
    c.posY = 50;
    c.sizeW = kW;
    c.sizeH = kH;
    c.leftPosX = 2, c.leftPosY = 2;
    c.rightPosX = 30, c.rightPosY = 2;
    c.moveBox = WakuBox{0, 10, 0, 10, 4};
    c.leftBox = WakuBox{0, 0, 8, 8, 8};
    c.rightBox = WakuBox{0, 30, 8, 8, 8};
  }
  void TearDown() override {
    BackFreePanel();
    gBackPanelShown = 0;
    gProc.code = ProcScript;
    DrawTest::TearDown();
  }
  // Strips 0 (the panel) and 1 (its under-layer) solid; the buttons a 4 x 4 block each.
  void PutPanel(int32_t width, int32_t height) {
    PicImage p = Solid(width, height, kKey);
    Fill(&p, 0, 0, kW, kH, kPanel);
    Fill(&p, 0, 0, 1, 1, kKey);
    for (int32_t k = 2; k < 8; ++k) Fill(&p, 0, k * kH, 4, 4, StripColour(k));
    PutPicture("PANEL", p);
  }
  static int32_t Strips() {
    int32_t made = 0;
    for (int32_t k = 0; k < kBackPanelStrips; ++k) {
      int32_t size = 0;
      if (ImgSpriteSlot(&gBackPanelImage, k, &size) != nullptr && size > 0) ++made;
    }
    return made;
  }
  // The older-page and newer-page buttons on the screen.
  uint32_t Older() const { return Screen(100 + 3, 50 + 3); }
  uint32_t Newer() const { return Screen(100 + 31, 50 + 3); }
};

TEST_F(PanelTest, TheFileCheckSaysWhetherThePictureIsThere) {
  char name[32] = "";
  EXPECT_EQ(BackCheckPanelFile(name), 0);  // named but missing: the report lists it
  EXPECT_STREQ(name, "PANEL");
  PutPanel(kW, 8 * kH);
  EXPECT_EQ(BackCheckPanelFile(nullptr), 1);
  gMsgBkWindowConfig.name[0] = '\0';
  EXPECT_EQ(BackCheckPanelFile(name), 2);
}

TEST_F(PanelTest, ThePictureIsCutIntoStripsClippedToIt) {
  struct Case {
    int32_t width, height;
    int32_t strips;
  };
  // Wider than SIZE: cut to SIZE; shorter than eight strips: the strips below it stay empty.
  const Case cases[] = {{kW + 30, 8 * kH, 8}, {kW - 10, 8 * kH, 8}, {kW, 5 * kH + 10, 6}};
  for (const Case& c : cases) {
    StartOver();
    PutPanel(c.width, c.height);
    BackLoadPanel();
    ASSERT_EQ(gBackPanelImage.kind, kImgParts) << c.width << "x" << c.height;
    EXPECT_EQ(Strips(), c.strips) << c.width << "x" << c.height;
    EXPECT_EQ(gBackPanelPos[0], 100);
    EXPECT_EQ(gBackPanelPos[1], 50);
  }
}

TEST_F(PanelTest, TheButtonsShowTheirStateForThePageShown) {
  PutPanel(kW, 8 * kH);
  BackLoadPanel();
  gBackPanelShown = 1;
  gProc.code = ProcBackBrowse;
  gBackCount = 5;
  struct Case {
    int32_t view;
    int32_t hover;  // -1 none
    uint32_t older, newer;
  };
  const Case cases[] = {
      {2, -1, StripColour(2), StripColour(3)},
      {2, kBackPanelLeft, StripColour(4), StripColour(3)},
      {2, kBackPanelRight, StripColour(2), StripColour(5)},
      {5, kBackPanelLeft, StripColour(6), StripColour(3)},  // the oldest page even when hovered
      {0, kBackPanelRight, StripColour(2), StripColour(7)},
  };
  for (const Case& c : cases) {
    gBackView = c.view;
    for (int32_t& h : gBackPanelHover) h = 0;
    if (c.hover >= 0) gBackPanelHover[c.hover] = 1;
    ++gBackPanelChanges;
    Compose(0xFF000000);
    EXPECT_EQ(Older(), c.older) << c.view << " " << c.hover;
    EXPECT_EQ(Newer(), c.newer) << c.view << " " << c.hover;
    EXPECT_EQ(Screen(100 + 20, 50 + 15), kPanel);
  }
}

TEST_F(PanelTest, HoverAndDragFollowThePointer) {
  PutPanel(kW, 8 * kH);
  BackLoadPanel();
  gBackPanelShown = 1;
  gProc.code = ProcBackBrowse;
  gMouseX = 100 + 2;
  gMouseY = 50 + 10;
  gMwBoxHover = 0;
  const int32_t changes = gBackPanelChanges;
  BackRunPanelMouse();
  EXPECT_EQ(gBackPanelHover[kBackPanelLeft], 1);
  EXPECT_EQ(gMwBoxHover, 1);
  EXPECT_GT(gBackPanelChanges, changes);
  // A window box hovered this frame comes first.
  gMwBoxHover = 1;
  BackRunPanelMouse();
  EXPECT_EQ(gBackPanelHover[kBackPanelLeft], 0);
  // Dragged against the right and bottom edges: one pixel short of them.
  gProc.code = ProcBackDrag;
  gBackDrag = BackDragStart{102, 52, 100, 50};
  gMouseX = 2000;
  gMouseY = 2000;
  BackRunPanelMouse();
  EXPECT_EQ(gBackPanelPos[0], 640 - kW - 1);
  EXPECT_EQ(gBackPanelPos[1], 480 - kH - 1);
  gMouseX = gMouseY = -500;
  BackRunPanelMouse();
  EXPECT_EQ(gBackPanelPos[0], 0);
  EXPECT_EQ(gBackPanelPos[1], 0);
  // Every start puts it back.
  BackLoadPanel();
  EXPECT_EQ(gBackPanelPos[0], 100);
}

}  // namespace
