/*
 * Keeps the modeless tool windows in numbered slots: a nonzero handle in gDbgWindows means open,
 * and the same number indexes the layouts, cached rectangles, list anchors and column-fit flags.
 * DbgToggleWindow creates a dialog with its slot as the init value; DbgWindowProc then registers
 * the handle and runs the slot's own init. Closing saves the layout while the dialog still exists,
 * clears the slot and only then destroys the dialog. During a drag, moving and sizing messages
 * snap the proposed rectangle, and the Move or Size message after them caches the result;
 * gDbgSnapDrag carries the state between them.
 */
#include "debug/window.h"

#include <cstring>

#include "core/services/fmt.h"
#include "core/window/dialog.h"
#include "core/window/sizemode.h"
#include "core/window/window.h"
#include "debug/flagini.h"
#include "debug/msgwin.h"
#include "debug/stacks.h"
#include "debug/statuswin.h"
#include "resources/debugwin.h"

PlatDialog gDbgWindows[kDbgSlotCount];
PlatRect gDbgWindowRects[kDbgSlotCount];
DbgSnapDrag gDbgSnapDrag{0, kDbgDragNone, -1, 0, 0, 0, 0};
PlatRect gDbgSnapRects[kDbgSnapRectMax];
int32_t gDbgSnapRectCount;

// The position in the table is the slot number, so the order has to match the kDbgSlot constants:
// the ten flag windows fill slots 1 to 10 and the message window stands at 11.
const DbgWindowSlot gDbgWindowSlots[kDbgSlotsUsed] = {
    {40131, 175, DbgSysInfoInit},     {40133, 177, DbgFlagWindowInit},
    {40134, 178, DbgFlagWindowInit},  {40135, 179, DbgFlagWindowInit},
    {40136, 180, DbgFlagWindowInit},  {40137, 181, DbgFlagWindowInit},
    {40138, 182, DbgFlagWindowInit},  {40139, 183, DbgFlagWindowInit},
    {40140, 184, DbgFlagWindowInit},  {40141, 185, DbgFlagWindowInit},
    {40142, 186, DbgFlagWindowInit},  {40145, 187, DbgMsgWindowInit},
    {40146, 189, DbgExecPosInit},     {40147, 190, DbgGameInfoInit},
    {40150, 191, DbgGrpStackWinInit}, {40152, 192, DbgCallStackWinInit},
    {40153, 193, DbgSoundInit},       {40157, 194, DbgSerialPdtWinInit},
    {40161, 196, DbgSysComWinInit},   {40183, 202, DbgMouseInit},
};

