// Window size modes, the display switch, the menu bar, the pointer and the caption.
#include "core/window/sizemode.h"

#include "core/config/settings.h"
#include "core/config/system.h"
#include "core/services/fmt.h"
#include "core/window/display.h"
#include "core/window/keys.h"
#include "core/window/runmode.h"
#include "core/window/window.h"
#include "platform/plat_sys.h"
#include "resources/menu.h"

int32_t gSizeMode = -1;
int32_t gFullScreen;
int32_t gStretched;
int32_t gPendingPlacement;
// Until the real desktop size is stored here, a 640 x 480 desktop is assumed, for which
// WinDefaultSizeMode picks mode 0.
int32_t gDesktopWidth = kDispWidth;
int32_t gDesktopHeight = kDispHeight;
int32_t gDisplayChanging;
uint32_t gWinStyle;
int32_t gDbgMenuPresent;
int32_t gMenuShown;
int32_t gMenuHeight;
int32_t gCursorWish = 1;
int32_t gAltEnterSeen;

namespace {

constexpr int32_t kSwitchTries = 10;
constexpr int32_t kSwitchPauseMs = 500;
constexpr int32_t kRevealRows = 16;
constexpr int32_t kCaptionSize = 512;

// The placement and stretch of each window size mode; any other mode is shown like mode 1.
struct ModeRow {
  int32_t placement;
  int32_t stretched;
};
// The index is the mode, and the placement is one more: mode 3 gives placement 4, a client area of
// 1280 x 960, stretched. Mode 1 is the only window shown unstretched.
constexpr ModeRow kModes[7] = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}};

ModeRow RowOf(int32_t mode) { return mode >= 0 && mode <= 6 ? kModes[mode] : kModes[1]; }

PlatMetrics Metrics() {
  PlatMetrics m{};
  PlatGetMetrics(&m);
  return m;
}

bool ScreenIs(int32_t w, int32_t h) {
  PlatMetrics m = Metrics();
  return m.screenWidth == w && m.screenHeight == h;
}

// Shows the pointer by raising the display count to at least 1, or hides it by lowering the
// count below 0.
void ForceCursor(bool show) {
  // One call may not be enough, because earlier calls can have moved the count further: from -3,
  // showing takes four calls to reach 1.
  if (show) {
    while (PlatCursorShowCount(true) < 1) {
    }
  } else {
    while (PlatCursorShowCount(false) >= 0) {
    }
  }
}

}  // namespace

// Mode 1 needs room in both directions: 800 x 600 gives 1, but 1024 x 480 gives 2, the 320 x 240
// window, since its height does not exceed 480.
int32_t WinDefaultSizeMode(int32_t w, int32_t h) {
  if (w == kDispWidth && h == kDispHeight) return 0;
  if (w == kDispWidth) return 2;
  if (w > kDispWidth && h > kDispHeight) return 1;
  return 2;
}

void WinPlaceWindow(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t fullScreen,
                    int32_t desktop) {
  PlatMetrics m = Metrics();
  PlatRect r =
      desktop ? PlatRect{0, 0, m.screenWidth, m.screenHeight} : PlatRect{left, top, right, bottom};
  // A normal window reserves the menu's row as soon as a menu resource is set, attached or not.
  // Over the full screen the row counts only while the menu is attached, which is why
  // WinMenuAutoReveal places the window again after each change.
  bool menu = gDbgMenuPresent != 0 && ((!fullScreen && !desktop) || gMenuShown);
  PlatWindowAdjustRect(&r, gWinStyle, menu);
  int32_t w = r.right - r.left;
  int32_t h = r.bottom - r.top;
  int32_t x = (m.screenWidth - w) / 2;
  if (fullScreen || desktop) {
    // Moves the caption above the screen's top edge: with a caption of 20 and a frame of 3, y is
    // -22.
    int32_t y = 1 - m.captionHeight - m.frameHeight;
    PlatWindowSetPos(gMainWnd, x, y, w, h, PlatZOrder::Topmost, true);
  } else {
    int32_t y = (m.screenHeight - h) / 2;
    PlatWindowSetPos(gMainWnd, x, y, w, h, PlatZOrder::NotTopmost, true);
  }
}

void WinApplyPlacement(int32_t placement) {
  PlatMetrics m = Metrics();
  switch (placement) {
    case 1:
      WinPlaceWindow(0, 0, kDispWidth, kDispHeight, 1, 0);
      break;
    case 2:
      WinPlaceWindow(0, 0, kDispWidth, kDispHeight, 0, 0);
      break;
    case 3:
      WinPlaceWindow(0, 0, kDispWidth / 2, kDispHeight / 2, 0, 0);
      break;
    case 4:
      WinPlaceWindow(0, 0, kDispWidth * 2, kDispHeight * 2, 0, 0);
      break;
    case 5:
      WinPlaceWindow(0, 0, m.screenWidth, m.screenHeight, 0, 1);
      break;
    case 6:
      // Full width and a client height of 0, so only the caption, the frame and a menu bar remain.
      WinPlaceWindow(0, 0, kDispWidth, 0, 0, 0);
      break;
    case 7:
      WinPlaceWindow(0, 0, kDispWidth / 4 + kDispWidth / 2, kDispHeight / 4 + kDispHeight / 2, 0,
                     0);
      break;
    default:
      break;
  }
}

