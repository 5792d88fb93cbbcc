// The dialog layer: modal and modeless dialogs built from templates of the game's own (control
// kinds, ids, places and sizes in dialog units, Shift-JIS texts), a dialog procedure that
// receives the layer's message records, and the controls the game's dialogs use: statics and
// pictures, push buttons, check boxes, radio buttons, group boxes, edit fields, trackbars, list
// and combo boxes, list views in report mode, status bars, up-down controls and scroll bars.
//
// Both backends keep the same model of every dialog (what the game sets and reads is never the
// toolkit's): the desktop backend shows it with GTK widgets, the headless one answers it from
// the input file (docs/headless.md) and can draw it into a picture. Texts are Shift-JIS; a
// control is named by its dialog and its id. Coordinates of controls are client pixels of the
// dialog unless a call says screen.
#pragma once

#include <cstdint>

#include "platform/plat_window.h"

// A dialog handle; 0 is none. Dialog handles never equal window handles, but messages for a
// dialog travel through the window layer's queue and PlatDispatchMessage hands them on.
using PlatDialog = int32_t;

// ---------------------------------------------------------------------------------------------
// Templates.
enum class PlatCtl : uint8_t {
  Static,     // a text (or an etched line, a frame)
  Picture,    // an area showing a 32-bit picture the game paints (PlatDialogPaintImage)
  Button,     // push button
  Check,      // check box that toggles itself
  Radio,      // radio button that checks itself and clears the others of its group
  Group,      // group box with a title
  Edit,       // text field
  Trackbar,   // slider with a range and ticks
  ListBox,    // a list of texts, one selected
  ComboBox,   // a drop-down list of texts, one selected
  ListView,   // a table in report mode: columns, rows with item data, selection, check boxes
  StatusBar,  // a strip at the bottom of the client area (made by PlatDialogAddStatusBar)
  UpDown,     // two arrows stepping a number, shown in a buddy edit field
  ScrollBar,  // a scroll bar the game moves itself
};

// Style bits of every control.
constexpr uint32_t PlatCsHidden = 1u << 0;
constexpr uint32_t PlatCsDisabled = 1u << 1;
constexpr uint32_t PlatCsGroup = 1u << 2;  // a radio button that starts a new group
// Statics and group boxes.
constexpr uint32_t PlatCsCenter = 1u << 8;  // centred text (a group box: centred title)
constexpr uint32_t PlatCsRight = 1u << 9;
constexpr uint32_t PlatCsSunken = 1u << 10;  // statics and pictures: a sunken edge
constexpr uint32_t PlatCsBlackFrame = 1u << 11;
constexpr uint32_t PlatCsWhiteFrame = 1u << 12;
constexpr uint32_t PlatCsEtchedHorz = 1u << 13;  // an etched line along the top
constexpr uint32_t PlatCsEtchedVert = 1u << 14;  // an etched line along the left
// Push buttons.
constexpr uint32_t PlatCsDefault = 1u << 8;  // Enter in the dialog chooses this button
// Edit fields.
constexpr uint32_t PlatCsMultiLine = 1u << 8;
constexpr uint32_t PlatCsBorder = 1u << 9;
constexpr uint32_t PlatCsAutoScroll = 1u << 10;
constexpr uint32_t PlatCsReadOnly = 1u << 11;
constexpr uint32_t PlatCsAcceptFiles = 1u << 15;  // files dropped on the field reach DropFiles
// Trackbars and scroll bars.
constexpr uint32_t PlatCsVertical = 1u << 8;
constexpr uint32_t PlatCsTicksBoth = 1u << 9;  // trackbar: ticks on both sides
constexpr uint32_t PlatCsTicksTop = 1u << 10;  // trackbar: ticks above (left when vertical)
// List views.
constexpr uint32_t PlatCsSingleSel = 1u << 8;
constexpr uint32_t PlatCsNoHeader = 1u << 9;

