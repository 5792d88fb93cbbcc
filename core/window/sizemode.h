// Window size modes (full screen at 640 x 480 or windows of several sizes), the display switch,
// the menu bar (debug mode only), the pointer and the caption.
#pragma once
#include <cstdint>

#include "platform/plat_window.h"

extern int32_t gSizeMode;                      // 0..6, -1 before one is chosen
extern int32_t gFullScreen;                    // 1 while the display is switched to 640 x 480
extern int32_t gStretched;                     // 1 when the client size is not 640 x 480
extern int32_t gPendingPlacement;              // 0 none, 1..7 the placement for the next frame
extern int32_t gDesktopWidth, gDesktopHeight;  // the display size before any switch
extern int32_t gDisplayChanging;  // 1 while this program itself changes the display mode
extern uint32_t gWinStyle;        // the style the main window was created with
extern int32_t gDbgMenuPresent;   // the main menu's resource (105) or 0
extern int32_t gMenuShown;        // 1 while the menu bar is attached
extern int32_t gMenuHeight;       // one row of menu bar
extern int32_t gCursorWish;       // 1 shown, 0 hidden: what the game last asked for
extern int32_t gAltEnterSeen;     // set by the frame step when Alt+Enter was released

constexpr int32_t kMenuMain = 105;
constexpr int32_t kCmdFullScreen = 40023;
constexpr int32_t kCmdWindow640 = 40024;
constexpr int32_t kCmdWindow320 = 40025;
constexpr int32_t kCmdToolSize = 40026;
constexpr int32_t kCmdWindow480 = 40148;
constexpr int32_t kCmdClose = 40061;  // closes the main window; no menu holds it

void WinSetSizeMode(int32_t mode);
void WinChooseSizeMode();
// The mode the display size asks for, with the screen 640 x 480.
int32_t WinDefaultSizeMode(int32_t desktopWidth, int32_t desktopHeight);
// Applies a placement 1..7 now.
void WinApplyPlacement(int32_t placement);
void WinPlaceWindow(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t fullScreen,
                    int32_t desktop);
void WinSetFullScreenDisplay(int32_t on);
void WinOnDisplayChange();
void WinMenuShow();
void WinMenuHide();
void WinMenuSetResource(int32_t menu);
void WinMenuAutoReveal();
void WinShowCursor(int32_t show);
// 1 when the pointer could not be moved, else 0.
int32_t WinSetCursorPos(int32_t x, int32_t y);
void WinKeyAltEnter();
// The caption: the game's caption, the saved game's title when subtitles are on, and the debug
// markers in debug mode.
void WinUpdateCaption();
// Sets the check marks of a menu just shown from the settings; filled in by the program's life
// (life/hooks.h), none leaves them as the menu's template has them.
inline void (*gWinMenuChecks)() = nullptr;
inline void WinRunMenuChecks() {
  if (gWinMenuChecks) gWinMenuChecks();
}
// Sets or clears an item's check mark, found by its command id; its text and greying stay.
void WinCheckMenuItem(PlatMenu menu, int32_t id, int32_t checked);
void WinCheckMenuIfEqual(PlatMenu menu, int32_t id, int32_t value, int32_t current);
// Writes the saved game's title for the caption (at most size - 1 bytes and a NUL); filled in by
// the program's life (life/hooks.h), none leaves the title empty.
inline void (*gWinCaptionTitle)(char* out, int32_t size) = nullptr;
