// The status windows: their rows for a known game state.
#include <cstring>
#include <string>

#include "core/config/frame.h"
#include "core/window/keys.h"
#include "core/window/window.h"
#include "debug/statuswin.h"
#include "graphics/frame.h"
#include "message/syscom.h"
#include "sound/bgm.h"
#include "state/saveblock.h"
#include "tests/debug/debug_fixture.h"

namespace {

class DbgStatus : public DbgFixture {};

// The low digits are split off by division. Modes 1 and 2 cut five digits, so 1234567 becomes 12
// and 34567, with 12 padded to three or four places. Mode 0 cuts four digits and gives 123 and
// 4567. A negative number gives an empty text.
TEST(DbgVoiceNumber, TheNumberIsSplitByTheVoiceFileMode) {
  const struct {
    int32_t number, mode;
    const char* expected;
  } cases[] = {
      {1234567, 1, "012 34567"}, {1234567, 0, "123 4567"}, {1234567, 2, "0012 34567"}, {-1, 0, ""}};
  for (const auto& c : cases) {
    char out[32];
    DbgFormatVoiceNumber(c.number, c.mode, out, sizeof out);
    EXPECT_STREQ(out, c.expected) << c.number << " " << c.mode;
  }
}

TEST_F(DbgStatus, SystemInfoShowsTheDrawModeAndMemory) {
  Open();
  gDrawMode = 2;
  // The toggle opens the window, and the refresh after it brings its cells up to date with the
  // globals set by the test.
  DbgToggleWindow(kDbgSlotSysInfo);
  DbgRefreshWindows(0);
  EXPECT_EQ(Cell(kDbgSlotSysInfo, 3, 1), "\x83\x8f\x83\x43\x83v");  // ワイプ
  // The amount of memory depends on the machine, so just the fixed part of the text is looked for.
  EXPECT_NE(Cell(kDbgSlotSysInfo, 1, 1).find("MB ("), std::string::npos);
  // The draw mode is a global that outlives the test, so it is put back.
  gDrawMode = 0;
}

TEST_F(DbgStatus, ExecutionPositionFollowsTheSceneAndLine) {
  Open();
  DbgToggleWindow(kDbgSlotExecPos);
  gScriptContext.scene = 5;
  gScriptContext.line = 77;
  DbgRefreshWindows(0);
  // The scene is padded to four digits and the line to five.
  EXPECT_EQ(Cell(kDbgSlotExecPos, 0, 1), "Seen0005 (00077)");
}

TEST_F(DbgStatus, ItemThirtyOneIsGreyOutsideTheWaitsThatAllowIt) {
  Open();
  DbgToggleWindow(kDbgSlotSysCom);
  ASSERT_EQ(Rows(kDbgSlotSysCom), 28);
  gSaveBlock.play.syscomModes[31] = 1;
  // Some Shift-JIS characters have an ASCII character as their second byte. Here that is O, an
  // opening bracket and a backslash, and the backslash has to be escaped in the literal.
  const std::string grey = "\x83O\x83\x8c\x81[\x95\\\x8e\xa6";   // グレー表示
  const std::string selectable = "\x91I\x91\xf0\x89\xc2\x94\\";  // 選択可能
  // The item's own mode stays 1 throughout, so the change from grey to selectable comes from the
  // procedure code alone: grey at 3, selectable at 10.
  gSaveBlock.proc.code = 3;
  DbgRefreshWindows(0);
  EXPECT_EQ(Cell(kDbgSlotSysCom, 3, 1), grey);  // row 3 is item 31
  EXPECT_EQ(Cell(kDbgSlotSysCom, 3, 2), "1: ON");
  gSaveBlock.proc.code = 10;
  DbgRefreshWindows(0);
  EXPECT_EQ(Cell(kDbgSlotSysCom, 3, 1), selectable);
  EXPECT_EQ(Cell(kDbgSlotSysCom, 1, 1), "") << "a rule row has no values";
}

// The skip item shows grey wherever the menu greys it: no read text, skipping forbidden by the
// script, or the Ctrl key's skipping turned off.
TEST_F(DbgStatus, ItemTwentyFiveIsGreyWhereTheMenuGreysSkipping) {
  Open();
  DbgToggleWindow(kDbgSlotSysCom);
  gSaveBlock.play.syscomModes[kSysComSkip] = 1;
  const std::string grey = "\x83O\x83\x8c\x81[\x95\\\x8e\xa6";   // グレー表示
  const std::string selectable = "\x91I\x91\xf0\x89\xc2\x94\\";  // 選択可能
  // The first case allows skipping, and the others each change one condition from it, so a failure
  // points to the condition that was missed.
  const struct {
    int32_t textRead, skipLock, ctrlUse;
    bool greyed;
  } cases[] = {{1, 0, 1, false}, {0, 0, 1, true}, {1, 1, 1, true}, {1, 0, 0, true}};
  for (const auto& c : cases) {
    gSaveBlock.msgTextRead = c.textRead;
    gSaveBlock.msgSkipLock = c.skipLock;
    gSaveBlock.play.ctrlUse = c.ctrlUse;
    DbgRefreshWindows(0);
    const std::string at =
        std::to_string(c.textRead) + std::to_string(c.skipLock) + std::to_string(c.ctrlUse);
    // The menu's own test and the window's cell are compared with the same expectation, so the two
    // cannot drift apart unnoticed.
    EXPECT_EQ(SysComItemGreyed(kSysComSkip), c.greyed) << at;
    EXPECT_EQ(Cell(kDbgSlotSysCom, 2, 1), c.greyed ? grey : selectable) << at;  // row 2 is item 25
  }
}

TEST_F(DbgStatus, TheLeftDistanceFollowsTheMouseWhileHeldAndFreezesAtRelease) {
  Open();
  DbgToggleWindow(kDbgSlotMouse);
  gMouseView.leftPressX = 10;
  gMouseView.leftPressY = 20;
  gMouseView.leftHeld = 1;
  gMouseX = 15;
  gMouseY = 18;
  DbgRefreshWindows(0);
  EXPECT_EQ(Cell(kDbgSlotMouse, 0, 1), "15, 18");
  // While the button is held the distance runs from the press to the cursor: 15 - 10 = 5 and 18 -
  // 20 = -2.
  EXPECT_EQ(Cell(kDbgSlotMouse, 3, 1), "5, -2");
  gMouseView.leftHeld = 0;
  gMouseView.leftClickX = 30;
  gMouseView.leftClickY = 20;
  // The cursor moves on after the release. A distance that still followed it would be 90 across,
  // but the release point gives 30 - 10 = 20 and 20 - 20 = 0.
  gMouseX = 100;
  DbgRefreshWindows(0);
  EXPECT_EQ(Cell(kDbgSlotMouse, 3, 1), "20, 0");
}

TEST_F(DbgStatus, SoundShowsTheBgmWithItsSourceAndTheVolumeWords) {
  Open();
  DbgToggleWindow(kDbgSlotSound);
  ASSERT_EQ(Rows(kDbgSlotSound), 42);
  std::strcpy(gBgmNowName, "BGM01");
  gBgmNowCount = 0;
  gSaveBlock.bgmOnCd = 0;
  gSaveBlock.bgmRequests.current.requestKind = kSndKindWave;
  // The volume column has words for the ends of the scale, MAX for 255 and min for 0. Values
  // between are printed with three digits, so 7 becomes 007.
  gSaveBlock.bgmRequests.volume = 255;
  gSaveBlock.pcmRequests[0].volume = 0;
  gSaveBlock.pcmRequests[1].volume = 7;
  DbgRefreshWindows(0);
  EXPECT_EQ(Cell(kDbgSlotSound, 0, 1), "\x83\x8b\x81[\x83v \x81\x46 BGM01 ( DirectSound )");
  EXPECT_EQ(Cell(kDbgSlotSound, 0, 3), "MAX");
  // The PCM channels begin at row 2, so channel 0 is here and channel 1 in the next row.
  EXPECT_EQ(Cell(kDbgSlotSound, 2, 3), "min");
  EXPECT_EQ(Cell(kDbgSlotSound, 3, 3), "007");
  EXPECT_EQ(Cell(kDbgSlotSound, 18, 3), "") << "the general PCM rows have no volume";
  gBgmNowName[0] = '\0';
}

// A status window opened with its default layout widens each column to the widest text it holds,
// so no label or status is cut; the widths of a stored layout are the author's and stay.
TEST_F(DbgStatus, DefaultColumnsFitTheirTextsAndStoredOnesStay) {
  Open();
  // The caption is shown in the status column, and its length forces that column past 300 pixels.
  std::strcpy(gCaption, "A caption far longer than the status column of the game information");
  DbgToggleWindow(kDbgSlotGameInfo);
  DbgRefreshWindows(0);
  PlatDialog w = gDbgWindows[kDbgSlotGameInfo];
  EXPECT_GT(PlatListViewColumnWidth(w, kDbgListId, 1), 300);
  for (int32_t row = 0; row < Rows(kDbgSlotGameInfo); ++row)
    for (int32_t column = 0; column < 2; ++column)
      EXPECT_GE(PlatListViewColumnWidth(w, kDbgListId, column),
                PlatListViewStringWidth(w, kDbgListId, Cell(kDbgSlotGameInfo, row, column).c_str()))
          << row << "," << column;
  PlatListViewSetColumnWidth(w, kDbgListId, 1, 120);  // the author narrows it
  // Closing stores the layout with the narrowed column, so the next opening uses stored widths and
  // not the defaults.
  DbgCloseWindow(kDbgSlotGameInfo, 0);
  DbgToggleWindow(kDbgSlotGameInfo);
  // The forced refresh writes the long caption again, which would widen the column if stored
  // widths were fitted too.
  DbgRefreshWindows(1);
  // The window is looked up again because the handle taken earlier belonged to the one that was
  // closed.
  EXPECT_EQ(PlatListViewColumnWidth(gDbgWindows[kDbgSlotGameInfo], kDbgListId, 1), 120);
  gCaption[0] = '\0';
}

TEST_F(DbgStatus, AForcedRefreshRewritesCellsTheRefreshLeftAlone) {
  Open();
  DbgToggleWindow(kDbgSlotGameInfo);
  DbgRefreshWindows(0);
  // The mark is written straight into the list, behind the back of the refresh. A plain refresh
  // leaves the cell alone because the value behind it has not changed, and a forced one writes it
  // regardless.
  PlatListViewSetText(gDbgWindows[kDbgSlotGameInfo], kDbgListId, 7, 1, "mark");
  DbgRefreshWindows(0);
  EXPECT_EQ(Cell(kDbgSlotGameInfo, 7, 1), "mark");
  DbgRefreshWindows(1);
  EXPECT_EQ(Cell(kDbgSlotGameInfo, 7, 1), "0");
}

}  // namespace
