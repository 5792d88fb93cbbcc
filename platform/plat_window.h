// The window layer: one main window, its message queue, painting of a 32-bit picture, size and
// place, caption, full screen at 640 x 480, the pointer, the menu bar and the key state.
//
// Game code sees only this header. Both backends (headless and desktop) offer the same calls; the
// backend is chosen once at start-up (PlatWindowStartup). Texts are Shift-JIS, sizes in bytes
// including the NUL. Coordinates: client coordinates are relative to the top-left corner of the
// window's client area; screen coordinates to the top-left corner of the (virtual) screen.
#pragma once

#include <cstdint>

#include "platform/plat_sys.h"

// ---------------------------------------------------------------------------------------------
// Handles. 0 is "none".
using PlatWindow = int32_t;
using PlatMenu = int32_t;

// A rectangle; right and bottom are exclusive.
struct PlatRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

// ---------------------------------------------------------------------------------------------
// Virtual-key numbers. These values are facts the key tables and the scripts depend on.
constexpr int32_t PlatVkLeftButton = 0x01;
constexpr int32_t PlatVkRightButton = 0x02;
constexpr int32_t PlatVkMiddleButton = 0x04;
constexpr int32_t PlatVkBackspace = 0x08;
constexpr int32_t PlatVkTab = 0x09;
constexpr int32_t PlatVkEnter = 0x0D;
constexpr int32_t PlatVkShift = 0x10;
constexpr int32_t PlatVkCtrl = 0x11;
constexpr int32_t PlatVkAlt = 0x12;
constexpr int32_t PlatVkPause = 0x13;
constexpr int32_t PlatVkCapsLock = 0x14;
constexpr int32_t PlatVkEscape = 0x1B;
constexpr int32_t PlatVkSpace = 0x20;
constexpr int32_t PlatVkPageUp = 0x21;
constexpr int32_t PlatVkPageDown = 0x22;
constexpr int32_t PlatVkEnd = 0x23;
constexpr int32_t PlatVkHome = 0x24;
constexpr int32_t PlatVkLeft = 0x25;
constexpr int32_t PlatVkUp = 0x26;
constexpr int32_t PlatVkRight = 0x27;
constexpr int32_t PlatVkDown = 0x28;
constexpr int32_t PlatVkPrintScreen = 0x2C;
constexpr int32_t PlatVkInsert = 0x2D;
constexpr int32_t PlatVkDelete = 0x2E;
constexpr int32_t PlatVkDigit0 = 0x30;   // '0' to '9' are 0x30 to 0x39
constexpr int32_t PlatVkLetterA = 0x41;  // 'A' to 'Z' are 0x41 to 0x5A
constexpr int32_t PlatVkNumpad0 = 0x60;  // numeric pad 0 to 9 are 0x60 to 0x69
constexpr int32_t PlatVkMultiply = 0x6A;
constexpr int32_t PlatVkAdd = 0x6B;
constexpr int32_t PlatVkSubtract = 0x6D;
constexpr int32_t PlatVkDecimal = 0x6E;
constexpr int32_t PlatVkDivide = 0x6F;
constexpr int32_t PlatVkF1 = 0x70;  // F1 to F24 are 0x70 to 0x87
constexpr int32_t PlatVkNumLock = 0x90;
constexpr int32_t PlatVkScrollLock = 0x91;
constexpr int32_t PlatVkLeftShift = 0xA0;
constexpr int32_t PlatVkRightShift = 0xA1;
constexpr int32_t PlatVkLeftCtrl = 0xA2;
constexpr int32_t PlatVkRightCtrl = 0xA3;
constexpr int32_t PlatVkLeftAlt = 0xA4;
constexpr int32_t PlatVkRightAlt = 0xA5;
constexpr int32_t PlatVkSemicolon = 0xBA;
constexpr int32_t PlatVkEquals = 0xBB;
constexpr int32_t PlatVkComma = 0xBC;
constexpr int32_t PlatVkMinus = 0xBD;
constexpr int32_t PlatVkPeriod = 0xBE;
constexpr int32_t PlatVkSlash = 0xBF;
constexpr int32_t PlatVkBackquote = 0xC0;
constexpr int32_t PlatVkLeftBracket = 0xDB;
constexpr int32_t PlatVkBackslash = 0xDC;
constexpr int32_t PlatVkRightBracket = 0xDD;
constexpr int32_t PlatVkQuote = 0xDE;

