/*
 * Gives dialogs their shared layout and list-view operations on top of the platform layer.
 * Resizing works in two steps: DlgAnchorInit records a control's distances to the client edges,
 * and DlgAnchorMove later turns them into a position for a new client size, so the record must be
 * taken before the first move. Both the anchors and DlgGetItemRect get client coordinates from one
 * frame measurement, which relies on the caller's word about the caption. The list calls keep no
 * state here: row height, top row and selection are asked of the control each time.
 */
#include "core/window/dialog.h"

#include <algorithm>

namespace {

// Client coordinates of a control are found from the window rectangles, taking the frame to be
// equally thick left and right, and top and bottom once the caption is off the top.
struct FrameGeometry {
  PlatRect window;  // the dialog, screen pixels
  PlatRect control;
  // Border thickness at the sides, border thickness at top and bottom, and caption height, in
  // pixels.
  int32_t fx, fy, cap;
};

// On false only window is filled, so callers must not use the other fields. A window 406 wide with
// a client 400 wide gives fx 3; 329 high with a client of 300 and a caption of 23 gives fy 3.
bool Geometry(PlatDialog dialog, int32_t id, int32_t hasCaption, FrameGeometry* g) {
  PlatRect client;
  PlatDialogGetRect(dialog, &g->window);
  PlatDialogGetClientRect(dialog, &client);
  if (!PlatCtlGetRect(dialog, id, &g->control)) return false;
  PlatMetrics m;
  PlatGetMetrics(&m);
  g->cap = hasCaption ? m.captionHeight : 0;
  g->fx = ((g->window.right - g->window.left) - (client.right - client.left)) / 2;
  g->fy = ((g->window.bottom - g->window.top) - (client.bottom - client.top) - g->cap) / 2;
  return true;
}

// Passed both as value and as mask, so the two bits are set together and other state bits stay as
// they are.
constexpr uint32_t kSelectFocus = kPlatLvSelected | kPlatLvFocused;

// The height of a row: item 0's label rectangle; 0 when the list has no rows.
int32_t RowHeight(PlatDialog dialog, int32_t id) {
  PlatRect r;
  return PlatListViewItemRect(dialog, id, 0, &r) ? r.bottom - r.top : 0;
}

// The distance is relative to the present top row: item 20 with top 5, row 3 and height 16 scrolls
// by 12 * 16 = 192. A negative result scrolls back, and height 0 from an empty list scrolls
// nothing.
void ScrollItemTo(int32_t item, PlatDialog dialog, int32_t id, int32_t row, int32_t height) {
  int32_t top = PlatListViewTopIndex(dialog, id);
  PlatListViewScroll(dialog, id, (item - top - row) * height);
}

}  // namespace

int32_t DlgDispatch(const PlatDlgMsg& msg, const DlgHandlers& handlers) {
  DlgHandler handler = nullptr;
  switch (msg.kind) {
    case PlatDlgMsgKind::Init:
      handler = handlers.init;
      break;
    case PlatDlgMsgKind::Command:
      handler = handlers.command;
      break;
    case PlatDlgMsgKind::Paint:
      handler = handlers.paint;
      break;
    case PlatDlgMsgKind::Size:
      handler = handlers.size;
      break;
    case PlatDlgMsgKind::Sizing:
      handler = handlers.sizing;
      break;
    case PlatDlgMsgKind::Scroll:
      handler = handlers.scroll;
      break;
    case PlatDlgMsgKind::Close:
      handler = handlers.close;
      break;
    default:
      break;
  }
  // An unlisted kind and a listed kind with an empty slot both arrive here as null.
  if (!handler) return 0;
  handler(msg);
  return 1;
}

