// The right-click menu on the headless backend: a game folder started as the window starts it,
// the menu built from its Gameexe.ini, the player's choice given as the popup's answer.
#include <string>

#include "core/config/frame.h"
#include "core/config/system.h"
#include "core/window/keys.h"
#include "core/window/sizemode.h"
#include "graphics/bank.h"
#include "life/commands.h"
#include "message/message.h"
#include "platform/common/window/window_model.h"
#include "platform/plat_window_host.h"
#include "script/saveslot.h"
#include "sound/ds.h"
#include "state/proc.h"
#include "state/snapshot.h"
#include "tests/core/config/game_fixture.h"
#include "tests/support/main_window.h"

namespace {

class SysComTest : public GameTest {
 public:
  void SetUp() override {
    GameTest::SetUp();
    SupportMainWindowOpen();
  }
  void TearDown() override {
    GameTest::TearDown();
    SupportMainWindowClose();
    gMemTracking = 1;
  }
  // Every entry the tests use, each with its own text; 2, 5, 7, 8 and 14 with sub-items.
  static GameexeWriter Menu() {
    GameexeWriter w;
    for (int32_t n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 16, 25, 28, 29, 31})
      w.SysCom(n, 'U', "I" + std::to_string(n));
    for (int32_t i = 0; i < 7; ++i) w.SysComSub(2, i, "S" + std::to_string(i));
    for (int32_t i = 0; i < 6; ++i) w.SysComSub(7, i, "F" + std::to_string(i));
    for (int32_t i = 0; i < 3; ++i) w.SysComSub(8, i, "K" + std::to_string(i));
    w.SysComSub(5, 0, "full").SysComSub(5, 1, "window");
    w.SysComSub(14, 0, "no").SysComSub(14, 1, "yes");
    w.SysComSub(28, 0, "no").SysComSub(28, 1, "yes");
    w.SysComSub(29, 0, "no").SysComSub(29, 1, "yes");
    return w;
  }
  void Start(GameexeWriter w) {
    PutStartScene("text \"a\"", w.Int("#SAVEPOINT_SEENTOP", 1));
    SysStartupConfig();
    SysFirstFrame();
    gSaveConfirm = 0;
  }
  // The menu as built now: entries in order, "[" and "]" around a sub-menu, "-" a separator,
  // "*" checked, "~" greyed.
  static std::string Shape() {
    const PlatMenu m = SysComBuildMenu();
    std::string s;
    const WinMenuSlot* slot = WinModelMenu(m);
    std::vector<int32_t> open;
    for (size_t i = 0; slot && i < slot->nodes.size(); ++i) {
      const WinMenuNode& n = slot->nodes[i];
      while (!open.empty() && n.parent != open.back()) {
        s += "]";
        open.pop_back();
      }
      if (!s.empty() && s.back() != '[') s += " ";
      if (n.entry == PlatMenuEntry::Separator) {
        s += "-";
        continue;
      }
      s += n.text;
      if (n.flags & PlatMenuChecked) s += "*";
      if (n.flags & PlatMenuGrayed) s += "~";
      if (n.entry == PlatMenuEntry::Popup) {
        s += "[";
        open.push_back(static_cast<int32_t>(i));
      }
    }
    for (size_t i = 0; i < open.size(); ++i) s += "]";
    PlatMenuDestroy(m);
    return s;
  }
  // The player picks id in the menu.
  static void Pick(int32_t id) {
    PlatHostQueuePopupAnswer(id);
    SysComRunMenu();
  }
};

