// Choices: SEL blocks read from assembled scenes, answered by the arrow keys, the decide key and
// the pointer on the virtual clock, with the decide log, the wait before input counts and the
// flash of the chosen item.
#include "message/select.h"
#include "core/config/system.h"
#include "core/window/keys.h"
#include "core/window/pacing.h"
#include "core/window/sizemode.h"
#include "core/window/window.h"
#include "script/frame.h"
#include "tests/message/mw_fixture.h"

namespace {

constexpr int32_t kWin = 2;
// 選択結果, and the "：" of its texts.
constexpr char kResult[] = "\x91I\x91\xf0\x8c\x8b\x89\xca";
constexpr char kColon[] = "\x81\x46";
// ■ＥＲＲ：SEL
constexpr char kErrSel[] = "\x81\xa1\x82\x64\x82\x71\x82\x71\x81\x46SEL";

class SelTest : public MwTest {
 protected:
  void SetUp() override {
    MwTest::SetUp();
    gKeyState = KeyState{};
    gStretched = 1;    // the pointer is moved in game coordinates
    gGameClock = -30;  // the choice clocks run across the wrap of the 32-bit clock
    gIniDefaultSelWindow = kWin;
    gMwConfig[kWin].selComUse = 1;
    gMouseX = gMouseY = 0;
  }

  // A scene with one choice (op 0 unless given) over the items, then A[0] = the store register.
  static std::string Scene(const std::string& items, int32_t op = 0) {
    return ".scene 1\n#Z00:\ncmd 0 2 " + std::to_string(op) + " 0\nbytes 7b\nline 10\n" + items +
           "bytes 7d\nset A[0] = store\n";
  }
  static std::string Item(const std::string& text, int32_t line = 20) {
    return (text.empty() ? "" : "text \"" + text + "\"\n") + "line " + std::to_string(line) + "\n";
  }

  void Start(const std::string& items, int32_t op = 0) {
    Load(Scene(items, op));
    gStore = 0;
    Run();
  }

  static void Step(int32_t ms = 16) {
    gGameClock = static_cast<int32_t>(static_cast<uint32_t>(gGameClock) + ms);
  }
  // One frame; the keys given are pressed (down) or released this frame.
  static void Frame(std::initializer_list<int32_t> pressed = {},
                    std::initializer_list<int32_t> released = {}) {
    for (int32_t k : pressed) {
      gKeyState.records[k].pressed = gKeyState.records[k].down = 1;
      gKeyState.records[k].state = kKeyIsDown;
    }
    for (int32_t k : released) {
      gKeyState.records[k].released = 1;
      gKeyState.records[k].down = 0;
      gKeyState.records[k].state = kKeyIsUp;
    }
    ProcRunFrame();
    for (KeyRecord& r : gKeyState.records) r.pressed = r.released = 0;
    Step();
  }
  static void Click(int32_t key = kKeyDecide) {
    Frame({key});
    Frame({}, {key});
  }

