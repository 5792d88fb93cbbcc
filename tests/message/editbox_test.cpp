// The script's text-input boxes on the headless window layer: placement, typing through the
// player's input, Tab between boxes, the input method, and the boxes kept across a save.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/window/display.h"
#include "core/window/window.h"
#include "graphics/font.h"
#include "message/message.h"
#include "platform/common/window/window_model.h"
#include "platform/plat_input.h"
#include "platform/plat_window_host.h"
#include "tests/support/main_window.h"

namespace {

class EditBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SupportMainWindowOpen();
    gClientWidth = 640;
    gClientHeight = 480;
    std::strcpy(gFontFace, "IPAGothic");
    EditInitAll();
    PlatImeSetEnabled(false);
  }
  void TearDown() override {
    EditDestroyAll();
    SupportMainWindowClose();
  }
  static void Make(int32_t box, int32_t x, int32_t y, int32_t w = 100, int32_t h = 20,
                   int32_t font = 16) {
    EditCreate(box, x, y, w, h, font, 0, 0, 0, 255, 255, 255);
  }
  static const PlatEntryDesc& Desc(int32_t box) { return WinEntry(gEditCtls[box].entry)->desc; }
  static std::string Text(int32_t box) {
    char out[kEditTextSize];
    EditGetText(box, out, sizeof out);
    return out;
  }
  static void ClickInto(int32_t box) {
    const PlatEntryDesc& d = Desc(box);
    PlatInputButton(PlatButtonLeft, true, d.x + 1, d.y + 1);
    PlatInputButton(PlatButtonLeft, false, d.x + 1, d.y + 1);
  }
  static void Type(const std::string& sjis) {
    for (size_t i = 0; i < sjis.size(); ++i) {
      const auto c = static_cast<unsigned char>(sjis[i]);
      if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC))
        PlatInputChar(c << 8 | static_cast<unsigned char>(sjis[++i]));
      else
        PlatInputChar(c);
    }
  }
  static void Key(int32_t vk) {
    PlatInputKey(vk, true);
    PlatInputKey(vk, false);
  }
};

TEST_F(EditBoxTest, APlaceInsideTheClientArea) {
  struct Case {
    int32_t x, y, w, h, font;
    int32_t placedX, placedY, fontInUse;
  };
  const Case cases[] = {
      {600, 10, 100, 20, 16, 540, 10, 16},  // moved left by its overhang
      {-5, -9, 50, 20, 30, 0, 0, 18},       // at the corner; the font below the height
      {10, 470, 50, 20, 12, 10, 460, 12},
      {0, 0, 700, 500, 12, 0, 0, 12},  // larger than the client area: cut at right and bottom
  };
  for (const Case& c : cases) {
    Make(1, c.x, c.y, c.w, c.h, c.font);
    ASSERT_EQ(gEditBoxes[1].inUse, 1);
    EXPECT_EQ(Desc(1).x, c.placedX) << c.x;
    EXPECT_EQ(Desc(1).y, c.placedY) << c.y;
    EXPECT_EQ(gEditCtls[1].fontSize, c.fontInUse) << c.font;
    EXPECT_EQ(Desc(1).fontPixels, c.fontInUse);
    EXPECT_STREQ(Desc(1).face, "IPAGothic");  // the font by its description
    EXPECT_EQ(gEditBoxes[1].x, c.x);          // the record keeps what was asked
  }
  // A negative size leaves the box destroyed; boxes outside 0..15 are nothing.
  Make(1, 0, 0, -1, 20);
  EXPECT_EQ(gEditBoxes[1].inUse, 0);
  Make(16, 0, 0);
  Make(-1, 0, 0);
  EditSetText(16, "x");
  EditSetFocus(-17);
  char out[4] = "abc";
  EditGetText(40, out, sizeof out);
  EXPECT_STREQ(out, "");
}

// Values no client area holds, from a script or a saved game: every box lies inside the client
// area, cut to it, with a font no taller than what is left of it, and a click and the pointer
// test over it reckon without overflow.
TEST_F(EditBoxTest, ExtremePlacesAndSizesStayInsideTheClientArea) {
  constexpr int32_t kMax = INT32_MAX, kMin = INT32_MIN;
  struct Case {
    int32_t x, y, w, h, font;
    int32_t placedX, placedY, placedW, placedH;
  };
  const Case cases[] = {
      {kMax, kMax, kMax, kMax, kMax, 0, 0, 640, 480}, {kMax, kMax, 100, 20, 16, 540, 460, 100, 20},
      {kMin, kMin, 100, 20, 16, 0, 0, 100, 20},       {100, 100, kMax, 20, 16, 0, 100, 640, 20},
      {0, 0, 700, 500, 12, 0, 0, 640, 480},           {kMin, 0, kMax, kMax, kMin, 0, 0, 640, 480},
  };
  for (bool restored : {false, true}) {
    for (const Case& c : cases) {
      Make(1, c.x, c.y, c.w, c.h, c.font);
      if (restored) {
        // The record as a saved game brings it back: in use, without an entry.
        const EditBox saved = gEditBoxes[1];
        EditDestroyAll();
        gEditBoxes[1] = saved;
        gEditFocus = 1;
        EditRestoreAll();
      }
      ASSERT_EQ(gEditBoxes[1].inUse, 1) << c.x << " " << c.w;
      const PlatEntryDesc& d = Desc(1);
      EXPECT_EQ(d.x, c.placedX) << c.x << " " << c.w << " restored " << restored;
      EXPECT_EQ(d.y, c.placedY) << c.y << " " << c.h << " restored " << restored;
      EXPECT_EQ(d.width, c.placedW) << c.x << " " << c.w << " restored " << restored;
      EXPECT_EQ(d.height, c.placedH) << c.y << " " << c.h << " restored " << restored;
      EXPECT_LE(d.fontPixels, d.height - 2);
      ClickInto(1);
      PlatInputButton(PlatButtonLeft, true, 639, 479);
      PlatInputButton(PlatButtonLeft, false, 639, 479);
      PlatInputMove(d.x + d.width / 2, d.y + d.height / 2);
      EXPECT_EQ(EditUnderMouse(), 1);
      EditDestroyAll();
    }
  }
}