struct PlatCtlTemplate {
  PlatCtl kind;
  int32_t id;          // -1 for a control that is never addressed
  const char* text;    // Shift-JIS; null counts as empty
  int16_t x, y, w, h;  // dialog units, relative to the client area
  uint32_t style;
};

// Dialog style bits.
constexpr uint32_t PlatDsCaption = 1u << 0;    // a title bar
constexpr uint32_t PlatDsCloseBox = 1u << 1;   // the title bar's close button
constexpr uint32_t PlatDsResizable = 1u << 2;  // a sizing border
constexpr uint32_t PlatDsVisible = 1u << 3;    // a modeless dialog shows itself at creation
constexpr uint32_t PlatDsToolWindow = 1u << 4;

struct PlatDialogTemplate {
  int32_t id;           // the resource number (logs, the input file's selectors)
  const char* caption;  // Shift-JIS
  int16_t w, h;         // client area in dialog units
  uint32_t style;
  const char* fontFace;  // Shift-JIS face name; its metrics turn dialog units into pixels
  int32_t fontPoints;
  const PlatCtlTemplate* controls;
  int32_t count;
};

// ---------------------------------------------------------------------------------------------
// Messages to the dialog procedure.
enum class PlatDlgMsgKind : uint8_t {
  Init,       // before the dialog is first shown; value = the creation parameter
  Command,    // id = control, code = notification (below)
  Notify,     // id = list view, code = notification (below); value = item
  Scroll,     // id = trackbar, scroll bar or up-down; code = request; value = position; x = 1
              // for a vertical control, 0 for a horizontal one
  Sizing,     // the user drags the border: code = edge (1 left, 2 right, 3 top, 4 top-left,
              // 5 top-right, 6 bottom, 7 bottom-left, 8 bottom-right); *rect = the proposed outer
              // rectangle in screen pixels, which the procedure may change in place
  Size,       // x, y = the new client width and height
  Moving,     // the user drags the caption: code = 0; *rect as for Sizing
  Move,       // x, y = the client area's new top-left corner in screen pixels
  Close,      // the close button; a procedure that returns 0 gets Command id 2 (Cancel) after it
  Timer,      // id = the timer
  Paint,      // the dialog's own area is to be drawn again (PlatDialogPaintImage with id 0)
  DropFiles,  // files dropped on an edit field with PlatCsAcceptFiles: id = the field, value =
              // how many (PlatDialogDroppedFile reads them while the message is handled)
};

// Command notifications.
constexpr int32_t kPlatBnClicked = 0;  // button, check box, radio button
constexpr int32_t kPlatSelChange = 1;  // list box or combo box selection made by the user
constexpr int32_t kPlatEnSetFocus = 0x100;
constexpr int32_t kPlatEnKillFocus = 0x200;
constexpr int32_t kPlatEnChange = 0x300;  // edit field text changed by the user
// Notify notifications of list views.
constexpr int32_t kPlatNmClick = -2;           // value = the item clicked, -1 none
constexpr int32_t kPlatLvnItemChanged = -101;  // value = item; x = old state, y = new state
constexpr int32_t kPlatLvnKeyDown = -155;      // x = virtual key, y = flags (0x4000: repeat)
constexpr int32_t kPlatLvnEndScroll = -181;    // the user scrolled the rows
// Scroll requests (trackbars, scroll bars, up-down controls).
constexpr int32_t kPlatScrollLineUp = 0;
constexpr int32_t kPlatScrollLineDown = 1;
constexpr int32_t kPlatScrollPageUp = 2;
constexpr int32_t kPlatScrollPageDown = 3;
constexpr int32_t kPlatScrollThumbPos = 4;
constexpr int32_t kPlatScrollThumbTrack = 5;
constexpr int32_t kPlatScrollTop = 6;
constexpr int32_t kPlatScrollBottom = 7;
constexpr int32_t kPlatScrollEnd = 8;

struct PlatDlgMsg {
  PlatDialog dialog;
  PlatDlgMsgKind kind;
  int32_t id;
  int32_t code;
  int32_t value;
  int32_t x, y;
  PlatRect* rect;  // Sizing and Moving only
};

