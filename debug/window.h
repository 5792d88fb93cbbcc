// The debug window manager: the 32 slots of the modeless tool windows (20 used), their opening
// and closing, their saved layouts in the settings file, the per-frame refresh with its cell
// caches, and the snapping of a moved or sized window to the work area, the game window and the
// other tool windows.
#pragma once
#include <cstdint>
#include <string>

#include "core/config/settings.h"
#include "platform/plat_dialog.h"

constexpr int32_t kDbgSlotCount = 32;
constexpr int32_t kDbgSlotsUsed = 20;
constexpr int32_t kDbgListId = 1224;
constexpr int32_t kDbgStatusBarId = 50000;
constexpr int32_t kDbgSnapNear = 6;
constexpr int32_t kDbgSnapRectMax = 34;

// The slots.
constexpr int32_t kDbgSlotSysInfo = 0;
constexpr int32_t kDbgSlotFlagFirst = 1;  // flag window n in slot n + 1
constexpr int32_t kDbgSlotMessages = 11;
constexpr int32_t kDbgSlotExecPos = 12;
constexpr int32_t kDbgSlotGameInfo = 13;
constexpr int32_t kDbgSlotGrpStack = 14;
constexpr int32_t kDbgSlotCallStack = 15;
constexpr int32_t kDbgSlotSound = 16;
constexpr int32_t kDbgSlotSerialPdt = 17;
constexpr int32_t kDbgSlotSysCom = 18;
constexpr int32_t kDbgSlotMouse = 19;
constexpr int32_t kDbgSlotsChecked = 18;  // slots whose menu item carries a check mark

// One used slot: the menu command that opens it, its window template, and the window's own
// initialisation (columns, rows, first contents).
struct DbgWindowSlot {
  int32_t menuCommand;
  int32_t templateId;
  void (*init)(int32_t slot, PlatDialog window);
};
extern const DbgWindowSlot gDbgWindowSlots[kDbgSlotsUsed];

extern PlatDialog gDbgWindows[kDbgSlotCount];  // 0: closed
extern PlatRect gDbgWindowRects[kDbgSlotCount];

// The drag under way. The dragged window is a slot, kDbgDragMain for the game window or
// kDbgDragNone.
constexpr int32_t kDbgDragNone = -1;
constexpr int32_t kDbgDragMain = kDbgSlotCount;
constexpr int32_t kDbgDragMove = 0;
constexpr int32_t kDbgDragSize = 1;
struct DbgSnapDrag {
  int32_t phase;  // 0 idle, 1 drag continuing, 2 a moving or sizing message was just handled
  int32_t window;
  int32_t kind;  // kDbgDragMove, kDbgDragSize, -1 none
  int32_t offsetX, offsetY;
  int32_t width, height;
};
extern DbgSnapDrag gDbgSnapDrag;
extern PlatRect gDbgSnapRects[kDbgSnapRectMax];
extern int32_t gDbgSnapRectCount;

// A list column and its default width.
struct DbgColumn {
  const char* title;  // Shift-JIS
  int32_t width;
};

// The last value written into each cell of a refreshing window. A forced refresh fills every
// integer with the byte 0xA5 and marks every text as unknown, so that each cell is rewritten.
constexpr int32_t kDbgCacheCells = 256;
constexpr int32_t kDbgCacheForced = static_cast<int32_t>(0xA5A5A5A5u);
struct DbgRefreshCache {
  int32_t values[kDbgCacheCells];
  std::string texts[kDbgCacheCells];
  bool textKnown[kDbgCacheCells];
};
void DbgCacheForce(DbgRefreshCache* cache);
// True (and the value stored) when the cell's value differs from the one last stored.
bool DbgCacheChanged(DbgRefreshCache* cache, int32_t cell, int32_t value);
bool DbgCacheTextChanged(DbgRefreshCache* cache, int32_t cell, const char* text);

int32_t DbgToggleWindow(int32_t slot);
int32_t DbgIsWindowOpen(int32_t slot);
void DbgForgetWindow(int32_t slot);
void DbgSaveLayout(int32_t slot, int32_t open);
void DbgSaveLayouts();
void DbgCloseWindow(int32_t slot, int32_t open);
void DbgCloseAllWindows();
void DbgReopenWindows();
// The first frame of debug mode: the windows are no longer all hidden, and those the settings file
// left open open again.
void DbgOpenStoredWindows();
void DbgResetLayouts();
void DbgRefreshWindows(int32_t force);
int32_t DbgIsCursorOverWindow();
int32_t DbgCacheWindowRect(int32_t slot);
int32_t DbgEndSnap();

// The moving and sizing handlers of a tool window (slot) or of the game window (kDbgDragMain):
// the proposed outer rectangle in screen pixels, changed in place.
void DbgSnapMoving(int32_t window, int32_t edge, PlatRect* rect);
void DbgSnapSizingMsg(int32_t window, int32_t edge, PlatRect* rect);
// The snapping itself, against gDbgSnapRects: a moved rectangle keeps its size; a sized one
// moves only the dragged edges (edge as in a sizing message).
void DbgSnapRect(PlatRect* rect);
void DbgSnapSizing(PlatRect* rect, int32_t edge);

// What every window's initialisation shares: centred and shown, the list anchored to the four
// edges, the status bar, the columns (stored widths when the layout is in use), full-row
// selection. Then the window adds its rows and calls DbgWindowRestoreRows.
void DbgWindowInit(int32_t slot, PlatDialog window, const DbgColumn* columns, int32_t count);
// A row labelled in column 0 inserted before row (a null label stays empty).
void DbgWindowInsertRow(PlatDialog window, int32_t row, const char* label);
// Rows labelled in column 0 (null labels stay empty).
void DbgWindowAddRows(PlatDialog window, const char* const* labels, int32_t count);
// Numbered rows "000", "001", ... in column 0.
void DbgWindowAddNumberedRows(PlatDialog window, int32_t count);
// With a stored layout: the stored top row at the top and the stored row selected.
void DbgWindowRestoreRows(int32_t slot, PlatDialog window);
// Writes a cell of an open window's list (widening its column to the text where the window
// fits its columns).
void DbgWindowSetText(PlatDialog window, int32_t row, int32_t column, const char* text);
// A window opened with its default layout fits its columns from then on (called by its
// initialisation before its rows): each column widens to the widest text it is given, so no
// label or status is cut; the widths the author gave a window (a stored layout) stay as they
// are.
void DbgWindowFitColumns(int32_t slot);