TEST_F(SysComTest, TheMenuStandsInItsFixedOrderOnOnePageOrTwo) {
  Start(Menu().Int("#SAVE_CNT", 2));
  gMsgSpeed = 3;
  gSizeMode = 1;
  gKoeMode = 2;
  gDsFormatCode = 128;
  gMwUserWakuNo = 0;
  const std::string slots =
      "I0[\x83\x66\x81\x5b\x83\x5e\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9"
      "\x82\xf1 \x83\x66\x81\x5b\x83\x5e\x82\xaa\x82\xa0\x82\xe8\x82\xdc"
      "\x82\xb9\x82\xf1 \x83L\x83\x83\x83\x93\x83Z\x83\x8b]";
  const std::string settings =
      "full window*] I4 I8[K0 K1 K2*] I10 I7[F0 F1 F2 F3* F4 F5] I3 I12* I9 I2[S0 S1 S2 S3* S4 - "
      "S5 S6] I13 I6 I16";
  // The skip item is greyed (the text was not read), hiding too (the script runs, no wait).
  const std::string head = "I25~ I31~ - " + slots.substr(0, 3);
  EXPECT_EQ(Shape().substr(0, head.size()), head);
  std::string one = Shape();
  EXPECT_NE(one.find("I14~ - I5[" + settings), std::string::npos) << one;
  EXPECT_NE(one.find(" - I28[no yes] I29[no yes]"), std::string::npos) << one;
  // #SYSCOM_MOD 1: the settings on the "システム" page, with separators between their groups.
  gIniSysComMod = 1;
  std::string two = Shape();
  EXPECT_NE(two.find("I14~ - \x83V\x83X\x83"
                     "e\x83\x80[I5[full window*] - I4"),
            std::string::npos)
      << two;
  EXPECT_NE(two.find("F4 F5] - I3 I12* - I9"), std::string::npos) << two;
  EXPECT_NE(two.find("I13 - I6 I16] - I28"), std::string::npos) << two;
  // A greyed mode shows the item greyed even with sub-items; a hidden one is not there.
  gPlaySettings.syscomModes[kSysComSpeed] = 2;
  gPlaySettings.syscomModes[kSysComVersion] = 0;
  two = Shape();
  EXPECT_NE(two.find(" I2~ "), std::string::npos) << two;
  EXPECT_EQ(two.find("I16"), std::string::npos) << two;
}

// The menu is built anew each time it opens: the items checked now carry a check box, as the
// desktop shows them, and every other item shows none (a box on each was the desktop's look).
TEST_F(SysComTest, OnlyTheCheckedItemsCarryACheckBox) {
  Start(Menu().Int("#SAVE_CNT", 3));
  gSnapshotValid = 1;
  gMsgSpeed = 3;
  const PlatMenu m = SysComBuildMenu();
  const WinMenuSlot* slot = WinModelMenu(m);
  ASSERT_NE(slot, nullptr);
  int32_t checked = 0, plain = 0;
  for (const WinMenuNode& n : slot->nodes) {
    if (n.entry != PlatMenuEntry::Item) continue;
    const bool on = (n.flags & PlatMenuChecked) != 0;
    EXPECT_EQ((n.flags & PlatMenuCheckable) != 0, on) << n.id;
    (on ? checked : plain) += 1;
  }
  EXPECT_GT(checked, 2);  // the speed, the screen mode, the sound format...
  EXPECT_GT(plain, checked);
  PlatMenuDestroy(m);
}

TEST_F(SysComTest, SaveAndLoadGoThroughLabelledSlots) {
  Start(Menu().Int("#SAVE_CNT", 3));
  // Before the first save point the save item is greyed and cannot be chosen.
  gSnapshotValid = 0;
  EXPECT_EQ(Shape().find("I0~"), std::string("I25~ I31~ - ").size());
  Pick(kSysComSaveId + 1);
  EXPECT_FALSE(Exists("SAVEDATA/save001.sav"));
  gSnapshotValid = 1;
  std::strcpy(gSnapshot.title, "Chapter");
  Pick(kSysComSaveId + 1);
  ASSERT_TRUE(Exists("SAVEDATA/save001.sav"));
  // The slot shows its label from the header, is the newest and can be loaded; the empty ones
  // cannot.
  SaveScanSlots();
  char label[kSysComLabelSize];
  SysComSlotLabel(label, sizeof label, 1);
  const std::string menu = Shape();
  EXPECT_NE(menu.find(std::string("I1[") +
                      "\x83\x66\x81\x5b\x83\x5e\x82\xaa\x82\xa0\x82\xe8\x82"
                      "\xdc\x82\xb9\x82\xf1~ " +
                      label + "*"),
            std::string::npos)
      << menu;
  Pick(kSysComLoadId + 0);  // empty: greyed, nothing happens
  EXPECT_EQ(gProc.code, ProcScript);
  Pick(kSysComLoadId + 3);  // the cancel entry
  EXPECT_EQ(gProc.code, ProcScript);
  Pick(kSysComLoadId + 1);
  EXPECT_EQ(gProc.code, ProcFadeOut);
  EXPECT_EQ(gProcStack.codes[gProcStack.depth - 1], ProcLoadSlot);
  // The closing click does not reach the game.
  EXPECT_EQ(gKeyState.reset, 1);
}

