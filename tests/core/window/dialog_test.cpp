// The shared dialog routines against the dialog layer: placing, sizing limits, anchors, item and
// cell rectangles, checks and the list-view calls.
#include <ostream>
#include <vector>

#include "core/window/dialog.h"
#include "platform/plat_dialog_host.h"
#include "tests/core/window/win_fixture.h"

namespace {

// The ids must match between the template and the calls below, since the dialog layer finds a
// control by its dialog and id.
constexpr int32_t kList = 1224;
constexpr int32_t kOk = 1252;
constexpr int32_t kBox = 1400;
constexpr int32_t kPanel = 1500;

constexpr PlatCtlTemplate kControls[] = {
    {PlatCtl::ListView, kList, nullptr, 4, 4, 120, 80, 0},
    {PlatCtl::Check, kBox, "box", 4, 90, 60, 10, 0},
    {PlatCtl::Static, kPanel, "panel", 70, 90, 40, 10, 0},
    {PlatCtl::Button, kOk, "OK", 80, 104, 40, 14, 0},
};
constexpr PlatDialogTemplate kTemplate = {
    900, "test", 130, 124, PlatDsCaption | PlatDsCloseBox | PlatDsResizable, "", 9, kControls, 4};

// The notifications a list view sent, as (item, old state, new state).
struct Change {
  // The item index comes from msg.value, and the two states from msg.x and msg.y, which serve as
  // plain numbers in this notification.
  int32_t item;
  uint32_t before, after;
};
// Proc is a plain function without access to the fixture, so what it records and the anchors it
// applies are kept in globals. SetUp empties both so that no test sees entries of the one before.
std::vector<Change> gChanges;
std::vector<DlgAnchor> gAnchors;

// The dialog layer calls this for each message. Item changes are recorded for the check-box test,
// and a size message applies the registered anchors, so a test resizes the dialog and then only
// has to look at the control.
int32_t Proc(const PlatDlgMsg& msg) {
  if (msg.kind == PlatDlgMsgKind::Notify && msg.code == kPlatLvnItemChanged)
    gChanges.push_back(
        Change{msg.value, static_cast<uint32_t>(msg.x), static_cast<uint32_t>(msg.y)});
  // msg.x and msg.y carry the new client size here. With no anchor registered the loop does
  // nothing and the controls stay where they are.
  if (msg.kind == PlatDlgMsgKind::Size)
    for (const DlgAnchor& a : gAnchors) DlgAnchorMove(msg.x, msg.y, &a);
  return 0;
}

class DialogFixture : public WinFixture {
 protected:
  void SetUp() override {
    WinFixture::SetUp();
    // Both lists are emptied before the dialog is created, so messages sent during creation cannot
    // act on anchors that belong to a dialog already destroyed.
    gChanges.clear();
    gAnchors.clear();
    dialog = PlatDialogCreate(kTemplate, 0, Proc, 0);
    ASSERT_NE(dialog, 0);
  }
  void TearDown() override {
    // The dialog goes first, while the environment set up by WinFixture still exists.
    PlatDialogDestroy(dialog);
    WinFixture::TearDown();
  }

  // Client size and the control's client rectangle (right and bottom exclusive).
  void SetClient(int32_t width, int32_t height) {
    // PlatDialogSetPos takes the outer size, so the frame, which is outer minus client, is added
    // to the wanted client size. With an outer width of 310 and a client width of 300, asking for
    // 340 sets 350. The position stays as it was.
    PlatRect outer, client;
    PlatDialogGetRect(dialog, &outer);
    PlatDialogGetClientRect(dialog, &client);
    PlatDialogSetPos(dialog, outer.left, outer.top,
                     width + (outer.right - outer.left) - (client.right - client.left),
                     height + (outer.bottom - outer.top) - (client.bottom - client.top),
                     PlatZOrder::Keep, false);
  }
  PlatRect ClientRectOf(int32_t id) {
    PlatRect r;
    DlgGetItemRect(dialog, id, &r, 1);
    // DlgGetItemRect returns the last pixel inside the control, so one is added to get exclusive
    // edges; otherwise widths and heights computed from them would be one too small.
    return PlatRect{r.left, r.top, r.right + 1, r.bottom + 1};
  }
  void FillList(int32_t rows) {
    DlgListAddColumn(0, "Name", 60, dialog, kList);
    // Row i carries i * 10 as its data, and the rows are inserted in order, so the index of a row
    // is also its number.
    for (int32_t i = 0; i < rows; ++i) DlgListInsertItem(0, "row", i, i * 10, dialog, kList);
  }
  // The height is asked of the layer instead of being fixed here, so the tests do not depend on
  // the font. It needs at least one row in the list.
  int32_t RowHeight() {
    PlatRect r;
    EXPECT_TRUE(PlatListViewItemRect(dialog, kList, 0, &r));
    return r.bottom - r.top;
  }

