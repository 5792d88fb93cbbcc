// What the desktop toolkit, the headless runner or a test feeds into the dialog layer (the
// user's input) and reads back (the open dialogs, their pictures, the log). Game code does not
// use this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/plat_dialog.h"

// ---- Input, as the user makes it. Each returns false when the dialog or the control does not
// exist, or the control is hidden, disabled or of a kind that cannot take it; otherwise the
// control changes as it would under the user's hand and the procedure is told through the
// queue (list-view state changes: at once).

// A push button, check box or radio button clicked (a check box toggles, a radio button checks
// itself and clears its group).
bool PlatDlgInputClick(PlatDialog dialog, int32_t id);
// A check box or radio button brought to a state: a click when that changes it, else nothing.
bool PlatDlgInputCheck(PlatDialog dialog, int32_t id, int32_t state);
// A trackbar's thumb dragged to a position (kept in the range): ThumbTrack, then End.
bool PlatDlgInputTrack(PlatDialog dialog, int32_t id, int32_t pos);
// An edit field's whole text replaced by typing (its up-down buddy follows).
bool PlatDlgInputType(PlatDialog dialog, int32_t id, const char* sjis);
// A list box, combo box or list-view row chosen by a click (-1: a click below the rows).
bool PlatDlgInputSelect(PlatDialog dialog, int32_t id, int32_t index);
// A list-view row clicked with Ctrl held: its selection turns over and it takes the focus, the
// other rows keep theirs.
bool PlatDlgInputSelectMore(PlatDialog dialog, int32_t id, int32_t index);
// A list-view row's check box clicked into a state.
bool PlatDlgInputItemCheck(PlatDialog dialog, int32_t id, int32_t index, int32_t state);
// A key pressed while a list view has the focus (repeat: held from before).
bool PlatDlgInputKey(PlatDialog dialog, int32_t id, int32_t vk, bool repeat);
// A scroll request on a scroll bar (pos: the thumb position of the thumb requests).
bool PlatDlgInputScroll(PlatDialog dialog, int32_t id, int32_t code, int32_t pos);
// A list view's rows scrolled by the user so that `top` is the first shown.
bool PlatDlgInputScrollRows(PlatDialog dialog, int32_t id, int32_t top);
// An up-down control's arrow: delta +1 up, -1 down.
bool PlatDlgInputSpin(PlatDialog dialog, int32_t id, int32_t delta);
// Files dropped on an edit field that takes them (paths as PlatDialogDroppedFile gives them).
bool PlatDlgInputDropFiles(PlatDialog dialog, int32_t id, const std::vector<std::string>& paths);
// The keyboard focus moved to a control.
bool PlatDlgInputFocus(PlatDialog dialog, int32_t id);
// The title bar's close button; Escape (Cancel, id 2); Enter (the default push button, else
// id 1).
bool PlatDlgInputClose(PlatDialog dialog);
bool PlatDlgInputEscape(PlatDialog dialog);
bool PlatDlgInputEnter(PlatDialog dialog);
// The border dragged: edge as in Sizing, to a new outer rectangle (the procedure may change it
// in Sizing); the caption dragged to a new outer top-left corner (Moving, then Move).
bool PlatDlgInputResize(PlatDialog dialog, int32_t edge, const PlatRect& outer);
bool PlatDlgInputMove(PlatDialog dialog, int32_t x, int32_t y);
// A list view as the display shows it: the height of a row and that of the part of its rectangle
// that shows no rows. The list's rows, pages and scrolling follow it from then on.
bool PlatDlgInputListGeometry(PlatDialog dialog, int32_t id, int32_t rowHeight,
                              int32_t otherHeight);

// ---- The input file's dialog events. They wait in order and are taken one at a time, each
// when no dialog message is waiting and a dialog it names is open; one that names a control
// the dialog lacks is reported on the error stream and dropped.
enum class PlatDlgVerb : uint8_t {
  Click,
  Check,
  Track,
  Type,
  Select,
  SelectMore,
  ItemCheck,
  Key,
  Scroll,
  ScrollRows,
  Spin,
  Focus,
  Close,
  Escape,
  Enter,
  Size,
  Move,
  Drop,  // text: the one file's path
};
struct PlatDlgAction {
  int32_t dialogId;  // the template's resource number; 0: the dialog opened last
  PlatDlgVerb verb;
  int32_t id;        // the control
  int32_t a, b;      // the verb's numbers
  std::string text;  // Type: Shift-JIS
};
bool PlatHostQueueDialogAction(const PlatDlgAction& action);
int32_t PlatHostDialogActionsQueued();

// ---- The open dialogs, in the order they were opened.
int32_t PlatHostDialogCount();
// The dialog opened last that is still open; 0 when none is.
PlatDialog PlatHostTopDialog();
// The open dialog made from a template, the one opened last when several are; 0 when none.
PlatDialog PlatHostFindDialog(int32_t templateId);
// A picture of the dialog as it stands: frame, caption and every shown control. BGRA, stride
// width x 4; false for no dialog.
bool PlatHostDialogRender(PlatDialog dialog, std::vector<uint8_t>* bgra, int32_t* width,
                          int32_t* height);

// The pixels of a picture control, or with id 0 of the dialog's own area (BGRA, stride width x
// 4); false for no such control.
bool PlatHostControlImage(PlatDialog dialog, int32_t id, std::vector<uint8_t>* bgra, int32_t* width,
                          int32_t* height);

// ---- Every dialog opened since the last clear, with how it ended (-1 while open). Headless
// also reports on the error stream each one when it is first shown and when it ends.
struct PlatDlgLogRecord {
  int32_t templateId;
  std::string caption;  // Shift-JIS, the last one it showed
  int32_t result;
};
int32_t PlatHostDialogLogCount();
const PlatDlgLogRecord* PlatHostDialogLogGet(int32_t index);
void PlatHostDialogLogClear();

// ---- The usable faces (plat_font.h): a test's own list in place of the installed ones (null:
// the installed ones again).
void PlatHostSeedFontFaces(const std::vector<std::string>* sjisFaces);

// The desktop's check of a template: the dialog comes on the screen with every control showing
// the template's text, and clicks on its first radio button and first push button, made at the
// display, reach the procedure; the window's picture is written to outPng (a host path). Reasons
// for a failure go to the error stream.
bool PlatDialogSelfTest(const PlatDialogTemplate& tmpl, const char* outPng);