TEST_F(SysComTest, SlotLabelsFollowTheSaveFormat) {
  Start(Menu());
  SaveSlotInfo& s = gSaveSlots[4];
  s.valid = 1;
  s.time = SysDateTime{2026, 3, 0, 7, 9, 5, 0, 0};
  for (char& c : s.title) c = 'T';  // a header title without its NUL
  s.title[125] = '\x82';            // and a double-byte character across the cut
  s.title[126] = '\x60';
  struct Case {
    int32_t format;
    std::string label;
  };
  const std::string title = std::string(125, 'T') + "\x82\x60" + "T";
  const Case cases[] = {{0, "03/07(09:05)"},
                        {1, "03/07(09:05) " + title.substr(0, 127)},
                        {2, "2026/03/07(09:05)"},
                        {3, "2026/03/07(09:05) " + title.substr(0, 127)},
                        {9, "2026/03/07(09:05)"}};
  for (const Case& c : cases) {
    gIniSaveFormat = c.format;
    char label[kSysComLabelSize];
    SysComSlotLabel(label, sizeof label, 4);
    EXPECT_EQ(std::string(label), c.label) << c.format;
  }
  // A label longer than its buffer ends before the character that does not fit.
  gIniSaveFormat = 1;
  char small[15];
  SysComSlotLabel(small, sizeof small, 4);
  EXPECT_EQ(std::string(small), "03/07(09:05) T");
}

// A header's time is the file's to say: one a calendar or a clock cannot show is shown as no
// time; a damaged slot's label says so after its time.
TEST_F(SysComTest, SlotLabelsShowNoNonsenseTimeAndMarkADamagedSlot) {
  Start(Menu());
  const std::string damaged = "\x81i\x94j\x91\xb9\x81j";  // （破損）
  struct Case {
    SysDateTime time;
    int32_t damaged, format;
    std::string label;
  } cases[] = {
      {{2026, 3, 0, 7, 9, 5, 0, 0}, 0, 1, "03/07(09:05) A"},
      {{2026, 13, 0, 7, 9, 5, 0, 0}, 0, 1, "--/--(--:--) A"},
      {{2026, 3, 0, 0, 9, 5, 0, 0}, 0, 0, "--/--(--:--)"},
      {{2026, 3, 0, 32, 9, 5, 0, 0}, 0, 2, "----/--/--(--:--)"},
      {{2026, 3, 0, 7, 24, 5, 0, 0}, 0, 3, "----/--/--(--:--) A"},
      {{2026, 3, 0, 7, 9, 60, 0, 0}, 0, 0, "--/--(--:--)"},
      {{0, 3, 0, 7, 9, 5, 0, 0}, 0, 2, "----/--/--(--:--)"},
      {{65535, 65535, 65535, 65535, 65535, 65535, 0, 0}, 0, 3, "----/--/--(--:--) A"},
      {{2026, 3, 0, 7, 9, 5, 0, 0}, 1, 1, "03/07(09:05)" + damaged + " A"},
      {{2026, 3, 0, 7, 9, 5, 0, 0}, 1, 2, "2026/03/07(09:05)" + damaged},
      {{2026, 13, 0, 7, 9, 5, 0, 0}, 1, 0, "--/--(--:--)" + damaged},
  };
  for (const Case& c : cases) {
    SaveSlotInfo& s = gSaveSlots[4];
    s = SaveSlotInfo{};
    s.valid = 1;
    s.damaged = c.damaged;
    s.time = c.time;
    s.title[0] = 'A';
    gIniSaveFormat = c.format;
    char label[kSysComLabelSize];
    SysComSlotLabel(label, sizeof label, 4);
    EXPECT_EQ(std::string(label), c.label) << c.label;
  }
}