void WinCenterWindow(PlatDialog window, int32_t mode, int32_t topmost) {
  if (!window || (mode != 0 && mode != 1)) return;
  PlatRect r;
  PlatDialogGetRect(window, &r);
  int32_t w = r.right - r.left, h = r.bottom - r.top;
  // Mode 1 hands these values back unchanged, so the call below alters only the stacking order and
  // visibility.
  int32_t x = r.left, y = r.top;
  if (mode == 0) {
    PlatMetrics m;
    PlatGetMetrics(&m);
    // A dialog wider than the screen gets a negative x and overhangs both sides equally.
    x = (m.screenWidth - w) / 2;
    y = (m.screenHeight - h) / 2;
  }
  PlatDialogSetPos(window, x, y, w, h, topmost ? PlatZOrder::Topmost : PlatZOrder::NotTopmost,
                   true);
}

void DlgLimitSizing(int32_t edge, PlatRect* rect, int32_t minWidth, int32_t minHeight,
                    int32_t maxWidth, int32_t maxHeight) {
  // The maximum is applied last, so it wins if the limits contradict each other.
  int32_t w = std::min(std::max(rect->right - rect->left, minWidth), maxWidth);
  int32_t h = std::min(std::max(rect->bottom - rect->top, minHeight), maxHeight);
  bool left = edge == 1 || edge == 4 || edge == 7;
  bool right = edge == 2 || edge == 5 || edge == 8;
  bool top = edge == 3 || edge == 4 || edge == 5;
  bool bottom = edge == 6 || edge == 7 || edge == 8;
  // The edge opposite the dragged one stays fixed. Dragging the left edge of 100..250 with a
  // minimum width of 200 gives left = 250 - 200 = 50. An edge outside 1..8 leaves the rectangle as
  // it was.
  if (left) rect->left = rect->right - w;
  if (right) rect->right = rect->left + w;
  if (top) rect->top = rect->bottom - h;
  if (bottom) rect->bottom = rect->top + h;
}

void DlgGetItemRect(PlatDialog dialog, int32_t id, PlatRect* rect, int32_t hasCaption) {
  FrameGeometry g;
  // The failure rectangle has right and bottom one below left and top, which is zero size under
  // the inclusive convention.
  if (!Geometry(dialog, id, hasCaption, &g)) {
    *rect = PlatRect{0, 0, -1, -1};
    return;
  }
  // Window left 100, fx 3 and control left 113 give 10; a control 80 wide then ends at 10 + 80 - 1
  // = 89.
  rect->left = g.control.left - g.window.left - g.fx;
  rect->right = rect->left + (g.control.right - g.control.left) - 1;
  rect->top = g.control.top - g.window.top - g.cap - g.fy;
  rect->bottom = rect->top + (g.control.bottom - g.control.top) - 1;
}

void DlgAnchorInit(PlatDialog dialog, int32_t id, DlgAnchor* anchor, int32_t hasCaption,
                   int32_t kind) {
  FrameGeometry g;
  *anchor = DlgAnchor{};
  anchor->dialog = dialog;
  anchor->id = id;
  anchor->kind = kind;
  // A control that cannot be measured keeps its dialog, id and kind, with size and distances all
  // 0.
  if (!Geometry(dialog, id, hasCaption, &g)) return;
  const PlatRect& W = g.window;
  const PlatRect& R = g.control;
  anchor->width = R.right - R.left;
  anchor->height = R.bottom - R.top;
  // Each name reads control edge to client edge. With the window at 100..506, fx 3 and the control
  // at 413..493, leftToLeft is 310 and leftToRight 90, which add up to the client width of 400.
  anchor->leftToLeft = R.left - W.left - g.fx;
  anchor->leftToRight = W.right - R.left - g.fx;
  anchor->rightToLeft = R.right - W.left - g.fx;
  anchor->rightToRight = W.right - R.right - g.fx;
  anchor->topToTop = R.top - W.top - g.cap - g.fy;
  // The caption lies above the client area, so cap is taken off only in distances measured from
  // the top.
  anchor->topToBottom = W.bottom - R.top - g.fy;
  anchor->bottomToTop = R.bottom - W.top - g.cap - g.fy;
  anchor->bottomToBottom = W.bottom - R.bottom - g.fy;
}

