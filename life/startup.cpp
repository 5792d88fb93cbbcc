// The program entry and start-up before any window exists: the program's path and run mode,
// the single-instance check, the screen-saver command line, then the main window and its loop.
#include "life/startup.h"

#include "core/config/say.h"
#include "core/services/fmt.h"
#include "core/services/mem.h"
#include "core/window/dialog.h"
#include "core/window/env.h"
#include "core/window/keys.h"
#include "core/window/pacing.h"
#include "core/window/sizemode.h"
#include "core/window/window.h"
#include "graphics/font.h"
#include "life/window.h"
#include "message/message.h"
#include "platform/plat_box.h"
#include "platform/plat_dialog.h"
#include "platform/plat_sys.h"
#include "resources/dialog.h"
#include "sound/ds.h"

namespace {

// スクリーンセーバー
constexpr char kSaverCaption[] =
    "\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x83\x5a\x81\x5b\x83\x6f\x81\x5b";
// パスワードの設定はありません。
constexpr char kNoPassword[] =
    "\x83\x70\x83\x58\x83\x8f\x81\x5b\x83\x68\x82\xcc\x90\xdd\x92\xe8\x82\xcd\x82\xa0\x82\xe8"
    "\x82\xdc\x82\xb9\x82\xf1\x81\x42";
// アプリケーションの起動に失敗しました。
constexpr char kAppFailed[] =
    "\x83\x41\x83\x76\x83\x8a\x83\x50\x81\x5b\x83\x56\x83\x87\x83\x93\x82\xcc\x8b\x4e\x93\xae"
    "\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42";
// スクリーンセーバーの起動に失敗しました。
constexpr char kSaverFailed[] =
    "\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x83\x5a\x81\x5b\x83\x6f\x81\x5b\x82\xcc\x8b\x4e"
    "\x93\xae\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42";

constexpr uint32_t kClassStyle = 43;  // redraw on width and height changes, double clicks, own DC
constexpr uint32_t kMainStyle =
    PlatStylePopup | PlatStyleCaption | PlatStyleSysMenu | PlatStyleMinimizeBox;

// The settings dialog's loop runs while this is set; the dialog works on a private copy of the
// two settings.
int32_t gSaverDlgRunning;
int32_t gDlgFullScreen;
int32_t gDlgSpeed;

// The settings dialog's buttons: the layout, then the machine speed from best to worst.
constexpr int32_t kDlgOk = 1;
constexpr int32_t kDlgCancel = 2;
constexpr int32_t kSaverCentred = 1003;
constexpr int32_t kSaverFullScreen = 1004;
constexpr int32_t kSaverVerySmooth = 1005;
constexpr int32_t kSaverVeryPoor = 1009;

// Run mode from the program path: "s" or "S" after the first "." of the whole path.
int32_t RunModeOf(const char* path) {
  int32_t dot = StrFindChar(path, '.');
  if (dot < 0) return kRunNormal;
  char next = path[dot + 1];
  return next == 's' || next == 'S' ? kRunSaver : kRunNormal;
}

// Splits the module path into the program folder (gBaseDirs entry 0) and the base name.
void SplitModulePath() {
  char* path = gBaseDirs[kFileBaseProgram];
  int32_t slash = StrFindLastChar(path, '\\');
  if (slash < 0) {
    StrCopyLimit(gBaseName, "Dunmere", kFilePathSize);
    return;
  }
  StrCopyLimit(gBaseName, path + slash + 1, kFilePathSize);
  path[slash] = '\0';
  int32_t dot = StrFindChar(gBaseName, '.');
  if (dot >= 0) gBaseName[dot] = '\0';
}

// The start fails: the system's box, which carries the English line too.
void SayStartFailed(const char* failure, const char* why) {
  ConfigSayFault(why, nullptr, failure, "Error", PlatBoxIcon::None);
}

int32_t CreateMain(uint32_t style, int32_t menu, const char* failure) {
  PlatMetrics m{};
  PlatGetMetrics(&m);
  gDbgMenuPresent = menu;
  gWinStyle = style;
  PlatWindowDesc desc{gClassName, gWindowTitle,  kClassStyle,    style,      0,
                      0,          m.screenWidth, m.screenHeight, WinMainProc};
  PlatWindow w = PlatWindowCreate(desc);
  if (!w) {
    SayStartFailed(failure, "the main window cannot be made: the game cannot start");
    return 0;
  }
  gMainWnd = w;
  return 1;
}

}  // namespace

