// The dialog layer on the headless backend: controls under the user's hand, the messages the
// procedure gets and in which order, the modal loop, the input file's dialog events and the
// picture of a dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "platform/plat_dialog.h"
#include "platform/plat_dialog_host.h"
#include "platform/plat_runner.h"
#include "platform/plat_window.h"
#include "platform/plat_window_host.h"

namespace {

using K = PlatCtl;

// Two radio groups (1 to 3, then 4 and 5 after a group start), a check box, a disabled and a
// hidden button, a trackbar, an edit with its up-down, a list box, a list view, a scroll bar, a
// picture, a default push button.
constexpr PlatCtlTemplate kControls[] = {
    {K::Radio, 101, "a", 4, 4, 40, 10, 0},
    {K::Radio, 102, "b", 4, 16, 40, 10, 0},
    {K::Radio, 103, "c", 4, 28, 40, 10, 0},
    {K::Radio, 104, "d", 4, 40, 40, 10, PlatCsGroup},
    {K::Radio, 105, "e", 4, 52, 40, 10, 0},
    {K::Check, 110, "box", 4, 64, 40, 10, 0},
    {K::Button, 111, "off", 4, 76, 40, 14, PlatCsDisabled},
    {K::Button, 112, "gone", 4, 92, 40, 14, PlatCsHidden},
    {K::Trackbar, 120, nullptr, 50, 4, 80, 20, PlatCsVertical},
    {K::Edit, 130, "5", 50, 28, 40, 12, PlatCsBorder},
    {K::UpDown, 131, nullptr, 92, 28, 10, 12, 0},
    {K::ListBox, 140, nullptr, 50, 44, 60, 40, 0},
    {K::ListView, 150, nullptr, 120, 30, 100, 60, 0},
    {K::ScrollBar, 160, nullptr, 230, 4, 10, 80, PlatCsVertical},
    {K::Picture, 170, nullptr, 120, 4, 20, 20, 0},
    {K::Button, 180, "OK", 180, 100, 40, 14, PlatCsDefault},
};
// The 77 is the id that scripted actions name to reach this dialog. The control count is worked
// out from kControls, so adding a row there needs no change here.
constexpr PlatDialogTemplate kTemplate = {
    77,
    "dialog",
    250,
    120,
    PlatDsCaption | PlatDsCloseBox | PlatDsResizable,
    "",
    9,
    kControls,
    static_cast<int32_t>(sizeof kControls / sizeof kControls[0])};

// What the procedure was told, in order.
struct Seen {
  // Expected lists fill these fields by position, so their order must not change.
  PlatDlgMsgKind kind;
  // What the numbers hold depends on the kind. A scroll message has the request in code and the
  // position in value. A list view's item change has the row in value, the old state in x and the
  // new state in y. A size message has the client width and height in x and y.
  int32_t id, code, value, x, y;
  // Compares every field, so a test also checks that the fields it expects to be 0 really are.
  bool operator==(const Seen&) const = default;
};
// Shared by the procedures and the tests. SetUp empties it; a test clears it again when its own
// setup may have added entries.
std::vector<Seen> gSeen;
// What the procedure does: end on these commands, refuse closes, limit sizing.
int32_t gEndOn = 180;
// True makes Proc answer a close itself, which keeps the layer from following it with command 2.
bool gHandleClose = false;
// Smallest outer width that Proc lets a sizing rectangle have; 0 leaves an ordinary rectangle
// alone.
int32_t gMinWidth = 0;
// Timer ticks left before Proc ends the dialog. It must be set before the dialog is created,
// because Init starts the timer only when this is not 0.
int32_t gTimerEnd = 0;

// Lets gtest print a readable entry when two lists differ; the kind comes out as its number.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{" << static_cast<int>(s.kind) << " " << s.id << " " << s.code << " " << s.value
            << " " << s.x << " " << s.y << "}";
}

// Records what it is told, then acts on it as the globals above direct. The return value matters
// to the layer: 1 says the message was dealt with, 0 leaves it to the default handling.
int32_t Proc(const PlatDlgMsg& m) {
  // Paint and Init are left out, so that the expected lists hold just what the input or the
  // closing caused.
  if (m.kind != PlatDlgMsgKind::Paint && m.kind != PlatDlgMsgKind::Init)
    gSeen.push_back(Seen{m.kind, m.id, m.code, m.value, m.x, m.y});
  switch (m.kind) {
    case PlatDlgMsgKind::Init:
      // Ties the up-down to the edit, so that a step on 131 rewrites the number in 130.
      PlatCtlSetBuddy(m.dialog, 131, 130);
      // The edit starts at "5", so a single step up already reaches the top of this range.
      PlatCtlSetRange(m.dialog, 131, 0, 6);
      PlatCtlSetRange(m.dialog, 120, 10, 40);
      PlatListAdd(m.dialog, 140, "one");
      PlatListAdd(m.dialog, 140, "two");
      PlatListViewInsertColumn(m.dialog, 150, 0, "col", 80);
      // Rows 0 to 2 exist from the start; the list view tests count on index 3 being the first one
      // missing.
      for (int32_t i = 0; i < 3; ++i) PlatListViewInsertItem(m.dialog, 150, i, "row", i);
      PlatCtlSetRange(m.dialog, 160, 0, 100);
      // The page shortens the reach of the bar: with 0 to 100 and a page of 10 the last position
      // is 100 - 10 + 1 = 91.
      PlatCtlSetPage(m.dialog, 160, 10);
      if (gTimerEnd) PlatDialogSetTimer(m.dialog, 9, 100);
      return 1;
    case PlatDlgMsgKind::Command:
      // Command 2 ends the dialog whatever gEndOn says, so a test that sets gEndOn to 0 can still
      // be ended by a cancel.
      if (m.id == gEndOn || m.id == 2) PlatDialogEnd(m.dialog, m.id);
      return 1;
    case PlatDlgMsgKind::Close:
      return gHandleClose ? 1 : 0;
    case PlatDlgMsgKind::Sizing:
      // The rectangle belongs to the sender and is changed in place. With a minimum of 300, a
      // rectangle 100 wide gets right = left + 300; the left edge stays, whichever edge is being
      // dragged.
      if (m.rect->right - m.rect->left < gMinWidth) m.rect->right = m.rect->left + gMinWidth;
      return 1;
    case PlatDlgMsgKind::Timer:
      // Counts down before comparing: a start of 3 goes to 2, 1, 0, so the third tick ends the
      // dialog with 99.
      if (--gTimerEnd == 0) PlatDialogEnd(m.dialog, 99);
      return 1;
    default:
      return 0;
  }
}

