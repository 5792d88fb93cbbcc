// A game saved while its window shows text at a key wait, then changed and loaded back: after the
// load the window comes back with the same state and the screen shows the same picture.
#include <string>
#include <vector>

#include "blit/tables.h"
#include "core/window/display.h"
#include "core/window/pacing.h"
#include "graphics/bank.h"
#include "graphics/font.h"
#include "graphics/frame.h"
#include "message/message.h"
#include "platform/plat_dialog_host.h"
#include "platform/plat_glyph_host.h"
#include "script/frame.h"
#include "script/saveslot.h"
#include "state/proc.h"
#include "state/runstate.h"
#include "state/saveblock.h"
#include "tests/core/config/game_fixture.h"

namespace {

// The Windows face the game asks for by default (ＭＳ ゴシック), served as box glyphs.
const char* const kFaces[] = {"\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e"};
const PlatGlyphBox kBox[] = {{.code = -1,
                              .cellHeight = 0,
                              .width = 6,
                              .height = 10,
                              .originX = 2,
                              .originY = 12,
                              .advance = 16,
                              .rows = nullptr,
                              .failing = 0}};
const PlatGlyphBoxes kBoxes{kFaces, 1, 2, kBox, 1};
const std::vector<std::string> kFaceList{kFaces[0]};

class MwSaveTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    PlatHostSeedFontFaces(&kFaceList);
    PlatHostUseGlyphBoxes(&kBoxes);
    FontInit();  // as the main window's creation does
    BltBuildTables();
    screen_.assign(640 * 480, 0);
  }
  void TearDown() override {
    gComposeSurface = nullptr;
    FontRelease();  // as the main window's destruction: the fonts and glyphs the text used
    BltFreeTables();
    GameTest::TearDown();
    PlatHostUseGlyphBoxes(nullptr);
    PlatHostSeedFontFaces(nullptr);
  }
  // Frames on a clock that moves 20 ms a frame, until the script waits for the key.
  static bool RunToKeyWait() {
    for (int32_t frame = 0; frame < 200; ++frame) {
      if (gProc.code == ProcTextWait) return true;
      // The clocks wrap: they move in unsigned arithmetic.
      gGameClock = static_cast<int32_t>(static_cast<uint32_t>(gGameClock) + 20);
      gFrameClock = static_cast<int32_t>(static_cast<uint32_t>(gFrameClock) + 20);
      ProcRunFrame();
    }
    return false;
  }
  // The screen as the composition draws it over a grey bank 0.
  std::vector<uint32_t> Shot() {
    gComposeSurface = reinterpret_cast<uint8_t*>(screen_.data());
    DispSetScreenClip(0, 0, 0, 0, 1);  // as the display's start does
    GrpBank* b = BankUse(kBankScreen);
    auto* px = static_cast<uint32_t*>(b->pixels.data);
    for (int32_t i = 0; i < b->width * b->height; ++i) px[i] = 0xFF404040;
    gFullRedraw = 1;
    GrpComposeFrame(1);
    return screen_;
  }
  std::vector<uint32_t> screen_;
};

TEST_F(MwSaveTest, AGameSavedWithTextOnScreenComesBackShowingTheSameWindow) {
  // The size and colour the script gives window 0 live in its saved state.
  PutStartScene(
      "cmd 0 3 101 0 (16)\ncmd 0 3 100 1 (2)\n"
      "text \"\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86\"\ncmd 0 3 210 0\n"
      "text \"\xe3\x81\x88\"",
      GameexeWriter()
          .Line("#COLOR_TABLE.002=250,200,40")
          .Line("#WINDOW.000.POS=0:100,300")
          .Line("#WINDOW.000.MOJI_SIZE=8")
          .Line("#WINDOW.000.MOJI_CNT=10,2")
          .Line("#WINDOW.000.WAKU_SETNO=-1")
          .Line("#WINDOW.000.ATTR_MOD=1")
          .Line("#WINDOW.000.ATTR=20,40,160,255,1")
          .Line("#WINDOW.000.NOVELBACK=90,290,300,350"));
  SysStartupConfig();
  SysFirstFrame();
  ASSERT_TRUE(RunToKeyWait());
  ASSERT_FALSE(gScriptState.halted);
  const MwState saved = gMwState[0];
  EXPECT_EQ(saved.charSize, 16);
  EXPECT_EQ(saved.textColor, 2);
  EXPECT_GT(saved.cursorX, 0);
  const std::vector<uint32_t> before = Shot();
  // The text is on the screen in its colour, over the window's back.
  const MwRuntime& r = gMwRuntime[0];
  int32_t ink = 0;
  for (int32_t y = r.originY; y < r.originY + 16; ++y)
    for (int32_t x = r.originX; x < r.originX + saved.cursorX; ++x)
      ink += (before[y * 640 + x] & 0xFFFFFF) == 0xFAC828u;
  EXPECT_GT(ink, 0);
  EXPECT_EQ(before[295 * 640 + 95] & 0xFFFFFF, 0x1428A0u);
  ASSERT_EQ(SaveWriteSlot(1, 0, 0), 1);

  // The game moves on: another page, another size, another colour.
  MwClearPage(0, 1);
  MwSetCharSize(0, 24, -1, -1);
  MwSetTextColour(0, 0, 0);
  ASSERT_NE(Shot(), before);

  ASSERT_EQ(SaveLoadSlot(1, 0, 0), 1);
  // The game resumes at the text: the size and colour come from the saved state.
  EXPECT_EQ(gMwState[0].charSize, 16);
  EXPECT_EQ(gMwState[0].textColor, 2);
  ASSERT_TRUE(RunToKeyWait());
  EXPECT_EQ(gMwState[0].charSize, saved.charSize);
  EXPECT_EQ(gMwState[0].textColor, saved.textColor);
  EXPECT_EQ(gMwState[0].cursorX, saved.cursorX);
  EXPECT_EQ(gMwState[0].cursorY, saved.cursorY);
  const std::vector<uint32_t> after = Shot();
  int32_t wrong = 0;
  for (size_t i = 0; i < after.size(); ++i)
    wrong += (after[i] & 0xFFFFFF) != (before[i] & 0xFFFFFF);
  EXPECT_EQ(wrong, 0);
}

}  // namespace