// Returns non-zero for a message it handled (Close: no Cancel follows).
using PlatDialogProc = int32_t (*)(const PlatDlgMsg& msg);

// ---------------------------------------------------------------------------------------------
// Dialogs.

// Runs a modal dialog: creates it (Init), shows it and takes messages until PlatDialogEnd, then
// destroys it and returns the end code. The owner takes no input meanwhile and the caller's
// frame loop stands still; a Quit or a Destroy met meanwhile ends the dialog with 0 and is left
// in the queue for the caller. -1 when the dialog cannot be made.
int32_t PlatDialogRun(const PlatDialogTemplate& tmpl, PlatWindow owner, PlatDialogProc proc,
                      int32_t param);
// Creates a modeless dialog (Init before it returns); hidden unless the template has
// PlatDsVisible. 0 when it cannot be made (the procedure may end it in Init: 0 as well).
PlatDialog PlatDialogCreate(const PlatDialogTemplate& tmpl, PlatWindow owner, PlatDialogProc proc,
                            int32_t param);
// Ends a dialog: a modal one leaves its loop with the result; a modeless one is destroyed as
// soon as its procedure returns.
void PlatDialogEnd(PlatDialog dialog, int32_t result);
void PlatDialogDestroy(PlatDialog dialog);
bool PlatDialogExists(PlatDialog dialog);
// The template's resource number, 0 for no dialog.
int32_t PlatDialogTemplateId(PlatDialog dialog);

void PlatDialogShow(PlatDialog dialog, bool show);
bool PlatDialogIsVisible(PlatDialog dialog);
// Places the outer rectangle (screen pixels); Move and Size reach the procedure before the call
// returns when they changed.
void PlatDialogSetPos(PlatDialog dialog, int32_t x, int32_t y, int32_t width, int32_t height,
                      PlatZOrder z, bool show);
void PlatDialogGetRect(PlatDialog dialog, PlatRect* outer);
// The client area in screen pixels.
void PlatDialogGetClientRect(PlatDialog dialog, PlatRect* client);
void PlatDialogSetCaption(PlatDialog dialog, const char* sjis);
int32_t PlatDialogGetCaption(PlatDialog dialog, char* out, int32_t size);
// Asks for a Paint.
void PlatDialogInvalidate(PlatDialog dialog);
// Shows what was painted into the dialog at once, taking no input (for a caller that takes no
// messages for a while). Headless: nothing to do.
void PlatDialogUpdate(PlatDialog dialog);
// A Timer message every ms milliseconds (at most one waits at a time); 0 stops it.
void PlatDialogSetTimer(PlatDialog dialog, int32_t timerId, int32_t ms);
// The status bar: a strip of the client width at the bottom that follows every size change.
bool PlatDialogAddStatusBar(PlatDialog dialog, int32_t id);

// While the procedure handles DropFiles: the index-th dropped file's path, copied as
// PlatCtlGetText does; -1 outside a drop or for an index beyond its files. The desktop names a
// file by its host path (Shift-JIS, starting with "/"; plat_process.h takes such paths).
int32_t PlatDialogDroppedFile(PlatDialog dialog, int32_t index, char* out, int32_t size);

// Painting, into the dialog's own area (id 0, client pixels) or a picture control (its own
// pixels, 0, 0 being its top-left corner). What is painted stays until painted over; the
// dialog's own area is cleared to the face colour when its size changes. A source rectangle of
// another size than the destination is stretched (nearest pixel); pixels outside the picture
// are black.
void PlatDialogPaintImage(PlatDialog dialog, int32_t id, const PlatImage& image, int32_t srcX,
                          int32_t srcY, int32_t srcW, int32_t srcH, int32_t dstX, int32_t dstY,
                          int32_t dstW, int32_t dstH);