namespace {

DlgAnchor gListAnchors[kDbgSlotCount];
// DbgWindowInit clears the flag, so DbgWindowFitColumns takes effect only when called after it.
bool gFitColumns[kDbgSlotCount];

int32_t SlotOf(PlatDialog window) {
  // Closed slots hold 0, so a null handle would otherwise match the first of them.
  if (!window) return -1;
  for (int32_t k = 0; k < kDbgSlotCount; ++k)
    if (gDbgWindows[k] == window) return k;
  return -1;
}

// The room a cell takes beside its text (the list's margins on both sides).
constexpr int32_t kDbgCellMargin = 12;

// Widens a column of a window that fits its columns to the text.
void FitColumn(PlatDialog window, int32_t column, const char* text) {
  const int32_t slot = SlotOf(window);
  if (slot < 0 || !gFitColumns[slot] || !text || !*text) return;
  const int32_t width = PlatListViewStringWidth(window, kDbgListId, text) + kDbgCellMargin;
  // Columns only grow: a text 90 pixels wide asks for 102, which widens a column of 100 and leaves
  // one of 110 alone.
  if (width > PlatListViewColumnWidth(window, kDbgListId, column))
    PlatListViewSetColumnWidth(window, kDbgListId, column, width);
}

int32_t DbgWindowProc(const PlatDlgMsg& msg) {
  // At Init the handle is not in gDbgWindows yet, so the slot comes from the value given to
  // PlatDialogCreate. Messages before Init or after DbgForgetWindow find no slot and stay
  // unhandled.
  const int32_t slot = msg.kind == PlatDlgMsgKind::Init ? msg.value : SlotOf(msg.dialog);
  if (slot < 0 || slot >= kDbgSlotsUsed) return 0;
  switch (msg.kind) {
    case PlatDlgMsgKind::Init:
      // Stored before init runs, because FitColumn finds the slot through the handle while init
      // adds its rows.
      gDbgWindows[slot] = msg.dialog;
      gDbgWindowSlots[slot].init(slot, msg.dialog);
      return 1;
    case PlatDlgMsgKind::Size:
      DlgAnchorMove(msg.x, msg.y, &gListAnchors[slot]);
      DbgCacheWindowRect(slot);
      return 1;
    case PlatDlgMsgKind::Move:
      DbgCacheWindowRect(slot);
      return 1;
    case PlatDlgMsgKind::Moving:
      DbgSnapMoving(slot, msg.code, msg.rect);
      return 1;
    case PlatDlgMsgKind::Sizing:
      DbgSnapSizingMsg(slot, msg.code, msg.rect);
      return 1;
    case PlatDlgMsgKind::Close:
      DbgCloseWindow(slot, 0);
      return 1;
    case PlatDlgMsgKind::Notify:
      if (slot == kDbgSlotMessages) return DbgMsgWindowNotify(msg);
      return 0;
    default:
      return 0;
  }
}

// True when the rectangles overlap or lie less than kDbgSnapNear apart on both axes: a gap of 5
// pixels counts, one of 6 does not. Without this test an edge would snap to the line of a window
// far away along the other axis.
bool Near(const PlatRect& r, const PlatRect& s) {
  return r.top < s.bottom + kDbgSnapNear && r.bottom > s.top - kDbgSnapNear &&
         r.left < s.right + kDbgSnapNear && r.right > s.left - kDbgSnapNear;
}

// A pair hits when the distance from the rectangle's edge to the target edge is within reach;
// the last hit is remembered.
void TestPair(int32_t target, int32_t edge, bool* hit, int32_t* d) {
  // Signed, so that adding it to the edge lands on the target: target 100 and edge 104 give -4.
  const int32_t diff = target - edge;
  if (diff >= -kDbgSnapNear && diff <= kDbgSnapNear) {
    *hit = true;
    *d = diff;
  }
}

// At most 33 entries arise: the screen with all 32 slots when the game window is dragged, or the
// screen, the game window and 31 slots when a tool window is.
void GatherSnapRects(int32_t dragged) {
  gDbgSnapRectCount = 0;
  PlatMetrics m;
  PlatGetMetrics(&m);
  gDbgSnapRects[gDbgSnapRectCount++] = PlatRect{0, 0, m.screenWidth, m.screenHeight};
  if (dragged != kDbgDragMain && gMainWnd) {
    PlatRect r;
    PlatWindowGetRect(gMainWnd, &r);
    gDbgSnapRects[gDbgSnapRectCount++] = r;
  }
  // Takes the cached rectangles, which DbgCacheWindowRect must therefore keep current.
  // kDbgDragMain lies past the last slot and so excludes none.
  for (int32_t k = 0; k < kDbgSlotCount; ++k)
    if (gDbgWindows[k] && k != dragged) gDbgSnapRects[gDbgSnapRectCount++] = gDbgWindowRects[k];
}

// The edge codes are 1 left, 2 right, 3 top and 6 bottom, with the corners 4 top left, 5 top
// right, 7 bottom left and 8 bottom right; a corner answers to two of these tests.
bool EdgeLeft(int32_t edge) { return edge == 1 || edge == 4 || edge == 7; }
bool EdgeRight(int32_t edge) { return edge == 2 || edge == 5 || edge == 8; }
bool EdgeTop(int32_t edge) { return edge == 3 || edge == 4 || edge == 5; }
bool EdgeBottom(int32_t edge) { return edge == 6 || edge == 7 || edge == 8; }

}  // namespace