  static const SelItem& ItemAt(int32_t i) {
    return static_cast<const SelItem*>(R(kWin).selList.data)[i];
  }
  static void PointAt(int32_t i) {
    gMouseX = R(kWin).originX + ItemAt(i).x1 + 6;
    gMouseY = R(kWin).originY + (ItemAt(i).y1 + ItemAt(i).y2) / 2;
  }
  static int32_t Chosen() { return Var(0, 0); }
  static bool Choosing() { return gProc.code == ProcSelInput || gProc.code == ProcSelFlash; }
};

TEST_F(SelTest, ItemsTakeSerialValuesAndEmptyItemsAreNeverSelectable) {
  struct Case {
    std::string items;
    std::vector<int32_t> states, values;
  };
  const Case cases[] = {
      {Item("A") + Item("") + Item("B"), {0, 1, 0}, {1, 0, 2}},
      // A hidden item still takes its serial number.
      {Item("A") + "bytes 28 32 29\n" + Item("B") + Item("C"), {0, 2, 0}, {1, 2, 3}},
      // An option group cannot make an empty row selectable.
      {Item("A") + "bytes 28 30\nset 7\nbytes 29\n" + Item(""), {0, 1}, {1, 0}},
      // A state-3 row is shown empty; a condition that fails leaves the item as it was.
      {Item("A") + "bytes 28 33 29\n" + Item("B") + "set ((A[9] == 1)\nbytes 32 29\n" + Item("C"),
       {0, 3, 0},
       {1, 2, 3}},
  };
  for (const Case& c : cases) {
    StartOver();
    Start(c.items);
    ASSERT_EQ(gProc.code, ProcSelInput) << c.items;
    ASSERT_EQ(R(kWin).selCount, static_cast<int32_t>(c.states.size()));
    for (size_t i = 0; i < c.states.size(); ++i) {
      EXPECT_EQ(ItemAt(static_cast<int32_t>(i)).state, c.states[i]) << c.items << " item " << i;
      EXPECT_EQ(ItemAt(static_cast<int32_t>(i)).value, c.values[i]) << c.items << " item " << i;
    }
    EXPECT_EQ(gScriptContext.line, 20);
  }
}

TEST_F(SelTest, ItemColoursOutsideTheTableKeepTheWindowsColour) {
  const int32_t own = S(kWin).textColor;
  Start("bytes 28 30\nset 5\nbytes 29\n" + Item("A") + "bytes 28 30\nset 300\nbytes 29\n" +
        Item("B") + "bytes 28 31\nset -1\nbytes 29\n" + Item("C"));
  ASSERT_EQ(gProc.code, ProcSelInput);
  EXPECT_EQ(ItemAt(0).colour, 5);
  EXPECT_EQ(ItemAt(1).colour, own);
  EXPECT_EQ(ItemAt(2).colour, own);
  EXPECT_EQ(S(kWin).textColor, own);  // restored after the items were drawn
}

TEST_F(SelTest, TheArrowKeysWalkTheSelectableItemsAndDecideChooses) {
  // Items: A, hidden B, C, empty, D (values 1, 2, 3, 0, 4).
  Start(Item("A") + "bytes 28 32 29\n" + Item("B") + Item("C") + Item("") + Item("D"));
  ASSERT_EQ(gProc.code, ProcSelInput);
  Frame();
  EXPECT_EQ(R(kWin).selHighlight, -1);
  Frame({kKeyUp});  // up from no highlight: the last selectable item
  Frame();
  EXPECT_EQ(R(kWin).selHighlight, 4);
  Frame({kKeyDown});  // down from the last wraps to the first
  Frame();
  EXPECT_EQ(R(kWin).selHighlight, 0);
  Frame({kKeyDown});  // the hidden item is skipped
  Frame();
  EXPECT_EQ(R(kWin).selHighlight, 2);
  Frame({kKeyDown});  // so is the empty one
  Frame();
  EXPECT_EQ(R(kWin).selHighlight, 4);
  Frame({kKeyUp});
  Frame();
  ASSERT_EQ(R(kWin).selHighlight, 2);
  Click();
  EXPECT_FALSE(Choosing());
  EXPECT_EQ(gStore, 3);
  EXPECT_TRUE(Reported(kResult, (std::string("= 3 ") + kColon + " C").c_str()));
  Frame();
  EXPECT_EQ(Chosen(), 3);
  EXPECT_EQ(R(kWin).selList.data, nullptr);
}

TEST_F(SelTest, AnArrowKeyOverAListWithNothingSelectableLeavesThePointer) {
  // The stored list can differ from the counted one; here nothing in it is selectable.
  Start(Item("A") + Item("B"));
  ASSERT_EQ(gProc.code, ProcSelInput);
  auto* items = static_cast<SelItem*>(R(kWin).selList.data);
  items[0].state = items[1].state = 1;
  gMouseX = gMouseY = 3;
  for (int32_t key : {kKeyDown, kKeyUp}) {
    Frame({key});
    EXPECT_EQ(R(kWin).selHighlight, -1) << key;
    EXPECT_EQ(gMouseX, 3) << key;
    EXPECT_EQ(gMouseY, 3) << key;
  }
  EXPECT_EQ(gProc.code, ProcSelInput);
}

TEST_F(SelTest, AHeldArrowKeyStepsEvery30Milliseconds) {
  Start(Item("A") + Item("B") + Item("C") + Item("D"));
  Frame({kKeyDown});
  Frame();
  ASSERT_EQ(R(kWin).selHighlight, 0);
  KeyRecord& down = gKeyState.records[kKeyDown];
  down.down = 1;
  down.state = kKeyRepeating;
  const uint32_t t0 = static_cast<uint32_t>(gGameClock);
  gSelSession.repeatStepTime = t0;
  const struct {
    int32_t at;  // milliseconds after the last step
    int32_t highlight;
  } steps[] = {{10, 0}, {29, 0}, {30, 1}, {59, 1}, {60, 2}, {61, 2}, {90, 3}};
  for (const auto& s : steps) {
    gGameClock = static_cast<int32_t>(t0 + static_cast<uint32_t>(s.at));
    ProcRunFrame();
    EXPECT_EQ(R(kWin).selHighlight, s.highlight) << s.at;
  }
}

TEST_F(SelTest, ThePointerChoosesOnlyWhenPressedAndReleasedOnOneItem) {
  struct Case {
    int32_t pressOn, releaseOn;  // -1: outside every item
    int32_t chosen;              // the value, 0 for none
  };
  const Case cases[] = {{1, 1, 2}, {-1, 0, 0}, {0, 1, 0}};
  for (const Case& c : cases) {
    StartOver();
    Start(Item("A") + Item("B"));
    Frame();
    if (c.pressOn >= 0) {
      PointAt(c.pressOn);
    } else {
      gMouseX = gMouseY = 1;
    }
    Frame({kKeyDecide});
    EXPECT_EQ(R(kWin).selPressed, c.pressOn >= 0 ? c.pressOn : -2);
    PointAt(c.releaseOn);
    Frame({}, {kKeyDecide});
    EXPECT_EQ(Choosing(), c.chosen == 0) << c.pressOn << " " << c.releaseOn;
    if (c.chosen != 0) {
      EXPECT_EQ(gStore, c.chosen);
      continue;
    }
    EXPECT_EQ(R(kWin).selPressed, -1);  // the press is cleared at the release
    const int32_t value = ItemAt(c.releaseOn).value;
    Click();  // a fresh click on the item chooses it
    EXPECT_EQ(gStore, value);
  }
}

TEST_F(SelTest, TheCancelFormsEndWithMinusOne) {
  struct Case {
    int32_t op;
    bool cancels;
  };
  for (const Case& c : {Case{0, false}, Case{10, true}, Case{11, true}, Case{1, false}}) {
    StartOver();
    Start(Item("A") + Item("B"), c.op);
    ASSERT_EQ(gProc.code, ProcSelInput) << c.op;
    EXPECT_EQ(gSelSession.cursorMode, c.op == 1 || c.op == 11 ? 1 : 0);
    Click(kKeyCancel);
    EXPECT_EQ(Choosing(), !c.cancels) << c.op;
    EXPECT_EQ(gStore, c.cancels ? -1 : 0);
  }
}

TEST_F(SelTest, TheWaitIgnoresDecideUntilItPassesOrThePlayerMoves) {
  for (bool moved : {false, true}) {
    StartOver();
    gPlaySettings.selWaitUse = 1;
    gIniSelWait = 500;
    Start(Item("A") + Item("B"));
    PointAt(0);
    gSelSession.startMouseX = gMouseX;  // the pointer starts over the item
    gSelSession.startMouseY = gMouseY;
    Frame();
    if (moved) gMouseX += 1;
    Click();
    EXPECT_EQ(Choosing(), !moved);
    if (moved) continue;
    Step(500);
    Click();
    EXPECT_FALSE(Choosing());
    EXPECT_EQ(gStore, 1);
  }
}

TEST_F(SelTest, TheMouseSetPutsThePointerOnTheFirstSelectableItem) {
  gPlaySettings.selMouseSet = 1;
  Start(Item("") + Item("A") + Item("B"));
  Frame();
  Frame();
  EXPECT_EQ(R(kWin).selHighlight, 1);
  EXPECT_EQ(gSelSession.mouseWarped, 1);
  EXPECT_EQ(gSelSession.inputSeen, 0);  // the warp is the start position
}

TEST_F(SelTest, TheChosenItemFlashesInToggles50MillisecondsApart) {
  gPlaySettings.selFlushUse = 1;
  gIniSelFlushCnt = 2;
  Start(Item("A") + Item("B"));
  Frame({kKeyDown});
  Frame();
  Click();
  ASSERT_EQ(gProc.code, ProcSelFlash);
  EXPECT_EQ(gStore, 1);
  // Off, on, off, on, then the end with the item highlighted; nothing between the toggles.
  std::vector<int32_t> seen;
  for (int32_t frame = 0; frame < 40 && gProc.code == ProcSelFlash; ++frame) {
    const int32_t before = gSelSession.flashCount;
    Step(25 - 16);
    Frame();
    if (gSelSession.flashCount != before) seen.push_back(R(kWin).selHighlight);
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{-1, 0, -1, 0, 0}));
  EXPECT_EQ(gSelSession.flashCount, 5);
  EXPECT_EQ(R(kWin).selList.data, nullptr);
  Frame();  // process 50 finds no list and pops back to the script
  Frame();
  EXPECT_EQ(Chosen(), 1);
}

