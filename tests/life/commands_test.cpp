// The main menu's commands: each id's effect and the check marks it leaves.
#include <algorithm>
#include <iterator>
#include <ostream>
#include <vector>

#include "core/window/sizemode.h"
#include "debug/menu.h"
#include "debug/window.h"
#include "life/commands.h"
#include "platform/common/window/window_model.h"
#include "platform/plat_dialog_host.h"
#include "sound/ds.h"
#include "tests/core/window/win_fixture.h"

namespace {

// The checkable items of the environment popup, by group.
constexpr int32_t kSizeIds[] = {40023, 40024, 40148, 40025, 40026};
constexpr int32_t kPriorityIds[] = {40163, 40164};
constexpr int32_t kLoadIds[] = {40168, 40169, 40170, 40171, 40172, 40173, 40174,
                                40175, 40176, 40177, 40179, 40180, 40181};
// The output format of each item, 40114 to 40129.
constexpr int32_t kDsCodes[] = {1,   2,   4,    8,    16,      32,      64,      128,
                                256, 512, 1024, 2048, 1000003, 1000002, 1000001, 1000000};

// The item of an output format code, 0 for none.
int32_t DsItem(int32_t code) {
  for (int32_t i = 0; i < 16; ++i)
    if (kDsCodes[i] == code) return kCmdDsFirst + i;
  return 0;
}

class MenuFixture : public WinFixture {
 protected:
  void SetUp() override {
    WinFixture::SetUp();
    gDebugMode = 1;  // the menu bar exists in debug mode only
    Open();
    menu = PlatWindowGetMenu(gMainWnd);
    ASSERT_NE(menu, 0);
  }
  bool Checked(int32_t id) { return (PlatMenuGetFlags(menu, id) & PlatMenuChecked) != 0; }
  // The ids of a group whose items carry a check mark.
  template <size_t N>
  std::vector<int32_t> CheckedOf(const int32_t (&ids)[N]) {
    std::vector<int32_t> out;
    for (int32_t id : ids)
      if (Checked(id)) out.push_back(id);
    return out;
  }
  std::vector<int32_t> CheckedDs() {
    std::vector<int32_t> out;
    for (int32_t id = kCmdDsFirst; id <= kCmdDsLast; ++id)
      if (Checked(id)) out.push_back(id);
    return out;
  }
  PlatMenu menu = 0;
};

struct CommandCase {
  int32_t id;
  int32_t sizeMode, priority, load;          // afterwards
  int32_t sizeItem, priorityItem, loadItem;  // the one item of each group checked, 0 none
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.id; }

class Command : public MenuFixture, public ::testing::WithParamInterface<CommandCase> {};

// Before each command: window 640 x 480 (mode 1), priority top, CPU load none.
TEST_P(Command, ChangesItsSettingAndMovesTheCheckMark) {
  const CommandCase& c = GetParam();
  ASSERT_EQ(gSizeMode, 1);
  WinOnCommand(c.id);
  EXPECT_EQ(gSizeMode, c.sizeMode);
  EXPECT_EQ(gPriority, c.priority);
  EXPECT_EQ(gCpuLoad, c.load);
  auto one = [](int32_t id) { return id ? std::vector<int32_t>{id} : std::vector<int32_t>{}; };
  EXPECT_EQ(CheckedOf(kSizeIds), one(c.sizeItem));
  EXPECT_EQ(CheckedOf(kPriorityIds), one(c.priorityItem));
  EXPECT_EQ(CheckedOf(kLoadIds), one(c.loadItem));
}

INSTANTIATE_TEST_SUITE_P(Ids, Command,
                         ::testing::Values(CommandCase{40023, 0, 1, 0, 40023, 40164, 40168},
                                           CommandCase{40024, 1, 1, 0, 40024, 40164, 40168},
                                           CommandCase{40025, 2, 1, 0, 40025, 40164, 40168},
                                           CommandCase{40026, 5, 1, 0, 40026, 40164, 40168},
                                           CommandCase{40148, 6, 1, 0, 40148, 40164, 40168},
                                           CommandCase{40163, 1, 0, 0, 40024, 40163, 40168},
                                           CommandCase{40164, 1, 1, 0, 40024, 40164, 40168},
                                           CommandCase{40168, 1, 1, 0, 40024, 40164, 40168},
                                           CommandCase{40169, 1, 1, 1, 40024, 40164, 40169},
                                           CommandCase{40172, 1, 1, 4, 40024, 40164, 40172},
                                           CommandCase{40177, 1, 1, 9, 40024, 40164, 40177},
                                           CommandCase{40179, 1, 1, 10, 40024, 40164, 40179},
                                           CommandCase{40180, 1, 1, 11, 40024, 40164, 40180},
                                           CommandCase{40181, 1, 1, 12, 40024, 40164, 40181},
                                           // Not an item of the popup: the debug menu's, which
                                           // refreshes nothing here (the marks stay as they were).
                                           CommandCase{40178, 1, 1, 0, 40024, 40164, 40168}));

TEST_F(MenuFixture, StartUpChecksTheModeItIsIn) {
  EXPECT_EQ(CheckedOf(kSizeIds), std::vector<int32_t>{40024});
  EXPECT_EQ(CheckedOf(kPriorityIds), std::vector<int32_t>{40164});
  EXPECT_EQ(CheckedOf(kLoadIds), std::vector<int32_t>{40168});
  ASSERT_NE(DsItem(gDsFormatCode), 0);
  EXPECT_EQ(CheckedDs(), std::vector<int32_t>{DsItem(gDsFormatCode)});
}

TEST_F(MenuFixture, UnknownIdsGoOnWithoutRefreshingTheMarks) {
  gCpuLoad = 3;
  WinOnCommand(40900);  // no menu item has it
  EXPECT_EQ(CheckedOf(kLoadIds), std::vector<int32_t>{40168});
  WinOnCommand(40171);
  EXPECT_EQ(CheckedOf(kLoadIds), std::vector<int32_t>{40171});
}

struct DsCase {
  int32_t code;
  int32_t item;  // the item checked, 0 none
};

void PrintTo(const DsCase& c, std::ostream* os) { *os << "code " << c.code; }

class DsMarks : public MenuFixture, public ::testing::WithParamInterface<DsCase> {};

TEST_P(DsMarks, FollowTheStoredFormatCode) {
  gDsFormatCode = GetParam().code;
  WinUpdateMenuChecks();
  std::vector<int32_t> expected;
  if (GetParam().item) expected.push_back(GetParam().item);
  EXPECT_EQ(CheckedDs(), expected);
  gDsFormatCode = 128;
}

INSTANTIATE_TEST_SUITE_P(Codes, DsMarks,
                         ::testing::Values(DsCase{1, 40114}, DsCase{8, 40117}, DsCase{16, 40118},
                                           DsCase{128, 40121}, DsCase{256, 40122},
                                           DsCase{2048, 40125}, DsCase{1000003, 40126},
                                           DsCase{1000000, 40129}, DsCase{3, 0}));

TEST_F(MenuFixture, FormatCommandsSetTheOutputFormatAndItsMark) {
  for (int32_t i = 0; i < 16; ++i) {
    WinOnCommand(kCmdDsFirst + i);
    EXPECT_EQ(gDsFormatCode, kDsCodes[i]) << i;
    EXPECT_EQ(CheckedDs(), std::vector<int32_t>{kCmdDsFirst + i}) << i;
  }
}

TEST_F(MenuFixture, SizeModesWithoutAnItemLeaveEverySizeItemClear) {
  for (int32_t mode : {3, 4, 7, -1}) {
    gSizeMode = mode;
    WinUpdateMenuChecks();
    EXPECT_TRUE(CheckedOf(kSizeIds).empty()) << mode;
  }
}

TEST_F(MenuFixture, CheckMarkHelpersKeepTheItemText) {
  char before[64], after[64];
  PlatMenuGetText(menu, 40025, before, sizeof before);
  WinCheckMenuItem(menu, 40025, 1);
  EXPECT_TRUE(Checked(40025));
  PlatMenuGetText(menu, 40025, after, sizeof after);
  EXPECT_STREQ(before, after);
  WinCheckMenuIfEqual(menu, 40025, 4, 5);
  EXPECT_FALSE(Checked(40025));
  WinCheckMenuIfEqual(menu, 40025, 5, 5);
  EXPECT_TRUE(Checked(40025));
}

// Menus that grey an item and then mark it (the skip item of the right-click menu) rely on this.
TEST_F(MenuFixture, CheckMarksLeaveAGreyedItemGreyed) {
  auto Flags = [](uint32_t f) { return static_cast<int32_t>(f); };
  for (int32_t checked : {1, 0}) {
    PlatMenuEnable(menu, 40025, false);
    WinCheckMenuItem(menu, 40025, checked);
    EXPECT_EQ(PlatMenuGetFlags(menu, 40025),
              Flags(PlatMenuCheckable | PlatMenuGrayed | (checked ? PlatMenuChecked : 0u)))
        << checked;
    PlatMenuEnable(menu, 40025, true);
    WinCheckMenuItem(menu, 40025, checked);
    EXPECT_EQ(PlatMenuGetFlags(menu, 40025),
              Flags(PlatMenuCheckable | (checked ? PlatMenuChecked : 0u)))
        << checked;
  }
}

// Only the items the program checks and clears show a check box (the desktop draws one for a
// checkable item, checked or not): the size, priority, load and sound-format groups, the debug
// switches and object filters, and the tool windows that are open or not.
TEST_F(MenuFixture, OnlyTheItemsTheProgramChecksCarryACheckBox) {
  std::vector<int32_t> checked(std::begin(kSizeIds), std::end(kSizeIds));
  checked.insert(checked.end(), std::begin(kPriorityIds), std::end(kPriorityIds));
  checked.insert(checked.end(), std::begin(kLoadIds), std::end(kLoadIds));
  for (int32_t id = kCmdDsFirst; id <= kCmdDsLast; ++id) checked.push_back(id);
  for (int32_t id : {kDbgCmdDebugFlag, kDbgCmdStepMode, kDbgCmdRedrawMask, kDbgCmdObjectsAll,
                     kDbgCmdObjectsBase, kDbgCmdObjectsUpper, kDbgCmdObjectsNone})
    checked.push_back(id);
  for (const DbgWindowSlot& slot : gDbgWindowSlots) checked.push_back(slot.menuCommand);
  const WinMenuSlot* m = WinModelMenu(menu);
  ASSERT_NE(m, nullptr);
  int32_t items = 0;
  for (const WinMenuNode& n : m->nodes) {
    if (n.entry != PlatMenuEntry::Item) continue;
    ++items;
    const bool program = std::find(checked.begin(), checked.end(), n.id) != checked.end();
    EXPECT_EQ((n.flags & PlatMenuCheckable) != 0, program) << n.id;
  }
  EXPECT_GT(items, static_cast<int32_t>(checked.size()));  // plain commands are there too
}

TEST_F(MenuFixture, NoMenuResourceMeansNoMarks) {
  WinCheckMenuItem(menu, 40163, 1);
  gDbgMenuPresent = 0;
  WinUpdateMenuChecks();
  EXPECT_TRUE(Checked(40163));
  gDbgMenuPresent = kMenuMain;
}

TEST_F(MenuFixture, CloseCommandAsksTheWindowToClose) {
  Pump();
  WinOnCommand(40061);
  PlatMsg m{};
  ASSERT_TRUE(PlatPeekMessage(&m, true));
  EXPECT_EQ(m.window, gMainWnd);
  EXPECT_EQ(m.kind, PlatMsgKind::Close);
}

TEST_F(MenuFixture, FontCommandOpensTheFontDialogOverTheWindow) {
  std::vector<std::string> faces = {"IPAGothic"};
  PlatHostSeedFontFaces(&faces);
  PlatHostDialogLogClear();
  gCpuLoad = 5;  // no refresh follows the font command
  WinOnCommand(40008);
  ASSERT_EQ(PlatHostDialogLogCount(), 1);
  EXPECT_EQ(PlatHostDialogLogGet(0)->templateId, 102);
  EXPECT_EQ(CheckedOf(kLoadIds), std::vector<int32_t>{40168});
  PlatHostSeedFontFaces(nullptr);
}

}  // namespace
