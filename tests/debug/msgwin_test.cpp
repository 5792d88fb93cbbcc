// The debug message window: its 256 rows against the message ring, and the P and O keys.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/services/trace.h"
#include "debug/msgwin.h"
#include "platform/desktop/dialog_gtk.h"
#include "platform/plat_input.h"
#include "state/saveblock.h"
#include "tests/debug/debug_fixture.h"

namespace {

class DbgMsgWindow : public DbgFixture {
 protected:
  static void Post(int32_t n) {
    for (int32_t i = 1; i <= n; ++i) {
      gScriptContext.scene = 7;
      gScriptContext.line = i;
      DbgMessage(("m" + std::to_string(i)).c_str(), nullptr, 0);
    }
  }
  static std::string Clipboard() {
    char text[1024] = "";
    PlatClipboardGetText(text, sizeof text);
    return text;
  }
  static void Key(int32_t row, int32_t vk, bool repeat) {
    PlatDlgInputSelect(gDbgWindows[kDbgSlotMessages], kDbgListId, row);
    PlatDlgInputKey(gDbgWindows[kDbgSlotMessages], kDbgListId, vk, repeat);
  }
};

TEST_F(DbgMsgWindow, AfterThreeHundredMessagesTheNewestIsTheLastRow) {
  Open();
  DbgMessageFree();
  DbgMessageInit();
  Post(300);
  DbgToggleWindow(kDbgSlotMessages);
  ASSERT_EQ(Rows(kDbgSlotMessages), 256);
  EXPECT_EQ(Cell(kDbgSlotMessages, 0, 1), "m45");
  EXPECT_EQ(Cell(kDbgSlotMessages, 255, 1), "m300");
  EXPECT_EQ(Cell(kDbgSlotMessages, 255, 0), "Seen0007(00300)");
  EXPECT_EQ(Selected(kDbgSlotMessages), 255);
  Key(0, 'P', false);
  Pump();
  EXPECT_EQ(
      Clipboard(),
      "\x83\x66\x83o\x83\x62\x83O\x83\x81\x83\x62\x83Z\x81[\x83W Seen0007(00045)\r\nm45\r\n\r\n");
  // A message raised while the window is open joins at the bottom.
  Post(1);
  EXPECT_EQ(Rows(kDbgSlotMessages), 256);
  EXPECT_EQ(Cell(kDbgSlotMessages, 255, 1), "m1");
  EXPECT_EQ(Cell(kDbgSlotMessages, 254, 1), "m300");
}

// The newest message is the last row the list shows, whole, and no row is cut, as the window is
// opened and as messages come; on the desktop too (MARROWLINE_DESKTOP_TEST, under the desktop
// test's virtual display), where the toolkit's rows are not the dialog layer's own height.
TEST_F(DbgMsgWindow, TheNewestMessageIsShownWholeAndNoRowIsCut) {
  const bool desktop = std::getenv("MARROWLINE_DESKTOP_TEST") != nullptr;
  if (desktop) {
    PlatWindowShutdown();
    ASSERT_TRUE(PlatWindowStartup(PlatBackend::Desktop)) << "no display";
  }
  Open();
  DbgMessageFree();
  DbgMessageInit();
  Post(300);
  DbgToggleWindow(kDbgSlotMessages);
  const PlatDialog w = gDbgWindows[kDbgSlotMessages];
  // An odd height, so that the rows do not fill the list exactly.
  PlatDialogSetPos(w, 40, 40, 420, 333, PlatZOrder::NotTopmost, true);
  for (int32_t round = 0; round < 2; ++round) {
    int32_t first = -1, last = -1, partial = -1;
    for (int32_t i = 0; i < (desktop ? 400 : 1); ++i) {
      Pump();
      DbgMsgWindowAdd(-1, 0, nullptr, nullptr);  // what a frame's new message does to the list
      Pump();
      if (!desktop) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (DtDialogListShown(w, kDbgListId, &first, &last, &partial) && last == 255 && partial == 0)
        break;
    }
    const int32_t top = PlatListViewTopIndex(w, kDbgListId);
    EXPECT_LE(top, 255) << round;
    EXPECT_GT(top + PlatListViewRowsPerPage(w, kDbgListId), 255) << round;
    if (desktop) {
      ASSERT_TRUE(DtDialogListShown(w, kDbgListId, &first, &last, &partial));
      EXPECT_EQ(last, 255) << "the newest row is shown whole, round " << round;
      EXPECT_EQ(partial, 0) << "no row is cut, round " << round;
    }
    PlatDialogSetPos(w, 40, 40, 420, 260, PlatZOrder::NotTopmost, true);
  }
}

TEST_F(DbgMsgWindow, FewMessagesFillTheBottomRowsAndKeysOnEmptyRowsDoNothing) {
  Open();
  DbgMessageFree();
  DbgMessageInit();
  Post(3);
  DbgToggleWindow(kDbgSlotMessages);
  EXPECT_EQ(Cell(kDbgSlotMessages, 252, 1), "");
  EXPECT_EQ(Cell(kDbgSlotMessages, 253, 1), "m1");
  EXPECT_EQ(DbgMsgWindowEntryOfRow(252), -1);
  EXPECT_EQ(DbgMsgWindowEntryOfRow(253), 0);
  PlatClipboardSetText("before");
  Key(10, 'P', false);
  Pump();
  EXPECT_EQ(Clipboard(), "before");
}

TEST_F(DbgMsgWindow, HoldingPCopiesOnceNotOnEveryRepeat) {
  Open();
  DbgMessageFree();
  DbgMessageInit();
  Post(2);
  DbgToggleWindow(kDbgSlotMessages);
  PlatClipboardSetText("before");
  Key(255, 'P', true);
  Pump();
  EXPECT_EQ(Clipboard(), "before");
}

TEST(DbgMsgCopy, TheTextHasEveryPartThatIsThere) {
  const std::string head = "\x83\x66\x83o\x83\x62\x83O\x83\x81\x83\x62\x83Z\x81[\x83W";
  const struct {
    int32_t scene;
    const char* text;
    const char* detail;
    std::string expected;
  } cases[] = {
      {3, "t", "d", head + " Seen0003(00009)\r\nt\r\nd\r\n\r\n"},
      {3, nullptr, "d", head + " Seen0003(00009)\r\nd\r\n\r\n"},
      {3, nullptr, nullptr, head + " Seen0003(00009)\r\n\r\n"},
      {-1, "t", "d", head + "\r\nt\r\nd\r\n\r\n"},
      {-1, "t", nullptr, head + "\r\nt\r\n\r\n"},
      {-1, nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    char out[256];
    DbgMsgFormatCopy(c.scene, 9, c.text, c.detail, out, sizeof out);
    EXPECT_EQ(std::string(out), c.expected) << c.scene << (c.text ? c.text : "-");
  }
}

TEST(DbgMsgCopy, ALongMessageIsCutAtTheBufferNeverPastIt) {
  std::string longText(5000, 'x');
  std::vector<char> out(100, '\x7f');
  DbgMsgFormatCopy(1, 1, longText.c_str(), nullptr, out.data(), 64);
  EXPECT_EQ(std::string(out.data()).size(), 63u);
  EXPECT_EQ(out[64], '\x7f');
}

}  // namespace