// A block whose closing byte never comes: the script error (scene and line) goes to the debug
// messages and the error stream, no choice waits, and the script goes on after the last item
// read whole.
TEST_F(SelTest, ABlockWithoutAnEndIsReportedAndTheScriptGoesOnAfterItsItems) {
  const std::string head = ".scene 1\n#Z00:\ncmd 0 2 0 0\n";
  struct Case {
    std::string source;
    int32_t line;    // the line the report names
    int32_t chosen;  // A[0] once the script went on (0: the code after never set it)
  } cases[] = {
      {head + "bytes 7b\nline 10\ntext \"A\"\nline 11\n.noend\n", 11, 0},
      {head + "bytes 7b\nline 10\ntext \"A\"\n.noend\n", 10, 0},
      {head + "bytes 7b\nline 10\nquote\ntext \"A\"\nline 11\nbytes 7d\n.noend\n", 10, 0},
      {head + "bytes 7b 28 28\n.noend\n", 3, 0},  // the line of the choice's command
      // The code after the items is read as one more item up to the scene's end.
      {head + "bytes 7b\nline 10\ntext \"one\"\nline 11\ntext \"two\"\nline 12\n"
              "set A[0] = store\nend\n",
       12, -2},
  };
  for (const Case& c : cases) {
    StartOver();
    Load(c.source);
    gStore = 0;
    testing::internal::CaptureStderr();
    Run();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Reported(kErrSel)) << c.source;
    EXPECT_NE(err.find("scene 1, line " + std::to_string(c.line) + ": a choice without its end"),
              std::string::npos)
        << c.source << err;
    EXPECT_FALSE(Choosing()) << c.source;
    EXPECT_EQ(R(kWin).selList.data, nullptr) << c.source;
    EXPECT_EQ(Chosen(), c.chosen) << c.source;
  }
}

