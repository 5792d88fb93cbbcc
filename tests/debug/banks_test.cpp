// The graphic bank viewer's pictures for known banks: the page of four, the red cross of an empty
// bank, the checkerboard behind transparent pixels, and the unscaled view with its scroll bars.
#include <algorithm>
#include <cstring>

#include "blit/tables.h"
#include "core/services/mem.h"
#include "core/window/dialog.h"
#include "debug/banks.h"
#include "graphics/bank.h"
#include "resources/tool_dialog.h"
#include "tests/debug/fixture.h"

namespace {

class BankViewer : public DebugToolTest {
 protected:
  void SetUp() override {
    DebugToolTest::SetUp();
    BltBuildTables();
    BankInitTable();
    gGrpScreenWidth = 640;
    gGrpScreenHeight = 480;
  }
  void TearDown() override {
    if (d_) PlatDialogDestroy(d_);
    DbgBankClose();
    BankFreeTable();
    BltFreeTables();
    DebugToolTest::TearDown();
  }
  // A bank of one colour (blue, green, red, alpha).
  void Fill(int32_t n, int32_t w, int32_t h, uint32_t bgra) {
    BankFreePicture(n);
    GrpBank& b = gBankTable[n];
    ASSERT_TRUE(MemAlloc(&b.pixels.handle, &b.pixels.data, w * h * 4, "QUV_BANK"));
    b.width = w;
    b.height = h;
    auto* p = static_cast<uint32_t*>(b.pixels.data);
    for (int32_t i = 0; i < w * h; ++i) p[i] = bgra;
  }
  uint32_t& At(int32_t n, int32_t x, int32_t y) {
    return static_cast<uint32_t*>(gBankTable[n].pixels.data)[y * gBankTable[n].width + x];
  }
  void Open() {
    d_ = PlatDialogCreate(*ResToolDialogTemplate(kResDlgDbgBanks), 0, DbgBankDlgProc, 0);
    Take();
  }
  void Take() {
    PlatMsg m;
    while (PlatPeekMessage(&m, true)) PlatDispatchMessage(m);
    ASSERT_TRUE(PlatHostControlImage(d_, 0, &image_, &w_, &h_));
  }
  // The colour shown at a client pixel, 0xRRGGBB.
  uint32_t Shown(int32_t x, int32_t y) const {
    const uint8_t* p = &image_[(static_cast<size_t>(y) * w_ + x) * 4];
    return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
  }
  // The area's size for a page: each cell is w x h.
  void Cell(int32_t* w, int32_t* h) const {
    PlatRect ok;
    DlgGetItemRect(d_, 1252, &ok, 1);
    *w = (w_ - 24) / 2;
    *h = (ok.top - 2 - 24) / 2;
  }
  PlatDialog d_ = 0;
  std::vector<uint8_t> image_;
  int32_t w_ = 0, h_ = 0;
};

TEST_F(BankViewer, OpensOnTheFirstPageWithACrossForAnEmptyBank) {
  Fill(0, 640, 480, 0xFF102030);
  Open();
  int32_t cw, ch;
  Cell(&cw, &ch);
  ASSERT_GT(cw, 40);
  EXPECT_EQ(Shown(8 + cw / 2, 8 + ch / 2), 0x102030u);
  // Bank 3 has no picture: the cross, red through its centre and its corners, black beside.
  const int32_t x3 = cw + 16, y3 = ch + 16;
  EXPECT_EQ(Shown(x3 + cw / 2, y3 + ch / 2), 0xFF0000u);
  EXPECT_EQ(Shown(x3, y3), 0xFF0000u);
  EXPECT_EQ(Shown(x3, y3 + ch / 2), 0x000000u);
  // Bank 1, zeroed by the system's initialisation, is transparent: the board shows.
  EXPECT_EQ(Shown(cw + 16, 8), 0x404040u);
  // Outside the cells the light grey of the area.
  EXPECT_EQ(Shown(2, 2), kPlatLightGrey);
  EXPECT_FALSE(PlatCtlIsEnabled(d_, 1505));
  EXPECT_FALSE(PlatCtlIsVisible(d_, 1508));
}

TEST_F(BankViewer, TransparentPixelsShowTheCheckerboardUnscaled) {
  Fill(5, 64, 32, 0x00FFFFFF);  // every pixel transparent
  At(5, 20, 0) = 0xFFFF0000;    // one opaque red pixel
  Fill(6, 64, 32, 0xFF00FF00);  // opaque green: shown as it is
  Open();
  PlatDlgInputClick(d_, 1268);  // bank 5
  Take();
  PlatDlgInputClick(d_, 1507);  // unscaled
  Take();
  EXPECT_TRUE(PlatCtlIsEnabled(d_, 1505));
  EXPECT_EQ(Shown(8 + 0, 8 + 0), 0x404040u);        // the board's grey square at (0, 0)
  EXPECT_EQ(Shown(8 + 8, 8 + 0), 0x000000u);        // its black neighbour
  EXPECT_EQ(Shown(8 + 8, 8 + 8), 0x404040u);        // the next band starts at 8
  EXPECT_EQ(Shown(8 + 20, 8 + 0), 0xFF0000u);       // the opaque pixel over the board
  EXPECT_EQ(Shown(8 + 64, 8 + 0), kPlatLightGrey);  // nothing past the picture
  PlatDlgInputClick(d_, 1269);                      // bank 6
  Take();
  EXPECT_EQ(Shown(8, 8), 0x00FF00u);
  EXPECT_EQ(Shown(8 + 63, 8 + 31), 0x00FF00u);
}

TEST_F(BankViewer, ALargeBankUnscaledScrollsToItsEdges) {
  Fill(2, 800, 600, 0xFF000000);
  for (int32_t y = 0; y < 600; ++y) At(2, 799, y) = 0xFFFF0000;  // the right edge, red
  for (int32_t x = 0; x < 799; ++x) At(2, x, 599) = 0xFF0000FF;  // the bottom edge, blue
  Open();
  PlatDlgInputClick(d_, 1265);
  Take();
  PlatDlgInputClick(d_, 1507);
  Take();
  ASSERT_TRUE(PlatCtlIsVisible(d_, 1508));
  ASSERT_TRUE(PlatCtlIsVisible(d_, 1509));
  PlatRect h, v;
  DlgGetItemRect(d_, 1508, &h, 1);
  DlgGetItemRect(d_, 1509, &v, 1);
  const int32_t areaW = v.left - 8, areaH = h.top - 8;
  int32_t lo, hi;
  PlatCtlGetRange(d_, 1508, &lo, &hi);
  EXPECT_EQ(hi, 800 - areaW);
  PlatDlgInputScroll(d_, 1508, kPlatScrollBottom, 0);
  PlatDlgInputScroll(d_, 1509, kPlatScrollThumbPos, 10000);
  Take();
  EXPECT_EQ(PlatCtlGetPos(d_, 1508), 800 - areaW);
  EXPECT_EQ(PlatCtlGetPos(d_, 1509), 600 - areaH);
  // The bank's right edge at the area's right edge, its bottom row at the area's bottom.
  EXPECT_EQ(Shown(8 + areaW - 1, 8), 0xFF0000u);
  EXPECT_EQ(Shown(8 + areaW - 2, 8), 0x000000u);
  EXPECT_EQ(Shown(8, 8 + areaH - 1), 0x0000FFu);
  EXPECT_EQ(Shown(8, 8 + areaH - 2), 0x000000u);
  // Past the end it moves toward, a request does nothing.
  PlatDlgInputScroll(d_, 1508, kPlatScrollLineDown, 0);
  Take();
  EXPECT_EQ(PlatCtlGetPos(d_, 1508), 800 - areaW);
  PlatDlgInputScroll(d_, 1508, kPlatScrollPageUp, 0);
  Take();
  EXPECT_EQ(PlatCtlGetPos(d_, 1508), std::max(0, 800 - 2 * areaW));
}

// Fitting keeps the bank's proportions; a bank with pixels but no size is the cross, not a
// division by zero.
TEST_F(BankViewer, FitKeepsProportionsAndZeroSizesShowTheCross) {
  Fill(4, 100, 100, 0xFF00FF00);
  Fill(7, 64, 64, 0xFF0000FF);
  gBankTable[7].width = 0;
  Open();
  PlatDlgInputClick(d_, 1267);  // bank 4, fitted
  Take();
  PlatRect ok;
  DlgGetItemRect(d_, 1252, &ok, 1);
  const int32_t W = w_ - 16, H = ok.top - 2 - 16;
  const int32_t side = std::min(W, H);  // a square stays square
  EXPECT_EQ(Shown(8 + side - 1, 8 + side - 1), 0x00FF00u);
  // Beside the square, along the longer side, the area's grey.
  EXPECT_EQ(W > H ? Shown(8 + side + 1, 8) : Shown(8, 8 + side + 1), kPlatLightGrey);
  PlatDlgInputClick(d_, 1270);  // bank 7
  Take();
  EXPECT_EQ(Shown(8, 8), 0xFF0000u);  // the cross's corner
  gBankTable[7].width = 64;
}

}  // namespace
