// The transition masks: each procedural pattern's size and levels at chosen pixels, masks from
// the grey levels of a picture, and the 8-bit line, box, edge-list and triangle routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/services/math.h"
#include "core/window/pacing.h"
#include "graphics/wipe/mask_draw.h"
#include "graphics/wipe/wipe.h"
#include "graphics/wipe/wipe_masks.h"
#include "tests/support/graphics_fixture.h"

namespace {

// Owns one mask record that the tests refill. TearDown frees it even when an ASSERT left the test
// early, and it also runs on a record a test has already freed, so MaskFreeRecord has to accept an
// emptied one.
class WipeMaskTest : public GrpTest {
 protected:
  void TearDown() override {
    MaskFreeRecord(&mask_);
    GrpTest::TearDown();
  }
  // Reads row by row without a bounds check: x and y must lie inside the mask's own size, which
  // can be smaller than the size asked for.
  int32_t Level(int32_t x, int32_t y) const { return mask_.data[y * mask_.width + x]; }
  MaskBank mask_{};
};

struct Point {
  int32_t x, y, level;
};

// The arguments of one pattern call, then the mask size and the levels expected. The size often
// differs from w x h because a small mask is repeated over the screen. transitionSub is not an
// argument of the call: it goes through gWipeParams.sub.
struct PatternCase {
  int32_t pattern, w, h, sub, transitionSub, p1, p2, p3;
  int32_t width, height;
  std::vector<Point> points;
};

// Covers patterns 0 to 18. The second row shows p2 and p3 enlarging a cell: 2 and 3 turn the 4 x 4
// pattern into 8 x 12, so pixel (7, 11) falls in cell (3, 3) and keeps its level 160. Pattern 1
// has no points here; its levels have a test of their own.
TEST_F(WipeMaskTest, PatternsHaveTheirSizesAndLevels) {
  const PatternCase cases[] = {
      {0, 10, 10, 0, 0, 0, 0, 0, 4, 4, {{0, 0, 255}, {1, 0, 64}, {1, 2, 0}, {3, 3, 160}}},
      {0, 10, 10, 0, 0, 0, 2, 3, 8, 12, {{3, 7, 0}, {7, 11, 160}, {2, 3, 160}}},
      {5, 10, 10, 0, 0, 0, 0, 0, 4, 4, {{2, 2, 255}, {3, 0, 0}, {1, 1, 170}}},
      {6, 10, 10, 0, 0, 0, 0, 0, 4, 4, {{1, 2, 0}, {3, 1, 187}, {0, 3, 102}}},
      {7, 10, 10, 0, 0, 0, 0, 0, 4, 4, {{0, 1, 187}, {3, 3, 0}, {2, 2, 85}}},
      {3, 10, 10, 1, 0, 0, 0, 0, 1, 4, {{0, 0, 255}, {0, 1, 255}, {0, 2, 0}, {0, 3, 0}}},
      {3, 10, 10, 0, 1, 100, 0, 0, 128, 1, {{63, 0, 255}, {64, 0, 0}}},
      {11, 4, 9, 0, 2, 0, 0, 0, 4, 1, {{0, 0, 255}, {1, 0, 191}, {2, 0, 127}, {3, 0, 63}}},
      {11, 9, 4, 0, 1, 0, 0, 0, 1, 4, {{0, 1, 191}, {0, 3, 63}}},
      {14, 5, 9, 0, 1, 0, 0, 0, 5, 1, {{0, 0, 255}, {1, 0, 127}, {2, 0, 0}, {3, 0, 127}}},
      {14, 9, 4, 0, 0, 0, 0, 0, 1, 4, {{0, 0, 255}, {0, 1, 127}, {0, 2, 127}, {0, 3, 255}}},
      {2,
       10,
       9,
       1,
       0,
       0,
       2,
       0,
       10,
       1,
       {{0, 0, 255}, {1, 0, 255}, {2, 0, 0}, {4, 0, 170}, {6, 0, 85}, {8, 0, 85}}},
      {2, 9, 6, 0, 0, 0, 0, 0, 1, 6, {{0, 1, 255}, {0, 2, 0}, {0, 4, 128}}},
      {8,
       50,
       9,
       0,
       2,
       0,
       0,
       0,
       50,
       1,
       {{0, 0, 255}, {1, 0, 246}, {23, 0, 37}, {24, 0, 246}, {47, 0, 28}, {48, 0, 237}}},
      {9, 4, 2, 0, 1, 0, 0, 0, 4, 4, {{0, 0, 255}, {1, 0, 191}, {0, 2, 0}, {1, 3, 64}}},
      {9, 2, 4, 0, 0, 0, 0, 0, 4, 4, {{0, 0, 255}, {0, 3, 63}, {2, 3, 192}, {3, 0, 0}}},
      {10, 3, 2, 0, 0, 0, 0, 0, 3, 2, {{0, 0, 255}, {1, 0, 191}, {2, 1, 63}}},
      {10, 3, 2, 2, 2, 0, 0, 0, 3, 2, {{2, 0, 255}, {0, 1, 63}}},
      {12,
       8,
       4,
       0,
       0,
       0,
       0,
       0,
       8,
       4,
       {{0, 0, 255}, {1, 0, 191}, {2, 0, 191}, {2, 1, 127}, {3, 1, 63}, {1, 2, 191}, {0, 2, 255}}},
      {12, 4, 8, 0, 0, 0, 0, 0, 4, 8, {{0, 0, 255}, {0, 1, 191}, {1, 2, 127}, {1, 3, 63}}},
      {13,
       4,
       4,
       0,
       0,
       0,
       0,
       0,
       4,
       4,
       {{0, 0, 255}, {1, 0, 170}, {1, 1, 85}, {3, 0, 255}, {2, 1, 85}, {3, 3, 255}}},
      {15,
       2,
       1,
       0,
       2,
       0,
       0,
       0,
       4,
       2,
       {{0, 0, 255}, {1, 0, 191}, {3, 0, 63}, {0, 1, 127}, {1, 1, 63}, {2, 1, 255}, {3, 1, 191}}},
      {15, 1, 2, 0, 0, 0, 0, 0, 2, 4, {{0, 0, 255}, {0, 3, 63}, {1, 2, 255}, {1, 0, 127}}},
      {4,
       8,
       16,
       0,
       0,
       0,
       0,
       0,
       8,
       16,
       {{0, 0, 255},
        {7, 15, 255},
        {3, 6, 228},
        {3, 9, 228},
        {0, 7, 223},
        {1, 7, 168},
        {2, 8, 112},
        {3, 7, 56},
        {4, 8, 56},
        {6, 7, 168}}},
      {16, 4, 4, 0, 0, 1, 1, 0, 4, 4, {{0, 0, 255}, {2, 0, 239}, {1, 1, 63}, {3, 3, 15}}},
      {17,
       8,
       8,
       0,
       0,
       0,
       0,
       0,
       8,
       8,
       {{4, 4, 0},
        {2, 2, 128},
        {0, 4, 0},
        {1, 3, 64},
        {5, 5, 0},
        {7, 6, 64},
        {0, 0, 192},
        {6, 1, 64}}},
      {18, 8, 8, 0, 0, 0, 0, 0, 8, 8, {{2, 1, 192}, {6, 2, 64}, {1, 6, 192}, {6, 7, 128}}},
      {1, 64, 48, 0, 0, 0, 0, 0, 64, 48, {}},
  };
  for (const PatternCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << " " << c.w << "x" << c.h);
    // Some patterns choose their direction from this global, so it must be set before the call:
    // pattern 11 gives a 4 x 1 mask with 2 and a 1 x 4 mask with 1.
    gWipeParams.sub = c.transitionSub;
    WipeMaskPattern(&mask_, c.pattern, c.w, c.h, 3, 4, c.sub, c.p1, c.p2, c.p3);
    // 3 and 4 are the mask's origin, the screen position of its first pixel when it is repeated.
    EXPECT_EQ(mask_.param1, 3);
    EXPECT_EQ(mask_.param2, 4);
    ASSERT_NE(mask_.data, nullptr);
    EXPECT_EQ(mask_.width, c.width);
    EXPECT_EQ(mask_.height, c.height);
    for (const Point& p : c.points) EXPECT_EQ(Level(p.x, p.y), p.level) << p.x << "," << p.y;
    // A pattern number that is not handled leaves the old mask in place. Without this, such a row
    // would pass the null check on the mask of the row before.
    MaskFreeRecord(&mask_);
  }
  // The value is global, so it is put back for the tests that follow.
  gWipeParams.sub = 0;
}