// rgb = 0xRRGGBB; the rectangle is clipped.
void PlatDialogFillRect(PlatDialog dialog, int32_t id, const PlatRect& rect, uint32_t rgb);
// The dialogs' face colour and the light grey of fills.
constexpr uint32_t kPlatFaceColour = 0xF0F0F0;
constexpr uint32_t kPlatLightGrey = 0xC0C0C0;

// ---------------------------------------------------------------------------------------------
// Controls. Calls on a control that does not exist do nothing and read 0 (or -1 where said).
bool PlatCtlExists(PlatDialog dialog, int32_t id);
void PlatCtlSetText(PlatDialog dialog, int32_t id, const char* sjis);
// Copies at most size - 1 bytes (whole characters) and the NUL; returns the length copied.
int32_t PlatCtlGetText(PlatDialog dialog, int32_t id, char* out, int32_t size);
void PlatCtlShow(PlatDialog dialog, int32_t id, bool show);
bool PlatCtlIsVisible(PlatDialog dialog, int32_t id);
void PlatCtlEnable(PlatDialog dialog, int32_t id, bool enable);
bool PlatCtlIsEnabled(PlatDialog dialog, int32_t id);
// Client pixels.
void PlatCtlMove(PlatDialog dialog, int32_t id, int32_t x, int32_t y, int32_t width,
                 int32_t height);
// The control's rectangle in screen pixels; false (and an empty rectangle) without it.
bool PlatCtlGetRect(PlatDialog dialog, int32_t id, PlatRect* screen);
// The face and pixel height (the font's ascent plus descent) a control's text is drawn in; a
// null face goes back to the dialog's font.
void PlatCtlSetFont(PlatDialog dialog, int32_t id, const char* sjisFace, int32_t pixels);
void PlatCtlSetFocus(PlatDialog dialog, int32_t id);
int32_t PlatCtlGetFocus(PlatDialog dialog);  // 0 when no control has it
// Edit fields: the player types at most bytes bytes of Shift-JIS (whole characters); a longer
// text typed is cut there. 0 or less: no limit but the model's own. The game's own texts are
// not cut.
void PlatCtlSetTextLimit(PlatDialog dialog, int32_t id, int32_t bytes);

// Check boxes and radio buttons: 0 clear, 1 checked. Setting never notifies and never clears
// the other buttons of a group.
void PlatCtlSetCheck(PlatDialog dialog, int32_t id, int32_t state);
int32_t PlatCtlGetCheck(PlatDialog dialog, int32_t id);

// Trackbars (range 0..100 at first), scroll bars and up-down controls: a range and a position
// kept inside it. Setting never notifies.
void PlatCtlSetRange(PlatDialog dialog, int32_t id, int32_t minimum, int32_t maximum);
void PlatCtlGetRange(PlatDialog dialog, int32_t id, int32_t* minimum, int32_t* maximum);
void PlatCtlSetPos(PlatDialog dialog, int32_t id, int32_t pos);
int32_t PlatCtlGetPos(PlatDialog dialog, int32_t id);
void PlatCtlSetTickFreq(PlatDialog dialog, int32_t id, int32_t every);  // trackbars
void PlatCtlSetPage(PlatDialog dialog, int32_t id, int32_t page);       // scroll bars
// A scroll bar's thumb position while it is dragged (the last position a Scroll reported).
int32_t PlatCtlGetTrackPos(PlatDialog dialog, int32_t id);
// An up-down control's buddy: the edit field whose number it steps (0 none).
void PlatCtlSetBuddy(PlatDialog dialog, int32_t id, int32_t editId);

// List boxes and combo boxes.
void PlatListReset(PlatDialog dialog, int32_t id);
// Appends a text; returns its index, -1 without the control.
int32_t PlatListAdd(PlatDialog dialog, int32_t id, const char* sjis);
int32_t PlatListCount(PlatDialog dialog, int32_t id);
// -1 clears the selection; an index outside the list clears it too. Never notifies.
void PlatListSetSel(PlatDialog dialog, int32_t id, int32_t index);
int32_t PlatListGetSel(PlatDialog dialog, int32_t id);  // -1 none
// Copies an item's text as PlatCtlGetText does; -1 for an index outside the list.
int32_t PlatListGetText(PlatDialog dialog, int32_t id, int32_t index, char* out, int32_t size);