void SysStartup(const char* commandLine) {
  gOsVersion = PlatOsVersion{};
  PlatGetOsVersion(&gOsVersion);
  gCommandLine = commandLine ? commandLine : "";
  PlatGetModulePath(gBaseDirs[kFileBaseProgram], kFilePathSize);
  gRunMode = RunModeOf(gBaseDirs[kFileBaseProgram]);
  // No window yet: the window state, the screen-saver pointer record, the Ctrl state, the loop's
  // running flag and the dirty flag start cleared.
  WinResetState();
  gScrSaverFullScreen = 0;
  SplitModulePath();
  FmtString(gClassName, kFilePathSize, "Marrowline_Quarnel_%s",
            static_cast<const char*>(gBaseName));
  StrCopyLimit(gWindowTitle, gBaseName, kFilePathSize);
  PlatGetCurrentFolder(gBaseDirs[kFileBaseCurrent], kFilePathSize);
  for (int32_t i = 2; i < kFileBaseCount; ++i) {
    StrCopyLimit(gBaseDirs[i], gBaseDirs[kFileBaseProgram], kFilePathSize);
  }
  FmtString(gRegKeyPath, kFilePathSize, gRunMode == kRunSaver ? "SoftWare\\%sSCR" : "SoftWare\\%s",
            static_cast<const char*>(gBaseName));
  gMemPeak = 0;
  gMemTracking = 1;
  gCtrlState = 0;
  MathRandom(0);
  gScrSaverSpeed = 2;
  gPriority = 1;
  gCpuLoad = 0;
  gDsFormatCode = 128;
  gFontChanged = 0;
  SysClockStartup();
  MemInit();
}

int32_t WinFindRunningInstance() { return PlatInstanceRaise(gClassName) ? 0 : 1; }

int32_t SysScreenSaverArgs() {
  if (gRunMode == kRunNormal) return 0;
  const char* line = gCommandLine;
  int32_t length = 0;
  while (line[length]) ++length;
  char c = length >= 2 ? line[1] : '\0';
  switch (c) {
    case 'c':
    case 'C':
      WinScrSaverDialog();
      return 1;
    case 'a':
    case 'A':
      PlatBoxShow(kNoPassword, kSaverCaption, PlatBoxButtons::Ok, PlatBoxIcon::None);
      return 1;
    case 'p':
    case 'P': {
      gRunMode = kRunPreview;
      // The handle starts at the fourth character; a shorter line gives none.
      int32_t value = 0;
      StrParseInt(length >= 3 ? line + 3 : line + length, nullptr, &value);
      gPreviewParent = value;
      return 0;
    }
    case 's':
    case 'S':
      return 0;
    default:
      return 1;
  }
}

int32_t WinScrSaverDlgProc(const PlatDlgMsg& msg) {
  PlatDialog d = msg.dialog;
  switch (msg.kind) {
    case PlatDlgMsgKind::Init:
      gDlgFullScreen = gScrSaverFullScreen;
      gDlgSpeed = gScrSaverSpeed;
      DlgSetCheck(d, gDlgFullScreen == 1 ? kSaverFullScreen : kSaverCentred, 1);
      if (gDlgSpeed >= 0 && gDlgSpeed <= 4) DlgSetCheck(d, kSaverVeryPoor - gDlgSpeed, 1);
      return 1;
    case PlatDlgMsgKind::Command:
      if (msg.id == kSaverCentred || msg.id == kSaverFullScreen) {
        gDlgFullScreen = msg.id - kSaverCentred;
      } else if (msg.id >= kSaverVerySmooth && msg.id <= kSaverVeryPoor) {
        gDlgSpeed = kSaverVeryPoor - msg.id;
      } else if (msg.id == kDlgOk) {
        gScrSaverSpeed = gDlgSpeed;
        gScrSaverFullScreen = gDlgFullScreen;
        RegWriteDword(gRegKeyPath, "SPECK", static_cast<uint32_t>(gScrSaverSpeed));
        RegWriteDword(gRegKeyPath, "SCRWIN", static_cast<uint32_t>(gScrSaverFullScreen));
        gSaverDlgRunning = 0;
        PlatDialogEnd(d, 1);
      } else if (msg.id == kDlgCancel) {
        gSaverDlgRunning = 0;
        PlatDialogEnd(d, 0);
      }
      return 1;
    case PlatDlgMsgKind::Close:
      gSaverDlgRunning = 0;
      PlatDialogEnd(d, 0);
      return 1;
    default:
      return 0;
  }
}

void WinScrSaverDialog() {
  gSaverDlgRunning = 0;
  const PlatDialogTemplate* t = ResDialogTemplate(kResDlgScrSaver);
  PlatDialog d = t ? PlatDialogCreate(*t, 0, WinScrSaverDlgProc, 0) : 0;
  if (!d) return;
  WinCenterWindow(d, 0, 1);
  gSaverDlgRunning = 1;
  PlatMsg msg;
  while (gSaverDlgRunning) {
    if (!PlatPeekMessage(&msg, false)) {
      PlatWaitMessage();
      continue;
    }
    if (!PlatGetMessage(&msg)) break;
    PlatDispatchMessage(msg);
  }
  // A quit message ends the loop with the dialog still open.
  PlatDialogDestroy(d);
}

int32_t WinCreateMainWindow() {
  if (gRunMode == kRunNormal) return CreateMain(kMainStyle, kMenuMain, kAppFailed);
  // The preview would be a child of another program's window, which this platform cannot
  // embed into; the preview therefore fails to start.
  if (gRunMode == kRunPreview) {
    SayStartFailed(kSaverFailed,
                   "the screen saver's preview cannot start: a window inside another program's "
                   "window cannot be made here");
    return 0;
  }
  return CreateMain(kMainStyle, 0, kSaverFailed);
}

int32_t WinMain(const char* commandLine) {
  SysStartup(commandLine);
  if (!WinFindRunningInstance()) return 0;
  if (SysScreenSaverArgs()) return 0;
  if (!WinCreateMainWindow()) return 0;
  return WinMessageLoop();
}