// Gives each test a freshly started headless layer and the globals at their defaults. Tests then
// open a dialog, act through the PlatDlgInput calls or the scripted queue, and compare gSeen.
class DialogLayer : public ::testing::Test {
 protected:
  // Parameterised tests change the globals in their bodies, so all of them are put back here;
  // otherwise one case would leak into the next.
  void SetUp() override {
    PlatWindowStartup(PlatBackend::Headless);
    PlatRunnerReset();
    gSeen.clear();
    gEndOn = 180;
    gHandleClose = false;
    gMinWidth = 0;
    gTimerEnd = 0;
  }
  // Runs after failed assertions too, so a test that stops early still has the runner reset and
  // the layer shut down.
  void TearDown() override {
    PlatRunnerReset();
    PlatWindowShutdown();
  }
  // A modeless dialog; Deliver dispatches what waits for it.
  PlatDialog Open() {
    PlatDialog d = PlatDialogCreate(kTemplate, 0, Proc, 0);
    // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
    // cannot stand in a function that returns one.
    EXPECT_NE(d, 0);
    return d;
  }
  static void Deliver() {
    // The loop takes each message off the queue and stops when nothing is left, without waiting.
    // Messages posted by a procedure during dispatch are delivered in the same call.
    PlatMsg m;
    while (PlatPeekMessage(&m, true)) PlatDispatchMessage(m);
  }
};

// Shortens the expected lists. The value, x and y of a command are expected to be 0.
Seen Cmd(int32_t id, int32_t code = kPlatBnClicked) {
  return Seen{PlatDlgMsgKind::Command, id, code, 0, 0, 0};
}

// ---- buttons ----

struct ClickCase {
  // Applied in this order to a newly opened dialog.
  std::vector<int32_t> clicks;
  std::vector<int32_t> checked;  // the buttons checked afterwards among 101..105, 110
};

// Names a failing case by its clicks; without it gtest would dump the bytes of the struct.
void PrintTo(const ClickCase& c, std::ostream* os) {
  for (int32_t id : c.clicks) *os << id << " ";
}

// Joins the fixture with gtest's parameter access; it needs no members of its own.
class Clicks : public DialogLayer, public ::testing::WithParamInterface<ClickCase> {};

// The check states are read before Deliver: a click changes them at once, while its command waits
// in the queue.
TEST_P(Clicks, RadiosClearTheirGroupAndBoxesToggle) {
  PlatDialog d = Open();
  for (int32_t id : GetParam().clicks) EXPECT_TRUE(PlatDlgInputClick(d, id)) << id;
  std::vector<int32_t> checked;
  // The ids are tried in rising order, so a case must list its checked buttons in rising order
  // too, whatever the order of its clicks.
  for (int32_t id : {101, 102, 103, 104, 105, 110})
    if (PlatCtlGetCheck(d, id)) checked.push_back(id);
  EXPECT_EQ(checked, GetParam().checked);
  Deliver();
  std::vector<Seen> expected;
  // One command is expected for each click, also for a click on a radio button that is already
  // checked.
  for (int32_t id : GetParam().clicks) expected.push_back(Cmd(id));
  EXPECT_EQ(gSeen, expected);
}

// In the fourth case 103 is checked, then 105 in the other group, then 102 clears 103, which
// leaves 102 and 105. Clicking the box twice clears it, while clicking a radio button twice keeps
// it checked.
INSTANTIATE_TEST_SUITE_P(Buttons, Clicks,
                         ::testing::Values(ClickCase{{101}, {101}}, ClickCase{{101, 102}, {102}},
                                           ClickCase{{101, 104}, {101, 104}},
                                           ClickCase{{103, 105, 102}, {102, 105}},
                                           ClickCase{{110}, {110}}, ClickCase{{110, 110}, {}},
                                           ClickCase{{102, 102}, {102}}));

TEST_F(DialogLayer, SettingAChecksNoOtherButtonAndTellsNothing) {
  PlatDialog d = Open();
  PlatCtlSetCheck(d, 101, 1);
  // 101 and 102 share a group, yet both stay checked: clearing the rest of the group belongs to
  // the user's click, not to setting the state from code.
  PlatCtlSetCheck(d, 102, 1);
  EXPECT_EQ(PlatCtlGetCheck(d, 101), 1);
  Deliver();
  EXPECT_TRUE(gSeen.empty());
}