// A slot listed as damaged cannot be chosen for loading (it may be saved over); one whose damage
// only its load finds is refused with the box, and the game goes on.
TEST_F(SysComTest, ADamagedSlotIsListedSoAndItsLoadIsRefusedWithABox) {
  Start(Menu().Int("#SAVE_CNT", 3));
  gSnapshotValid = 1;
  Pick(kSysComSaveId + 1);
  Pick(kSysComSaveId + 2);
  ASSERT_TRUE(Exists("SAVEDATA/save002.sav"));
  const std::string good = Get("SAVEDATA/save001.sav");
  Put("SAVEDATA/save001.sav", good.substr(0, good.size() - 10));  // cut short
  // A packed stream of nothing but literal 0xFF bytes behind a whole header: the block it
  // unpacks to is no saved game, which only the load finds.
  const std::string second = Get("SAVEDATA/save002.sav");
  Put("SAVEDATA/save002.sav", second.substr(0, 296) + std::string(second.size() - 296, '\xff'));
  SaveScanSlots();
  char label[kSysComLabelSize];
  SysComSlotLabel(label, sizeof label, 1);
  EXPECT_NE(std::string(label).find("\x81i\x94j\x91\xb9\x81j"), std::string::npos);
  const std::string menu = Shape();
  // Greyed in the load menu (it is also the newest, saved first at the same moment).
  EXPECT_NE(menu.find(" " + std::string(label) + "*~"), std::string::npos) << menu;
  PlatBoxLogClear();
  Pick(kSysComLoadId + 1);  // greyed: nothing happens
  EXPECT_EQ(gProc.code, ProcScript);
  EXPECT_EQ(PlatBoxLogCount(), 0);
  SysComSlotLabel(label, sizeof label, 2);
  EXPECT_NE(menu.find(" " + std::string(label) + " "), std::string::npos) << menu;
  testing::internal::CaptureStderr();
  Pick(kSysComLoadId + 2);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(gProc.code, ProcScript);
  EXPECT_EQ(gProcStack.depth, 0);
  ASSERT_EQ(PlatBoxLogCount(), 1);
  // ロードに失敗しました。データが異常です。
  EXPECT_STREQ(PlatBoxLogGet(0)->text,
               "\x83\x8d\x81[\x83h\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81"
               "B\x83"
               "f\x81[\x83^\x82\xaa\x88\xd9\x8f\xed\x82\xc5\x82\xb7\x81"
               "B");
  EXPECT_NE(err.find("/SAVEDATA/save002.sav is damaged: its saved game does not unpack whole"),
            std::string::npos)
      << err;
}

TEST_F(SysComTest, TheSaveCountIsHeldToItsRange) {
  for (auto [count, shown] : {std::pair{0, 1}, {7, 7}, {100, 100}, {150, 100}}) {
    gSaveCount = count;
    EXPECT_EQ(SysComSlotCount(), shown) << count;
  }
}

