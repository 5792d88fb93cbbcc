// List views: their columns, their rows with each row's data and state (selected, focused,
// checked), and the rows shown as the display measures them.
#include "platform/common/dialog/dialog_parts.h"

#include <algorithm>
#include <cstdlib>

#include "platform/common/text/text.h"
#include "platform/common/text/ui_font.h"

using namespace dlg_detail;

namespace {

// Replaces only the bits in the mask: state 5 with mask 3 and new bits 2 becomes 4 | 2 = 6. The
// item must already be checked against the row count.
void SetRowState(DlgSlot& s, DlgControl& c, int32_t item, uint32_t state, uint32_t mask) {
  DlgRow& row = c.rows[static_cast<size_t>(item)];
  uint32_t before = row.state;
  uint32_t after = (before & ~mask) | (state & mask);
  // An unchanged state sends nothing, so a procedure that sets the same state again from within
  // its notification does not call itself without end.
  if (after == before) return;
  row.state = after;
  ControlChanged(s, &c);
  // The procedure runs inside this call and may remove the row or the dialog, so the row, control
  // and slot must not be touched after it.
  SendSimple(s, PlatDlgMsgKind::Notify, c.id, kPlatLvnItemChanged, item,
             static_cast<int32_t>(before), static_cast<int32_t>(after));
}

// A list view's rows are as high as the display shows them, else the model's own height.
int32_t RowHeight(const DlgSlot& s, const DlgControl& c) {
  // With a dialog font of 12 pixels and nothing reported by the display, a row is 16 high.
  return c.shownRowHeight > 0 ? c.shownRowHeight : s.fontPixels + 4;
}

// Where a list's first row starts below the control's top.
int32_t HeaderHeight(const DlgControl& c) {
  // The row height tells whether the display has reported, because 0 is a valid value for the
  // other height.
  if (c.shownRowHeight > 0) return c.shownOtherHeight;
  return (c.style & PlatCsNoHeader) ? 0 : kDlgHeaderHeight;
}

// The rows the list shows whole.
int32_t RowsPerPage(const DlgSlot& s, const DlgControl& c) {
  // A row cut off at the bottom does not count: a control 200 high with a header of 20 and rows of
  // 16 gives 180 / 16 = 11.
  return std::max(0, (c.rect.bottom - c.rect.top - HeaderHeight(c)) / RowHeight(s, c));
}

}  // namespace

namespace dlg_detail {

DlgControl* View(PlatDialog dialog, int32_t id, DlgSlot** slot) {
  return FindKind(dialog, id, {PlatCtl::ListView}, slot);
}

// Takes a null control as well, so callers can pass the result of View straight in.
bool ValidRow(const DlgControl* c, int32_t item) {
  return c && item >= 0 && item < static_cast<int32_t>(c->rows.size());
}

// After a notification the procedure may have changed the list: the control is looked up again.
bool SetStateChecked(PlatDialog handle, int32_t id, int32_t item, uint32_t state, uint32_t mask) {
  DlgSlot* s = DlgModelSlot(handle);
  DlgControl* c = s ? DlgModelControl(s, id) : nullptr;
  // The list may have shrunk since the caller chose the item, so the index is tested against the
  // rows as they are now.
  if (!c || c->kind != PlatCtl::ListView || item < 0 ||
      item >= static_cast<int32_t>(c->rows.size()))
    return false;
  SetRowState(*s, *c, item, state, mask);
  return true;
}

// The highest top row that still fills the page: 30 rows with 11 shown give 19, and a list shorter
// than its page gives 0.
int32_t MaxTop(const DlgSlot& s, const DlgControl& c) {
  return std::max(0, static_cast<int32_t>(c.rows.size()) - RowsPerPage(s, c));
}

}  // namespace dlg_detail

void PlatListViewSetStyle(PlatDialog dialog, int32_t id, bool fullRow, bool checkBoxes) {
  DlgControl* c = View(dialog, id);
  if (!c) return;
  c->fullRow = fullRow;
  // Rows without a box state become unchecked when boxes are turned on. Turning them off leaves
  // the bits in place, so earlier checks return if the boxes do. These writes send no item
  // notification.
  if (checkBoxes && !c->checkBoxes)
    for (DlgRow& r : c->rows)
      if ((r.state & kPlatLvStateImageMask) == 0) r.state |= kPlatLvUnchecked;
  c->checkBoxes = checkBoxes;
  Changed(dialog, c);
}

bool PlatListViewHasCheckBoxes(PlatDialog dialog, int32_t id) {
  DlgControl* c = View(dialog, id);
  return c && c->checkBoxes;
}