TEST_F(DialogLayer, TheUserCannotReachDisabledHiddenOrMissingControls) {
  PlatDialog d = Open();
  EXPECT_FALSE(PlatDlgInputClick(d, 111));
  EXPECT_FALSE(PlatDlgInputClick(d, 112));
  EXPECT_FALSE(PlatDlgInputClick(d, 999));
  EXPECT_FALSE(PlatDlgInputClick(d, 120));  // a trackbar is no button
  // The same two controls are tried again once enabled and shown, which proves that their state
  // was the reason for the refusal and not their ids.
  PlatCtlEnable(d, 111, true);
  PlatCtlShow(d, 112, true);
  EXPECT_TRUE(PlatDlgInputClick(d, 111));
  EXPECT_TRUE(PlatDlgInputClick(d, 112));
  // A radio button is not cleared by clicking it; a check box is brought to a state.
  PlatDlgInputClick(d, 101);
  EXPECT_FALSE(PlatDlgInputCheck(d, 101, 0));
  EXPECT_TRUE(PlatDlgInputCheck(d, 110, 1));
  // The box is already checked, so this succeeds without a click; only one command for 110 appears
  // in the list below.
  EXPECT_TRUE(PlatDlgInputCheck(d, 110, 1));
  EXPECT_EQ(PlatCtlGetCheck(d, 110), 1);
  Deliver();
  // The refused clicks and the refused clearing of 101 have left no message behind.
  EXPECT_EQ(gSeen, (std::vector<Seen>{Cmd(111), Cmd(112), Cmd(101), Cmd(110)}));
}

// ---- the other controls ----

TEST_F(DialogLayer, TrackbarMovesInsideItsRangeAndReportsWhileDragged) {
  PlatDialog d = Open();
  ASSERT_TRUE(PlatDlgInputTrack(d, 120, 99));
  EXPECT_EQ(PlatCtlGetPos(d, 120), 40);
  ASSERT_TRUE(PlatDlgInputTrack(d, 120, -5));
  EXPECT_EQ(PlatCtlGetPos(d, 120), 10);
  Deliver();
  // Each drag gives a tracking message and then an end message. Both carry the position after
  // limiting, 40 and 10, not the 99 and -5 that were asked for.
  EXPECT_EQ(gSeen,
            (std::vector<Seen>{{PlatDlgMsgKind::Scroll, 120, kPlatScrollThumbTrack, 40, 1, 0},
                               {PlatDlgMsgKind::Scroll, 120, kPlatScrollEnd, 40, 1, 0},
                               {PlatDlgMsgKind::Scroll, 120, kPlatScrollThumbTrack, 10, 1, 0},
                               {PlatDlgMsgKind::Scroll, 120, kPlatScrollEnd, 10, 1, 0}}));
  // The game's own setting is kept inside the range too, and tells nothing.
  gSeen.clear();
  PlatCtlSetPos(d, 120, 1000);
  EXPECT_EQ(PlatCtlGetPos(d, 120), 40);
  Deliver();
  EXPECT_TRUE(gSeen.empty());
}

TEST_F(DialogLayer, TypingAndTheUpDownStepTheBuddysNumber) {
  PlatDialog d = Open();
  // The edit's text is the starting point: "5" plus one step gives 6.
  ASSERT_TRUE(PlatDlgInputSpin(d, 131, 1));
  char text[16];
  PlatCtlGetText(d, 130, text, sizeof text);
  EXPECT_STREQ(text, "6");
  ASSERT_TRUE(PlatDlgInputSpin(d, 131, 1));  // the top of the range holds
  PlatCtlGetText(d, 130, text, sizeof text);
  EXPECT_STREQ(text, "6");
  ASSERT_TRUE(PlatDlgInputType(d, 130, "-3"));
  // The step is taken from the typed number and limited afterwards: -3 + 1 = -2, which is raised
  // to 0. Limiting first would have given 1.
  ASSERT_TRUE(PlatDlgInputSpin(d, 131, 1));
  PlatCtlGetText(d, 130, text, sizeof text);
  EXPECT_STREQ(text, "0");
  Deliver();
  // Focus moved to the edit by the typing; the spins changed the text, as typing does.
  std::vector<Seen> expected = {
      Cmd(130, kPlatEnChange),   {PlatDlgMsgKind::Scroll, 131, kPlatScrollThumbPos, 6, 1, 0},
      Cmd(130, kPlatEnChange),   {PlatDlgMsgKind::Scroll, 131, kPlatScrollThumbPos, 6, 1, 0},
      Cmd(130, kPlatEnSetFocus), Cmd(130, kPlatEnChange),
      Cmd(130, kPlatEnChange),   {PlatDlgMsgKind::Scroll, 131, kPlatScrollThumbPos, 0, 1, 0}};
  // The step that could not go higher is reported like the others, with a text change and a
  // position of 6. The edit is told of the change before the scroll message comes.
  EXPECT_EQ(gSeen, expected);
}

TEST_F(DialogLayer, EditFocusComingAndGoing) {
  PlatDialog d = Open();
  PlatDlgInputFocus(d, 130);
  // The check box takes the focus as part of the click, so the edit's loss of focus is reported
  // ahead of the click's command.
  PlatDlgInputClick(d, 110);
  Deliver();
  EXPECT_EQ(gSeen,
            (std::vector<Seen>{Cmd(130, kPlatEnSetFocus), Cmd(130, kPlatEnKillFocus), Cmd(110)}));
  EXPECT_EQ(PlatCtlGetFocus(d), 110);
}