void DbgCacheForce(DbgRefreshCache* cache) {
  std::memset(cache->values, 0xA5, sizeof cache->values);
  for (int32_t i = 0; i < kDbgCacheCells; ++i) {
    cache->texts[i].clear();
    cache->textKnown[i] = false;
  }
}

bool DbgCacheChanged(DbgRefreshCache* cache, int32_t cell, int32_t value) {
  if (cell < 0 || cell >= kDbgCacheCells || cache->values[cell] == value) return false;
  cache->values[cell] = value;
  return true;
}

bool DbgCacheTextChanged(DbgRefreshCache* cache, int32_t cell, const char* text) {
  if (cell < 0 || cell >= kDbgCacheCells) return false;
  if (!text) text = "";
  // The flag is needed beside the text: after a forced refresh the stored text is empty, and an
  // empty new text would otherwise pass as unchanged.
  if (cache->textKnown[cell] && cache->texts[cell] == text) return false;
  cache->texts[cell] = text;
  cache->textKnown[cell] = true;
  return true;
}

// Returns 0 when the slot ends up closed, otherwise the -1 or 1 of DbgCacheWindowRect. Slots from
// kDbgSlotsUsed on have no table entry and stay closed.
int32_t DbgToggleWindow(int32_t slot) {
  if (slot < 0 || slot >= kDbgSlotCount) return 0;
  if (gDbgWindows[slot]) {
    DbgCloseWindow(slot, 0);
  } else if (slot < kDbgSlotsUsed) {
    const PlatDialogTemplate* t = ResDebugWindowTemplate(gDbgWindowSlots[slot].templateId);
    if (t) {
      PlatDialog w = PlatDialogCreate(*t, gMainWnd, DbgWindowProc, slot);
      // Init has normally stored the handle already; this clears the slot again when the creation
      // failed or the dialog no longer exists.
      gDbgWindows[slot] = w && PlatDialogExists(w) ? w : 0;
    }
  }
  return gDbgWindows[slot] ? DbgCacheWindowRect(slot) : 0;
}

int32_t DbgIsWindowOpen(int32_t slot) {
  return slot >= 0 && slot < kDbgSlotCount && gDbgWindows[slot] ? 1 : 0;
}

void DbgForgetWindow(int32_t slot) {
  if (slot >= 0 && slot < kDbgSlotCount) gDbgWindows[slot] = 0;
}

void DbgSaveLayout(int32_t slot, int32_t open) {
  if (!DbgIsWindowOpen(slot)) return;
  const PlatDialog w = gDbgWindows[slot];
  DbgWindowLayout& l = gDbgLayouts[slot];
  PlatRect r;
  PlatDialogGetRect(w, &r);
  // From now on DbgWindowInit takes position, size and column widths from this layout instead of
  // the defaults.
  l.useDefaults = 0;
  l.open = open;
  l.x = r.left;
  l.y = r.top;
  l.width = r.right - r.left;
  l.height = r.bottom - r.top;
  for (int32_t i = 0; i < kDbgLayoutColumns; ++i) {
    const int32_t width = PlatListViewColumnWidth(w, kDbgListId, i);
    // Widths outside 0 to 999 are replaced: 1200 is stored as 100, 999 stays.
    l.columnWidths[i] = width < 0 || width > 999 ? 100 : width;
  }
  l.topRow = PlatListViewTopIndex(w, kDbgListId);
  l.selection = DlgListFirstSelected(w, kDbgListId);
}

void DbgSaveLayouts() {
  for (int32_t k = 0; k < kDbgSlotCount; ++k) DbgSaveLayout(k, 1);
}