TEST_F(SysComTest, EachItemDoesItsAction) {
  Start(Menu());
  auto id = [](int32_t item, int32_t sub) { return item * 256 + sub + 1; };
  gMsgSpeed = 2;
  Pick(id(kSysComSpeed, 5));
  EXPECT_EQ(gMsgSpeed, 5);
  SysComRunCommand(id(kSysComSpeed, 8));  // beyond the speed table: kept
  EXPECT_EQ(gMsgSpeed, 5);
  SysComRunCommand(id(kSysComFormat, 6));  // beyond the format table: nothing
  Pick(id(kSysComKoeMode, 1));
  EXPECT_EQ(gKoeMode, 1);
  SysComRunCommand(id(kSysComKoeMode, 3));
  EXPECT_EQ(gKoeMode, 1);
  gFullRedraw = 0;
  SysComRunCommand(id(kSysComWaku, 4));
  EXPECT_EQ(gMwUserWakuNo, 4);
  EXPECT_EQ(gFullRedraw, 1);
  gMsgSkipMode = 0;
  SysComRunCommand(id(kSysComSkip, 0));
  EXPECT_EQ(gMsgSkipMode, 1);
  SysComRunCommand(id(kSysComSkip, 0));
  EXPECT_EQ(gMsgSkipMode, 0);
  gMwHideRequest = 0;
  SysComRunCommand(id(kSysComHide, 0));
  EXPECT_EQ(gMwHideRequest, 1);
  // The version box and an item without a function.
  PlatBoxLogClear();
  std::strcpy(gIniVersionStr, "v1");
  SysComRunCommand(id(kSysComVersion, 0));
  SysComRunCommand(id(20, 0));
  ASSERT_EQ(PlatBoxLogCount(), 2);
  EXPECT_EQ(Box(0), "I16|v1");
  EXPECT_EQ(Box(1), "SYSCOM_DEBUG|\x96\xa2\x92\xe8\x8b`");
  // Posted commands: screen mode, the font dialog, exit (only its confirming sub-item).
  // What is queued for the window (a Paint is taken by dispatching it).
  auto drain = [] {
    std::vector<std::pair<PlatMsgKind, int32_t>> out;
    PlatMsg m;
    while (PlatPeekMessage(&m, true)) {
      if (m.kind == PlatMsgKind::Paint)
        PlatDispatchMessage(m);
      else
        out.push_back({m.kind, m.value});
    }
    return out;
  };
  drain();
  SysComRunCommand(id(kSysComScreen, 1));
  SysComRunCommand(id(kSysComFontItem, 0));
  SysComRunCommand(id(kSysComExit, 0));
  SysComRunCommand(id(kSysComExit, 1));
  const auto posted = drain();
  const std::vector<std::pair<PlatMsgKind, int32_t>> want = {{PlatMsgKind::Command, kCmdWindow640},
                                                             {PlatMsgKind::Command, 40008},
                                                             {PlatMsgKind::Destroy, 0}};
  EXPECT_EQ(posted, want);
  // Back to the previous choice: only with a snapshot and the confirming sub-item.
  gChoiceSnapshotPresent = 0;
  EXPECT_NE(Shape().find("I14~"), std::string::npos);
  SysComRunCommand(id(kSysComPrevChoice, 0));
  EXPECT_EQ(gProc.code, ProcScript);
  SysComRunCommand(id(kSysComPrevChoice, 1));
  EXPECT_EQ(gProc.code, ProcFadeOut);
  EXPECT_EQ(gProcStack.args[gProcStack.depth - 1][0], kSaveChoiceSlot);
}

// Back to the menu scene: only with the confirming sub-item, and only when the interpreter finds
// the scene (a missing one is said in the debug message and the game goes on).
TEST_F(SysComTest, TheMenuSceneItemReturnsOnlyToAFoundScene) {
  Start(Menu());
  auto id = [](int32_t item, int32_t sub) { return item * 256 + sub + 1; };
  struct Case {
    int32_t scene, sub, fades;
  };
  const Case cases[] = {{1, 0, 0}, {7, 1, 0}, {1, 1, 1}};
  for (const Case& c : cases) {
    gProc.code = ProcScript;
    const int32_t depth = gProcStack.depth;
    gSeenMenu = c.scene;
    SysComRunCommand(id(kSysComMenuScene, c.sub));
    EXPECT_EQ(gProc.code, c.fades ? ProcFadeOut : ProcScript) << c.scene << " " << c.sub;
    ASSERT_EQ(gProcStack.depth, depth + c.fades) << c.scene << " " << c.sub;
    if (c.fades) {
      EXPECT_EQ(gProcStack.codes[depth], ProcReturnScene);
      EXPECT_EQ(gProcStack.args[depth][0], 1);
    }
  }
}

TEST_F(SysComTest, TheSlotPickerAnswersASlotOrNothing) {
  Start(Menu().Int("#SAVE_CNT", 4));
  gSnapshotValid = 1;
  SysComRunCommand(kSysComSaveId + 2);
  struct Case {
    int32_t answer, forLoad, slot;
  };
  const Case cases[] = {{3, 0, 2}, {3, 1, 2}, {1, 0, 0}, {1, 1, -1}, {5, 0, -1}, {0, 0, -1}};
  for (const Case& c : cases) {
    PlatHostQueuePopupAnswer(c.answer);
    EXPECT_EQ(SysComPickSlot(c.forLoad), c.slot) << c.answer << " " << c.forLoad;
  }
}

}  // namespace