TEST_F(WipeMaskTest, TheClockSweepTurnsClockwiseInEachQuadrant) {
  WipeMaskPattern(&mask_, 1, 64, 64, 0, 0, 0, 0, 0, 0);
  // Each blade starts at 9, 12, 3 or 6 o'clock and its levels fall as it turns.
  const MaskPoint early[4] = {{0, 30}, {33, 0}, {63, 33}, {30, 63}};
  // The same index in the three arrays belongs to one blade: for q = 0 the points (0, 30), (10,
  // 10) and (30, 0) lead from 9 o'clock past the corner to 12.
  const MaskPoint middle[4] = {{10, 10}, {53, 10}, {53, 53}, {10, 53}};
  const MaskPoint late[4] = {{30, 0}, {63, 30}, {33, 63}, {0, 33}};
  for (int32_t q = 0; q < 4; ++q) {
    EXPECT_GT(Level(early[q].x, early[q].y), Level(middle[q].x, middle[q].y)) << q;
    EXPECT_GT(Level(middle[q].x, middle[q].y), Level(late[q].x, late[q].y)) << q;
  }
  // u = 33, step 992: every point draws a wedge. At the turn the wedge starts at the corner, so
  // the edge toward the first leg's last point keeps that wedge's level, 255 - (31 x 992 >> 8).
  const Point turn[] = {{0, 1, 135}, {1, 2, 135}, {14, 15, 135}, {62, 0, 135}, {15, 49, 135}};
  // 31 x 992 is 30752, shifted right by 8 is 120, and 255 - 120 gives the 135 expected at all five
  // points.
  for (const Point& p : turn) EXPECT_EQ(Level(p.x, p.y), p.level) << p.x << "," << p.y;
}

