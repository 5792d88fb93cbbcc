// The save progress dialog: the bar the compressor fills while a snapshot of the saved game's
// size is packed.
#include <vector>

#include "core/services/lzss.h"
#include "core/window/progress.h"
#include "platform/plat_dialog_host.h"
#include "resources/dialog.h"
#include "tests/core/window/win_fixture.h"

namespace {

struct Bar {
  std::vector<uint8_t> pixels;
  int32_t width = 0, height = 0;
  // Pixels of a colour (0xRRGGBB) in row y.
  int32_t Count(int32_t y, uint32_t rgb) const {
    int32_t n = 0;
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      n += (p[2] << 16 | p[1] << 8 | p[0]) == static_cast<int32_t>(rgb) ? 1 : 0;
    }
    return n;
  }
};

Bar Read(PlatDialog d) {
  Bar b;
  EXPECT_TRUE(PlatHostControlImage(d, kResProgressBar, &b.pixels, &b.width, &b.height));
  return b;
}

WinProgress* gProgress;
void (*gRealFill)(void*, int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t);
std::vector<int32_t> gBlue;  // the blue pixels of the middle row after each filled block

void Watch(void* owner, int32_t id, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t rgb) {
  gRealFill(owner, id, x1, y1, x2, y2, rgb);
  Bar b = Read(gProgress->dialog);
  if (rgb == kLzBarFilled) gBlue.push_back(b.Count(b.height / 2, kLzBarFilled));
}

TEST_F(WinFixture, SaveProgressBarFillsAsTheSnapshotIsPackedAndEmptiesAtTheEnd) {
  Open();
  WinProgress progress;
  ASSERT_TRUE(WinProgressOpen(&progress));
  EXPECT_TRUE(PlatDialogIsVisible(progress.dialog));
  Bar empty = Read(progress.dialog);
  ASSERT_GT(empty.width, 8);
  EXPECT_EQ(progress.bar.clientWidth, empty.width);
  EXPECT_EQ(progress.bar.clientHeight, empty.height);
  // Empty: light grey inside, one pixel in from the sides and two from top and bottom.
  EXPECT_EQ(empty.Count(empty.height / 2, kLzBarEmpty), empty.width - 2);

  // A snapshot the size of the saved game, of bytes that hardly repeat.
  std::vector<uint8_t> data(379576);
  uint32_t seed = 12345;
  for (uint8_t& b : data) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
  gProgress = &progress;
  gRealFill = progress.bar.fill;
  gBlue.clear();
  LzProgressBar watched = progress.bar;
  watched.fill = Watch;
  MemHandle out = nullptr;
  ASSERT_GT(LzCompress(data.data(), static_cast<int32_t>(data.size()), &out, &watched, nullptr), 0);
  MemOsFree(out);

  // The bar grew block by block and never beyond its area.
  ASSERT_GT(gBlue.size(), 4u);
  for (size_t i = 1; i < gBlue.size(); ++i) EXPECT_GE(gBlue[i], gBlue[i - 1]);
  EXPECT_GT(gBlue.back(), (empty.width - 2) / 2);
  EXPECT_LE(gBlue.back(), empty.width - 2);
  // The end draws the empty bar again.
  Bar after = Read(progress.dialog);
  EXPECT_EQ(after.Count(after.height / 2, kLzBarFilled), 0);
  EXPECT_EQ(after.Count(after.height / 2, kLzBarEmpty), empty.width - 2);
  WinProgressClose(&progress);
  EXPECT_FALSE(PlatDialogExists(progress.dialog));
  EXPECT_EQ(PlatHostDialogCount(), 0);
}

}  // namespace