void DlgAnchorMove(int32_t clientWidth, int32_t clientHeight, const DlgAnchor* anchor) {
  const DlgAnchor& a = *anchor;
  int32_t cw = clientWidth, ch = clientHeight;
  // Start from the recorded place and size; each kind overrides only what follows the moving
  // edges.
  int32_t x = a.leftToLeft, y = a.topToTop, w = a.width, h = a.height;
  // Recorded left and right distances of 10 each in a client 500 wide leave 480. The client must
  // be at least as large as the two distances together, or the size turns negative.
  int32_t stretchW = cw - a.rightToRight - a.leftToLeft;
  int32_t stretchH = ch - a.bottomToBottom - a.topToTop;
  switch (a.kind) {
    case kDlgAnchorBottomRight:
      // The size is fixed, so the left edge is placed from the right: leftToRight 90 puts x at 410
      // when the client is 500 wide.
      x = cw - a.leftToRight;
      y = ch - a.topToBottom;
      break;
    case kDlgAnchorBottomLeft:
      y = ch - a.topToBottom;
      break;
    case kDlgAnchorStretch:
      w = stretchW;
      h = stretchH;
      break;
    case kDlgAnchorTopWide:
      w = stretchW;
      break;
    case kDlgAnchorLeftTall:
      h = stretchH;
      break;
    case kDlgAnchorTopRight:
      x = cw - a.leftToRight;
      break;
    case kDlgAnchorBottomWide:
      y = ch - a.topToBottom;
      w = stretchW;
      break;
    case kDlgAnchorRightTall:
      x = cw - a.leftToRight;
      h = stretchH;
      break;
    default:
      return;
  }
  PlatCtlMove(a.dialog, a.id, x, y, w, h);
}

void DlgSetCheck(PlatDialog dialog, int32_t id, int32_t checked) {
  PlatCtlSetCheck(dialog, id, checked != 0 ? 1 : 0);
}

// For another id *out is left untouched, so a command handler can try its check boxes one after
// another. Only the lowest bit of the state is kept: a state of 2 would read as 0.
int32_t DlgReadCheck(PlatDialog dialog, int32_t id, int32_t expectedId, int32_t* out) {
  if (id != expectedId) return 0;
  *out = PlatCtlGetCheck(dialog, id) & 1;
  return 1;
}

void DlgListClear(PlatDialog dialog, int32_t id) { PlatListViewDeleteAll(dialog, id); }

void DlgListSetStyle(PlatDialog dialog, int32_t id, int32_t checkBoxes) {
  // Check boxes already present are kept even when checkBoxes is 0; this call can add them but not
  // take them away.
  PlatListViewSetStyle(dialog, id, true, checkBoxes != 0 || PlatListViewHasCheckBoxes(dialog, id));
}

void DlgListAddColumn(int32_t column, const char* title, int32_t width, PlatDialog dialog,
                      int32_t id) {
  PlatListViewInsertColumn(dialog, id, column, title, width);
}

int32_t DlgListInsertItem(int32_t, const char* text, int32_t item, int32_t data, PlatDialog dialog,
                          int32_t id) {
  return PlatListViewInsertItem(dialog, id, item, text, data);
}

// The unnamed fourth argument is ignored; the text call does not touch the row's data.
void DlgListSetText(int32_t column, const char* text, int32_t item, int32_t, PlatDialog dialog,
                    int32_t id) {
  PlatListViewSetText(dialog, id, item, column, text);
}

void DlgListDeleteItem(int32_t item, PlatDialog dialog, int32_t id) {
  PlatListViewDeleteItem(dialog, id, item);
}

