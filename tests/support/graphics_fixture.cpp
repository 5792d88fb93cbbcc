/*
 * Sets up and tears down the global graphics state around each test, and reads results back as
 * plain values. The state is built on top of the temporary game folder: the compositor's tables,
 * then the screen size, the banks and the dirty map. Tear-down releases these before the memory
 * table is restarted and the folder removed.
 */
#include "tests/support/graphics_fixture.h"

#include "blit/tables.h"
#include "core/services/mem.h"
#include "core/services/trace.h"
#include "graphics/font.h"
#include "graphics/frame.h"
#include "platform/headless/box_host.h"
#include "platform/plat_text.h"

void GrpTest::SetUp() {
  GameFolderTest::SetUp();
  BltClearTables();
  BltBuildTables();
  // The sizes are set before the bank table and dirty map are initialised for this screen.
  gScreenWidth = gGrpScreenWidth = 640;
  gScreenHeight = gGrpScreenHeight = 480;
  DispSetScreenClip(0, 0, 0, 0, 1);
  BankInitTable();
  DispMapAlloc();
  DispRectListFree(&gUpdateRects);
  gScreenBankChanged = gFullRedraw = 0;
  gGrpKeepCount = 0;
}

void GrpTest::TearDown() {
  BankFreeTable();
  DispMapFree();
  DispRectListFree(&gUpdateRects);
  BltFreeTables();
  FontRelease();     // drawing text into a bank makes the glyph work buffers and keeps glyphs
  DbgMessageFree();  // the warnings the operations logged
  // The next test begins a new check table; this one is released with its records' tags.
  MemInit();
  GameFolderTest::TearDown();
}

// The string is built from a range, so zero bytes in the file are kept.
void GrpTest::PutFile(const std::string& rel, const PicBytes& bytes) const {
  PutHost(rel, std::string(bytes.begin(), bytes.end()));
}

std::string GrpTest::MergedRects() {
  // Emptying the list first keeps rectangles of an earlier merge out of the result. Two rectangles
  // read as "0,0,15,15 32,0,47,15"; none gives "".
  gUpdateRects.count = 0;
  DispMapMerge();
  std::string s;
  for (int32_t i = 0; i < gUpdateRects.count; ++i) {
    const DirtyRect& r = gUpdateRects.items[i];
    if (!s.empty()) s += ' ';
    s += std::to_string(r.x1) + "," + std::to_string(r.y1) + "," + std::to_string(r.x2) + "," +
         std::to_string(r.y2);
  }
  return s;
}

// The bank's width serves as the row length; the coordinates are not checked here, so they must
// lie inside a bank that has a picture.
uint32_t GrpTest::BankPixel(int32_t bank, int32_t x, int32_t y) {
  const GrpBank& b = gBankTable[bank];
  return SupportPixelAt(b.pixels.data, b.width, x, y);
}

std::string GrpTest::Box(int32_t index) {
  const PlatBoxRecord* r = PlatBoxLogGet(index);
  // An index without a record gives "", which differs from a box with empty texts, "|".
  if (!r) return "";
  char caption[256], text[1024];
  PlatSjisToUtf8(r->caption, caption, sizeof caption);
  PlatSjisToUtf8(r->text, text, sizeof text);
  return std::string(caption) + "|" + text;
}

int32_t GrpTest::BoxCount() { return PlatBoxLogCount(); }