TEST_F(DialogLayer, ListBoxChoiceNotifiesWhileTheGameSettingDoesNot) {
  PlatDialog d = Open();
  PlatListSetSel(d, 140, 1);
  EXPECT_EQ(PlatListGetSel(d, 140), 1);
  // Index 7 lies past the two entries; setting it removes the selection instead of keeping entry
  // 1.
  PlatListSetSel(d, 140, 7);
  EXPECT_EQ(PlatListGetSel(d, 140), -1);
  // The user cannot pick a missing entry: the call is refused and the selection stays as it was.
  EXPECT_FALSE(PlatDlgInputSelect(d, 140, 2));
  EXPECT_TRUE(PlatDlgInputSelect(d, 140, 0));
  EXPECT_EQ(PlatListGetSel(d, 140), 0);
  char text[8];
  // The result is the length of the text, and -1 for an entry that does not exist.
  EXPECT_EQ(PlatListGetText(d, 140, 1, text, sizeof text), 3);
  EXPECT_STREQ(text, "two");
  EXPECT_EQ(PlatListGetText(d, 140, 2, text, sizeof text), -1);
  Deliver();
  // A single notice, from the user's choice of entry 0; neither call to PlatListSetSel added one.
  EXPECT_EQ(gSeen, (std::vector<Seen>{Cmd(140, kPlatSelChange)}));
}

TEST_F(DialogLayer, ListViewClickChangesStatesAtOnceThenReportsTheClick) {
  PlatDialog d = Open();
  PlatListViewSetState(d, 150, 0, kPlatLvSelected | kPlatLvFocused,
                       kPlatLvSelected | kPlatLvFocused);
  PlatListViewSetState(d, 150, 2, kPlatLvSelected, kPlatLvSelected);
  // Drops whatever the two state changes above reported, so that the list holds only what the
  // click does.
  gSeen.clear();
  ASSERT_TRUE(PlatDlgInputSelect(d, 150, 1));
  constexpr int32_t kSF = kPlatLvSelected | kPlatLvFocused;
  // Rows losing their state come first, from the top: row 0 goes from selected and focused to
  // nothing, row 2 from selected to nothing. The clicked row 1 comes last, with its new state in
  // y.
  std::vector<Seen> atOnce = {
      {PlatDlgMsgKind::Notify, 150, kPlatLvnItemChanged, 0, kSF, 0},
      {PlatDlgMsgKind::Notify, 150, kPlatLvnItemChanged, 2, kPlatLvSelected, 0},
      {PlatDlgMsgKind::Notify, 150, kPlatLvnItemChanged, 1, 0, kSF}};
  // Compared before Deliver, because the state changes reach the procedure during the input call;
  // only the click notice is queued.
  EXPECT_EQ(gSeen, atOnce);
  Deliver();
  atOnce.push_back({PlatDlgMsgKind::Notify, 150, kPlatNmClick, 1, 0, 0});
  EXPECT_EQ(gSeen, atOnce);
}

TEST_F(DialogLayer, ListViewCtrlClickTurnsOneRowOverAndMovesTheFocus) {
  PlatDialog d = Open();
  ASSERT_TRUE(PlatDlgInputSelect(d, 150, 1));
  // Row 1 stays selected here, where a plain select would have cleared it.
  ASSERT_TRUE(PlatDlgInputSelectMore(d, 150, 2));
  auto selected = [&] {
    std::vector<int32_t> rows;
    for (int32_t i = 0; i < 3; ++i)
      if (PlatListViewGetState(d, 150, i, kPlatLvSelected)) rows.push_back(i);
    return rows;
  };
  EXPECT_EQ(selected(), (std::vector<int32_t>{1, 2}));
  // Starting from -1 makes the search begin at row 0.
  EXPECT_EQ(PlatListViewNextWith(d, 150, -1, kPlatLvFocused), 2);
  // Row 1 was selected, so this takes it out of the selection; the focus moves to it all the same.
  ASSERT_TRUE(PlatDlgInputSelectMore(d, 150, 1));
  EXPECT_EQ(selected(), (std::vector<int32_t>{2}));
  EXPECT_EQ(PlatListViewNextWith(d, 150, -1, kPlatLvFocused), 1);
  EXPECT_FALSE(PlatDlgInputSelectMore(d, 150, 3));
  Deliver();
  // The last message is the click on row 1, so the refused try on row 3 reported nothing.
  EXPECT_EQ(gSeen.back(), (Seen{PlatDlgMsgKind::Notify, 150, kPlatNmClick, 1, 0, 0}));
}

TEST_F(DialogLayer, ListViewKeysChecksAndRows) {
  PlatDialog d = Open();
  EXPECT_FALSE(PlatDlgInputItemCheck(d, 150, 0, 1));  // no check boxes yet
  // Gives the rows their check boxes; the item check refused above works from here on.
  PlatListViewSetStyle(d, 150, true, true);
  gSeen.clear();
  ASSERT_TRUE(PlatDlgInputItemCheck(d, 150, 2, 1));
  // The mask picks out the check box part of the state, leaving selection and focus aside.
  EXPECT_EQ(PlatListViewGetState(d, 150, 2, kPlatLvStateImageMask), kPlatLvChecked);
  ASSERT_TRUE(PlatDlgInputKey(d, 150, 'P', false));
  ASSERT_TRUE(PlatDlgInputKey(d, 150, 'O', true));
  Deliver();
  // Key notices name no row and have -1 there, with the key in x. The key sent with true as its
  // last argument shows 0x4000 in y, the other one 0.
  EXPECT_EQ(gSeen,
            (std::vector<Seen>{{PlatDlgMsgKind::Notify, 150, kPlatLvnItemChanged, 2,
                                kPlatLvUnchecked, kPlatLvChecked},
                               {PlatDlgMsgKind::Notify, 150, kPlatLvnKeyDown, -1, 'P', 0},
                               {PlatDlgMsgKind::Notify, 150, kPlatLvnKeyDown, -1, 'O', 0x4000}}));
}