void DlgListSelectShow(int32_t item, PlatDialog dialog, int32_t id, int32_t row) {
  int32_t height = RowHeight(dialog, id);
  if (row == -1) {
    PlatRect r;
    PlatCtlGetRect(dialog, id, &r);
    // A list 320 high with rows of 16 gives 20 - 4 = 16. The height test prevents a division by
    // zero when the list has no rows.
    row = height > 0 ? std::max((r.bottom - r.top) / height - 4, 0) : 0;
  }
  PlatListViewSetState(dialog, id, item, kSelectFocus, kSelectFocus);
  ScrollItemTo(item, dialog, id, row, height);
}

void DlgListScrollTo(int32_t item, int32_t select, PlatDialog dialog, int32_t id, int32_t row) {
  int32_t height = RowHeight(dialog, id);
  // The selected row and the row scrolled to are independent and may differ.
  if (select != -1) PlatListViewSetState(dialog, id, select, kSelectFocus, kSelectFocus);
  ScrollItemTo(item, dialog, id, row, height);
}

int32_t DlgListIsSelected(int32_t item, PlatDialog dialog, int32_t id) {
  return PlatListViewGetState(dialog, id, item, kPlatLvSelected) ? 1 : 0;
}

void DlgListSetSelected(int32_t item, PlatDialog dialog, int32_t id, int32_t selected) {
  // The mask covers only the selected bit, so the focus stays where it is.
  PlatListViewSetState(dialog, id, item, selected ? kPlatLvSelected : 0, kPlatLvSelected);
}

int32_t DlgListCountSelected(PlatDialog dialog, int32_t id) {
  int32_t n = 0;
  // Each hit is the start of the next search, beginning before row 0. With rows 2 and 5 selected,
  // i goes 2, 5, then negative, and n ends at 2.
  for (int32_t i = PlatListViewNextWith(dialog, id, -1, kPlatLvSelected); i >= 0;
       i = PlatListViewNextWith(dialog, id, i, kPlatLvSelected))
    ++n;
  return n;
}

int32_t DlgListFirstSelected(PlatDialog dialog, int32_t id) {
  // A negative result means that no row is selected.
  return PlatListViewNextWith(dialog, id, -1, kPlatLvSelected);
}

int32_t DlgListIsChecked(int32_t item, PlatDialog dialog, int32_t id) {
  uint32_t image = PlatListViewGetState(dialog, id, item, kPlatLvStateImageMask);
  return image == kPlatLvUnchecked ? 0 : 1;
}

void DlgListSetChecked(int32_t item, PlatDialog dialog, int32_t id, int32_t checked) {
  // The mask spans the whole state-image field, so the new image replaces the old one instead of
  // mixing with its bits.
  PlatListViewSetState(dialog, id, item, checked ? kPlatLvChecked : kPlatLvUnchecked,
                       kPlatLvStateImageMask);
}

int32_t DlgListGetCellRect(int32_t item, int32_t column, PlatDialog dialog, int32_t id,
                           DlgCellRect* cell) {
  int32_t x, y;
  if (!PlatListViewItemPos(dialog, id, item, &x, &y)) return 0;
  int32_t sum = 0;
  // Adds up the columns to the left in index order: widths 50 and 80 put column 2 at offset 130.
  // This holds only while columns are displayed in that order.
  for (int32_t k = 0; k < column; ++k) {
    int32_t w = PlatListViewColumnWidth(dialog, id, k);
    if (w == 0) return 0;
    sum += w;
  }
  int32_t width = PlatListViewColumnWidth(dialog, id, column);
  PlatRect label;
  // Row 0's label supplies the height for whichever item is asked, so rows must be equally high.
  if (width <= 0 || !PlatListViewItemRect(dialog, id, 0, &label)) return 0;
  PlatRect list;
  // Item positions are relative to the list, so its client origin is added. The 1 means the dialog
  // must have a caption, or y is off by the caption height.
  DlgGetItemRect(dialog, id, &list, 1);
  *cell = DlgCellRect{x + sum + list.left, y + list.top, width, label.bottom - label.top};
  return 1;
}
