// The key table: 300 records updated once per frame from the keyboard state and from the key and
// button messages counted during the frame. Records 0..31 are logical keys fed by several keys and
// buttons, 32 + v the virtual key v. Each record has edges for this frame, latches kept until a
// reader consumes them, and auto-repeat after 150 ms on the frame clock.
#pragma once
#include <cstdint>

#include "platform/plat_window.h"

constexpr int32_t kKeyRecordCount = 300;
constexpr int32_t kKeyVkBase = 32;  // record of virtual key v: kKeyVkBase + v
constexpr int32_t kKeyRepeatMs = 150;

// Logical records.
constexpr int32_t kKeyUp = 0;
constexpr int32_t kKeyRight = 1;
constexpr int32_t kKeyDown = 2;
constexpr int32_t kKeyLeft = 3;
constexpr int32_t kKeyCancel = 4;
constexpr int32_t kKeyDecide = 5;
constexpr int32_t kKeyLeftButton = 6;
constexpr int32_t kKeyRightButton = 7;
constexpr int32_t kKeySpace = 8;
constexpr int32_t kKeyPageUp = 9;
constexpr int32_t kKeyPageDown = 10;

// Record states.
constexpr uint8_t kKeyIgnored = 0;  // ignored until released (after a reset or a consume)
constexpr uint8_t kKeyIsUp = 1;
constexpr uint8_t kKeyIsDown = 2;
constexpr uint8_t kKeyRepeating = 3;

struct KeyRecord {
  uint8_t state;
  uint32_t time;         // frame clock at the press; in state 3 when repeating began
  uint8_t down;          // 1 while down in this frame
  uint8_t pressed;       // 1 in the frame of the press
  uint8_t released;      // 1 in the frame of the release
  uint32_t repeatTime;   // state 3: milliseconds since repeating began
  uint8_t pressLatch;    // 1 from a press until consumed
  uint8_t releaseLatch;  // 1 from a release until consumed
  uint8_t events;        // key and button messages counted this frame
  uint8_t consume;       // set by a reader: the next update clears latches, events and state
};

struct KeyState {
  uint8_t reset;  // 1: clear every record completely at the next update
  KeyRecord records[kKeyRecordCount];
};

extern KeyState gKeyState;
extern int32_t gCtrlState;  // 0 up, 1 pressed in this frame pass, 2 held
extern int32_t gShiftDown;  // 1 while Shift is held
// 0 pointer in the client area with the focus, 1 first frame after leaving that, 2 outside since
// longer, 3 over an open debug window or a text-input box.
extern int32_t gMouseFocus;

// The debugger's view of the buttons: held flags and the press-pending flags of the window
// procedure, all set from the buttons' state once per frame, and the last press and click places.
struct WinMouseView {
  int32_t leftHeld, rightHeld;
  int32_t leftPending, rightPending;
  int32_t leftPressX, leftPressY, leftClickX, leftClickY;
  int32_t rightPressX, rightPressY, rightClickX, rightClickY;
};
extern WinMouseView gMouseView;

void KeyUpdate(PlatWindow window, KeyState* keys);
// One WM_KEYDOWN/WM_KEYUP with its virtual key, or a left (1) or right (2) button message.
void KeyCountEvent(KeyState* keys, int32_t vk);
// 1 when the main window has the keyboard focus and the key (low 8 bits) is down now.
int32_t KeyIsDown(int32_t vk);
void KeyPollCtrlShift();
// 1 when a message window's edit box has the keyboard focus; filled in by the program's life
// (life/hooks.h), none counts as no edit box.
inline int32_t (*gKeyEditHasFocus)() = nullptr;
// The pointer's focus state: 0 over the client area of a focused window (or edit box), else 1
// on the first frame away and 2 after.
void WinMouseFocusState(int32_t* state);
// destination[i] = first j with source[j] == i, or 10000 when there is none.
void MathInvertPermutation(int32_t* destination, const int32_t* source, int32_t n);
