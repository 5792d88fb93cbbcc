// The dirty-cell map: marking, clearing and the merge order into update rectangles.
#include <gtest/gtest.h>

#include "tests/support/graphics_fixture.h"

namespace {

// The cases mark and clear rectangles in a map of 8 x 8 pixel cells and compare the text form of
// the merged result. MergedRects runs the merge, which empties the cells, so a second call shows
// whether anything was left. Corners are inclusive, marking rounds outward to whole cells and
// clearing rounds inward. The cells, gUpdateRects and the screen clip are globals, so the order of
// calls within a test matters.
class DispMapTest : public GrpTest {};

TEST_F(DispMapTest, MarkedCellsMergeIntoRectanglesInScanOrder) {
  struct Rect {
    int32_t x1, y1, x2, y2;
  };
  // Marking (5, 5)-(20, 9) touches columns 0 to 2 and rows 0 to 1, hence 0,0,23,15. In the third
  // case the run of two cells cannot grow down because only its left cell is marked below.
  struct Case {
    std::vector<Rect> marks;
    const char* merged;
  } cases[] = {
      {{{0, 0, 0, 0}}, "0,0,7,7"},
      {{{5, 5, 20, 9}}, "0,0,23,15"},
      {{{0, 0, 15, 7}, {0, 8, 7, 15}}, "0,0,15,7 0,8,7,15"},
      {{{-100, -100, 3, 3}}, "0,0,7,7"},
      {{{700, 0, 800, 10}}, ""},
      {{{632, 472, 639, 479}}, "632,472,639,479"},
      {{{20, 9, 5, 5}}, "0,0,23,15"},  // corners in any order
      // A run grows down only while its whole width is marked; the partly marked row starts
      // runs of its own, and those grow down in turn.
      {{{0, 0, 23, 7}, {8, 8, 15, 15}, {0, 16, 23, 23}},
       "0,0,23,7 8,8,15,23 0,16,7,23 16,16,23,23"},
      {{{0, 0, 7, 23}, {16, 0, 23, 23}, {8, 8, 15, 15}}, "0,0,7,23 16,0,23,23 8,8,15,15"},
      {{{0, 0, 639, 479}}, "0,0,639,479"},
  };
  for (const Case& c : cases) {
    DispMapFill(0);
    for (const Rect& r : c.marks) DispMapMarkRect(r.x1, r.y1, r.x2, r.y2);
    EXPECT_EQ(MergedRects(), c.merged);
    EXPECT_EQ(MergedRects(), "") << "the merge clears the cells";
  }
}

TEST_F(DispMapTest, ClearingUnmarksOnlyCellsWhollyInside) {
  // Clearing (1, 1)-(16, 16) removes just the cell 8 to 15, the only one wholly inside on either
  // axis; the eight cells around it come out as four rectangles.
  struct Case {
    int32_t x1, y1, x2, y2;
    const char* left;
  } cases[] = {
      {0, 0, 15, 15, "16,0,23,23 0,16,15,23"},
      {1, 1, 16, 16, "0,0,23,7 0,8,7,23 16,8,23,23 8,16,15,23"},
      // Too small to hold a whole cell: nothing is cleared (the rectangle does not turn over).
      {4, 4, 13, 13, "0,0,23,23"},
      {13, 13, 4, 4, "0,0,23,23"},
      {-50, -50, 700, 700, ""},
  };
  for (const Case& c : cases) {
    DispMapFill(0);
    DispMapMarkRect(0, 0, 23, 23);
    DispMapClearRect(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(MergedRects(), c.left) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
  }
}

TEST_F(DispMapTest, FullScreenListsOneRectangleWhateverWasMarked) {
  DispMapMarkRect(10, 10, 20, 20);
  DispRectListAdd(&gUpdateRects, 1, 2, 3, 4);
  DispMapFullScreen();
  ASSERT_EQ(gUpdateRects.count, 1);
  EXPECT_EQ(gUpdateRects.items[0].x2, 639);
  EXPECT_EQ(gUpdateRects.items[0].y2, 479);
  EXPECT_EQ(MergedRects(), "8,8,23,23") << "the cells are left as they were";
  // The list still holds the rectangle of the last merge when it is taken; taking it must leave
  // gUpdateRects empty for the next pass.
  DirtyRectList taken;
  DispMapMarkRect(0, 0, 0, 0);
  MergedRects();
  DispMapTakeRects(&taken);
  EXPECT_EQ(taken.count, 1);
  EXPECT_EQ(gUpdateRects.count, 0);
  DispRectListFree(&taken);
}

TEST_F(DispMapTest, RectanglesStayInsideTheScreensClip) {
  DispSetScreenClip(100, 50, 199, 149, 0);
  DispMapMarkRect(0, 0, 639, 479);
  EXPECT_EQ(MergedRects(), "100,50,199,149") << "cells marked inside, rectangles clipped";
  int32_t x1 = 0, y1 = 0, x2 = 639, y2 = 479;
  EXPECT_EQ(DispMapAddRect(&x1, &y1, &x2, &y2), 1);
  EXPECT_EQ(x1, 100);
  EXPECT_EQ(y2, 149);
  // Ending at 99 is one pixel short of the clip's left edge, 100, so nothing remains.
  x1 = 0, y1 = 0, x2 = 99, y2 = 479;
  EXPECT_EQ(DispMapClip(&x1, &y1, &x2, &y2), 0);
  DispSetScreenClip(0, 0, 0, 0, 1);
}

TEST_F(DispMapTest, WithoutCellsNothingHappens) {
  DispMapFree();
  DispMapMarkRect(0, 0, 100, 100);
  DispMapClearRect(0, 0, 100, 100);
  DispMapFill(1);
  EXPECT_EQ(MergedRects(), "");
}

TEST_F(DispMapTest, ClipOrdersAndClips) {
  int32_t x1 = 700, y1 = 10, x2 = -5, y2 = 500;
  EXPECT_EQ(DispMapClip(&x1, &y1, &x2, &y2), 1);
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(x2, 639);
  EXPECT_EQ(y2, 479);
  // An empty result must also keep the rectangle out of the update list.
  x1 = -10, y1 = 0, x2 = -1, y2 = 5;
  EXPECT_EQ(DispMapAddRect(&x1, &y1, &x2, &y2), 0);
  EXPECT_EQ(gUpdateRects.count, 0);
}

}  // namespace
