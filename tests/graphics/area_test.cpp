// The click-area map: ARD files from the area-map folder, the area code
// and cursor under a moving pointer (cells of 2 x 2 pixels, the script's cursor outside the map,
// nothing over a debug window), the switch, the cursor changed only when its number changes, the
// reload after a saved game, and maps whose sizes do not fit their data.
#include <cstring>
#include <string>

#include "core/services/file.h"
#include "core/window/keys.h"
#include "core/window/window.h"
#include "graphics/area.h"
#include "graphics/mouse.h"
#include "tests/support/graphics_files.h"
#include "tests/support/graphics_fixture.h"

namespace {

class AreaTest : public GrpTest {
 protected:
  void SetUp() override {
    GrpTest::SetUp();
    AreaReset();
    gAreaSwitch = 0;
    gScriptMouseCursor = 9;
    gMouseFocus = 0;
    // Every cursor has a frame (a made-up handle, never shown), so a selection stands as made.
    for (MouseCursor& c : gMouseCursors) c.frames[0][0] = 1;
    Unselected();
  }
  void TearDown() override {
    AreaFree();
    for (MouseCursor& c : gMouseCursors) c = MouseCursor{};
    gMouseCursorNo = -1;
    GrpTest::TearDown();
  }
  // No cursor chosen since: the number no selection gives.
  static void Unselected() { gMouseCursorNo = kNotSelected; }
  static constexpr int32_t kNotSelected = 1000;
  void PutMap(const std::string& name, const SupportBytes& unpacked) const {
    const SupportBytes file = SupportArdFile(unpacked);
    PutFile(std::string(gFolderNames[kFileKindArd]) + "/" + name,
            PicBytes(file.begin(), file.end()));
  }
  // A 320 x 240 map: area 1 on the left half, 2 on the right, 3 in the last cell; cursors 11, 12,
  // 13 for them.
  void PutScreenMap() const {
    std::vector<uint8_t> cells(320 * 240);
    for (int32_t y = 0; y < 240; ++y)
      for (int32_t x = 0; x < 320; ++x) cells[y * 320 + x] = x < 160 ? 1 : 2;
    cells.back() = 3;
    std::vector<uint8_t> cursors(256, 0);
    cursors[1] = 11, cursors[2] = 12, cursors[3] = 13;
    PutMap("SCREEN.ARD", SupportArdMap(320, 240, cursors, cells));
  }
};

TEST_F(AreaTest, TheCodeAndCursorFollowAMovingPointer) {
  PutScreenMap();
  AreaLoad("screen");
  ASSERT_NE(gAreaMap.block.handle, nullptr);
  EXPECT_EQ(gAreaSwitch, 1);
  EXPECT_STREQ(gAreaName, "screen");
  struct Step {
    int32_t x, y, focus;
    int32_t code, cursor;
    bool selected;  // the cursor is set in this step
  };
  const Step steps[] = {
      {0, 0, 0, 1, 11, true},
      {318, 100, 0, 1, 11, false},  // the same area: the cursor is not set again
      {320, 100, 0, 2, 12, true},
      {639, 479, 0, 3, 13, true},  // cell (319, 239)
      {638, 478, 0, 3, 13, false},
      {640, 10, 0, -1, 9, true},  // outside the map: the script's cursor
      {-1, 10, 0, -1, 9, false},
      {10, 10, 3, -1, -1, true},  // over a debug window: no cursor, set once
      {10, 10, 2, -1, -1, false},
      {10, 10, 0, 1, 11, true},
  };
  for (const Step& s : steps) {
    gMouseX = s.x, gMouseY = s.y, gMouseFocus = s.focus;
    Unselected();
    AreaHitTest();
    EXPECT_EQ(gAreaCode, s.code) << s.x << "," << s.y;
    EXPECT_EQ(gAreaCursor, s.cursor) << s.x << "," << s.y;
    EXPECT_EQ(gMouseCursorNo, s.selected ? s.cursor : kNotSelected) << s.x << "," << s.y;
  }
}

TEST_F(AreaTest, TheSwitchAndAMissingMap) {
  AreaHitTest();
  EXPECT_EQ(gAreaCode, kAreaNoMap);
  AreaLoad("NOMAP");
  EXPECT_EQ(gAreaSwitch, 1);  // on, although nothing was read
  AreaHitTest();
  EXPECT_EQ(gAreaCode, kAreaNoMap);
  AreaLoad("");
  AreaLoad(nullptr);
  PutScreenMap();
  AreaLoad("SCREEN");
  gAreaSwitch = 0;
  for (int32_t frame = 0; frame < 3; ++frame) {
    gMouseX = frame * 300;
    AreaHitTest();
    EXPECT_EQ(gAreaCode, kAreaOff);
  }
  EXPECT_EQ(gMouseCursorNo, kNotSelected);  // the cursor is left alone while the switch is off
  // A small map: the pointer beyond its cells is outside.
  std::vector<uint8_t> cursors(256, 4);
  PutMap("SMALL.ARD", SupportArdMap(10, 10, cursors, std::vector<uint8_t>(100, 7)));
  AreaLoad("SMALL");
  gMouseX = 20, gMouseY = 0;
  AreaHitTest();
  EXPECT_EQ(gAreaCode, -1);
  EXPECT_EQ(gAreaCursor, 9);
  gMouseX = 19;
  AreaHitTest();
  EXPECT_EQ(gAreaCode, 7);
  EXPECT_EQ(gAreaCursor, 4);
  // Freeing the map gives the script's cursor back.
  Unselected();
  AreaFree();
  EXPECT_EQ(gMouseCursorNo, 9);
  EXPECT_STREQ(gAreaName, "");
  AreaHitTest();
  EXPECT_EQ(gAreaCode, kAreaNoMap);
}

TEST_F(AreaTest, AReloadKeepsTheSwitchAsItWasSaved) {
  PutScreenMap();
  AreaLoad("SCREEN");
  gAreaSwitch = 0;
  // As after a load: the saved name and switch, no map.
  const AreaSaved saved = gSaveBlock.area;
  AreaFree();
  gSaveBlock.area = saved;
  AreaReload();
  EXPECT_NE(gAreaMap.block.handle, nullptr);
  EXPECT_EQ(gAreaSwitch, 0);
  AreaHitTest();
  EXPECT_EQ(gAreaCode, kAreaOff);
  // A saved name without its NUL is cut to 19 bytes; no such map.
  AreaFree();
  std::memset(gAreaName, 'A', kCacheNameSize);
  AreaReload();
  EXPECT_EQ(gAreaMap.block.handle, nullptr);
  EXPECT_EQ(std::string(gAreaName), std::string(19, 'A'));
}

// Maps whose header does not fit their data are no maps.
TEST_F(AreaTest, MapsThatDoNotFitTheirSizeAreRefused) {
  const std::vector<uint8_t> cursors(256, 1);
  struct Case {
    const char* what;
    SupportBytes unpacked;
    bool loads;
  };
  SupportBytes headerOnly(200, 0);
  const Case cases[] = {
      {"fits", SupportArdMap(4, 3, cursors, std::vector<uint8_t>(12, 5)), true},
      {"one cell short", SupportArdMap(4, 3, cursors, std::vector<uint8_t>(11, 5)), false},
      {"zero width", SupportArdMap(0, 3, cursors, {}), false},
      {"negative height", SupportArdMap(4, -3, cursors, std::vector<uint8_t>(12, 5)), false},
      {"huge", SupportArdMap(0x10000, 0x10000, cursors, std::vector<uint8_t>(12, 5)), false},
      {"shorter than the cursor table", headerOnly, false},
  };
  for (const Case& c : cases) {
    AreaFree();
    PutMap("BAD.ARD", c.unpacked);
    AreaLoad("BAD");
    EXPECT_EQ(gAreaMap.block.handle != nullptr, c.loads) << c.what;
    gMouseX = 7, gMouseY = 5;  // cell (3, 2), the last one of the good map
    AreaHitTest();
    EXPECT_EQ(gAreaCode, c.loads ? 5 : kAreaNoMap) << c.what;
  }
  // A file that is no PACK block at all.
  PutFile(std::string(gFolderNames[kFileKindArd]) + "/JUNK.ARD", PicBytes(64, 0x33));
  AreaFree();
  AreaLoad("JUNK");
  EXPECT_EQ(gAreaMap.block.handle, nullptr);
  EXPECT_EQ(gAreaSwitch, 1);
}

// A map by hand from the format table: a literal-only PACK block of a 2 x 1 map.
TEST_F(AreaTest, AHandMadeMapIsRead) {
  SupportBytes map(290, 0);
  map[8] = 2;        // width
  map[12] = 1;       // height
  map[32 + 6] = 21;  // cursor of area 6
  map[288] = 6;
  map[289] = 0;
  SupportBytes pack = {'P', 'A', 'C', 'K', 0, 0, 0, 0};
  BytesAppendU32(&pack, 290);
  BytesAppendU32(&pack, 0);
  for (size_t i = 0; i < map.size(); i += 8) {
    pack.push_back(static_cast<uint8_t>(0xFF << (8 - std::min<size_t>(8, map.size() - i))));
    pack.insert(pack.end(), map.begin() + i, map.begin() + std::min(map.size(), i + 8));
  }
  BytesPutU32(&pack, 12, static_cast<uint32_t>(pack.size()));
  PutFile(std::string(gFolderNames[kFileKindArd]) + "/HAND.ARD",
          PicBytes(pack.begin(), pack.end()));
  AreaLoad("HAND");
  gMouseX = 1, gMouseY = 1;
  AreaHitTest();
  EXPECT_EQ(gAreaCode, 6);
  EXPECT_EQ(gAreaCursor, 21);
  gMouseX = 2;
  AreaHitTest();
  EXPECT_EQ(gAreaCode, 0);
}

}  // namespace
