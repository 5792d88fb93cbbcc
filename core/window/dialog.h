// The routines the program's dialogs share: placing a dialog, keeping a resizable one within
// limits and its controls anchored to its edges, check boxes, and the list-view calls of the
// debugger's tables.
#pragma once
#include <cstdint>

#include "platform/plat_dialog.h"

// How one control follows a resizable dialog (in memory only, never saved).
struct DlgAnchor {
  int32_t width, height;
  int32_t leftToLeft, leftToRight, rightToLeft, rightToRight;
  int32_t topToTop, topToBottom, bottomToTop, bottomToBottom;
  PlatDialog dialog;
  int32_t id;
  int32_t kind;
};
static_assert(sizeof(DlgAnchor) == 13 * 4);

// The anchor kinds: what the control keeps while the dialog's size changes.
constexpr int32_t kDlgAnchorBottomRight = 0;  // size; right and bottom distances
constexpr int32_t kDlgAnchorBottomLeft = 1;   // size; left and bottom distances
constexpr int32_t kDlgAnchorStretch = 2;      // all four distances
constexpr int32_t kDlgAnchorTopWide = 3;      // left, top, right distances; height
constexpr int32_t kDlgAnchorLeftTall = 4;     // left, top, bottom distances; width
constexpr int32_t kDlgAnchorTopRight = 5;     // size; top and right distances
constexpr int32_t kDlgAnchorBottomWide = 6;   // left, right, bottom distances; height
constexpr int32_t kDlgAnchorRightTall = 7;    // top, bottom, right distances; width

// A list-view cell in the dialog's client pixels.
struct DlgCellRect {
  int32_t x, y, width, height;
};

// A dialog procedure by message kind: the handler of a kind acts on the message, which is then
// handled (1; a handled Close brings no Cancel after it); a kind without a handler is left to the
// dialog layer (0).
using DlgHandler = void (*)(const PlatDlgMsg& msg);
struct DlgHandlers {
  DlgHandler init = nullptr;
  DlgHandler command = nullptr;
  DlgHandler paint = nullptr;
  DlgHandler size = nullptr;
  DlgHandler sizing = nullptr;
  DlgHandler scroll = nullptr;
  DlgHandler close = nullptr;
};
int32_t DlgDispatch(const PlatDlgMsg& msg, const DlgHandlers& handlers);

// Mode 0 centres the dialog on the screen, 1 keeps its place, any other does nothing; then it is
// shown, topmost or not.
void WinCenterWindow(PlatDialog window, int32_t mode, int32_t topmost);
// The size limits of a border drag: width and height are raised to the minimum, then lowered to
// the maximum, and only the dragged edges (1 left, 2 right, 3 top, 4 top-left, 5 top-right,
// 6 bottom, 7 bottom-left, 8 bottom-right) move.
void DlgLimitSizing(int32_t edge, PlatRect* rect, int32_t minWidth, int32_t minHeight,
                    int32_t maxWidth, int32_t maxHeight);
// The control's rectangle in the dialog's client pixels, right and bottom inclusive.
void DlgGetItemRect(PlatDialog dialog, int32_t id, PlatRect* rect, int32_t hasCaption);
void DlgAnchorInit(PlatDialog dialog, int32_t id, DlgAnchor* anchor, int32_t hasCaption,
                   int32_t kind);
// Moves the control for a new client size by its anchor kind; another kind does nothing.
void DlgAnchorMove(int32_t clientWidth, int32_t clientHeight, const DlgAnchor* anchor);
void DlgSetCheck(PlatDialog dialog, int32_t id, int32_t checked);
// When id is the expected one: *out = its check state, result 1; else result 0.
int32_t DlgReadCheck(PlatDialog dialog, int32_t id, int32_t expectedId, int32_t* out);

void DlgListClear(PlatDialog dialog, int32_t id);
void DlgListSetStyle(PlatDialog dialog, int32_t id, int32_t checkBoxes);
void DlgListAddColumn(int32_t column, const char* title, int32_t width, PlatDialog dialog,
                      int32_t id);
// The first argument is not used. Returns the new row's index, -1 on failure.
int32_t DlgListInsertItem(int32_t unused, const char* text, int32_t item, int32_t data,
                          PlatDialog dialog, int32_t id);
void DlgListSetText(int32_t column, const char* text, int32_t item, int32_t data, PlatDialog dialog,
                    int32_t id);
void DlgListDeleteItem(int32_t item, PlatDialog dialog, int32_t id);
// Selects and focuses the item and scrolls it to `row` rows below the top row; row -1: as many
// rows as the list's height holds, less 4 (at least 0).
void DlgListSelectShow(int32_t item, PlatDialog dialog, int32_t id, int32_t row);
// Selects and focuses `select` (unless -1) and scrolls `item` to `row` rows below the top row.
void DlgListScrollTo(int32_t item, int32_t select, PlatDialog dialog, int32_t id, int32_t row);
int32_t DlgListIsSelected(int32_t item, PlatDialog dialog, int32_t id);
void DlgListSetSelected(int32_t item, PlatDialog dialog, int32_t id, int32_t selected);
int32_t DlgListCountSelected(PlatDialog dialog, int32_t id);
int32_t DlgListFirstSelected(PlatDialog dialog, int32_t id);
// 0 only for a row whose check box is clear; a row without a check box counts as checked.
int32_t DlgListIsChecked(int32_t item, PlatDialog dialog, int32_t id);
void DlgListSetChecked(int32_t item, PlatDialog dialog, int32_t id, int32_t checked);
// 1 with the cell in the dialog's client pixels; 0 when the item or a column is missing or a
// column before it (or it) has no width.
int32_t DlgListGetCellRect(int32_t item, int32_t column, PlatDialog dialog, int32_t id,
                           DlgCellRect* cell);