int32_t PlatListViewInsertColumn(PlatDialog dialog, int32_t id, int32_t index, const char* title,
                                 int32_t width) {
  DlgControl* c = View(dialog, id);
  if (!c || index < 0 || static_cast<int32_t>(c->columns.size()) >= kDlgColumnMax) return -1;
  // An index past the end appends: 5 in a list with two columns becomes 2, and that real position
  // is returned.
  index = std::min(index, static_cast<int32_t>(c->columns.size()));
  c->columns.insert(c->columns.begin() + index, DlgColumn{CutText(title), std::max(width, 0)});
  // Cells move along with their columns so that each text stays under its own title. Rows too
  // short to reach the new column need nothing, as missing cells count as empty.
  for (DlgRow& r : c->rows)
    if (static_cast<int32_t>(r.cells.size()) > index)
      r.cells.insert(r.cells.begin() + index, std::string());
  Changed(dialog, c);
  return index;
}

int32_t PlatListViewColumnWidth(PlatDialog dialog, int32_t id, int32_t column) {
  DlgControl* c = View(dialog, id);
  if (!c || column < 0 || column >= static_cast<int32_t>(c->columns.size())) return 0;
  return c->columns[static_cast<size_t>(column)].width;
}

void PlatListViewSetColumnWidth(PlatDialog dialog, int32_t id, int32_t column, int32_t width) {
  DlgControl* c = View(dialog, id);
  if (!c || column < 0 || column >= static_cast<int32_t>(c->columns.size())) return;
  c->columns[static_cast<size_t>(column)].width = std::max(width, 0);
  Changed(dialog, c);
}

int32_t PlatListViewStringWidth(PlatDialog dialog, int32_t id, const char* sjis) {
  DlgSlot* s;
  DlgControl* c = View(dialog, id, &s);
  if (!c || !sjis || !*sjis) return 0;
  // Face and size are taken together from the control or from the dialog; a size set without a
  // face on the control has no effect.
  const bool own = !c->fontFace.empty();
  UiFont* font = UiFontGet(own ? c->fontFace.c_str() : s->fontFace.c_str(),
                           own ? c->fontPixels : s->fontPixels);
  return font ? UiFontTextWidth(font, TextSjisToUtf8Lossy(sjis)) : 0;
}

int32_t PlatListViewColumnCount(PlatDialog dialog, int32_t id) {
  DlgControl* c = View(dialog, id);
  return c ? static_cast<int32_t>(c->columns.size()) : 0;
}

// Returns the row's real position, which is the end of the list for a larger index, or -1 when the
// control is missing, the index negative or the list full.
int32_t PlatListViewInsertItem(PlatDialog dialog, int32_t id, int32_t index, const char* sjis,
                               int32_t data) {
  DlgControl* c = View(dialog, id);
  if (!c || index < 0 || static_cast<int32_t>(c->rows.size()) >= kDlgListMax) return -1;
  index = std::min(index, static_cast<int32_t>(c->rows.size()));
  // The row starts with its first cell only. It gets the unchecked state just when the list has
  // boxes, matching what PlatListViewSetStyle gives older rows.
  DlgRow row{{CutText(sjis)}, data, c->checkBoxes ? kPlatLvUnchecked : 0u};
  c->rows.insert(c->rows.begin() + index, std::move(row));
  Changed(dialog, c);
  return index;
}

bool PlatListViewSetText(PlatDialog dialog, int32_t id, int32_t item, int32_t column,
                         const char* sjis) {
  DlgControl* c = View(dialog, id);
  // The column is held to the general maximum and not to the columns inserted so far.
  if (!ValidRow(c, item) || column < 0 || column >= kDlgColumnMax) return false;
  std::vector<std::string>& cells = c->rows[static_cast<size_t>(item)].cells;
  // Writing column 3 of a row with one cell grows it to four, with empty texts between.
  if (static_cast<int32_t>(cells.size()) <= column) cells.resize(static_cast<size_t>(column) + 1);
  cells[static_cast<size_t>(column)] = CutText(sjis);
  Changed(dialog, c);
  return true;
}

int32_t PlatListViewGetText(PlatDialog dialog, int32_t id, int32_t item, int32_t column, char* out,
                            int32_t size) {
  DlgControl* c = View(dialog, id);
  // A missing row or cell is copied out as an empty text instead of being reported as an error.
  if (!ValidRow(c, item) || column < 0) return CopyOut(std::string(), out, size);
  const std::vector<std::string>& cells = c->rows[static_cast<size_t>(item)].cells;
  return CopyOut(column < static_cast<int32_t>(cells.size()) ? cells[static_cast<size_t>(column)]
                                                             : std::string(),
                 out, size);
}

bool PlatListViewDeleteItem(PlatDialog dialog, int32_t id, int32_t item) {
  DlgSlot* s;
  DlgControl* c = View(dialog, id, &s);
  if (!ValidRow(c, item)) return false;
  c->rows.erase(c->rows.begin() + item);
  // Fewer rows may lower the last top row: with 11 shown, going from 30 rows to 29 pulls a top of
  // 19 back to 18.
  c->topRow = std::min(c->topRow, MaxTop(*s, *c));
  Changed(dialog, c);
  return true;
}