void WinSetFullScreenDisplay(int32_t on) {
  // Without a switch to undo, a change between window modes leaves the display alone.
  if (!on && !gFullScreen) return;
  // Switching on wants 640 x 480, switching back the desktop's own size; the screen is checked
  // before every try and once after the last.
  const int32_t width = on ? kDispWidth : gDesktopWidth, height = on ? kDispHeight : gDesktopHeight;
  // Up to ten tries with half a second after each, so a display that refuses holds the caller for
  // about five seconds. gFullScreen changes only once the screen really has the wanted size; after
  // a failure it keeps its old value.
  for (int32_t i = 0;; ++i) {
    if (ScreenIs(width, height)) {
      gFullScreen = on ? 1 : 0;
      return;
    }
    if (i == kSwitchTries) break;
    // Stays 1 after a successful switch, so that WinOnDisplayChange takes the change as the
    // program's own and clears it there. Cleared at once on success, the program's own switch
    // would count as a new desktop size.
    gDisplayChanging = 1;
    PlatDisplaySwitch640(on != 0);
    PlatSleepMs(kSwitchPauseMs);
  }
  // No switch came about, so the next display change must count as one from outside.
  gDisplayChanging = 0;
}

void WinSetSizeMode(int32_t mode) {
  // Double size must fit the desktop: 640 x 480 doubled is 1280 x 960, so on 1024 x 768 mode 3
  // falls back to mode 1.
  if (mode == 3 && (gScreenWidth * 2 > gDesktopWidth || gScreenHeight * 2 > gDesktopHeight)) {
    mode = 1;
  }
  // Stored first, so the menu shown below checks the item of the mode that is coming.
  gSizeMode = mode;
  if (mode == 0) {
    WinSetFullScreenDisplay(1);
    gPendingPlacement = 1;
    gStretched = 0;
  } else {
    WinSetFullScreenDisplay(0);
    ModeRow row = RowOf(mode);
    gPendingPlacement = row.placement;
    gStretched = row.stretched;
    WinMenuShow();
  }
  // Comes after the display switch, because the pointer may only be hidden in a window mode's
  // absence, which WinShowCursor reads from gFullScreen.
  WinShowCursor(gCursorWish);
  gWindowDirty = 1;
}

// Keeps a mode chosen earlier and otherwise derives one from the desktop. The preview gets no size
// mode, only the cleared placement.
void WinChooseSizeMode() {
  gPendingPlacement = 0;
  if (gRunMode == kRunNormal) {
    WinSetSizeMode(gSizeMode != -1 ? gSizeMode : WinDefaultSizeMode(gDesktopWidth, gDesktopHeight));
  } else if (gRunMode == kRunSaver) {
    if (gDesktopWidth == kDispWidth && gDesktopHeight == kDispHeight) gScrSaverFullScreen = 1;
    // Mode 4 covers the desktop with a topmost stretched window and leaves the display mode as it
    // is.
    WinSetSizeMode(gScrSaverFullScreen == 1 ? 0 : 4);
  }
}

void WinOnDisplayChange() {
  if (!gDisplayChanging) {
    PlatMetrics m = Metrics();
    // The gFullScreen test catches a return to the recorded size: with a 1024 x 768 desktop
    // switched to 640 x 480, a change back from outside matches the stored numbers, yet full
    // screen has ended.
    if (m.screenWidth != gDesktopWidth || m.screenHeight != gDesktopHeight || gFullScreen == 1) {
      gDesktopWidth = m.screenWidth;
      gDesktopHeight = m.screenHeight;
      WinSetSizeMode(WinDefaultSizeMode(gDesktopWidth, gDesktopHeight));
    }
  }
  gDisplayChanging = 0;
}

void WinMenuHide() {
  if (!gMenuShown) return;
  PlatMenu menu = PlatWindowGetMenu(gMainWnd);
  // Detached before it is destroyed, so the window does not hold a dead menu.
  PlatWindowSetMenu(gMainWnd, 0);
  if (menu) PlatMenuDestroy(menu);
  gMenuShown = 0;
}

void WinMenuShow() {
  // The old menu goes first, so calling this again swaps in the current resource and fresh check
  // marks.
  WinMenuHide();
  if (!gDbgMenuPresent) return;
  int32_t count = 0;
  const PlatMenuTemplate* items = ResMenuTemplate(gDbgMenuPresent, &count);
  PlatMenu menu = items ? PlatMenuCreate(items, count) : 0;
  if (!menu) return;
  PlatWindowSetMenu(gMainWnd, menu);
  gMenuShown = 1;
  WinRunMenuChecks();
}