// ---------------------------------------------------------------------------------------------
// Messages.
enum class PlatMsgKind : uint32_t {
  None = 0,
  Create,         // sent during PlatWindowCreate, before it returns
  Destroy,        // only ever posted by the game; the window layer never destroys a window itself
  Close,          // the user asked to close (title-bar button, Alt+F4)
  Quit,           // posted by PlatPostQuit; value = exit code; never dispatched to a window
  Paint,          // made by the queue when it is empty and part of the client area is invalid
  Activate,       // value 1 activated, 0 deactivated
  Move,           // x, y = screen position of the client area's top-left corner
  Size,           // x, y = new client width and height
  KeyDown,        // value = virtual key
  KeyUp,          // value = virtual key
  SysKeyDown,     // a key pressed while Alt is held, and Alt itself; value = virtual key
  SysKeyUp,       // value = virtual key
  Char,           // value = Shift-JIS character: one byte, or lead byte << 8 | trail byte
  MouseMove,      // x, y = client position
  ButtonDown,     // value = PlatButton, x, y = client position
  ButtonUp,       // value = PlatButton, x, y = client position
  ButtonDouble,   // second press of a double click (classes with PlatClassDoubleClicks only)
  Wheel,          // value = signed delta, 120 per notch, above 0 forward; x, y = client position
  Command,        // value = menu item id
  SetCursor,      // the pointer moved over the window: value 1 over the client area, else 0
  DisplayChange,  // x, y = the screen's new width and height
  User,           // free for the game: value, x, y as posted
  Dialog,         // news for a dialog's procedure (plat_dialog.h); PlatDispatchMessage hands it on
};

// The button numbers of ButtonDown, ButtonUp and ButtonDouble.
constexpr int32_t PlatButtonLeft = 1;
constexpr int32_t PlatButtonRight = 2;
constexpr int32_t PlatButtonMiddle = 3;

struct PlatMsg {
  PlatWindow window;
  PlatMsgKind kind;
  int32_t value;
  int32_t x;
  int32_t y;
  uint32_t time;  // tick when the message was queued
};

// The window procedure: receives every message of its window; the result goes back to the sender.
using PlatWindowProc = int32_t (*)(const PlatMsg& msg);

// ---------------------------------------------------------------------------------------------
// Backend start-up.
// Starts the window layer on a backend (normally the one PlatInit chose). Desktop fails (false)
// when no display can be opened.
bool PlatWindowStartup(PlatBackend backend);
// Closes every window and menu and forgets the queue.
void PlatWindowShutdown();
PlatBackend PlatWindowBackendInUse();

// ---------------------------------------------------------------------------------------------
// Windows.

// Style bits (fixed numbers stored settings and callers rely on; the size calculations only look
// at caption, child and visible).
constexpr uint32_t PlatStylePopup = 0x80000000u;
constexpr uint32_t PlatStyleChild = 0x40000000u;
constexpr uint32_t PlatStyleVisible = 0x10000000u;
constexpr uint32_t PlatStyleCaption = 0x00C00000u;
constexpr uint32_t PlatStyleSysMenu = 0x00080000u;
constexpr uint32_t PlatStyleMinimizeBox = 0x00020000u;
// Class style bit: a second press soon after the first arrives as ButtonDouble.
constexpr uint32_t PlatClassDoubleClicks = 0x0008u;

struct PlatWindowDesc {
  const char* className;  // Shift-JIS; used for the single-instance search
  const char* title;      // Shift-JIS caption
  uint32_t classStyle;
  uint32_t style;
  int32_t x, y, width, height;  // outer rectangle in screen coordinates
  PlatWindowProc proc;
};

// Creates a window, calls its procedure with Create (msg.window already holds the new handle)
// and returns the handle, or 0 on failure. The window is shown only with PlatStyleVisible.
PlatWindow PlatWindowCreate(const PlatWindowDesc& desc);
// Forgets a window without sending it anything (the game tears itself down on Destroy).
void PlatWindowRelease(PlatWindow window);
bool PlatWindowExists(PlatWindow window);
void PlatWindowShow(PlatWindow window, bool show);
bool PlatWindowIsVisible(PlatWindow window);

