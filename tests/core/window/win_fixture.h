// A headless main window for the tests of the window, its frame loop and its input.
#pragma once
#include <gtest/gtest.h>

#include "core/config/settings.h"
#include "core/config/system.h"
#include "core/window/display.h"
#include "core/window/keys.h"
#include "core/window/pacing.h"
#include "core/window/sizemode.h"
#include "core/window/window.h"
#include "life/pacing.h"
#include "life/startup.h"
#include "life/window.h"
#include "platform/headless/box_host.h"
#include "platform/plat_runner.h"
#include "platform/plat_sys.h"
#include "platform/plat_window.h"
#include "platform/plat_window_host.h"
#include "state/saveblock.h"
#include "tests/support/gameexe_writer.h"
#include "tools/lib/sceneasm.h"

#include <memory>

class WinFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatWindowStartup(PlatBackend::Headless);
    PlatRunnerReset();
    PlatBoxLogClear();
    PlatRecordsClear();
    PlatHostSetScreen(1024, 768);
    PlatSetModulePath("C:\\GAME\\MARROWLINE.EXE");
    PlatSetCommandLine("");
    gDebugMode = 0;
    gIniDebugGameEndWarning = 0;
    gIniAltEnterUse = 0;
    gIniInitScreenMode = 1;
    gSubtitleOn = 0;
    gCaption[0] = '\0';
    gSaveBlock.title[0] = '\0';
    gSaveBlock.play.mouseDisp = 1;
    gShakeX = gShakeY = gShakeZoom = gShakeZoomX = gShakeZoomY = 0;
    gDbgDebugFlag = gDbgStepMode = 0;
    gCpuLoad = 0;
    folder_ = std::make_unique<IniGameFolder>();
    WriteGameexe();
  }

  void TearDown() override {
    if (gMainWnd && PlatWindowExists(gMainWnd)) {
      PlatSendMessage(gMainWnd, PlatMsgKind::Destroy, 0);
      Pump();
    }
    PlatWindowShutdown();
    folder_.reset();
    gMainWnd = 0;
    // The next test begins a new check table; this one is released with its records' tags.
    MemInit();
  }
  // A fresh fixture inside a test, for the next case of a table: the tear-down, then the set-up.
  void StartOver() {
    TearDown();
    SetUp();
  }

  // Starts the program up to the message loop: start-up, window, first placement applied. The
  // settings a test gave the configuration go into the game folder's Gameexe.ini, which the
  // start-up reads.
  void Open(const char* commandLine = "") {
    WriteGameexe();
    SysStartup(commandLine);
    ASSERT_NE(WinCreateMainWindow(), 0);
    PlatWindowSetFocus(gMainWnd);
    if (gPendingPlacement) {
      WinApplyPlacement(gPendingPlacement);
      gPendingPlacement = 0;
    }
    Pump();
  }

  // The game folder's Gameexe.ini from the configuration a test has set, and a start scene
  // (a game without one cannot start).
  void WriteGameexe() {
    SceneAsmOutput scene;
    ASSERT_TRUE(SceneAssemble("#Z00:\nend\n", &scene)) << scene.error;
    folder_->Write("TXT/SEEN0001.TXT", std::string(scene.image.begin(), scene.image.end()));
    GameexeWriter ini;
    ini.FoldName("TXT", "TXT", 0, "SEEN.TXT").Int("#SEEN_START", 1);
    ini.Int("#MEMORY", gDebugMode)
        .Int("#DEBUG_GAMEEND_WARNING", gIniDebugGameEndWarning)
        .Int("#ALT_ENTER_USE", gIniAltEnterUse)
        .Int("#INIT_SCREENMODE", gIniInitScreenMode)
        .Int("#SUBTITLE", gSubtitleOn)
        .Text("#CAPTION", gCaption);
    folder_->WriteGameexe(ini);
  }

  // Switches the size mode and applies the placement it asks for.
  void SetSizeModeAndPump(int32_t mode) {
    WinSetSizeMode(mode);
    WinApplyPlacement(gPendingPlacement);
    Pump();
  }

  // The only rectangle invalidated since the records were cleared is (left, top, right, bottom).
  static void ExpectOneInvalidation(const PlatRect& expected) {
    ASSERT_EQ(PlatRecordInvalidationCount(), 1);
    PlatRect r = PlatRecordInvalidation(0);
    EXPECT_EQ(r.left, expected.left);
    EXPECT_EQ(r.top, expected.top);
    EXPECT_EQ(r.right, expected.right);
    EXPECT_EQ(r.bottom, expected.bottom);
  }

  // Dispatches every queued message; returns true when the quit message came.
  bool Pump() {
    bool quit = false;
    PlatMsg m{};
    while (PlatPeekMessage(&m, true)) {
      if (m.kind == PlatMsgKind::Quit) {
        quit = true;
        continue;
      }
      PlatDispatchMessage(m);
    }
    return quit;
  }

  std::unique_ptr<IniGameFolder> folder_;
};