// List views. Item states: the bits below; the check-box image sits in bits 12-15 (1 clear,
// 2 checked, 0 none). A change of an item's state by the game or the user notifies the
// procedure at once (kPlatLvnItemChanged).
constexpr uint32_t kPlatLvFocused = 0x1;
constexpr uint32_t kPlatLvSelected = 0x2;
constexpr uint32_t kPlatLvStateImageMask = 0xF000;
constexpr uint32_t kPlatLvUnchecked = 0x1000;
constexpr uint32_t kPlatLvChecked = 0x2000;

// Full-row selection and check boxes (turning check boxes on gives every row the clear box).
void PlatListViewSetStyle(PlatDialog dialog, int32_t id, bool fullRow, bool checkBoxes);
bool PlatListViewHasCheckBoxes(PlatDialog dialog, int32_t id);
// Inserts a column at index (the end when beyond it); returns its index, -1 on failure.
int32_t PlatListViewInsertColumn(PlatDialog dialog, int32_t id, int32_t index, const char* title,
                                 int32_t width);
// A column's width; 0 for a column that does not exist.
int32_t PlatListViewColumnWidth(PlatDialog dialog, int32_t id, int32_t column);
void PlatListViewSetColumnWidth(PlatDialog dialog, int32_t id, int32_t column, int32_t width);
// The width in pixels of a text (Shift-JIS) in the list's font, without the cell's margins.
int32_t PlatListViewStringWidth(PlatDialog dialog, int32_t id, const char* sjis);
int32_t PlatListViewColumnCount(PlatDialog dialog, int32_t id);
// Inserts a row before index (the end when beyond it) with the text of column 0 and item data;
// returns its index, -1 on failure.
int32_t PlatListViewInsertItem(PlatDialog dialog, int32_t id, int32_t index, const char* sjis,
                               int32_t data);
bool PlatListViewSetText(PlatDialog dialog, int32_t id, int32_t item, int32_t column,
                         const char* sjis);
int32_t PlatListViewGetText(PlatDialog dialog, int32_t id, int32_t item, int32_t column, char* out,
                            int32_t size);
bool PlatListViewDeleteItem(PlatDialog dialog, int32_t id, int32_t item);
void PlatListViewDeleteAll(PlatDialog dialog, int32_t id);
int32_t PlatListViewCount(PlatDialog dialog, int32_t id);
int32_t PlatListViewGetData(PlatDialog dialog, int32_t id, int32_t item);
// Sets the bits of mask in an item's state to those of state; item -1 means every item.
bool PlatListViewSetState(PlatDialog dialog, int32_t id, int32_t item, uint32_t state,
                          uint32_t mask);
uint32_t PlatListViewGetState(PlatDialog dialog, int32_t id, int32_t item, uint32_t mask);
// The next item after `after` (-1: from the start) whose state has every bit of `state`; -1
// when none.
int32_t PlatListViewNextWith(PlatDialog dialog, int32_t id, int32_t after, uint32_t state);
// Rows: the first one shown, how many the list's height shows whole, scrolling by pixels (taken
// to whole rows, the nearest; the top row stays within the rows there are).
int32_t PlatListViewTopIndex(PlatDialog dialog, int32_t id);
int32_t PlatListViewRowsPerPage(PlatDialog dialog, int32_t id);
bool PlatListViewScroll(PlatDialog dialog, int32_t id, int32_t dy);
// An item's top-left corner in the list's own pixels (its rectangle's top-left is 0, 0);
// false for an item outside the list.
bool PlatListViewItemPos(PlatDialog dialog, int32_t id, int32_t item, int32_t* x, int32_t* y);
// The label rectangle of an item's first column, in the list's own pixels; false for an item
// outside the list.
bool PlatListViewItemRect(PlatDialog dialog, int32_t id, int32_t item, PlatRect* rect);