TEST_F(DialogLayer, ListViewScrollingStaysWithinTheRows) {
  PlatDialog d = Open();
  // Brings the list to 40 rows, more than a page, so that there is something to scroll.
  for (int32_t i = 3; i < 40; ++i) PlatListViewInsertItem(d, 150, i, "more", i);
  int32_t per = PlatListViewRowsPerPage(d, 150);
  ASSERT_GT(per, 0);
  PlatRect row;
  ASSERT_TRUE(PlatListViewItemRect(d, 150, 0, &row));
  // PlatListViewScroll takes a distance and not a row count, so the row height is measured and all
  // distances are built from it.
  int32_t h = row.bottom - row.top;
  // The distance is rounded to the nearest row. With a height of 16 this is 87, or 5.4 rows, and
  // gives 5.
  PlatListViewScroll(d, 150, 5 * h + h / 2 - 1);  // five and a bit rows: five
  EXPECT_EQ(PlatListViewTopIndex(d, 150), 5);
  // With a height of 16 this is -9, just over half a row, and rounds to one row back.
  PlatListViewScroll(d, 150, -h / 2 - 1);  // more than half a row back: one
  EXPECT_EQ(PlatListViewTopIndex(d, 150), 4);
  PlatListViewScroll(d, 150, 1000 * h);
  // The last page stays full: the top row goes no further than the row count less the rows on a
  // page.
  EXPECT_EQ(PlatListViewTopIndex(d, 150), 40 - per);
  PlatListViewScroll(d, 150, -1000000);
  EXPECT_EQ(PlatListViewTopIndex(d, 150), 0);
  int32_t x, y;
  ASSERT_TRUE(PlatListViewItemPos(d, 150, 3, &x, &y));
  int32_t y3 = y;
  PlatListViewScroll(d, 150, h);
  ASSERT_TRUE(PlatListViewItemPos(d, 150, 3, &x, &y));
  // One row down the list moves each row up by its height.
  EXPECT_EQ(y, y3 - h);
  EXPECT_FALSE(PlatListViewItemPos(d, 150, 40, &x, &y));
  // Deleting rows keeps the top row within them.
  PlatListViewScroll(d, 150, 1000 * h);
  // Deletes from the end so that the remaining indexes stay valid; rows 0 to 9 are left.
  for (int32_t i = 39; i >= 10; --i) PlatListViewDeleteItem(d, 150, i);
  // If a page holds ten rows or more, the top row has to return to 0.
  EXPECT_EQ(PlatListViewTopIndex(d, 150), std::max(0, 10 - per));
  ASSERT_TRUE(PlatDlgInputScrollRows(d, 150, 2));
  Deliver();
  // Only the last entry is checked, since gSeen was not cleared after the earlier list changes.
  EXPECT_EQ(gSeen.back(), (Seen{PlatDlgMsgKind::Notify, 150, kPlatLvnEndScroll, -1, 0, 0}));
}

TEST_F(DialogLayer, ScrollBarRequestsLeaveTheBarToTheGame) {
  PlatDialog d = Open();
  PlatCtlSetPos(d, 160, 95);  // the page of 10 ends the range at 91
  EXPECT_EQ(PlatCtlGetPos(d, 160), 91);
  ASSERT_TRUE(PlatDlgInputScroll(d, 160, kPlatScrollLineDown, 0));
  ASSERT_TRUE(PlatDlgInputScroll(d, 160, kPlatScrollThumbTrack, 30));
  EXPECT_FALSE(PlatDlgInputScroll(d, 160, 9, 0));
  // The requests are reported but do not move the bar; moving it is left to the procedure, and
  // Proc does not do so.
  EXPECT_EQ(PlatCtlGetPos(d, 160), 91);
  // The dragged position is kept apart from the real one, so a procedure can read 30 while the bar
  // still stands at 91.
  EXPECT_EQ(PlatCtlGetTrackPos(d, 160), 30);
  Deliver();
  // A line request carries the present position, 91, and a drag carries the position asked for,
  // 30. The refused code 9 sent nothing.
  EXPECT_EQ(gSeen,
            (std::vector<Seen>{{PlatDlgMsgKind::Scroll, 160, kPlatScrollLineDown, 91, 1, 0},
                               {PlatDlgMsgKind::Scroll, 160, kPlatScrollThumbTrack, 30, 1, 0}}));
}

// ---- closing, keys, sizing ----

