// A headless game window in debug mode for the tests of the developer tools: the debug menu is
// on the window, the settings record starts from the start-up's reset, and the tool windows are
// dialogs of the headless dialog layer.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/window/keys.h"
#include "debug/window.h"
#include "platform/plat_dialog_host.h"
#include "state/saveblock.h"
#include "tests/core/window/win_fixture.h"

class DbgFixture : public WinFixture {
 protected:
  void SetUp() override {
    WinFixture::SetUp();
    gDebugMode = 1;
    gScriptContext.calls.count = 0;
    gGrpStackCount = 0;
  }
  void TearDown() override {
    DbgCloseAllWindows();
    WinFixture::TearDown();
  }

  // The text of a cell of a tool window's list.
  static std::string Cell(int32_t slot, int32_t row, int32_t column) {
    char text[1024];
    if (PlatListViewGetText(gDbgWindows[slot], kDbgListId, row, column, text, sizeof text) < 0)
      return "(no row)";
    return text;
  }
  static int32_t Rows(int32_t slot) { return PlatListViewCount(gDbgWindows[slot], kDbgListId); }
  static int32_t Selected(int32_t slot) {
    return PlatListViewNextWith(gDbgWindows[slot], kDbgListId, -1, kPlatLvSelected);
  }

  // A key let go in this frame (the hot keys act on the release edge).
  static void Release(int32_t vk) { gKeyState.records[kKeyVkBase + vk].released = 1; }
  static void ClearKeys() {
    for (KeyRecord& r : gKeyState.records) r.released = 0;
  }
};