void DbgCloseWindow(int32_t slot, int32_t open) {
  if (!DbgIsWindowOpen(slot)) return;
  DbgSaveLayout(slot, open);
  const PlatDialog w = gDbgWindows[slot];
  // Cleared before the dialog is destroyed, so that messages sent during the destruction find no
  // slot and cannot close it a second time. The layout has to be saved earlier still, since
  // DbgSaveLayout reads the live dialog and skips a closed slot.
  DbgForgetWindow(slot);
  PlatDialogDestroy(w);
  WinRunMenuChecks();
}

void DbgCloseAllWindows() {
  // Marks each layout as open, so that DbgReopenWindows brings the same windows back; a window
  // closed by the user is stored with 0 and stays away.
  for (int32_t k = 0; k < kDbgSlotCount; ++k) DbgCloseWindow(k, 1);
}

void DbgReopenWindows() {
  for (int32_t k = 0; k < kDbgSlotCount; ++k)
    if (!gDbgWindows[k] && gDbgLayouts[k].open) DbgToggleWindow(k);
  if (gMainWnd) PlatWindowSetFocus(gMainWnd);
}

void DbgOpenStoredWindows() {
  gDbgAllHidden = 0;
  DbgReopenWindows();
}

// Handles are dropped without destroying a dialog or saving its layout, so the windows must be
// gone already.
void DbgResetLayouts() {
  gDbgAllHidden = 0;
  for (int32_t k = 0; k < kDbgSlotCount; ++k) {
    gDbgLayouts[k].useDefaults = 1;
    gDbgLayouts[k].open = 0;
    gDbgWindows[k] = 0;
  }
}

void DbgRefreshWindows(int32_t force) {
  DbgPlayPendingAlert();
  DbgSysInfoRefresh(force);
  DbgExecPosRefresh(force);
  DbgGameInfoRefresh(force);
  // The two stack windows are refreshed from here only when forced; the other calls run each time
  // and pass force on.
  if (force) {
    DbgGrpStackRefreshAll(1);
    DbgCallStackRefreshAll(1);
  }
  DbgSoundRefresh(force);
  DbgSerialPdtWinRefresh(force);
  DbgSysComWinRefresh(force);
  DbgMouseRefresh(force);
}

int32_t DbgIsCursorOverWindow() {
  int32_t x = 0, y = 0;
  if (!PlatCursorGetPos(&x, &y)) return 0;
  for (int32_t k = 0; k < kDbgSlotCount; ++k) {
    if (!gDbgWindows[k]) continue;
    PlatRect r;
    PlatDialogGetRect(gDbgWindows[k], &r);
    if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) return 1;
  }
  return 0;
}

// Steps the drag after a move or size. Phase 2 means a moving or sizing message came just before,
// so it falls to 1 and the drag continues; a further call without such a message finds 1 and ends
// it. For a slot that is not open, kDbgDragMain included, only the phase is handled.
int32_t DbgCacheWindowRect(int32_t slot) {
  if (DbgIsWindowOpen(slot)) PlatDialogGetRect(gDbgWindows[slot], &gDbgWindowRects[slot]);
  if (gDbgSnapDrag.phase == 2) {
    gDbgSnapDrag.phase = 1;
    return 1;
  }
  return DbgEndSnap();
}

int32_t DbgEndSnap() {
  gDbgSnapDrag.phase = 0;
  gDbgSnapDrag.window = kDbgDragNone;
  gDbgSnapDrag.kind = -1;
  return -1;
}