TEST_F(WipeMaskTest, TheDissolveFillsEachRegionsCellsWithTheLevelsOfItsVisits) {
  // 10 one-pixel cells in a row: four bands of 2, 3, 2 and 3 cells, visited in the order of
  // bands 0, 2, 1, 3; the levels of a band's visits land on its cells in a random order, and a
  // band with more cells than visits keeps a 0.
  WipeMaskPattern(&mask_, 16, 10, 1, 0, 0, 0, 1, 1, 0);
  // Sorts the levels of the cells from..to, both included, because the random order decides which
  // cell gets which level.
  const auto band = [&](int32_t from, int32_t to) {
    std::vector<int32_t> v;
    for (int32_t x = from; x <= to; ++x) v.push_back(Level(x, 0));
    std::sort(v.begin(), v.end());
    return v;
  };
  // Ten visits step the level down by about 25.6: 255, 230, 204, 179, 153, 128, 102, 76, 51, 25.
  // Band 0 gets visits 0, 4 and 8, but its two cells are full after 255 and 153, so 51 goes
  // unused, as does 25 in the band of cells 5 and 6.
  EXPECT_EQ(band(0, 1), (std::vector<int32_t>{153, 255}));
  EXPECT_EQ(band(2, 4), (std::vector<int32_t>{0, 102, 204}));
  EXPECT_EQ(band(5, 6), (std::vector<int32_t>{128, 230}));
  EXPECT_EQ(band(7, 9), (std::vector<int32_t>{0, 76, 179}));
  // Cells of several pixels are filled whole.
  WipeMaskPattern(&mask_, 16, 100, 70, 0, 0, 0, 24, 24, 0);
  // x / 24 * 24 is the first column of a cell, so (50, 30) is compared with (48, 24). The cells
  // cut off by the right and bottom edges are checked as well.
  for (int32_t y = 0; y < 70; ++y)
    for (int32_t x = 0; x < 100; ++x)
      ASSERT_EQ(Level(x, y), Level(x / 24 * 24, y / 24 * 24)) << x << "," << y;
}