void PlatListViewDeleteAll(PlatDialog dialog, int32_t id) {
  if (DlgControl* c = View(dialog, id)) {
    c->rows.clear();
    c->topRow = 0;
    Changed(dialog, c);
  }
}

int32_t PlatListViewCount(PlatDialog dialog, int32_t id) {
  DlgControl* c = View(dialog, id);
  return c ? static_cast<int32_t>(c->rows.size()) : 0;
}

// A missing row gives 0, which a caller cannot tell from a row whose data is 0.
int32_t PlatListViewGetData(PlatDialog dialog, int32_t id, int32_t item) {
  DlgControl* c = View(dialog, id);
  return ValidRow(c, item) ? c->rows[static_cast<size_t>(item)].data : 0;
}

bool PlatListViewSetState(PlatDialog dialog, int32_t id, int32_t item, uint32_t state,
                          uint32_t mask) {
  DlgControl* c = View(dialog, id);
  if (!c) return false;
  // Item -1 stands for all rows, and the call then succeeds even on an empty list.
  if (item != -1) return SetStateChecked(dialog, id, item, state, mask);
  // Every row, each looked up afresh since a notification may change the list.
  for (int32_t i = 0; i < PlatListViewCount(dialog, id); ++i)
    SetStateChecked(dialog, id, i, state, mask);
  return true;
}

uint32_t PlatListViewGetState(PlatDialog dialog, int32_t id, int32_t item, uint32_t mask) {
  DlgControl* c = View(dialog, id);
  return ValidRow(c, item) ? c->rows[static_cast<size_t>(item)].state & mask : 0;
}

// Finds the next row that has all the given bits. Start with -1 and pass each result back in to
// walk through the matches; a state of 0 matches every row.
int32_t PlatListViewNextWith(PlatDialog dialog, int32_t id, int32_t after, uint32_t state) {
  DlgControl* c = View(dialog, id);
  if (!c) return -1;
  for (int32_t i = std::max(after + 1, 0); i < static_cast<int32_t>(c->rows.size()); ++i)
    if ((c->rows[static_cast<size_t>(i)].state & state) == state) return i;
  return -1;
}

int32_t PlatListViewTopIndex(PlatDialog dialog, int32_t id) {
  DlgControl* c = View(dialog, id);
  return c ? c->topRow : 0;
}

int32_t PlatListViewRowsPerPage(PlatDialog dialog, int32_t id) {
  DlgSlot* s;
  DlgControl* c = View(dialog, id, &s);
  return c ? RowsPerPage(*s, *c) : 0;
}

bool PlatListViewScroll(PlatDialog dialog, int32_t id, int32_t dy) {
  DlgSlot* s;
  DlgControl* c = View(dialog, id, &s);
  if (!c) return false;
  int32_t h = RowHeight(*s, *c);
  // Turns pixels into whole rows, rounded to the nearest. With rows of 16, 24 pixels give (24 + 8)
  // / 16 = 2 and 7 pixels give 0. The 64-bit value lets even the lowest 32-bit distance be made
  // positive.
  int64_t rows = (std::abs(int64_t{dy}) + h / 2) / h;
  int64_t top = int64_t{c->topRow} + (dy < 0 ? -rows : rows);
  c->topRow = static_cast<int32_t>(std::clamp<int64_t>(top, 0, MaxTop(*s, *c)));
  Changed(dialog, c);
  return true;
}

bool PlatListViewItemPos(PlatDialog dialog, int32_t id, int32_t item, int32_t* x, int32_t* y) {
  DlgSlot* s;
  DlgControl* c = View(dialog, id, &s);
  // A row scrolled out of view still has a position: with a header of 20, rows of 16 and top row
  // 5, row 2 lies at 20 - 48 = -28.
  if (!ValidRow(c, item)) return false;
  *x = 0;
  *y = HeaderHeight(*c) + (item - c->topRow) * RowHeight(*s, *c);
  return true;
}

bool PlatListViewItemRect(PlatDialog dialog, int32_t id, int32_t item, PlatRect* rect) {
  int32_t x, y;
  DlgControl* c = View(dialog, id);
  // This fails for a missing control too, so c can be used below without a test of its own.
  if (!PlatListViewItemPos(dialog, id, item, &x, &y)) return false;
  DlgSlot* s = DlgModelSlot(dialog);
  int32_t box = c->checkBoxes ? 16 : 0;
  // The rectangle covers the first column to the right of the check box: a width of 100 gives 16
  // to 100. A column narrower than the box gives an empty rectangle, not a reversed one.
  int32_t width = c->columns.empty() ? 0 : c->columns[0].width;
  *rect = PlatRect{x + box, y, x + std::max(width, box), y + RowHeight(*s, *c)};
  return true;
}