// The first message of a drag records where the cursor holds the window; later ones rebuild the
// rectangle from the cursor, so earlier snaps do not add up. Grabbed at x 130 with left 100, the
// offset is 30. Cursor 204 gives left 174, which snaps to an edge at 170; cursor 207 gives 177, 7
// away, and the window comes free.
void DbgSnapMoving(int32_t window, int32_t, PlatRect* rect) {
  int32_t cx = 0, cy = 0;
  PlatCursorGetPos(&cx, &cy);
  DbgSnapDrag& d = gDbgSnapDrag;
  if (d.phase != 0 && d.window == window && d.kind == kDbgDragMove) {
    rect->left = cx - d.offsetX;
    rect->top = cy - d.offsetY;
    rect->right = rect->left + d.width;
    rect->bottom = rect->top + d.height;
  } else {
    d.window = window;
    d.kind = kDbgDragMove;
    d.offsetX = cx - rect->left;
    d.offsetY = cy - rect->top;
    d.width = rect->right - rect->left;
    d.height = rect->bottom - rect->top;
  }
  // Tells DbgCacheWindowRect that the drag is still running. The rectangles are gathered before
  // the snap because DbgSnapRect reads them from the shared list.
  d.phase = 2;
  GatherSnapRects(window);
  DbgSnapRect(rect);
}

void DbgSnapSizingMsg(int32_t window, int32_t edge, PlatRect* rect) {
  int32_t cx = 0, cy = 0;
  PlatCursorGetPos(&cx, &cy);
  DbgSnapDrag& d = gDbgSnapDrag;
  if (d.phase != 0 && d.window == window && d.kind == kDbgDragSize) {
    if (EdgeLeft(edge)) rect->left = cx - d.offsetX;
    if (EdgeRight(edge)) rect->right = cx - d.offsetX;
    if (EdgeTop(edge)) rect->top = cy - d.offsetY;
    if (EdgeBottom(edge)) rect->bottom = cy - d.offsetY;
  } else {
    d.window = window;
    d.kind = kDbgDragSize;
    // Measured from the dragged edge: right edge 300 and cursor 303 give 3, so cursor 350 later
    // puts the edge at 347. An axis that is not dragged gets an offset too, but the branch above
    // does not apply it.
    d.offsetX = EdgeRight(edge) ? cx - rect->right : cx - rect->left;
    d.offsetY = EdgeBottom(edge) ? cy - rect->bottom : cy - rect->top;
    d.width = rect->right - rect->left;
    d.height = rect->bottom - rect->top;
  }
  d.phase = 2;
  GatherSnapRects(window);
  DbgSnapSizing(rect, edge);
}

// Each edge is tested against both parallel edges of a target, so windows can line up or sit side
// by side. The last hit wins, not the nearest; as the screen is first in the list, the game window
// and the tool windows override it.
void DbgSnapRect(PlatRect* rect) {
  bool hitV = false, hitH = false;
  int32_t dv = 0, dh = 0;
  for (int32_t i = 0; i < gDbgSnapRectCount; ++i) {
    const PlatRect& s = gDbgSnapRects[i];
    if (!Near(*rect, s)) continue;
    TestPair(s.top, rect->top, &hitV, &dv);
    TestPair(s.bottom, rect->top, &hitV, &dv);
    TestPair(s.top, rect->bottom, &hitV, &dv);
    TestPair(s.bottom, rect->bottom, &hitV, &dv);
    TestPair(s.left, rect->left, &hitH, &dh);
    TestPair(s.right, rect->left, &hitH, &dh);
    TestPair(s.left, rect->right, &hitH, &dh);
    TestPair(s.right, rect->right, &hitH, &dh);
  }
  // Both edges shift alike, which keeps the height: top 104 and bottom 304 with dv -4 become 100
  // and 300.
  if (hitV) {
    rect->top += dv;
    rect->bottom += dv;
  }
  if (hitH) {
    rect->left += dh;
    rect->right += dh;
  }
}