TEST_F(WipeMaskTest, TheDissolveSearchesOnAlongARowThenTheFollowingRows) {
  // 12 x 12 one-pixel cells: sixteen regions of 3 x 3 cells, each visited nine times. A visit
  // whose random cell is filled tries the rest of that row, wrapping to the region's first
  // column, then the following rows from the same column on, wrapping to the region's first row.
  const auto fixRandom = [] {
    // Brings the random generator to the same state each time it is called. It runs once before
    // the model's draws and once before the pattern, so both use one sequence; the calls and clock
    // values must stay in this order.
    gFrameClock = 100;
    MathRandom(2);
    gFrameClock = 200;
    MathRandom(0);
    MathRandom(0);
  };
  fixRandom();
  // Two draws for each of the 144 visits, the column first and then the row, taken even when the
  // cell hit is already filled.
  std::vector<uint32_t> draws(2 * 144);
  for (uint32_t& d : draws) d = static_cast<uint32_t>(MathRandom(2));
  int32_t expected[12][12] = {};
  for (int32_t k = 0; k < 144; ++k) {
    // The low two bits of the region number choose the half of the mask and the next two the
    // quarter within it, so visits in a row land far apart. Region 1 starts at (6, 0) and region
    // 6, binary 0110, at (3, 6).
    const int32_t r = k % 16;
    const int32_t x0 = 3 * (2 * (r & 1) + ((r >> 2) & 1));
    const int32_t y0 = 3 * (2 * ((r >> 1) & 1) + ((r >> 3) & 1));
    const uint32_t first = draws[2 * k] % 3, firstRow = draws[2 * k + 1] % 3;
    // With first = 2 and firstRow = 1 the tries go (2, 1), (0, 1), (1, 1), (2, 2) and so on: the
    // column wraps inside the row, and the row moves on after three tries.
    for (uint32_t n = 0; n < 9; ++n) {
      int32_t& cell = expected[y0 + (firstRow + n / 3) % 3][x0 + (first + n % 3) % 3];
      // 0 can mark a free cell because no visit writes it: the last one, k = 143, still gives 255
      // - 254 = 1.
      if (cell != 0) continue;
      cell = 255 - ((k * (16777216 / 144)) >> 16);
      break;
    }
  }
  // The model has used up its draws, so the sequence is started again for the routine under test.
  fixRandom();
  WipeMaskPattern(&mask_, 16, 12, 12, 0, 0, 0, 1, 1, 0);
  ASSERT_NE(mask_.data, nullptr);
  for (int32_t y = 0; y < 12; ++y)
    for (int32_t x = 0; x < 12; ++x) EXPECT_EQ(Level(x, y), expected[y][x]) << x << "," << y;
}

// 19 and -1 lie just outside the pattern numbers 0 to 18. The record must keep its pixels, even
// the same pointer, while the origin changes to 7, 9.
TEST_F(WipeMaskTest, AnUnknownPatternOnlyStoresTheOrigin) {
  WipeMaskPattern(&mask_, 3, 8, 8, 0, 0, 0, 2, 0, 0);
  const uint8_t* kept = mask_.data;
  for (int32_t pattern : {19, -1}) {
    WipeMaskPattern(&mask_, pattern, 8, 8, 7, 9, 0, 0, 0, 0);
    EXPECT_EQ(mask_.data, kept);
    EXPECT_EQ(mask_.param1, 7);
    EXPECT_EQ(mask_.param2, 9);
  }
}

// p2 and p3 place the centre near the limits of a 32-bit value. No levels are compared; that the
// call returns with a mask of the right size is the check.
TEST_F(WipeMaskTest, AFarCentreKeepsTheRingsBounded) {
  // Rings around a far point: the work stays bounded and the mask is still drawn.
  WipeMaskPattern(&mask_, 17, 64, 48, 0, 0, 0, 0, 2000000000, -2000000000);
  ASSERT_NE(mask_.data, nullptr);
  EXPECT_EQ(mask_.width, 64);
}