struct CloseCase {
  const char* name;
  PlatDlgVerb verb;
  bool handleClose;
  // The whole expected list, so a message too many fails the case as well as one too few.
  std::vector<Seen> seen;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class Closing : public DialogLayer, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(Closing, CloseEscapeAndEnter) {
  gHandleClose = GetParam().handleClose;
  // Keeps command 180 from ending the dialog, so the case for Enter observes the command alone.
  gEndOn = 0;
  PlatDialog d = Open();
  PlatHostQueueDialogAction(PlatDlgAction{77, GetParam().verb, 0, 0, 0, {}});
  Deliver();
  EXPECT_EQ(gSeen, GetParam().seen);
  PlatDialogDestroy(d);
}

// An unanswered close is followed by command 2, and an answered one by nothing. Escape goes
// straight to command 2 without a close message, and Enter becomes a click of the default button,
// 180.
INSTANTIATE_TEST_SUITE_P(
    Ways, Closing,
    ::testing::Values(CloseCase{"close_left_alone_is_cancel",
                                PlatDlgVerb::Close,
                                false,
                                {{PlatDlgMsgKind::Close, 0, 0, 0, 0, 0}, Cmd(2)}},
                      CloseCase{"close_handled",
                                PlatDlgVerb::Close,
                                true,
                                {{PlatDlgMsgKind::Close, 0, 0, 0, 0, 0}}},
                      CloseCase{"escape", PlatDlgVerb::Escape, false, {Cmd(2)}},
                      CloseCase{"enter_default_button", PlatDlgVerb::Enter, false, {Cmd(180)}}));

TEST_F(DialogLayer, EnterWithoutADefaultButtonIsOk) {
  // The only button lacks PlatCsDefault, so Enter has no button to press and sends command 1,
  // though no control has that id.
  constexpr PlatCtlTemplate one[] = {{K::Button, 1252, "OK", 4, 4, 40, 14, 0}};
  // Proc's Init addresses controls that this dialog does not have, so the setup calls must put up
  // with unknown ids.
  PlatDialog d = PlatDialogCreate(PlatDialogTemplate{5, "x", 60, 30, PlatDsCaption, "", 9, one, 1},
                                  0, Proc, 0);
  ASSERT_TRUE(PlatDlgInputEnter(d));
  Deliver();
  EXPECT_EQ(gSeen, (std::vector<Seen>{Cmd(1)}));
  PlatDialogDestroy(d);
}

TEST_F(DialogLayer, SizingMayChangeTheRectangleBeforeItIsTaken) {
  PlatDialog d = Open();
  PlatRect outer, client;
  PlatDialogGetRect(d, &outer);
  PlatDialogGetClientRect(d, &client);
  // What the frame adds to the width; needed below because the size message gives the client area
  // while the minimum applies to the outer rectangle.
  int32_t frameW = (outer.right - outer.left) - (client.right - client.left);
  gMinWidth = 300;
  PlatRect asked = outer;
  asked.right = asked.left + 100;
  asked.bottom += 40;
  ASSERT_TRUE(PlatDlgInputResize(d, 8, asked));
  PlatRect now;
  PlatDialogGetRect(d, &now);
  EXPECT_EQ(now.right - now.left, 300);
  EXPECT_EQ(now.bottom - now.top, outer.bottom - outer.top + 40);
  // Both messages arrive during the resize call, without Deliver: Sizing first, while the
  // rectangle can still be changed, then Size with the result.
  ASSERT_EQ(gSeen.size(), 2u);
  EXPECT_EQ(gSeen[0].kind, PlatDlgMsgKind::Sizing);
  EXPECT_EQ(gSeen[0].code, 8);
  EXPECT_EQ(gSeen[1],
            (Seen{PlatDlgMsgKind::Size, 0, 0, 0, 300 - frameW, (client.bottom - client.top) + 40}));
  // The status bar follows the bottom of the client area.
  ASSERT_TRUE(PlatDialogAddStatusBar(d, 50000));
  PlatRect bar;
  PlatCtlGetRect(d, 50000, &bar);
  // Read again, because the resize made the earlier client rectangle out of date.
  PlatDialogGetClientRect(d, &client);
  EXPECT_EQ(bar.bottom, client.bottom);
  EXPECT_EQ(bar.right - bar.left, client.right - client.left);
}

// ---- modal dialogs ----

// A main window that records the input it is given.
std::vector<PlatMsgKind> gMainSeen;
// Leaves out painting and creation, so that gMainSeen shows only what the modal loop lets through.
int32_t MainProc(const PlatMsg& m) {
  if (m.kind != PlatMsgKind::Paint && m.kind != PlatMsgKind::Create) gMainSeen.push_back(m.kind);
  return 0;
}

PlatWindow MakeMain() {
  // SetUp does not touch this list, so it is emptied here, before creation can add to it.
  gMainSeen.clear();
  PlatWindowDesc desc = {"Marrowline_Quarnel_dlg",
                         "main",
                         0,
                         PlatStylePopup | PlatStyleVisible,
                         0,
                         0,
                         640,
                         480,
                         MainProc};
  return PlatWindowCreate(desc);
}

TEST_F(DialogLayer, ModalDialogTakesTheScriptedEventsAndReturnsItsEndCode) {
  PlatWindow main = MakeMain();
  // A dialog id of 0 is taken by the dialog that is open, though its own id is 77.
  PlatHostQueueDialogAction(PlatDlgAction{0, PlatDlgVerb::Click, 110, 0, 0, {}});
  PlatHostQueueDialogAction(PlatDlgAction{77, PlatDlgVerb::Click, 180, 0, 0, {}});
  // Input meant for the main window while the dialog is up is not given to it.
  PlatPostMessage(main, PlatMsgKind::KeyDown, 'A');
  PlatPostMessage(main, PlatMsgKind::Command, 40023);
  PlatPostMessage(main, PlatMsgKind::User, 5);
  EXPECT_EQ(PlatDialogRun(kTemplate, main, Proc, 0), 180);
  EXPECT_EQ(gSeen, (std::vector<Seen>{Cmd(110), Cmd(180)}));
  // The key and the command posted to the main window are swallowed while the dialog is up; the
  // user message still gets through.
  EXPECT_EQ(gMainSeen, (std::vector<PlatMsgKind>{PlatMsgKind::Activate, PlatMsgKind::User}));
  EXPECT_EQ(PlatHostDialogCount(), 0);
  // The dialog itself is gone, but the host's log keeps one record of it with its result.
  ASSERT_EQ(PlatHostDialogLogCount(), 1);
  EXPECT_EQ(PlatHostDialogLogGet(0)->result, 180);
}

TEST_F(DialogLayer, QuitAndDestroyEndAModalDialogAndStayQueued) {
  PlatWindow main = MakeMain();
  PlatPostMessage(main, PlatMsgKind::Destroy, 0);
  // A destroy message waiting for the owner ends the dialog with 0. It stays in the queue so that
  // the loop outside the dialog can act on it.
  EXPECT_EQ(PlatDialogRun(kTemplate, main, Proc, 0), 0);
  PlatMsg m;
  // Also takes the destroy message off the queue; if it stayed, the next run would end because of
  // it and not because of the quit.
  ASSERT_TRUE(PlatPeekMessage(&m, true));
  EXPECT_EQ(m.kind, PlatMsgKind::Destroy);
  EXPECT_EQ(m.window, main);
  PlatPostQuit(3);
  EXPECT_EQ(PlatDialogRun(kTemplate, main, Proc, 0), 0);
  ASSERT_TRUE(PlatPeekMessage(&m, true));
  EXPECT_EQ(m.kind, PlatMsgKind::Quit);
  EXPECT_EQ(m.value, 3);
}

struct IdleCase {
  const char* name;
  bool handleClose;
  int32_t endOn;
  // What PlatDialogRun returns, which shows at which step the dialog gave way.
  int32_t result;
};

void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.name; }

