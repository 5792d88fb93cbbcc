// The window model both backends share: windows, the queue, invalid areas, window images, menus,
// key state and pointer. Headless is the model alone; the desktop backend mirrors it into GTK
// through a presenter and feeds the toolkit's events back through plat_window_host.h.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/plat_window.h"

constexpr int32_t kWinSlots = 16;         // windows alive at once
constexpr int32_t kWinMenuSlots = 32;     // menus alive at once
constexpr int32_t kWinMenuItems = 512;    // entries of one menu template
constexpr int32_t kWinTextSize = 512;     // caption and menu texts, bytes with the NUL
constexpr int32_t kWinInvalidMax = 64;    // invalid rectangles kept before they merge into one
constexpr int32_t kWinCursorSlots = 512;  // pointer pictures alive at once
constexpr int32_t kWinCursorSide = 128;   // largest pointer picture

struct WinSlot {
  bool used;
  char className[260];
  char caption[kWinTextSize];
  uint32_t classStyle;
  uint32_t style;
  PlatWindowProc proc;
  PlatRect outer;  // screen coordinates
  int32_t clientWidth;
  int32_t clientHeight;
  bool visible;
  bool topmost;
  PlatMenu menu;
  std::vector<uint8_t> image;       // client area, BGRA, stride clientWidth x 4
  std::vector<PlatRect> invalid;    // client coordinates, clipped, never empty rectangles
  std::vector<PlatRect> paintClip;  // the invalid area taken by PlatPaintBegin
  bool painting;
  bool childShown;  // a child area covers `child`: painting leaves it alone
  PlatRect child;
  uint32_t
      paintsTaken;  // PlatPaintBegin calls so far (a dispatched Paint sees whether it was taken)
  void* host;       // the presenter's own record
};

struct WinMenuNode {
  PlatMenuEntry entry;  // Item, Separator or Popup (End entries are not kept)
  int32_t id;
  int32_t parent;  // index of the Popup it lies in, -1 at the top
  uint32_t flags;
  char text[kWinTextSize];
};

struct WinMenuSlot {
  bool used;
  std::vector<WinMenuNode> nodes;
  void* host;
};

// What the desktop backend does when the model changes; every hook may be null.
struct WinPresenter {
  void (*windowCreated)(PlatWindow window);
  void (*windowReleased)(PlatWindow window);
  void (*windowChanged)(PlatWindow window);  // place, size, visibility, caption, stacking, menu
  void (*imageChanged)(PlatWindow window, const PlatRect& rect);
  void (*menuChanged)(PlatMenu menu);  // checks, enabled states and texts
  // Whether the item of a menu shown as a bar shows a check box; false when it is not shown.
  bool (*itemShowsCheck)(PlatMenu menu, int32_t id, bool* shows);
  void (*menuReleased)(PlatMenu menu);
  void (*pump)(bool wait);  // take the toolkit's pending events in; with wait, sleep for one
  bool (*warpPointer)(int32_t screenX, int32_t screenY);
  void (*cursorChanged)();
  bool (*displaySwitch)(bool on);
  bool (*raiseOther)(const char* classPrefix);
  void (*claimClass)(const char* className);
  void (*releaseClass)(const char* className);
  void (*toFront)(PlatWindow window);
  // What the display shows of the client area (BGRA, stride width x 4).
  bool (*grab)(PlatWindow window, std::vector<uint8_t>* bgra, int32_t* width, int32_t* height);
  void (*wake)();  // a message was posted: end a pump that waits
  int32_t (*trackPopup)(PlatWindow owner, PlatMenu menu, int32_t screenX, int32_t screenY);
  void (*cursorReleased)(PlatCursor cursor);
  bool (*simulateKey)(PlatWindow window, int32_t vk, bool down);
  bool (*simulateButton)(PlatWindow window, int32_t button, bool down, int32_t x, int32_t y);
  bool (*simulateClose)(PlatWindow window);
  void (*shutdown)();
  void (*entryChanged)(PlatEntry entry);  // made, or its text or focus changed by the game
  void (*entryReleased)(PlatEntry entry);
  // Sleep until the toolkit has an event or a message is posted, at most ms.
  void (*rest)(uint32_t ms);
};

