// A saved game brings the pictures back: a game whose start scene draws with the graphics
// commands is saved, goes on drawing, and is loaded again; the graphics stack's replay rebuilds
// every bank pixel for pixel, the image cache and the click-area map come back by name.
#include <cstdio>
#include <string>

#include "core/services/file.h"
#include "graphics/area.h"
#include "graphics/bank.h"
#include "graphics/draw.h"
#include "graphics/grpstack.h"
#include "graphics/imgcache.h"
#include "script/savepoint.h"
#include "script/saveslot.h"
#include "state/proc.h"
#include "state/runstate.h"
#include "state/saveblock.h"
#include "tests/core/config/game_fixture.h"
#include "tests/support/graphics_files.h"
#include "tests/support/picture_writer.h"

namespace {

class GrpSaveLoadTest : public StartedGameTest {
 public:
  void Picture(const std::string& name, const PicImage& p) const {
    PutBytes("G00/" + name + ".G00", PicWriteG00Type0(p, PicOptions{.literalOnly = true}));
  }
  static std::vector<std::vector<uint8_t>> Banks() {
    std::vector<std::vector<uint8_t>> all;
    for (const GrpBank& b : gBankTable) {
      const auto* p = static_cast<const uint8_t*>(b.pixels.data);
      all.emplace_back(p, p + (p ? size_t(b.width) * b.height * 4 : 0));
    }
    return all;
  }
};

TEST_F(GrpSaveLoadTest, ASavedGameGetsItsBanksBackPixelForPixel) {
  Picture("BG01", SupportPicture(640, 480, 41));
  Picture("BG02", SupportPicture(640, 480, 42));
  Picture("CH01", SupportPicture(100, 150, 43));
  const std::string grp = "cmd 1 33 ";
  Start(grp + "73 0 (\"BG01\", 0)\n" + grp + "15 0 (4, 1000, 800)\n" + grp +
        "70 2 (\"BG02\", 4, 0, 0, 639, 479, 300, 200)\n" + grp + "74 0 (\"CH01\", 0)\n" + grp +
        "201 3 (10, 10, 200, 100, 0, 255, 0, 0, 100)\n" + grp +
        "100 2 (0, 0, 99, 99, 4, 30, 40, 0)\n" + grp + "10 0\n" + grp +
        "76 2 (\"BG02\", 0, 0, 0, 99, 99, 500, 300)");
  ASSERT_GE(GrpStkCount(), 6);
  ASSERT_EQ(ImgCacheLoad(-1, "CH01", 1), 0);
  const auto saved = Banks();
  SaveSetPoint(&gScriptContext, &gScriptState, -1, kSavePointCommand);
  ASSERT_EQ(SaveWriteSlot(3, 0, 0), 1);
  // The game goes on and changes the pictures, then the slot is loaded.
  BankPaintRect(BankPaintArgs{.x1 = 0, .y1 = 0, .x2 = 639, .y2 = 479, .bank = 0, .red = 1});
  BankRelease(4);
  ImgCacheRelease(0, 1);
  ASSERT_EQ(SaveLoadSlot(3, 0, 0), 1);
  const auto loaded = Banks();
  for (int32_t b = 0; b < kGrpBankCount; ++b) {
    if (b == kBankWipeOld || b == kBankWipeNew || b == kBankFadeOld) continue;
    EXPECT_TRUE(loaded[b] == saved[b]) << "bank " << b;
  }
  EXPECT_EQ(gImgCacheNames[0].count, 1);
  EXPECT_EQ(gImgCache[0].width, 100);
  EXPECT_EQ(PlatBoxLogCount(), 0);
}

TEST_F(GrpSaveLoadTest, TheClickMapComesBackWithItsSwitch) {
  const SupportBytes map = SupportArdFile(SupportArdMap(2, 2, {0, 5}, {1, 1, 1, 1}));
  Put("ARD/MAP.ARD", std::string(map.begin(), map.end()));  // the default #FOLDNAME.ARD
  Start("cmd 1 4 1600 0 (\"MAP\")\ncmd 1 4 1603 0");
  ASSERT_NE(gAreaMap.block.handle, nullptr);
  EXPECT_EQ(gAreaSwitch, 0);
  SaveSetPoint(&gScriptContext, &gScriptState, -1, kSavePointCommand);
  ASSERT_EQ(SaveWriteSlot(4, 0, 0), 1);
  AreaFree();
  ASSERT_EQ(SaveLoadSlot(4, 0, 0), 1);
  EXPECT_NE(gAreaMap.block.handle, nullptr);
  EXPECT_STREQ(gAreaName, "MAP");
  EXPECT_EQ(gAreaSwitch, 0);
}

}  // namespace