TEST_F(WipeMaskTest, AMaskFromAPictureTakesItsGreyLevels) {
  // White, black, pure red and (30, 20, 10): grey (R x 7680 + G x 15104 + B x 2816) / 25600.
  const uint32_t pixels[4] = {0xFFFFFFFF, 0xFF000000, 0xFFFF0000, 0xFF1E140A};
  // Four times -1 takes the whole picture.
  WipeMaskFromBank(&mask_, 5, 6, pixels, 2, 2, -1, -1, -1, -1);
  EXPECT_EQ(mask_.param1, 5);
  EXPECT_EQ(mask_.param2, 6);
  // Puts both sizes in one check: 22 is 2 x 2, and 12 below is 1 x 2.
  ASSERT_EQ(mask_.width * 10 + mask_.height, 22);
  EXPECT_EQ(Level(0, 0), 254);
  EXPECT_EQ(Level(1, 0), 0);
  // 255 x 7680 / 25600 is 76.5, cut to 76. The mixed pixel below gives 560640 / 25600 = 21.9, cut
  // to 21.
  EXPECT_EQ(Level(0, 1), 76);
  EXPECT_EQ(Level(1, 1), 21);
  // Only column 1 of the rectangle (1, 0) to (5, 5) lies in the picture, so the mask holds black
  // above the mixed pixel.
  WipeMaskFromBank(&mask_, 0, 0, pixels, 2, 2, 1, 0, 5, 5);
  ASSERT_EQ(mask_.width * 10 + mask_.height, 12) << "the rectangle is cut to the picture";
  EXPECT_EQ(Level(0, 1), 21);
  // A rectangle that misses the picture, or no picture, makes no mask.
  WipeMaskFromBank(&mask_, 0, 0, pixels, 2, 2, 5, 5, 8, 8);
  // The mask of the call before is gone too: a call with nothing to read empties the record, where
  // an unknown pattern keeps it.
  EXPECT_EQ(mask_.data, nullptr);
  EXPECT_EQ(mask_.width, 0);
  WipeMaskFromBank(&mask_, 0, 0, nullptr, 2, 2, -1, -1, -1, -1);
  EXPECT_EQ(mask_.data, nullptr);
}

// A canvas drawn by a routine, as rows of '#' (level 9) and '.'.
class MaskCanvasTest : public GrpTest {
 protected:
  // The canvas points into pixels_, so the next call of this method wipes it and may move its
  // memory. Use one canvas at a time.
  MaskCanvas Canvas(int32_t w, int32_t h) {
    pixels_.assign(size_t(w) * h, 0);
    return MaskCanvas{pixels_.data(), w, h};
  }
  // Reads pixels_ and takes just the size from the argument, so it must be the canvas made last. A
  // '/' closes each row.
  std::string Rows(const MaskCanvas& c) const {
    std::string s;
    for (int32_t y = 0; y < c.height; ++y) {
      for (int32_t x = 0; x < c.width; ++x) s += pixels_[y * c.width + x] ? '#' : '.';
      s += '/';
    }
    return s;
  }
  std::vector<uint8_t> pixels_;
};