TEST_F(SelTest, ChoicesThatCannotRunStoreMinusTwoAndTheScriptGoesOn) {
  // Nothing selectable.
  Start(Item("") + "bytes 28 32 29\n" + Item("B"));
  EXPECT_EQ(gStore, -2);
  EXPECT_TRUE(
      Reported("\x81\x9f\x8am\x94"
               "F"));
  EXPECT_EQ(R(kWin).open, 0);
  for (int32_t i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(Chosen(), -2);
  // A window that does not allow sized choices.
  StartOver();
  gMwConfig[kWin].selComUse = 0;
  Start(Item("A"));
  EXPECT_EQ(gStore, -2);
  EXPECT_TRUE(Reported(kErrSel));
  // The cursor form keeps the window's size and needs no permission.
  StartOver();
  gMwConfig[kWin].selComUse = 0;
  Start(Item("A"), 1);
  EXPECT_EQ(gProc.code, ProcSelInput);
  // A window number outside 0..63: reported, the block passed over, the script goes on.
  for (const char* window : {"(64)", "(-1)", "(1000)"}) {
    StartOver();
    Load(".scene 1\n#Z00:\ncmd 0 2 10 0 " + std::string(window) + "\nbytes 7b\n" + Item("A") +
         "bytes 7d\nset A[0] = store\n");
    Run();
    EXPECT_EQ(Chosen(), -2) << window;
    // ウィンドウ番号が異常です。
    EXPECT_TRUE(Reported(kErrSel,
                         "\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45\x94\xd4\x8d\x86\x82\xaa\x88"
                         "\xd9\x8f\xed\x82\xc5\x82\xb7\x81\x42"))
        << window;
    EXPECT_FALSE(Choosing()) << window;
  }
}

TEST_F(SelTest, ASizedChoiceTakesTheWidestItemAndTheMinimumSize) {
  struct Case {
    std::string widest;
    int32_t minColumns, columns;
  };
  const Case cases[] = {{"ABCDEFGHIJKLM", 1, 7}, {"ABCDEFGHIJKLM", 9, 9}, {"AB", 1, 1}};
  for (const Case& c : cases) {
    StartOver();
    gMwConfig[kWin].mojiMinX = c.minColumns;
    gMwConfig[kWin].mojiMinY = 1;
    Configure(kWin, [](MwConfig&) {});
    Start(Item("X") + Item(c.widest));
    ASSERT_EQ(gProc.code, ProcSelInput);
    EXPECT_EQ(R(kWin).columns, c.columns) << c.widest << " " << c.minColumns;
    EXPECT_EQ(R(kWin).rows, 2);
    EXPECT_EQ(ItemAt(1).displayLength, static_cast<int32_t>(c.widest.size()));
    EXPECT_EQ(ItemAt(0).x1, -4);
    EXPECT_EQ(ItemAt(1).y1, ItemAt(0).y2 + 1);
  }
}

}  // namespace