enum class PlatZOrder : int32_t { Keep = 0, Topmost = 1, NotTopmost = 2 };
// Moves and sizes the window's outer rectangle (screen coordinates); a new place is sent to the
// procedure as Move and a new client size as Size before the call returns.
void PlatWindowSetPos(PlatWindow window, int32_t x, int32_t y, int32_t width, int32_t height,
                      PlatZOrder z, bool show);
void PlatWindowGetRect(PlatWindow window, PlatRect* outer);
void PlatWindowGetClientSize(PlatWindow window, int32_t* width, int32_t* height);
// Turns a client rectangle into the outer rectangle of a window of that style (with or without
// a menu bar).
void PlatWindowAdjustRect(PlatRect* rect, uint32_t style, bool menu);
void PlatWindowClientToScreen(PlatWindow window, int32_t* x, int32_t* y);
void PlatWindowScreenToClient(PlatWindow window, int32_t* x, int32_t* y);

void PlatWindowSetCaption(PlatWindow window, const char* sjis);
// Copies the caption (at most size - 1 bytes and the NUL); returns its length.
int32_t PlatWindowGetCaption(PlatWindow window, char* out, int32_t size);

// Keyboard focus and stacking.
bool PlatWindowHasFocus(PlatWindow window);
void PlatWindowSetFocus(PlatWindow window);
void PlatWindowToFront(PlatWindow window);

// Sizes of the screen and of window parts.
struct PlatMetrics {
  int32_t screenWidth;  // 640 x 480 while full screen is on
  int32_t screenHeight;
  int32_t captionHeight;  // title bar
  int32_t frameWidth;     // border around a window with a caption, each side
  int32_t frameHeight;
  int32_t menuHeight;  // one row of menu bar
};
void PlatGetMetrics(PlatMetrics* out);

// Full screen at 640 x 480: the screen then reports 640 x 480 (the desktop backend fills the
// monitor with the window and scales it; the display's own mode never changes). A change posts
// DisplayChange to every window. Returns false when the switch failed.
bool PlatDisplaySwitch640(bool on);
bool PlatDisplayIs640();

// Single instance: true when a running copy has a window whose class name begins with prefix;
// that copy is asked to bring its window to the front.
bool PlatInstanceRaise(const char* classPrefix);

// ---------------------------------------------------------------------------------------------
// The message queue (one, for the main thread).
void PlatPostMessage(PlatWindow window, PlatMsgKind kind, int32_t value, int32_t x = 0,
                     int32_t y = 0);
void PlatPostQuit(int32_t exitCode);
// Looks for a message without waiting (the backend's own events are taken in first). With remove
// the message leaves the queue. A Paint is made when nothing else is queued and a window has an
// invalid area; it comes back (even after a removing peek) until the window is painted
// (PlatPaintBegin) or the Paint is dispatched, so a loop that takes messages must dispatch them.
bool PlatPeekMessage(PlatMsg* out, bool remove);
// Waits for a message and takes it; false for Quit (out->value holds the exit code).
bool PlatGetMessage(PlatMsg* out);
// Waits until a message is there. Headless: a wait ends the frame (PlatFrameEnd), so scripted
// input and the frame limit go on while a modal loop waits.
void PlatWaitMessage();
// The frame loop's rest while nothing on its screen can change. PlatRestPossible is true where
// the loop may rest: on the desktop backend once the runner has no frame count to reach and no
// scripted input left to deliver (a headless run moves its clock frame by frame and never
// rests). PlatRestUntilInput waits until a message is there (input, a posted message, a paint)
// or ms have passed; it returns at once when a message is already queued or no rest is possible.
bool PlatRestPossible();
void PlatRestUntilInput(uint32_t ms);
// Calls the procedure of msg.window; 0 for a window that does not exist.
int32_t PlatDispatchMessage(const PlatMsg& msg);
// Calls a window's procedure at once with a made-up message.
int32_t PlatSendMessage(PlatWindow window, PlatMsgKind kind, int32_t value, int32_t x = 0,
                        int32_t y = 0);
// What a procedure does with a message it leaves alone: Alt+F4 (SysKeyDown F4) posts Close;
// everything else is ignored. Returns 0.
int32_t PlatDefaultProc(const PlatMsg& msg);

