// What a backend, the headless runner or a test feeds into the window layer (the user's input)
// and what it reads back (the records of invalidations and paints). Game code does not use this.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/plat_window.h"

// ---- Input, as the user makes it. Every call goes to the window with the keyboard focus (or,
// when none has it, the first window) and updates the key state.

// A key pressed or let go: KeyDown/KeyUp, or SysKeyDown/SysKeyUp for Alt, F10 and any key while
// Alt is held. The left and right variants of Shift, Ctrl and Alt also move the plain key.
void PlatInputKey(int32_t vk, bool down);
// A typed character (Shift-JIS: one byte, or lead << 8 | trail).
void PlatInputChar(int32_t sjisChar);
// The pointer moved to a client position of the input window; SetCursor and MouseMove follow
// when it lies inside the client area.
void PlatInputMove(int32_t clientX, int32_t clientY);
// The pointer moved to a screen position (it may leave every window).
void PlatInputMoveScreen(int32_t screenX, int32_t screenY);
// A button (PlatButtonLeft, Right, Middle) pressed or let go at a client position.
void PlatInputButton(int32_t button, bool down, int32_t clientX, int32_t clientY);
void PlatInputWheel(int32_t delta);
// A menu item chosen: posts Command when the input window's menu bar has that id enabled.
bool PlatInputMenu(int32_t id);
// The close button of the window's title bar.
void PlatInputClose();
// The window gained (true) or lost the keyboard focus; losing it lets every key go.
void PlatInputFocus(bool focused);

// ---- Records (kept by both backends, bounded; cleared by PlatRecordsClear).
struct PlatPaintRecord {
  PlatWindow window;
  int32_t stretched;  // 0 PlatPaintCopy, 1 PlatPaintStretch
  int32_t srcX, srcY, srcW, srcH;
  int32_t dstX, dstY, dstW, dstH;
};
constexpr int32_t kPlatRecordMax = 4096;

int32_t PlatRecordInvalidationCount();
// The i-th invalidation, in client coordinates as asked (a whole-client request is recorded as
// the client rectangle).
PlatRect PlatRecordInvalidation(int32_t index);
int32_t PlatRecordPaintCount();
PlatPaintRecord PlatRecordPaint(int32_t index);
void PlatRecordsClear();

// ---- Headless settings a test or the runner chooses (ignored by the desktop backend).
void PlatHostSetScreen(int32_t width, int32_t height);
// The next n display switches fail.
void PlatHostFailDisplaySwitches(int32_t n);
// A running copy with this class name, as if another program had a window of it.
void PlatHostSeedInstance(const char* className);
// The class name of the copy last asked to come to the front ("" when none).
const char* PlatHostLastRaised();
// Whether the pointer is shown over the window now (count and requests taken together).
bool PlatHostCursorVisible();
// The answer of the next popup menu (an item id; 0 dismisses it). False when the queue is full.
bool PlatHostQueuePopupAnswer(int32_t id);
// Popup menus shown since start-up.
int32_t PlatHostPopupCount();
// Whether an item of a menu shown as a window's menu bar shows a check box: the desktop's
// widget, headless the item's checkable mark. False for an item the menu lacks.
bool PlatHostMenuItemShowsCheck(PlatMenu menu, int32_t id);

// What the display shows of the window's client area now: desktop reads it back from the
// display, headless copies the window image. BGRA, stride width x 4; false when not shown.
bool PlatWindowGrab(PlatWindow window, std::vector<uint8_t>* bgra, int32_t* width, int32_t* height);

// Input made at the display, as a person would make it: desktop sends it through the display
// server (so it comes back as the toolkit's events), headless goes straight to the input calls
// above. False when the backend cannot.
bool PlatHostSimulateKey(PlatWindow window, int32_t vk, bool down);
bool PlatHostSimulateButton(PlatWindow window, int32_t button, bool down, int32_t clientX,
                            int32_t clientY);
// The title bar's close button.
bool PlatHostSimulateClose(PlatWindow window);

// The window layer's self-check on the backend in use: paints a test pattern, compares what the
// display shows with it (writing that screenshot to outPng, a host path), makes keys, buttons and
// the close button at the display and checks the messages they give, answers a popup menu from
// the keyboard and shows the pattern full screen. Reasons for a failure go to stderr.
bool PlatWindowSelfTest(const char* outPng);