  PlatDialog dialog = 0;
};

// The last two values are width and height, not the right and bottom edges.
void ExpectRect(const PlatRect& r, int32_t x, int32_t y, int32_t w, int32_t h) {
  EXPECT_EQ(r.left, x);
  EXPECT_EQ(r.top, y);
  EXPECT_EQ(r.right - r.left, w);
  EXPECT_EQ(r.bottom - r.top, h);
}

// ---- sizing limits ----

struct SizingCase {
  // The codes follow the WM_SIZING edges of Windows: 1 left, 2 right, 3 top, 4 top left, 5 top
  // right, 6 bottom, 7 bottom left, 8 bottom right.
  int32_t edge;
  PlatRect in;
  PlatRect out;
};

// GoogleTest finds PrintTo by argument type and uses it to show a failing parameter readably;
// without it the struct would be printed as raw bytes.
void PrintTo(const SizingCase& c, std::ostream* os) {
  *os << "edge " << c.edge << " of " << c.in.right - c.in.left << "x" << c.in.bottom - c.in.top;
}

class Sizing : public ::testing::TestWithParam<SizingCase> {};

TEST_P(Sizing, OnlyTheDraggedEdgesMove) {
  PlatRect r = GetParam().in;
  // The limits are 200 to 400 for the width and 100 to 300 for the height. A direction in which no
  // edge is dragged is not corrected, even when it is out of range.
  DlgLimitSizing(GetParam().edge, &r, 200, 100, 400, 300);
  EXPECT_EQ(r.left, GetParam().out.left);
  EXPECT_EQ(r.top, GetParam().out.top);
  EXPECT_EQ(r.right, GetParam().out.right);
  EXPECT_EQ(r.bottom, GetParam().out.bottom);
}

// A 100 x 50 rectangle at (1000, 1000) is below both minimums; a 900 x 800 one above both
// maximums.
constexpr PlatRect kSmall = {1000, 1000, 1100, 1050};
constexpr PlatRect kBig = {1000, 1000, 1900, 1800};
// Edge 1 on the small rectangle moves left to 1100 - 200 = 900 and keeps the height of 50, below
// the minimum. Edge 4 on the big one sets left to 1900 - 400 = 1500 and top to 1800 - 300 = 1500,
// so the corner opposite the dragged one stays fixed.
INSTANTIATE_TEST_SUITE_P(Edges, Sizing,
                         ::testing::Values(SizingCase{1, kSmall, {900, 1000, 1100, 1050}},
                                           SizingCase{2, kSmall, {1000, 1000, 1200, 1050}},
                                           SizingCase{3, kSmall, {1000, 950, 1100, 1050}},
                                           SizingCase{4, kSmall, {900, 950, 1100, 1050}},
                                           SizingCase{5, kSmall, {1000, 950, 1200, 1050}},
                                           SizingCase{6, kSmall, {1000, 1000, 1100, 1100}},
                                           SizingCase{7, kSmall, {900, 1000, 1100, 1100}},
                                           SizingCase{8, kSmall, {1000, 1000, 1200, 1100}},
                                           SizingCase{4, kBig, {1500, 1500, 1900, 1800}},
                                           SizingCase{8, kBig, {1000, 1000, 1400, 1300}},
                                           // An edge code that names no edge changes nothing.
                                           SizingCase{0, kSmall, kSmall},
                                           SizingCase{9, kSmall, kSmall}));

// ---- anchors ----

struct AnchorCase {
  // kind is the anchor mode handed to DlgAnchorInit; what each number does can be read from the
  // table of cases.
  int32_t kind;
  int32_t width, height;  // the new client size
  PlatRect expected;      // x, y, w, h as left, top, right, bottom
};

void PrintTo(const AnchorCase& c, std::ostream* os) {
  *os << "kind " << c.kind << " to " << c.width << "x" << c.height;
}

class Anchor : public DialogFixture, public ::testing::WithParamInterface<AnchorCase> {};

// A 100 x 50 control at (10, 20) of a 300 x 200 client: 190 to the right, 130 to the bottom.
TEST_P(Anchor, KeepsItsDistancesWhenTheDialogIsResized) {
  const AnchorCase& c = GetParam();
  // The order matters: the client gets its size and the control its place before DlgAnchorInit
  // measures the distances. The anchor is registered only afterwards, so this first resize does
  // not move anything.
  SetClient(300, 200);
  PlatCtlMove(dialog, kPanel, 10, 20, 100, 50);
  DlgAnchor a;
  DlgAnchorInit(dialog, kPanel, &a, 1, c.kind);
  EXPECT_EQ(a.leftToLeft, 10);
  EXPECT_EQ(a.rightToRight, 190);
  EXPECT_EQ(a.topToTop, 20);
  EXPECT_EQ(a.bottomToBottom, 130);
  gAnchors.push_back(a);
  // This resize sends the size message, and Proc then moves the control through the registered
  // anchor.
  SetClient(c.width, c.height);
  ExpectRect(ClientRectOf(kPanel), c.expected.left, c.expected.top, c.expected.right,
             c.expected.bottom);
}

// The client grows by 40 and 30. Kind 0 moves the control by both, 1 only down, 5 only right, and
// 8 leaves it alone. Kind 2 stretches both ways, 3 only the width, 4 only the height. Kind 6 moves
// down and widens, 7 moves right and heightens. Shrinking to 250 x 180 under kind 2 leaves 250 -
// 10 - 190 = 50 by 180 - 20 - 130 = 30.
INSTANTIATE_TEST_SUITE_P(Kinds, Anchor,
                         ::testing::Values(AnchorCase{0, 340, 230, {50, 50, 100, 50}},
                                           AnchorCase{1, 340, 230, {10, 50, 100, 50}},
                                           AnchorCase{2, 340, 230, {10, 20, 140, 80}},
                                           AnchorCase{2, 250, 180, {10, 20, 50, 30}},
                                           AnchorCase{3, 340, 230, {10, 20, 140, 50}},
                                           AnchorCase{4, 340, 230, {10, 20, 100, 80}},
                                           AnchorCase{5, 340, 230, {50, 20, 100, 50}},
                                           AnchorCase{6, 340, 230, {10, 50, 140, 50}},
                                           AnchorCase{7, 340, 230, {50, 20, 100, 80}},
                                           AnchorCase{8, 340, 230, {10, 20, 100, 50}}));

TEST_F(DialogFixture, StretchedListKeepsTenPixelMarginsGrowingAndShrinking) {
  SetClient(300, 200);
  PlatCtlMove(dialog, kList, 10, 10, 280, 180);
  DlgAnchor a;
  DlgAnchorInit(dialog, kList, &a, 1, kDlgAnchorStretch);
  gAnchors.push_back(a);
  // Both sizes are applied one after the other with the same anchor, so the second starts from the
  // already stretched list. The margins must still be ten pixels, which shows that resizing does
  // not add up errors.
  for (auto [w, h] : {std::pair{500, 400}, std::pair{120, 90}}) {
    SetClient(w, h);
    ExpectRect(ClientRectOf(kList), 10, 10, w - 20, h - 20);
  }
}

// ---- item rectangles and placing ----

TEST_F(DialogFixture, ItemRectIsInClientPixelsWithInclusiveEdges) {
  PlatCtlMove(dialog, kBox, 7, 9, 30, 12);
  PlatRect r;
  DlgGetItemRect(dialog, kBox, &r, 1);
  EXPECT_EQ(r.left, 7);
  EXPECT_EQ(r.top, 9);
  // Inclusive edges: 7 + 30 - 1 = 36 on the right and 9 + 12 - 1 = 20 at the bottom.
  EXPECT_EQ(r.right, 36);
  EXPECT_EQ(r.bottom, 20);
  // Without the caption taken off, the top lies half a caption lower.
  PlatMetrics m;
  PlatGetMetrics(&m);
  DlgGetItemRect(dialog, kBox, &r, 0);
  EXPECT_EQ(r.left, 7);
  // The halving truncates, so the odd pixel of a caption stays in the result: a caption of 19
  // gives 9 + 19 - 9 = 19. Writing it as 9 + captionHeight / 2 would give 18.
  EXPECT_EQ(r.top, 9 + m.captionHeight - m.captionHeight / 2);
}

struct CentreCase {
  // Mode 0 centres and shows, mode 1 shows without moving, and the other modes tested do neither.
  // topmost changes neither the place nor the visibility.
  int32_t mode, topmost;
  bool moved, shown;
};

void PrintTo(const CentreCase& c, std::ostream* os) {
  *os << "mode " << c.mode << " topmost " << c.topmost;
}

class Centre : public DialogFixture, public ::testing::WithParamInterface<CentreCase> {};

TEST_P(Centre, PlacesAndShowsByMode) {
  const CentreCase& c = GetParam();
  PlatRect before;
  // The odd size makes both halves end in .5, so the test also fixes the rounding: 361.5 becomes
  // 361 and 283.5 becomes 283.
  PlatDialogSetPos(dialog, 3, 4, 301, 201, PlatZOrder::Keep, false);
  WinCenterWindow(dialog, c.mode, c.topmost);
  // Despite its name, before receives the rectangle as it is after the call.
  PlatDialogGetRect(dialog, &before);
  // The fixture's screen is 1024 x 768: (1024 - 301) / 2 and (768 - 201) / 2, truncated.
  EXPECT_EQ(before.left, c.moved ? 361 : 3);
  EXPECT_EQ(before.top, c.moved ? 283 : 4);
  EXPECT_EQ(before.right - before.left, 301);
  EXPECT_EQ(PlatDialogIsVisible(dialog), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Modes, Centre,
                         ::testing::Values(CentreCase{0, 0, true, true},
                                           CentreCase{0, 1, true, true},
                                           CentreCase{1, 0, false, true},
                                           CentreCase{2, 0, false, false},
                                           CentreCase{-1, 1, false, false}));

TEST_F(DialogFixture, CentringNoDialogDoesNothing) {
  // A dialog of 0 stands for none; the call must not fall back on the fixture's dialog, which
  // stays hidden.
  WinCenterWindow(0, 0, 1);
  EXPECT_FALSE(PlatDialogIsVisible(dialog));
}

// ---- check boxes ----

TEST_F(DialogFixture, SetAndReadChecks) {
  int32_t out = 7;
  // A value other than 0 sets the check, and reading it back gives 1, not the 5 passed in.
  DlgSetCheck(dialog, kBox, 5);
  EXPECT_EQ(DlgReadCheck(dialog, kBox, kBox, &out), 1);
  EXPECT_EQ(out, 1);
  DlgSetCheck(dialog, kBox, 0);
  EXPECT_EQ(DlgReadCheck(dialog, kBox, kBox, &out), 1);
  EXPECT_EQ(out, 0);
  // Another id than the expected one leaves out alone.
  out = 7;
  // The return value says whether the id matched, so a handler can offer the same message to
  // several check boxes and only the matching one stores a value.
  EXPECT_EQ(DlgReadCheck(dialog, kOk, kBox, &out), 0);
  EXPECT_EQ(out, 7);
}

// ---- list views ----

struct ShowCase {
  // row is where the item should appear counted from the top of the list, and -1 asks for no
  // particular row.
  int32_t item, row;
  int32_t top;  // the top row afterwards; -1: where the last page begins
};

void PrintTo(const ShowCase& c, std::ostream* os) { *os << "item " << c.item << " row " << c.row; }

class SelectShow : public DialogFixture, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(SelectShow, SelectsFocusesAndScrollsTheItemToItsRow) {
  const ShowCase& c = GetParam();
  FillList(100);
  int32_t h = RowHeight();
  // The height of 20 rows is that of the whole control. What remains for rows is asked from
  // PlatListViewRowsPerPage, because the number of visible rows need not be 20.
  PlatCtlMove(dialog, kList, 0, 0, 200, 20 * h);  // 20 rows tall
  DlgListSelectShow(c.item, dialog, kList, c.row);
  int32_t last = 100 - PlatListViewRowsPerPage(dialog, kList);
  EXPECT_EQ(PlatListViewTopIndex(dialog, kList), c.top < 0 ? last : c.top);
  // Both bits are asked for and both must come back, so an item that is selected but not focused
  // would fail.
  EXPECT_EQ(PlatListViewGetState(dialog, kList, c.item, kPlatLvSelected | kPlatLvFocused),
            kPlatLvSelected | kPlatLvFocused);
  EXPECT_EQ(DlgListFirstSelected(dialog, kList), c.item);
}

// The top row is the item minus its row: 50 - 3 = 47. Item 2 at row 5 would give -3 and is held at
// 0, and item 99 at row 0 is held where the last page begins.
INSTANTIATE_TEST_SUITE_P(Rows, SelectShow,
                         ::testing::Values(ShowCase{50, -1, 34}, ShowCase{50, 0, 50},
                                           ShowCase{50, 3, 47}, ShowCase{2, 5, 0},
                                           // The top row stays where the last page begins.
                                           ShowCase{99, 0, -1}));

TEST_F(DialogFixture, ScrollToSelectsAnotherItemThanItShows) {
  FillList(100);
  DlgListScrollTo(40, 5, dialog, kList, 2);
  // Item 40 shown at row 2 puts row 38 at the top, while the selection goes to item 5.
  EXPECT_EQ(PlatListViewTopIndex(dialog, kList), 38);
  EXPECT_EQ(DlgListFirstSelected(dialog, kList), 5);
  EXPECT_EQ(DlgListIsSelected(40, dialog, kList), 0);
  // -1 selects nothing.
  DlgListScrollTo(10, -1, dialog, kList, 0);
  EXPECT_EQ(PlatListViewTopIndex(dialog, kList), 10);
  // The count is still 1 because -1 also leaves the earlier selection of item 5 in place.
  EXPECT_EQ(DlgListCountSelected(dialog, kList), 1);
}

TEST_F(DialogFixture, SelectionCountsAndTheFirstSelected) {
  FillList(10);
  EXPECT_EQ(DlgListFirstSelected(dialog, kList), -1);
  EXPECT_EQ(DlgListCountSelected(dialog, kList), 0);
  // The items are selected out of order on purpose: the first selected is the one with the lowest
  // index, 3, not the one selected earliest.
  for (int32_t i : {7, 3, 9}) DlgListSetSelected(i, dialog, kList, 1);
  DlgListSetSelected(9, dialog, kList, 0);
  EXPECT_EQ(DlgListFirstSelected(dialog, kList), 3);
  EXPECT_EQ(DlgListCountSelected(dialog, kList), 2);
  EXPECT_EQ(DlgListIsSelected(7, dialog, kList), 1);
  EXPECT_EQ(DlgListIsSelected(9, dialog, kList), 0);
  // Setting the selection leaves the focus alone.
  EXPECT_EQ(PlatListViewGetState(dialog, kList, 7, kPlatLvFocused), 0u);
}

TEST_F(DialogFixture, ChecksKeepTheOtherStateBitsAndNotify) {
  FillList(3);
  // Without check boxes every row reads as checked.
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(DlgListIsChecked(i, dialog, kList), 1);
  DlgListSetStyle(dialog, kList, 1);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(DlgListIsChecked(i, dialog, kList), 0);
  DlgListSetSelected(1, dialog, kList, 1);
  // Selecting the row may have sent notifications of its own; they are dropped so that the next
  // checks see only those of the check box.
  gChanges.clear();
  DlgListSetChecked(1, dialog, kList, 1);
  EXPECT_EQ(DlgListIsChecked(1, dialog, kList), 1);
  EXPECT_EQ(DlgListIsSelected(1, dialog, kList), 1);
  ASSERT_EQ(gChanges.size(), 1u);
  EXPECT_EQ(gChanges[0].item, 1);
  // The notification carries the complete state and not just the changed bits, so the selection
  // appears in both values.
  EXPECT_EQ(gChanges[0].before, kPlatLvSelected | kPlatLvUnchecked);
  EXPECT_EQ(gChanges[0].after, kPlatLvSelected | kPlatLvChecked);
  // The same state again is no change.
  DlgListSetChecked(1, dialog, kList, 1);
  EXPECT_EQ(gChanges.size(), 1u);
  // A style set later without check boxes keeps them.
  DlgListSetStyle(dialog, kList, 0);
  // A list without check boxes would read as checked here, so the 0 proves that they are still
  // there.
  EXPECT_EQ(DlgListIsChecked(0, dialog, kList), 0);
}

TEST_F(DialogFixture, TextsDataAndDeletion) {
  DlgListAddColumn(0, "A", 40, dialog, kList);
  DlgListAddColumn(1, "B", 40, dialog, kList);
  EXPECT_EQ(DlgListInsertItem(99, "first", 0, 11, dialog, kList), 0);
  EXPECT_EQ(DlgListInsertItem(99, "second", 1, 22, dialog, kList), 1);
  // Inserting at 0 pushes the earlier rows down, so "first" is now at 1 and "second" at 2. The
  // index returned is that of the new row and follows the third argument, not the leading 99.
  EXPECT_EQ(DlgListInsertItem(99, "before", 0, 33, dialog, kList), 0);
  // The column comes first and the item after the text: column 1 of item 2. PlatListViewGetText
  // below takes the item before the column.
  DlgListSetText(1, "b1", 2, 0, dialog, kList);
  char text[16];
  PlatListViewGetText(dialog, kList, 2, 0, text, sizeof text);
  EXPECT_STREQ(text, "second");
  PlatListViewGetText(dialog, kList, 2, 1, text, sizeof text);
  EXPECT_STREQ(text, "b1");
  EXPECT_EQ(PlatListViewGetData(dialog, kList, 0), 33);
  DlgListDeleteItem(0, dialog, kList);
  // The data moves with its row: once row 0 is gone, "first" with its 11 is at the top again.
  EXPECT_EQ(PlatListViewGetData(dialog, kList, 0), 11);
  DlgListClear(dialog, kList);
  EXPECT_EQ(PlatListViewCount(dialog, kList), 0);
}

struct CellCase {
  int32_t item, column;
  int32_t ok;
  // These are measured inside the list; the test adds the list's own position to compare them with
  // the dialog pixels that are returned.
  int32_t x, width;  // from the list's left edge
};

void PrintTo(const CellCase& c, std::ostream* os) {
  *os << "item " << c.item << " column " << c.column;
}

class Cell : public DialogFixture, public ::testing::WithParamInterface<CellCase> {};

TEST_P(Cell, RectangleInDialogPixels) {
  const CellCase& c = GetParam();
  // The same index 9 is passed for each column, yet they end up in the order they were added, so
  // the widths from left to right are 50, 0 and 70.
  for (int32_t w : {50, 0, 70}) DlgListAddColumn(9, "c", w, dialog, kList);
  for (int32_t i = 0; i < 30; ++i) DlgListInsertItem(0, "r", i, 0, dialog, kList);
  PlatCtlMove(dialog, kList, 12, 8, 200, 150);
  // The scroll distance is in pixels, hence the factor. With the list scrolled, a cell position
  // computed from the item number alone would come out wrong.
  PlatListViewScroll(dialog, kList, 3 * RowHeight());  // row 3 at the top
  int32_t h = RowHeight();
  DlgCellRect cell{-1, -1, -1, -1};
  ASSERT_EQ(DlgListGetCellRect(c.item, c.column, dialog, kList, &cell), c.ok);
  // For the failing rows the return value is the whole test; the rectangle is not looked at.
  if (!c.ok) return;
  int32_t x, y;
  ASSERT_TRUE(PlatListViewItemPos(dialog, kList, c.item, &x, &y));
  EXPECT_EQ(cell.x, 12 + c.x);
  EXPECT_EQ(cell.y, 8 + y);
  EXPECT_EQ(cell.width, c.width);
  EXPECT_EQ(cell.height, h);
}

// Item 30 is one past the last row and column 3 one past the last column. Both fail, as does the
// negative item.
INSTANTIATE_TEST_SUITE_P(Cells, Cell,
                         ::testing::Values(CellCase{5, 0, 1, 0, 50},
                                           // Column 1 has no width: it and every cell after
                                           // it fail.
                                           CellCase{5, 1, 0, 0, 0}, CellCase{5, 2, 0, 0, 0},
                                           CellCase{5, 3, 0, 0, 0}, CellCase{30, 0, 0, 0, 0},
                                           CellCase{-1, 0, 0, 0, 0}));

TEST_F(DialogFixture, CellOfTheThirdColumnAfterTwoWideOnes) {
  for (int32_t w : {50, 30, 70}) DlgListAddColumn(9, "c", w, dialog, kList);
  DlgListInsertItem(0, "r", 0, 0, dialog, kList);
  DlgCellRect cell;
  ASSERT_EQ(DlgListGetCellRect(0, 2, dialog, kList, &cell), 1);
  PlatRect list = ClientRectOf(kList);
  // The two columns before it are 50 and 30 pixels wide, so the third begins 80 pixels from the
  // list's left edge.
  EXPECT_EQ(cell.x, list.left + 80);
  EXPECT_EQ(cell.width, 70);
}

TEST_F(DialogFixture, ACellOfAnEmptyListFails) {
  DlgListAddColumn(0, "c", 50, dialog, kList);
  DlgCellRect cell;
  // The column exists but row 0 does not, so there is no position to report and the call returns
  // 0.
  EXPECT_EQ(DlgListGetCellRect(0, 0, dialog, kList, &cell), 0);
}

}  // namespace
