// The graphics tests' fixture: a temporary game folder (tests/support/game_folder.h; pictures go
// into its G00 and PDT folders), the compositor's tables, the 32 banks initialised at 640 x 480 and
// the dirty-cell map allocated; the box log is cleared.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/window/display.h"
#include "graphics/bank.h"
#include "graphics/dispmap.h"
#include "tests/support/game_folder.h"
#include "tests/support/picture_writer.h"
#include "tools/lib/bytewrite.h"  // the little-endian writers of hand-made images

class GrpTest : public GameFolderTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a file into a folder of the game folder ("G00/BG01.G00").
  void PutFile(const std::string& rel, const PicBytes& bytes) const;
  // The update rectangles as "x1,y1,x2,y2 ..." after a merge of the map.
  static std::string MergedRects();
  // The pixel (x, y) of a bank as 0xAARRGGBB.
  static uint32_t BankPixel(int32_t bank, int32_t x, int32_t y);
  // The i-th box as "caption|text" in UTF-8.
  static std::string Box(int32_t index);
  static int32_t BoxCount();
};

// A file image's bytes as given.
inline PicBytes Bytes(std::initializer_list<int32_t> values) {
  PicBytes out;
  for (int32_t v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}