// ---------------------------------------------------------------------------------------------
// Painting. Pictures are 32-bit, bytes blue, green, red and a fourth that painting ignores, rows
// top-down, stride bytes apart.
struct PlatImage {
  const uint8_t* pixels;
  int32_t width;
  int32_t height;
  int32_t stride;
};

// Marks part of the client area (whole client for null) as needing paint.
void PlatWindowInvalidate(PlatWindow window, const PlatRect* rect);
// Starts painting: the invalid area becomes the clip of the following paint calls and the window
// counts as valid again. bounds (may be null) receives the invalid area's bounding rectangle.
void PlatPaintBegin(PlatWindow window, PlatRect* bounds);
void PlatPaintEnd(PlatWindow window);
// Copies w x h pixels from (srcX, srcY) of the picture to client (dstX, dstY), unscaled. Parts of
// the rectangle outside the picture are not drawn.
void PlatPaintCopy(PlatWindow window, const PlatImage& image, int32_t srcX, int32_t srcY, int32_t w,
                   int32_t h, int32_t dstX, int32_t dstY);
// Stretches the source rectangle onto the destination rectangle, nearest pixel. The source may
// reach outside the picture: those pixels are black. Sizes at or below 0 draw nothing.
void PlatPaintStretch(PlatWindow window, const PlatImage& image, int32_t srcX, int32_t srcY,
                      int32_t srcW, int32_t srcH, int32_t dstX, int32_t dstY, int32_t dstW,
                      int32_t dstH);
// The window's client area as last painted (BGRA, top-down, stride width x 4); null when the
// window does not exist or has no area.
const uint8_t* PlatWindowImage(PlatWindow window, int32_t* width, int32_t* height);

// A child area of the client area that shows pictures of its own (a movie plays there): the
// window's painting leaves it alone, as a child window's parent does. Showing copies the picture
// (rect's size, BGRA, top-down) into the area; a window has at most one child area, and showing
// another moves it. Hiding gives the area back and invalidates it.
void PlatWindowShowChild(PlatWindow window, const PlatRect& rect, const PlatImage& image);
void PlatWindowHideChild(PlatWindow window);
// The child area's rectangle; false when the window shows none.
bool PlatWindowGetChild(PlatWindow window, PlatRect* rect);

// ---------------------------------------------------------------------------------------------
// The pointer.

// Counts show requests up and hide requests down (starting at 0); the pointer is visible over the
// window while the count is 0 or more. Returns the new count.
int32_t PlatCursorShowCount(bool show);
// Puts the pointer at a screen position; false when the backend cannot move it.
bool PlatCursorSetPos(int32_t screenX, int32_t screenY);
// The pointer's screen position; false when it is unknown.
bool PlatCursorGetPos(int32_t* screenX, int32_t* screenY);
// The pointer shows the arrow, or the game's picture (PlatCursorSetImage).
enum class PlatCursorShape : int32_t { Arrow, Image };

// Pointer pictures of the game's own: BGRA rows top-down, the fourth byte 0 transparent and 255
// opaque, at most 128 x 128, with the hot spot inside. A handle is a small number; 0 is none.
using PlatCursor = int32_t;
PlatCursor PlatCursorCreate(const uint8_t* bgra, int32_t width, int32_t height, int32_t hotX,
                            int32_t hotY);
void PlatCursorDestroy(PlatCursor cursor);
// Shows a picture as the pointer over the window (shape Image); 0 goes back to the arrow.
void PlatCursorSetImage(PlatCursor cursor);
PlatCursor PlatCursorGetImage();