// The line from (0, 0) to (7, 3) steps along x and so puts two pixels on each row, the same ones
// when drawn backwards. The clip {4, 3, 2, 0} has its corners reversed and still leaves columns 2
// to 4. A line wholly outside draws nothing.
TEST_F(MaskCanvasTest, LinesAreClippedAndSteppedOnePixelPerMajorStep) {
  const struct {
    int32_t x1, y1, x2, y2;
    MaskClip clip;
    const char* rows;
  } cases[] = {
      {0, 0, 7, 3, {}, "##....../..##..../....##../......##/"},
      {7, 3, 0, 0, {}, "##....../..##..../....##../......##/"},
      {-5, 2, 20, 2, {}, "......../......../########/......../"},
      {-5, 2, 20, 2, {4, 3, 2, 0}, "......../......../..###.../......../"},
      {3, -9, 3, 9, {}, "...#..../...#..../...#..../...#..../"},
      {1, 1, 1, 1, {}, "......../.#....../......../......../"},
      {9, 0, 12, 3, {}, "......../......../......../......../"},
  };
  for (const auto& c : cases) {
    MaskCanvas canvas = Canvas(8, 4);
    MaskDrawLine(canvas, c.x1, c.y1, c.x2, c.y2, 9, c.clip);
    EXPECT_EQ(Rows(canvas), c.rows) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

// The corners come in either order. One or two rows leave no inside; from three rows on the middle
// stays empty.
TEST_F(MaskCanvasTest, BoxesDrawEachOutlinePixelOnce) {
  const struct {
    int32_t y1, y2;
    const char* rows;
  } cases[] = {
      {1, 1, "....../.####./....../....../"},
      {2, 1, "....../.####./.####./....../"},
      {3, 1, "....../.####./.#..#./.####./"},
      {0, 3, ".####./.#..#./.#..#./.####./"},
  };
  for (const auto& c : cases) {
    MaskCanvas canvas = Canvas(6, 4);
    MaskDrawBox(canvas, 4, c.y1, 1, c.y2, 9);
    EXPECT_EQ(Rows(canvas), c.rows) << c.y1 << "-" << c.y2;
  }
  MaskCanvas canvas = Canvas(6, 4);
  // Reversed corners that also reach above the canvas: columns 2 to 5 are filled, on rows 0 to 3
  // only.
  MaskFillRect(canvas, 5, 3, 2, -7, 9);
  EXPECT_EQ(Rows(canvas), "..####/..####/..####/..####/");
}

// A flat line has several pixels on a row, and the last argument chooses the leftmost (0) or the
// rightmost (1): row 0 of (0, 0) to (7, 3) covers x 0 and 1. The points follow the line's
// direction, so the reversed line starts at row 3.
TEST_F(MaskCanvasTest, EdgeListsKeepOnePointPerRow) {
  const struct {
    int32_t x1, y1, x2, y2, right;
    std::vector<MaskPoint> points;
  } cases[] = {
      {0, 0, 7, 3, 0, {{0, 0}, {2, 1}, {4, 2}, {6, 3}}},
      {0, 0, 7, 3, 1, {{1, 0}, {3, 1}, {5, 2}, {7, 3}}},
      {7, 3, 0, 0, 0, {{6, 3}, {4, 2}, {2, 1}, {0, 0}}},
      {0, 0, 2, 5, 0, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
      {4, 2, 4, 5, 1, {{4, 2}, {4, 3}, {4, 4}, {4, 5}}},
      {6, 1, 2, 1, 0, {{2, 1}}},
      {6, 1, 2, 1, 1, {{6, 1}}},
  };
  for (const auto& c : cases) {
    MaskPoint points[8] = {};
    const int32_t n = MaskEdgeList(points, 8, c.x1, c.y1, c.x2, c.y2, c.right);
    ASSERT_EQ(n, int32_t(c.points.size())) << c.x1 << "," << c.y1 << " " << c.right;
    for (int32_t i = 0; i < n; ++i) {
      EXPECT_EQ(points[i].x, c.points[i].x) << i;
      EXPECT_EQ(points[i].y, c.points[i].y) << i;
    }
  }
  // The -1 values show that a list that is too small is left untouched, not filled in part.
  MaskPoint few[3] = {{-1, -1}, {-1, -1}, {-1, -1}};
  EXPECT_EQ(MaskEdgeList(few, 3, 0, 0, 1, 3, 0), 0) << "four rows do not fit in three points";
  EXPECT_EQ(few[0].x, -1);
}

// Both edges belong to the triangle: in the first one row y runs from 0 to 6 - y, which is seven
// pixels on row 0 and one on row 6.
TEST_F(MaskCanvasTest, TrianglesFillTheRowsBetweenTheirEdges) {
  MaskCanvas canvas = Canvas(8, 8);
  MaskFillTriangle(canvas, 0, 0, 6, 0, 0, 6, 9);
  EXPECT_EQ(Rows(canvas),
            "#######./######../#####.../####..../###...../##....../#......./......../");
  canvas = Canvas(8, 8);
  MaskFillTriangle(canvas, 1, 0, 7, 3, 2, 7, 9);
  EXPECT_EQ(Rows(canvas),
            ".#....../.###..../.#####../.#######/..#####./..####../..##..../..#...../");
  // Vertices outside the canvas: the rows and columns inside are filled.
  canvas = Canvas(8, 8);
  // The long edge runs along x + y = 20, while the canvas's far corner adds up to only 14, so
  // every pixel is inside.
  MaskFillTriangle(canvas, -20, -20, 40, -20, -20, 40, 9);
  EXPECT_EQ(Rows(canvas).find('.'), std::string::npos);
}

}  // namespace