class Idle : public DialogLayer, public ::testing::WithParamInterface<IdleCase> {};

// With nothing scripted and no frame limit a modal dialog is closed, then its default button is
// pressed, then it is ended, so that the run goes on.
TEST_P(Idle, ADialogWaitingForNothingEnds) {
  gHandleClose = GetParam().handleClose;
  gEndOn = GetParam().endOn;
  EXPECT_EQ(PlatDialogRun(kTemplate, 0, Proc, 0), GetParam().result);
}

// In the first case the close turns into command 2. In the second Proc keeps the close, and the
// default button's 180 matches endOn. In the third neither step ends the dialog, so it is ended
// from outside with 0.
INSTANTIATE_TEST_SUITE_P(Steps, Idle,
                         ::testing::Values(IdleCase{"cancel", false, 0, 2},
                                           IdleCase{"default_button", true, 180, 180},
                                           IdleCase{"ended", true, 0, 0}));

TEST_F(DialogLayer, AFrameLimitKeepsTheDialogUntilTheRunEnds) {
  PlatRunnerSetFrames(5);
  EXPECT_EQ(PlatDialogRun(kTemplate, 0, Proc, 0), 0);
  EXPECT_EQ(PlatRunnerFramesDone(), 5);
  // The dialog lasted all five frames without being sent a close, unlike a dialog run with no
  // frame limit.
  EXPECT_TRUE(gSeen.empty());
}

TEST_F(DialogLayer, TimersComeOnTheVirtualClock) {
  // A limit well above the 30 or so frames needed keeps the idle steps from closing the dialog
  // before its timers come.
  PlatRunnerSetFrames(1000);
  PlatRunnerSetStep(10);
  gTimerEnd = 3;
  EXPECT_EQ(PlatDialogRun(kTemplate, 0, Proc, 0), 99);
  // Three timers 100 ms apart, on a clock that steps 10 ms each frame the dialog waits.
  EXPECT_GE(PlatRunnerFramesDone(), 30);
  // Allows two frames more than the exact 3 * 100 / 10 = 30.
  EXPECT_LE(PlatRunnerFramesDone(), 32);
}

// A modeless dialog ended by its own procedure is gone once the procedure returns.
int32_t EndsItself(const PlatDlgMsg& m) {
  if (m.kind == PlatDlgMsgKind::Command) {
    PlatDialogEnd(m.dialog, 1);
    PlatCtlSetText(m.dialog, 180, "still here");  // the dialog lasts until the return
    // The code field is used here to note whether control 180 still exists after the dialog was
    // ended: 1 for yes.
    gSeen.push_back(Seen{m.kind, m.id, PlatCtlExists(m.dialog, 180) ? 1 : 0, 0, 0, 0});
  }
  return 0;
}

TEST_F(DialogLayer, ModelessDialogEndedByItsProcedureGoesAfterIt) {
  PlatDialog d = PlatDialogCreate(kTemplate, 0, EndsItself, 0);
  ASSERT_TRUE(PlatDlgInputClick(d, 180));
  // This click is accepted while the dialog is still open, but its command is waiting when the
  // first one ends the dialog, so it never reaches the procedure.
  ASSERT_TRUE(PlatDlgInputClick(d, 110));
  Deliver();
  EXPECT_EQ(gSeen, (std::vector<Seen>{{PlatDlgMsgKind::Command, 180, 1, 0, 0, 0}}));
  EXPECT_FALSE(PlatDialogExists(d));
  EXPECT_EQ(PlatHostDialogCount(), 0);
}

TEST_F(DialogLayer, ScriptedEventsWaitForTheirDialogAndSkipWhatCannotBe) {
  // Queued before any dialog is open, and for an id that none will have.
  PlatHostQueueDialogAction(PlatDlgAction{78, PlatDlgVerb::Click, 180, 0, 0, {}});
  PlatDialog d = Open();
  Deliver();
  EXPECT_EQ(PlatHostDialogActionsQueued(), 1);  // dialog 78 is not open
  PlatDialogDestroy(d);
  PlatHostDialogLogClear();
  PlatRunnerReset();
  // Restarting the layer clears away the action for 78, which would otherwise still be counted
  // below.
  PlatWindowShutdown();
  PlatWindowStartup(PlatBackend::Headless);
  // No control has the id 999. The action is dropped and the one behind it still runs, so a bad
  // entry does not block the queue.
  PlatHostQueueDialogAction(PlatDlgAction{77, PlatDlgVerb::Click, 999, 0, 0, {}});
  PlatHostQueueDialogAction(PlatDlgAction{77, PlatDlgVerb::Track, 120, 20, 0, {}});
  d = Open();
  Deliver();
  EXPECT_EQ(PlatHostDialogActionsQueued(), 0);
  EXPECT_EQ(PlatCtlGetPos(d, 120), 20);
}