void WinCheckMenuItem(PlatMenu menu, int32_t id, int32_t checked) {
  PlatMenuCheck(menu, id, checked != 0);
}

void WinCheckMenuIfEqual(PlatMenu menu, int32_t id, int32_t value, int32_t current) {
  WinCheckMenuItem(menu, id, value == current ? 1 : 0);
}

void WinMenuSetResource(int32_t menu) {
  gDbgMenuPresent = menu;
  // With no menu attached the new resource just waits for the next WinMenuShow.
  if (!gMenuShown) return;
  if (menu) {
    WinMenuShow();
  } else {
    WinMenuHide();
  }
}

void WinMenuAutoReveal() {
  if (!gFullScreen || !gDbgMenuPresent) return;
  // Row 15 reveals the menu and row 16 hides it again. A pointer the game has hidden is shown
  // meanwhile through ForceCursor, which leaves gCursorWish alone, so the wish can be restored
  // afterwards.
  if (gMouseY < kRevealRows && !gMenuShown) {
    WinMenuShow();
    WinApplyPlacement(1);
    if (!gCursorWish) ForceCursor(true);
    gWindowDirty = 1;
  } else if (gMouseY >= kRevealRows && gMenuShown) {
    WinMenuHide();
    WinApplyPlacement(1);
    if (!gCursorWish) ForceCursor(false);
    gWindowDirty = 1;
  }
}

void WinShowCursor(int32_t show) {
  gCursorWish = show ? 1 : 0;
  if (gFullScreen || gRunMode == kRunSaver) {
    ForceCursor(show != 0);
  } else {
    // A window always shows the pointer; the wish is kept and takes effect when WinSetSizeMode
    // next goes full screen.
    ForceCursor(true);
  }
}

int32_t WinSetCursorPos(int32_t x, int32_t y) {
  // The script gives any numbers: the products are taken in 64 bits.
  if (gStretched) {
    gMouseX = x;
    gMouseY = y;
    gMouseClientX = DispScale(x, gClientWidth, kDispWidth);
    gMouseClientY = DispScale(y, gClientHeight, kDispHeight);
  } else {
    gMouseClientX = x;
    gMouseClientY = y;
    // A client size of 0 cannot be a divisor; the game coordinate then keeps its old value.
    if (gClientWidth > 0) gMouseX = DispScale(x, kDispWidth, gClientWidth);
    if (gClientHeight > 0) gMouseY = DispScale(y, kDispHeight, gClientHeight);
  }
  int32_t sx = gMouseClientX;
  int32_t sy = gMouseClientY;
  PlatWindowClientToScreen(gMainWnd, &sx, &sy);
  return PlatCursorSetPos(sx, sy) ? 0 : 1;
}

void WinKeyAltEnter() {
  if (!gAltEnterSeen) return;
  // Posted as a menu command, so the switch happens when the window handles the message and not
  // inside this call.
  PlatPostMessage(gMainWnd, PlatMsgKind::Command, gSizeMode == 0 ? kCmdWindow640 : kCmdFullScreen);
  gKeyState.reset = 1;
}

void WinUpdateCaption() {
  // 　　■ﾃﾞﾊﾞｯｸﾞ and 　■ﾜﾝｽﾃｯﾌﾟ: the markers of the debug display and the single step.
  static constexpr char kDebugMark[] = "\x81\x40\x81\x40\x81\xa1\xc3\xde\xca\xde\xaf\xb8\xde";
  static constexpr char kStepMark[] = "\x81\x40\x81\xa1\xdc\xdd\xbd\xc3\xaf\xcc\xdf";
  char format[64] = "%s";
  int32_t n = 2;
  // Appends to the format itself, after its leading %s, so a percent sign in a marker would be
  // read as a conversion. With everything on, 29 of the 64 bytes are used.
  auto append = [&](const char* text) {
    for (const char* p = text; *p && n < static_cast<int32_t>(sizeof format) - 1; ++p)
      format[n++] = *p;
    format[n] = '\0';
  };
  // Must go with the same test at the FmtString calls below: this second %s takes the title
  // argument.
  if (gSubtitleOn) append(" %s");
  if (gDebugMode) {
    if (gDbgDebugFlag) append(kDebugMark);
    if (gDbgStepMode) {
      if (!gDbgDebugFlag) append("\x81\x40");  // the step marker alone stands two spaces off
      append(kStepMark);
    }
  }
  char caption[kCaptionSize];
  char title[kCaptionSize] = {};
  if (gWinCaptionTitle) gWinCaptionTitle(title, kCaptionSize);
  if (gSubtitleOn) {
    FmtString(caption, kCaptionSize, format, gCaption, static_cast<const char*>(title));
  } else {
    FmtString(caption, kCaptionSize, format, gCaption);
  }
  PlatWindowSetCaption(gMainWnd, caption);
}