TEST_F(EditBoxTest, ThePlayerTypesIntoTheFocusedBox) {
  Make(2, 100, 100);
  ClickInto(2);
  EXPECT_EQ(EditHasFocus(), 1);
  Type("Ken\x82\xa0");
  EXPECT_EQ(Text(2), "Ken\x82\xa0");
  Key(PlatVkBackspace);  // both bytes of the last character
  EXPECT_EQ(Text(2), "Ken");
  PlatInputChar('\t');  // swallowed
  // Codes that are no character type nothing: a lead byte alone, or with a NUL, would cut the text.
  for (int32_t code : {0x81, 0x8100, 0x9F, 0x4142}) PlatInputChar(code);
  Type("n");
  EXPECT_EQ(Text(2), "Kenn");
  Key(PlatVkBackspace);
  // 32 bytes at most: a double-byte character that would end past them is refused.
  Type(std::string(28, 'a') + "\x82\xa0\x82\xa0");
  EXPECT_EQ(Text(2), "Ken" + std::string(28, 'a'));
  // The window got none of it; a click outside gives it the focus back.
  PlatMsg m;
  while (PlatPeekMessage(&m, true)) {
    EXPECT_NE(m.kind, PlatMsgKind::Char);
    EXPECT_NE(m.kind, PlatMsgKind::KeyDown);
    if (m.kind == PlatMsgKind::Paint) PlatDispatchMessage(m);
  }
  PlatInputButton(PlatButtonLeft, true, 5, 5);
  EXPECT_EQ(EditHasFocus(), 0);
  Type("z");
  EXPECT_EQ(Text(2), "Ken" + std::string(28, 'a'));
}

TEST_F(EditBoxTest, TabGoesRoundTheBoxesAndTheInputMethodFollows) {
  Make(2, 0, 0);
  Make(5, 0, 40);
  Make(9, 0, 80);
  EXPECT_TRUE(PlatImeIsEnabled());  // a box switches the input method on
  PlatImeSetEnabled(false);
  EditSetFocus(9);
  EXPECT_TRUE(PlatImeIsEnabled());  // the focus came from the window
  Key(PlatVkTab);                   // from the last to the first
  EXPECT_EQ(PlatEntryFocus(), gEditCtls[2].entry);
  PlatInputKey(PlatVkShift, true);
  Key(PlatVkTab);  // and back
  PlatInputKey(PlatVkShift, false);
  EXPECT_EQ(PlatEntryFocus(), gEditCtls[9].entry);
  EditSetFocus(6);  // not in use: the next one that is
  EXPECT_EQ(PlatEntryFocus(), gEditCtls[9].entry);
  EditSetFocus(3);
  EXPECT_EQ(PlatEntryFocus(), gEditCtls[5].entry);
  EXPECT_EQ(gEditCtls[5].hasFocus, 1);
  EXPECT_EQ(gEditCtls[9].hasFocus, 0);
  EXPECT_TRUE(PlatImeIsEnabled());  // box to box leaves it alone
  PlatInputButton(PlatButtonLeft, true, 300, 300);
  EXPECT_FALSE(PlatImeIsEnabled());  // leaving the boxes switches it off
  // Destroying the last box closes it.
  PlatImeSetEnabled(true);
  PlatImeSetOpen(true);
  EditDestroy(2, 1);
  EditDestroy(5, 1);
  EXPECT_TRUE(PlatImeIsOpen());
  EditDestroy(9, 1);
  EXPECT_FALSE(PlatImeIsOpen());
  EXPECT_FALSE(PlatImeIsEnabled());
}

TEST_F(EditBoxTest, BoxesComeBackAfterALoadWithTheirTextsAndFocus) {
  Make(1, 10, 10);
  Make(3, 10, 50);
  EditSetText(1, "first");
  EditSetText(3, "\x83\x50\x83\x93");  // ケン
  EditSetFocus(3);
  EditStoreAll();
  EXPECT_EQ(gEditFocus, 3);
  EXPECT_STREQ(gEditBoxes[3].text, "\x83\x50\x83\x93");
  // The saved records as a load brings them back: in use, without entries; one text lacks its
  // NUL.
  EditBox saved[kEditBoxCount];
  std::memcpy(saved, gEditBoxes, sizeof saved);
  std::memset(saved[1].text, 'x', kEditTextSize);
  EditDestroyAll();
  EditInitAll();
  EXPECT_EQ(PlatEntryFocus(), 0);
  std::memcpy(gEditBoxes, saved, sizeof saved);
  gEditFocus = 3;
  EditRestoreAll();
  EXPECT_EQ(Text(1), std::string(32, 'x'));
  EXPECT_EQ(Text(3), "\x83\x50\x83\x93");
  EXPECT_EQ(PlatEntryFocus(), gEditCtls[3].entry);
  int32_t entries = 0;
  for (const WinEntrySlot& e : gWinEntries) entries += e.used ? 1 : 0;
  EXPECT_EQ(entries, 2);
}

}  // namespace