// ---------------------------------------------------------------------------------------------
// Text entries: single-line text fields laid over a window's client area at client pixels (not
// scaled with the picture), each with its own colours and font. The player types into the one
// with the keyboard focus; while one has it, the window gets no key or character messages, and a
// click inside an entry goes to the entry, not the window. Headless: the input file's characters,
// Backspace and Tab go to the focused entry, and a click inside one gives it the focus (outside,
// the focus goes back to the window). Texts are Shift-JIS, kept to maxBytes on a whole character.
using PlatEntry = int32_t;
enum class PlatEntryEvent : int32_t {
  FocusIn = 0,   // other: the entry that had the focus, 0 none
  FocusOut = 1,  // other: the entry that gets it, 0 none
  Tab = 2,       // Tab pressed in the entry (the key goes no further); other: 1 with Shift held
};
using PlatEntryProc = void (*)(PlatEntry entry, PlatEntryEvent event, int32_t other);
struct PlatEntryDesc {
  int32_t x, y, width, height;  // client pixels
  uint32_t textRgb;             // 0xRRGGBB
  uint32_t backRgb;
  const char* face;  // Shift-JIS face name
  int32_t fontPixels;
  int32_t maxBytes;  // longest text, without the NUL
  int32_t id;        // the caller's own number
  PlatEntryProc proc;
};
// 0 when the window does not exist, the size is empty or no slot is free.
PlatEntry PlatEntryCreate(PlatWindow parent, const PlatEntryDesc& desc);
void PlatEntryDestroy(PlatEntry entry);
void PlatEntrySetText(PlatEntry entry, const char* sjis);
// Copies at most size - 1 bytes (whole characters) and the NUL; returns the length copied.
int32_t PlatEntryGetText(PlatEntry entry, char* out, int32_t size);
// Moves the keyboard focus into an entry (0: back to the window); the procedures hear of it.
void PlatEntrySetFocus(PlatEntry entry);
PlatEntry PlatEntryFocus();
// The entry's rectangle in screen pixels; false without it.
bool PlatEntryGetRect(PlatEntry entry, PlatRect* screen);

// ---------------------------------------------------------------------------------------------
// Keys: the state the keyboard and the buttons are in now, by virtual key.
bool PlatKeyIsDown(int32_t vk);
// 256 bytes: bit 7 set while the key is down, bit 0 toggled by each press.
void PlatKeyGetState(uint8_t state[256]);

// ---------------------------------------------------------------------------------------------
// Menu bars, built from a template: a flat list in which Popup opens a sub-menu (its text is the
// popup's title) that the matching End closes. Items carry an id, which Command messages report.
enum class PlatMenuEntry : uint8_t { Item = 0, Separator = 1, Popup = 2, End = 3 };
constexpr uint32_t PlatMenuChecked = 1u;
constexpr uint32_t PlatMenuGrayed = 2u;
// The item stands for a state the program checks and clears: the desktop shows it with a check
// box, checked or not; an item without it shows none.
constexpr uint32_t PlatMenuCheckable = 4u;

struct PlatMenuTemplate {
  PlatMenuEntry entry;
  int32_t id;
  const char* text;  // Shift-JIS; "&" marks the access key; a tab separates the accelerator text
  uint32_t flags;    // PlatMenuChecked, PlatMenuGrayed, PlatMenuCheckable
};

// Builds a menu; 0 when the template is malformed (unbalanced Popup/End, more items than fit).
PlatMenu PlatMenuCreate(const PlatMenuTemplate* items, int32_t count);
void PlatMenuDestroy(PlatMenu menu);
// Attaches a menu as the window's menu bar (0 detaches); the client area shrinks or grows by the
// bar, keeping the outer rectangle (Size is sent before the call returns).
void PlatWindowSetMenu(PlatWindow window, PlatMenu menu);
PlatMenu PlatWindowGetMenu(PlatWindow window);
// Each returns the item's flags before the change, or -1 when no item has that id.
int32_t PlatMenuCheck(PlatMenu menu, int32_t id, bool checked);
int32_t PlatMenuEnable(PlatMenu menu, int32_t id, bool enabled);
int32_t PlatMenuGetFlags(PlatMenu menu, int32_t id);
// Copies an item's text; returns its length, or -1 when no item has that id.
int32_t PlatMenuGetText(PlatMenu menu, int32_t id, char* out, int32_t size);
bool PlatMenuSetText(PlatMenu menu, int32_t id, const char* sjis);
// Shows a menu as a popup at a screen position and waits until the player chooses or dismisses
// it (its own loop; the frame passes stop meanwhile). The menu's top-level entries are the
// popup's items, its Popups open sub-menus. Returns the chosen item's id, 0 when none was.
// Headless: answered from the scripted popup answers (0 when none is queued).
int32_t PlatMenuTrackPopup(PlatWindow owner, PlatMenu menu, int32_t screenX, int32_t screenY);

// ---------------------------------------------------------------------------------------------
// The frame boundary: the game calls this at the end of every frame pass. Headless steps the
// virtual clock, delivers the next frame's scripted input, writes the screenshots due and, after
// the last frame, posts Destroy to the main window (the player quits without being asked).
void PlatFrameEnd();
