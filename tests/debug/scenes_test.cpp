// The scene-select dialog and the read-flag viewer on a small game: scenes with entry points and
// read-flag markers, started as the window would start it.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "core/services/bytes.h"
#include "core/window/dialog.h"
#include "debug/readflags.h"
#include "debug/scene_select.h"
#include "graphics/dispmap.h"
#include "life/lifecycle.h"
#include "platform/plat_dialog_host.h"
#include "platform/plat_runner.h"
#include "platform/plat_window.h"
#include "resources/tool_dialog.h"
#include "state/readflag.h"
#include "state/runstate.h"
#include "state/saveblock.h"
#include "tests/core/config/game_fixture.h"
#include "tools/lib/sceneasm.h"

namespace {

// Builds a small game from assembled scene sources, starts it, and works the scene-select dialog
// and the read-flag viewer on it. The modal dialogs are driven by actions queued before the call,
// as the call returns only when the dialog has ended. The derived viewer fixture instead keeps the
// dialog open without a modal loop, sends input and dispatches the messages before reading rows.
// The choice, the read flags and the script position are globals that the tests set and inspect
// directly.
class SceneToolTest : public GameTest {
 public:
  void SetUp() override {
    GameTest::SetUp();
    PlatWindowStartup(PlatBackend::Headless);
    PlatRunnerReset();
    PlatHostDialogLogClear();
  }
  void TearDown() override {
    DispMapFree();  // the start-up's redraw map, which the shut-down frees
    GameTest::TearDown();
    PlatWindowShutdown();
    // This switch is a global, so it is put back to 1 for the tests that follow.
    gMemTracking = 1;
  }
  // Assembles the source, stores it under the scene's file name and returns the image, so that a
  // test can compare offsets with the file's own bytes. A failed assembly is reported with EXPECT,
  // since ASSERT cannot be used in a function that returns a value.
  std::vector<uint8_t> Scene(int32_t n, const std::string& source) {
    SceneAsmOutput out;
    EXPECT_TRUE(SceneAssemble(source, &out)) << out.error;
    char name[32];
    std::snprintf(name, sizeof name, "TXT/SEEN%04d.TXT", n);
    Put(name, std::string(out.image.begin(), out.image.end()));
    return out.image;
  }
  // Scenes 1 (three markers, one entry), 3 (entries 0, 5 and 7, two markers) and 4 (too short
  // for its header), debug mode on.
  void Start() {
    Scene(1, "#Z00:\nline 10\nflag\ntext \"a\"\nline 20\nflag\nflag 1000007\nend\n");
    // Kept for the start test, which looks up entry 5 in this image's table.
    scene3_ = Scene(3,
                    "#Z00:\nset A[7] = 100\nend\n#Z05:\nset A[7] = 5\nend\n#Z07:\nline 30\nflag\n"
                    "flag 1001000\nend\n");
    Put("TXT/SEEN0004.TXT", std::string(100, '\x01'));
    WriteIni(GameexeWriter()
                 .Int("#MEMORY", 1)
                 .Int("#DEBUG_MESSAGE_LOG", 0)
                 .FoldName("TXT", "TXT", 0, "SEEN.TXT")
                 .Int("#SEEN_START", 1));
    SysStartupConfig();
    SysFirstFrame();
    // -1 stands for no earlier choice; a test that needs a remembered scene sets it after Start.
    gDbgSelectScene = gDbgSelectEntry = -1;
  }
  // For Select, a is the row; for ItemCheck, a is the row and b the new check state. Rows count
  // from 0 and are not scene numbers.
  static void Queue(int32_t dialog, PlatDlgVerb verb, int32_t id, int32_t a = 0, int32_t b = 0) {
    PlatHostQueueDialogAction(PlatDlgAction{dialog, verb, id, a, b, {}});
  }
  std::vector<uint8_t> scene3_;
};

TEST_F(SceneToolTest, EntriesAreTheDistinctCodeOffsets) {
  Start();
  int32_t entries[kDbgSsEntryMax];
  EXPECT_EQ(DbgSsReadEntries(1, entries), 1);
  EXPECT_EQ(entries[0], 0);
  // An ASSERT, because entries[1] and entries[2] hold nothing useful if fewer than three were
  // found.
  ASSERT_EQ(DbgSsReadEntries(3, entries), 3);
  EXPECT_EQ(entries[1], 5);
  EXPECT_EQ(entries[2], 7);
  // Shorter than its header: nothing is read past its end and no entry is listed.
  EXPECT_EQ(DbgSsReadEntries(4, entries), 0);
  // The game has no scene 2, and a scene without a file lists no entries either.
  EXPECT_EQ(DbgSsReadEntries(2, entries), 0);
}

TEST_F(SceneToolTest, TheChosenSceneAndEntryStartTheGameThere) {
  Start();
  const int32_t d = kResDlgDbgSceneSelect;
  Queue(d, PlatDlgVerb::Close, 0);         // does nothing
  // The list holds scenes 1, 3 and 4, so row 1 is scene 3; likewise row 1 of its entries 0, 5 and
  // 7 is entry 5.
  Queue(d, PlatDlgVerb::Select, 1224, 1);  // Seen0003
  Queue(d, PlatDlgVerb::Select, 1225, 1);  // #Z05
  Queue(d, PlatDlgVerb::Click, 1252);
  ASSERT_EQ(DbgSceneSelectDialog(), 1);
  EXPECT_EQ(gDbgSelectScene, 3);
  EXPECT_EQ(gDbgSelectEntry, 5);
  SysRestart(gDbgSelectScene, gDbgSelectEntry, nullptr, nullptr, 0);
  EXPECT_EQ(gScriptContext.scene, 3);
  // The entry table starts at byte 24 with four bytes per entry number, so entry 5 is read at 24 +
  // 20 = 44. The check for a non-zero offset keeps an empty table slot from passing as a match.
  EXPECT_EQ(gScriptContext.offset, ReadI32(&scene3_[24 + 4 * 5]));
  EXPECT_NE(gScriptContext.offset, 0);
}

TEST_F(SceneToolTest, ReopeningStartsOnThePreviousChoice) {
  Start();
  gDbgSelectScene = 3;
  gDbgSelectEntry = 7;
  const int32_t d = kResDlgDbgSceneSelect;
  // Nothing is selected before OK, so the result is whatever the dialog preselected from the two
  // globals.
  Queue(d, PlatDlgVerb::Click, 1252);
  ASSERT_EQ(DbgSceneSelectDialog(), 1);
  EXPECT_EQ(gDbgSelectScene, 3);
  EXPECT_EQ(gDbgSelectEntry, 7);
  // Another scene drops the preselected entry: its first entry is selected.
  Queue(d, PlatDlgVerb::Select, 1224, 0);
  Queue(d, PlatDlgVerb::Click, 1252);
  ASSERT_EQ(DbgSceneSelectDialog(), 1);
  EXPECT_EQ(gDbgSelectScene, 1);
  EXPECT_EQ(gDbgSelectEntry, 0);
}

TEST_F(SceneToolTest, AMissingRememberedSceneStartsOnTheFirstAndCancelKeepsTheChoice) {
  Start();
  // Scene 9 is not in the game. Cancel must leave even this value alone, while OK takes the first
  // row, scene 1, and drops the remembered entry 5 for entry 0.
  gDbgSelectScene = 9;
  gDbgSelectEntry = 5;
  Queue(kResDlgDbgSceneSelect, PlatDlgVerb::Click, 4);
  EXPECT_EQ(DbgSceneSelectDialog(), 0);
  EXPECT_EQ(gDbgSelectScene, 9);
  Queue(kResDlgDbgSceneSelect, PlatDlgVerb::Click, 1252);
  ASSERT_EQ(DbgSceneSelectDialog(), 1);
  EXPECT_EQ(gDbgSelectScene, 1);
  EXPECT_EQ(gDbgSelectEntry, 0);
}

TEST_F(SceneToolTest, OkWithoutAnEntryRowChoosesEntryZero) {
  Start();
  const int32_t d = kResDlgDbgSceneSelect;
  Queue(d, PlatDlgVerb::Select, 1224, 2);  // Seen0004, which lists no entry
  Queue(d, PlatDlgVerb::Click, 1252);
  ASSERT_EQ(DbgSceneSelectDialog(), 1);
  EXPECT_EQ(gDbgSelectScene, 4);
  EXPECT_EQ(gDbgSelectEntry, 0);
}

// The read-flag viewer, open while its rows are read.
class ReadFlagView : public SceneToolTest {
 protected:
  void SetUp() override {
    SceneToolTest::SetUp();
    Start();
  }
  // The scene data is filled before the dialog is created, so flags or marker counts that a test
  // wants listed from the start must be set before this call.
  void Open() {
    DbgRfFillScenes();
    d_ = PlatDialogCreate(*ResToolDialogTemplate(kResDlgDbgReadFlags), 0, DbgRfProc, 0);
  }
  // Undoes Open in reverse order, window first. d_ is still 0 in the modal test, which does not
  // call Open.
  void TearDown() override {
    if (d_) PlatDialogDestroy(d_);
    DbgRfClose();
    SceneToolTest::TearDown();
  }
  // Empties the message queue through the dialog procedure. Input sent to the dialog shows in its
  // rows and in the read flags once its messages have been dispatched, so this comes before the
  // checks.
  void Take() {
    PlatMsg m;
    while (PlatPeekMessage(&m, true)) PlatDispatchMessage(m);
  }
  std::string Cell(int32_t id, int32_t item, int32_t column) const {
    char text[256];
    PlatListViewGetText(d_, id, item, column, text, sizeof text);
    return text;
  }
  // Gives the marker rows as text, with " x" added to a checked one, so that a single comparison
  // covers number, line and check state.
  std::vector<std::string> Flags() const {
    std::vector<std::string> rows;
    for (int32_t i = 0; i < PlatListViewCount(d_, 1225); ++i)
      rows.push_back(Cell(1225, i, 0) + (DlgListIsChecked(i, d_, 1225) ? " x" : ""));
    return rows;
  }
  std::string Total() const {
    char text[256];
    PlatCtlGetText(d_, 50000, text, sizeof text);
    return text;
  }
  PlatDialog d_ = 0;
};

TEST_F(ReadFlagView, ListsTheScenesWithMarkersAndTheirCounts) {
  ReadSetFlag(3, 0);
  ReadSetFlag(3, 1);
  Open();
  ASSERT_EQ(PlatListViewCount(d_, 1224), 2);
  EXPECT_EQ(Cell(1224, 0, 0), "\x81\x99 001" /* ☆ 001 */);
  EXPECT_EQ(Cell(1224, 0, 1), "    0 / 3");
  EXPECT_EQ(Cell(1224, 1, 0), "\x81\x9a 003" /* ★ 003 */);
  EXPECT_EQ(Cell(1224, 1, 1), "    2 / 2");
  // The totals add up both scenes: 0 + 2 flags set out of 3 + 2 markers. Scene 4 has no row.
  EXPECT_EQ(Total(), "Total  ( 2  /  5 )");
  EXPECT_EQ(PlatListViewCount(d_, 1225), 0);
}

TEST_F(ReadFlagView, AMarkerShowsItsLineOrEntryAndItsCheckSetsTheFlag) {
  ReadSetFlag(1, 2);
  Open();
  PlatDlgInputSelect(d_, 1224, 0);
  Take();
  // A marker without a number shows its source line. One with a number shows an entry instead:
  // 1000007 appears as #Z07, and 1001000 in scene 3 as #IN.
  EXPECT_EQ(Flags(), (std::vector<std::string>{"00000 (10)", "00001 (20)", "00002 (#Z07) x"}));
  PlatDlgInputItemCheck(d_, 1225, 0, 1);
  Take();
  // The flag changes as soon as the box is checked, without waiting for OK; the scene's count goes
  // from 1 to 2 along with it.
  EXPECT_EQ(ReadTestFlag(1, 0), 1);
  EXPECT_EQ(Cell(1224, 0, 1), "    2 / 3");
  EXPECT_EQ(Total(), "Total  ( 2  /  5 )");
  PlatDlgInputItemCheck(d_, 1225, 2, 0);
  Take();
  EXPECT_EQ(ReadTestFlag(1, 2), 0);
  EXPECT_EQ(Cell(1224, 0, 1), "    1 / 3");
  PlatDlgInputSelect(d_, 1224, 1);
  Take();
  EXPECT_EQ(Flags(), (std::vector<std::string>{"00000 (30)", "00001 (#IN)"}));
}

// The marker count comes from the read-flag state, the line table from the scene file: markers
// beyond the table show no line, and nothing is read past the table.
TEST_F(ReadFlagView, MarkersBeyondTheLineTableShowNoLine) {
  // Scene 3 has two markers in its file, so rows 2 to 4 have a flag but no line.
  gReadFlags[3].bitCount = 5;
  Open();
  PlatDlgInputSelect(d_, 1224, 1);
  Take();
  EXPECT_EQ(Flags(), (std::vector<std::string>{"00000 (30)", "00001 (#IN)", "00002 (?)",
                                               "00003 (?)", "00004 (?)"}));
}

TEST_F(ReadFlagView, SetOnSeveralScenesThenUndoRestoresEveryFlag) {
  // One flag is set beforehand so that undo has to bring back a mixed state; clearing all flags
  // would fail the check on marker 1.
  ReadSetFlag(1, 1);
  Open();
  PlatDlgInputSelect(d_, 1224, 0);
  PlatDlgInputSelectMore(d_, 1224, 1);
  Take();
  // Two scenes selected: the list of the one shown before stays.
  EXPECT_EQ(Flags().size(), 3u);
  // Button 1249 sets the flags of the selected scenes, 1251 below restores the earlier ones and
  // 1250 clears them.
  PlatDlgInputClick(d_, 1249);
  Take();
  EXPECT_EQ(Cell(1224, 0, 0), "\x81\x9a 001" /* ★ 001 */);
  EXPECT_EQ(Cell(1224, 1, 0), "\x81\x9a 003" /* ★ 003 */);
  EXPECT_EQ(Total(), "Total  ( 5  /  5 )");
  EXPECT_EQ(Flags(), (std::vector<std::string>{"00000 (10) x", "00001 (20) x", "00002 (#Z07) x"}));
  PlatDlgInputClick(d_, 1251);
  Take();
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(ReadTestFlag(1, i), i == 1 ? 1 : 0) << i;
  for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(ReadTestFlag(3, i), 0) << i;
  EXPECT_EQ(Total(), "Total  ( 1  /  5 )");
  PlatDlgInputClick(d_, 1250);
  Take();
  EXPECT_EQ(ReadTestFlag(1, 1), 0);
  EXPECT_EQ(Cell(1224, 0, 0), "\x81\x99 001" /* ☆ 001 */);
}

TEST_F(ReadFlagView, TheModalViewerEndsOnOkWithTheChangesKept) {
  Queue(kResDlgDbgReadFlags, PlatDlgVerb::Select, 1224, 1);
  // Selecting row 1 first fills the marker list with scene 3, so this check lands on its marker 1.
  Queue(kResDlgDbgReadFlags, PlatDlgVerb::ItemCheck, 1225, 1, 1);
  Queue(kResDlgDbgReadFlags, PlatDlgVerb::Close, 0);
  Queue(kResDlgDbgReadFlags, PlatDlgVerb::Click, 1252);
  DbgReadFlagDialog();
  EXPECT_EQ(PlatHostDialogLogCount(), 1);
  EXPECT_EQ(ReadTestFlag(3, 1), 1);
  // The viewer's line table and undo copy are gone once the dialog has returned, but the flag it
  // set remains.
  EXPECT_EQ(gReadFlags[3].lineTable.data, nullptr);
  EXPECT_EQ(gReadFlags[3].backup.data, nullptr);
}

// The source opens in the editor at the chosen marker's line, at line 1 without one.
TEST_F(ReadFlagView, OpensTheSourceAtTheMarkersLine) {
  std::filesystem::create_directories(Game("TOOLS"));
  std::filesystem::create_directories(Game("SRC"));
  const std::filesystem::path log = Game("editor.log");
  // A shell script plays the editor and appends each argument it gets to the log on a line of its
  // own. It needs the execute permission set below to be started.
  std::ofstream(Game("TOOLS/miw.exe"))
      << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << log.string() << "'\n";
  std::filesystem::permissions(Game("TOOLS/miw.exe"), std::filesystem::perms::owner_all);
  // The path is in DOS form and upper case while the file on disk is miw.exe, so opening the
  // source depends on the path being mapped to the game folder without regard to case.
  std::strcpy(gDbgEditorPath, "C:\\GAME\\TOOLS\\MIW.EXE");
  std::strcpy(gDbgOrgFolder, "C:\\GAME\\SRC");
  Open();
  PlatDlgInputSelect(d_, 1224, 0);
  Take();
  PlatDlgInputClick(d_, 1168);
  Take();
  PlatDlgInputSelect(d_, 1225, 1);
  PlatDlgInputClick(d_, 1168);
  Take();
  std::vector<std::string> lines;
  // The editor runs as a separate process, so the log is read again every 10 ms, for 10 seconds of
  // waiting at most, until both lines are there.
  for (int i = 0; i < 1000 && lines.size() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(log);
    lines.clear();
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  const std::string file = Game("SRC").string() + "/Seen0001.org";
  // The two editor processes may write in either order; sorted, +1 comes before +20.
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{file + "+1", file + "+20"}));
}

}  // namespace