// ---- the picture ----

uint32_t PixelAt(const std::vector<uint8_t>& img, int32_t width, int32_t x, int32_t y) {
  // Four bytes to a pixel, with rows following each other without padding. The index is worked out
  // in size_t, so a large picture does not overflow int32_t.
  const uint8_t* p = &img[(static_cast<size_t>(y) * width + x) * 4];
  // The bytes lie as blue, green, red; the result reads 0xRRGGBB and the fourth byte is ignored.
  return static_cast<uint32_t>(p[2] << 16 | p[1] << 8 | p[0]);
}

TEST_F(DialogLayer, PictureShowsTheFrameTheControlsAndWhatWasPainted) {
  PlatDialog d = Open();
  PlatDialogShow(d, true);
  std::vector<uint8_t> red(8 * 8 * 4);
  // Sets byte 2 of each pixel, the red one.
  for (size_t i = 0; i < red.size(); i += 4) red[i + 2] = 255;
  PlatDialogPaintImage(d, 170, PlatImage{red.data(), 8, 8, 32}, 0, 0, 8, 8, 2, 3, 16, 16);
  // Control id 0 means the dialog's own area.
  PlatDialogFillRect(d, 0, PlatRect{0, 0, 4, 4}, 0x00FF00);
  std::vector<uint8_t> img;
  int32_t w = 0, h = 0;
  ASSERT_TRUE(PlatHostDialogRender(d, &img, &w, &h));
  PlatRect outer, client, pic;
  PlatDialogGetRect(d, &outer);
  PlatDialogGetClientRect(d, &client);
  PlatCtlGetRect(d, 170, &pic);
  ASSERT_EQ(w, outer.right - outer.left);
  ASSERT_EQ(h, outer.bottom - outer.top);
  // The rendered picture begins at the outer corner, so client positions need this offset.
  int32_t ox = client.left - outer.left, oy = client.top - outer.top;
  // The painted area of the dialog itself, the picture stretched 8 to 16, the face colour.
  EXPECT_EQ(PixelAt(img, w, ox + 1, oy + 1), 0x00FF00u);
  int32_t px = pic.left - outer.left, py = pic.top - outer.top;
  EXPECT_EQ(PixelAt(img, w, px + 2, py + 3), 0xFF0000u);
  // The last painted pixel: 2 + 16 - 1 = 17 across and 3 + 16 - 1 = 18 down. One further to the
  // right must show the face again.
  EXPECT_EQ(PixelAt(img, w, px + 17, py + 18), 0xFF0000u);
  EXPECT_EQ(PixelAt(img, w, px + 18, py + 18), kPlatFaceColour);
  EXPECT_EQ(PixelAt(img, w, ox + 5, oy + 60), kPlatFaceColour);
  // The caption bar differs from the face.
  EXPECT_NE(PixelAt(img, w, w / 2, oy / 2), kPlatFaceColour);
  // A checked box looks otherwise than a clear one.
  PlatRect box;
  PlatCtlGetRect(d, 110, &box);
  // A point near the left end of the control at half its height, where the mark is drawn; the same
  // point is read before and after the check.
  int32_t bx = box.left - outer.left + 6, by = (box.top + box.bottom) / 2 - outer.top;
  uint32_t clear = PixelAt(img, w, bx, by);
  PlatCtlSetCheck(d, 110, 1);
  ASSERT_TRUE(PlatHostDialogRender(d, &img, &w, &h));
  EXPECT_NE(PixelAt(img, w, bx, by), clear);
  // A size change clears the dialog's own area.
  PlatDialogSetPos(d, outer.left, outer.top, w + 10, h, PlatZOrder::Keep, false);
  ASSERT_TRUE(PlatHostDialogRender(d, &img, &w, &h));
  // The green square painted at this spot earlier is gone after the change of width.
  EXPECT_EQ(PixelAt(img, w, ox + 1, oy + 1), kPlatFaceColour);
}

TEST_F(DialogLayer, PaintingKeepsToItsTarget) {
  PlatDialog d = Open();
  std::vector<uint8_t> px(4 * 4 * 4, 0x80);
  // Far outside, negative and empty rectangles and a picture smaller than its stride claims.
  PlatDialogPaintImage(d, 170, PlatImage{px.data(), 4, 4, 16}, -100, -100, 4000, 4000, -50, -50,
                       1 << 30, 1 << 30);
  PlatDialogPaintImage(d, 170, PlatImage{px.data(), 4, 4, 8}, 0, 0, 4, 4, 0, 0, 4, 4);
  // Reaches past the control on all sides, so it has to be cut down to the picture and fill it
  // completely.
  PlatDialogFillRect(d, 170, PlatRect{-5, -5, 1 << 30, 1 << 30}, 0x123456);
  // Right and bottom lie before left and top, so there is nothing to fill.
  PlatDialogFillRect(d, 0, PlatRect{10, 10, 5, 5}, 0x123456);
  PlatDialogPaintImage(d, 999, PlatImage{px.data(), 4, 4, 16}, 0, 0, 4, 4, 0, 0, 4, 4);
  std::vector<uint8_t> img;
  int32_t w = 0, h = 0;
  ASSERT_TRUE(PlatHostControlImage(d, 170, &img, &w, &h));
  // The far corner has the fill colour, which shows that the oversized rectangle was cut to size
  // and not thrown away.
  EXPECT_EQ(PixelAt(img, w, w - 1, h - 1), 0x123456u);
}

}  // namespace