struct WinCursorSlot {
  bool used;
  int32_t width, height, hotX, hotY;
  std::vector<uint8_t> pixels;  // BGRA
  void* host;
};

extern WinSlot gWinSlots[kWinSlots];
extern WinCursorSlot gWinCursors[kWinCursorSlots];
extern WinMenuSlot gWinMenus[kWinMenuSlots];

void WinModelSetPresenter(const WinPresenter* presenter);
const WinPresenter* WinModelPresenter();
// The slot of a window handle, or null.
WinSlot* WinModelSlot(PlatWindow window);
WinMenuSlot* WinModelMenu(PlatMenu menu);
// A popup menu answered, from the scripted answers (headless) or by the player (the desktop): its
// entries as shown and the id it gave.
struct WinPopupShown {
  std::vector<WinMenuNode> nodes;
  int32_t answer;
};
// The popups answered since the last call, oldest first (at most 64 are kept); the list empties.
std::vector<WinPopupShown> WinModelTakePopups();
// Whether the pointer is to be shown now (count and shape live in the model).
bool WinModelCursorVisible();
PlatCursorShape WinModelCursorShape();
WinCursorSlot* WinModelCursor(PlatCursor cursor);
PlatCursor WinModelCursorImage();
// A key pressed or let go as the keyboard state records it, whoever takes the key: the desktop
// calls it for a key its text entry takes, PlatInputKey for every key.
void WinKeyTableSet(int32_t vk, bool down);
// The desktop presenter reports the real screen and window-part sizes.
void WinModelSetMetrics(const PlatMetrics& metrics);
// Ends the game the orderly way, once: the main window (the first) is told to go away, Destroy
// with the exit code, as the player's quit without a question (an end signal, the display lost,
// the main window destroyed from outside); one line on the error stream says why. Nothing before
// a window exists: the next call tries again.
void WinModelAskEnd(int32_t exitCode, const char* why);
// Drops every queued message of a handle (a window or a dialog going away).
void WinModelForget(int32_t handle);
// The desktop found the client area's top-left corner at a screen position (the window manager
// placed it): the outer rectangle follows, with Move when it changed. Nothing is presented back.
void WinModelPlaced(PlatWindow window, int32_t clientScreenX, int32_t clientScreenY);

// ---- Text entries (entry.cpp).
constexpr int32_t kWinEntrySlots = 32;
struct WinEntrySlot {
  bool used;
  PlatWindow parent;
  PlatEntryDesc desc;  // desc.face points at face
  char face[64];
  std::vector<char> text;  // Shift-JIS, no NUL
  void* host;
};
extern WinEntrySlot gWinEntries[kWinEntrySlots];
WinEntrySlot* WinEntry(PlatEntry entry);
// The player's input while an entry has the focus: true when the entry took it (the window
// then gets nothing). Click: client position of the window; inside an entry it takes the focus,
// outside the focus goes back to the window (and the click goes on).
bool WinEntryTakeKey(int32_t vk, bool down, bool shiftHeld);
bool WinEntryTakeChar(int32_t sjisChar);
bool WinEntryTakeClick(PlatWindow window, int32_t clientX, int32_t clientY, bool down);
// Whether an entry over the window holds the keyboard focus (the window itself then lacks it).
bool WinEntryHoldsFocus(PlatWindow window);
// The desktop's entry changed its text or focus itself: the model follows, procedures hear of a
// focus change.
void WinEntryTyped(PlatEntry entry, const char* sjis);
void WinEntryFocused(PlatEntry entry);
void WinEntryTab(PlatEntry entry, bool shiftHeld);
// Draws the entries of a window over its client picture (BGRA, stride width x 4) as they show
// on the screen: the back colour, the text from the left in the entry's face and colour.
void WinEntryDraw(PlatWindow window, uint8_t* bgra, int32_t width, int32_t height);
// Destroys every entry (and those of a window going away).
void WinEntryReset();
void WinEntryForgetWindow(PlatWindow window);