void DbgSnapSizing(PlatRect* rect, int32_t edge) {
  bool hitV = false, hitH = false;
  int32_t dv = 0, dh = 0;
  const bool top = EdgeTop(edge), bottom = EdgeBottom(edge);
  const bool left = EdgeLeft(edge), right = EdgeRight(edge);
  for (int32_t i = 0; i < gDbgSnapRectCount; ++i) {
    const PlatRect& s = gDbgSnapRects[i];
    if (!Near(*rect, s)) continue;
    if (top) {
      TestPair(s.top, rect->top, &hitV, &dv);
      TestPair(s.bottom, rect->top, &hitV, &dv);
    }
    if (bottom) {
      TestPair(s.top, rect->bottom, &hitV, &dv);
      TestPair(s.bottom, rect->bottom, &hitV, &dv);
    }
    if (left) {
      TestPair(s.left, rect->left, &hitH, &dh);
      TestPair(s.right, rect->left, &hitH, &dh);
    }
    if (right) {
      TestPair(s.left, rect->right, &hitH, &dh);
      TestPair(s.right, rect->right, &hitH, &dh);
    }
  }
  // No edge code sets both top and bottom, and a vertical hit needs one of them, so without top
  // the bottom edge is the dragged one. The same holds for left and right.
  if (hitV) (top ? rect->top : rect->bottom) += dv;
  if (hitH) (left ? rect->left : rect->right) += dh;
}

void DbgWindowInit(int32_t slot, PlatDialog window, const DbgColumn* columns, int32_t count) {
  gFitColumns[slot] = false;
  WinCenterWindow(window, 0, 0);
  // Done before the stored size is applied, so that a Size message from the repositioning below
  // finds the anchor ready.
  DlgAnchorInit(window, kDbgListId, &gListAnchors[slot], 1, kDlgAnchorStretch);
  PlatDialogAddStatusBar(window, kDbgStatusBarId);
  const DbgWindowLayout& l = gDbgLayouts[slot];
  const bool stored = !l.useDefaults;
  if (stored) {
    PlatDialogUpdate(window);
    PlatDialogSetPos(window, l.x, l.y, l.width, l.height, PlatZOrder::NotTopmost, true);
  }
  // With a stored layout, count must not exceed kDbgLayoutColumns, the number of widths
  // DbgSaveLayout keeps.
  for (int32_t i = 0; i < count; ++i)
    DlgListAddColumn(i, columns[i].title, stored ? l.columnWidths[i] : columns[i].width, window,
                     kDbgListId);
  PlatListViewSetStyle(window, kDbgListId, true, false);
}

void DbgWindowInsertRow(PlatDialog window, int32_t row, const char* label) {
  PlatListViewInsertItem(window, kDbgListId, row, label ? label : "", 0);
  FitColumn(window, 0, label);
}

void DbgWindowAddRows(PlatDialog window, const char* const* labels, int32_t count) {
  for (int32_t i = 0; i < count; ++i) DbgWindowInsertRow(window, i, labels[i]);
}

void DbgWindowAddNumberedRows(PlatDialog window, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    char label[8];
    // Pads to three digits: 7 gives "007", 1234 stays "1234". The column is not fitted to these
    // labels.
    FmtString(label, sizeof label, "%03d", i);
    PlatListViewInsertItem(window, kDbgListId, i, label, 0);
  }
}

void DbgWindowRestoreRows(int32_t slot, PlatDialog window) {
  const DbgWindowLayout& l = gDbgLayouts[slot];
  if (!l.useDefaults) DlgListScrollTo(l.topRow, l.selection, window, kDbgListId, 0);
}

void DbgWindowSetText(PlatDialog window, int32_t row, int32_t column, const char* text) {
  if (!window) return;
  PlatListViewSetText(window, kDbgListId, row, column, text ? text : "");
  FitColumn(window, column, text);
}

void DbgWindowFitColumns(int32_t slot) {
  // Copied now because DbgSaveLayout clears useDefaults even while the window stays open; the
  // fitting goes on regardless.
  if (slot >= 0 && slot < kDbgSlotCount) gFitColumns[slot] = gDbgLayouts[slot].useDefaults != 0;
}
