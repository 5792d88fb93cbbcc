// The user's input on a dialog, as the desktop's toolkit or the input file hands it in: each
// action changes the model as a click or a key would and posts what the procedure hears.
#include "platform/common/dialog/dialog_parts.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/common/text/text.h"

using namespace dlg_detail;

// A control the user can reach: it exists, is shown and enabled, and is of one of the kinds.
DlgControl* dlg_detail::Usable(PlatDialog dialog, int32_t id, std::initializer_list<PlatCtl> kinds,
                               DlgSlot** slot) {
  DlgSlot* s = DlgModelSlot(dialog);
  // An ended dialog can still be found by its handle, so the flag is tested apart from the lookup;
  // input after the end is refused.
  if (!s || s->ended) return nullptr;
  DlgControl* c = DlgModelControl(s, id);
  if (!c || !c->visible || !c->enabled) return nullptr;
  // The slot is written only when every test has passed, so a caller must not read it after a null
  // result.
  if (std::find(kinds.begin(), kinds.end(), c->kind) == kinds.end()) return nullptr;
  *slot = s;
  return c;
}

namespace {

// Reads a decimal number after leading spaces and ignores whatever follows it: "12abc" gives 12.
// On failure the output keeps its old value, which PlatDlgInputSpin relies on.
bool ParseInt(const std::string& text, int32_t* out) {
  const char* p = text.c_str();
  while (*p == ' ') ++p;
  const char* end = p + std::strlen(p);
  int64_t v = 0;
  // from_chars accepts a minus sign but no plus, so a plus is stepped over first.
  auto [stop, ec] = std::from_chars(*p == '+' ? p + 1 : p, end, v);
  // Parsing in 64 bits lets a number such as 3000000000 be read and then refused here for not
  // fitting 32 bits.
  if (ec != std::errc() || v < INT32_MIN || v > INT32_MAX) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

// The id need not belong to a control, which lets Escape and Enter post a click without finding a
// button.
void Clicked(DlgSlot& s, int32_t id) {
  Post(s, DlgPending{PlatDlgMsgKind::Command, id, kPlatBnClicked, 0, 0, 0});
}

}  // namespace

// The new state is stored before the command is queued, so the procedure already finds it when it
// hears of the click.
bool PlatDlgInputClick(PlatDialog dialog, int32_t id) {
  DlgSlot* s;
  DlgControl* c = Usable(dialog, id, {PlatCtl::Button, PlatCtl::Check, PlatCtl::Radio}, &s);
  if (!c) return false;
  MoveFocus(*s, id);
  // Any non-zero state goes to 0, so a value of 2 is cleared and not advanced.
  if (c->kind == PlatCtl::Check) c->check = c->check ? 0 : 1;
  if (c->kind == PlatCtl::Radio) {
    // The presenter is told of one control at a time, so each radio button that loses its mark is
    // reported on its own.
    for (DlgControl& other : s->controls)
      if (other.kind == PlatCtl::Radio && other.radioGroup == c->radioGroup && &other != c &&
          other.check) {
        other.check = 0;
        ControlChanged(*s, &other);
      }
    // A radio button that was already set stays set, and its click is still posted.
    c->check = 1;
  }
  ControlChanged(*s, c);
  Clicked(*s, id);
  return true;
}

// Brings the control to the wanted state by clicking it only when it differs. States compare as on
// or off, so asking for 2 while it holds 1 succeeds without a message.
bool PlatDlgInputCheck(PlatDialog dialog, int32_t id, int32_t state) {
  DlgSlot* s;
  DlgControl* c = Usable(dialog, id, {PlatCtl::Check, PlatCtl::Radio}, &s);
  if (!c) return false;
  if ((c->check != 0) == (state != 0)) return true;
  // A radio button cannot be cleared by a click on it.
  if (c->kind == PlatCtl::Radio && state == 0) return false;
  return PlatDlgInputClick(dialog, id);
}

// One call stands for a whole drag: a tracking message followed by the end of the scroll, both
// with the same position.
bool PlatDlgInputTrack(PlatDialog dialog, int32_t id, int32_t pos) {
  DlgSlot* s;
  DlgControl* c = Usable(dialog, id, {PlatCtl::Trackbar}, &s);
  if (!c) return false;
  MoveFocus(*s, id);
  // The messages carry the position after clamping, not the one asked for.
  c->pos = ClampPos(*c, pos);
  ControlChanged(*s, c);
  int32_t vertical = (c->style & PlatCsVertical) ? 1 : 0;
  Post(*s, DlgPending{PlatDlgMsgKind::Scroll, id, kPlatScrollThumbTrack, c->pos, vertical, 0});
  Post(*s, DlgPending{PlatDlgMsgKind::Scroll, id, kPlatScrollEnd, c->pos, vertical, 0});
  return true;
}

// Replaces the whole text instead of adding to it, and posts the change even when the new text
// equals the old.
bool PlatDlgInputType(PlatDialog dialog, int32_t id, const char* sjis) {
  DlgSlot* s;
  DlgControl* c = Usable(dialog, id, {PlatCtl::Edit}, &s);
  if (!c || (c->style & PlatCsReadOnly)) return false;
  MoveFocus(*s, id);
  c->text = CutText(sjis);
  // The control's own limit counts bytes and comes on top of the general cut in CutText; 0 leaves
  // only the latter.
  if (c->textLimit > 0) c->text.resize(TextWholePrefix(c->text, static_cast<size_t>(c->textLimit)));
  ControlChanged(*s, c);
  Post(*s, DlgPending{PlatDlgMsgKind::Command, id, kPlatEnChange, 0, 0, 0});
  return true;
}

// List and combo boxes change silently and then post one message; list views go through
// SetStateChecked, which notifies the procedure at once for each row that changes.
bool PlatDlgInputSelect(PlatDialog dialog, int32_t id, int32_t index) {
  DlgSlot* s;
  DlgControl* c = Usable(dialog, id, {PlatCtl::ListBox, PlatCtl::ComboBox, PlatCtl::ListView}, &s);
  if (!c) return false;
  if (c->kind != PlatCtl::ListView) {
    // Only an existing item can be chosen here: with three items, 0 to 2. The -1 that clears a
    // list view's selection is refused.
    if (index < 0 || index >= static_cast<int32_t>(c->items.size())) return false;
    MoveFocus(*s, id);
    c->selection = index;
    ControlChanged(*s, c);
    Post(*s, DlgPending{PlatDlgMsgKind::Command, id, kPlatSelChange, 0, 0, 0});
    return true;
  }
  if (index < -1 || index >= static_cast<int32_t>(c->rows.size())) return false;
  MoveFocus(*s, id);
  // A click selects and focuses its row alone; one below the rows clears the selection.
  for (int32_t i = 0; i < PlatListViewCount(dialog, id); ++i)
    if (i != index) SetStateChecked(dialog, id, i, 0, kPlatLvSelected | kPlatLvFocused);
  // The other rows were cleared first, so the procedure hears of the lost selection before the new
  // one.
  if (index >= 0)
    SetStateChecked(dialog, id, index, kPlatLvSelected | kPlatLvFocused,
                    kPlatLvSelected | kPlatLvFocused);
  // The notifications above run the procedure, which may have closed the dialog. The slot is
  // therefore looked up again, and neither s nor c may be used from here on.
  if (DlgSlot* again = DlgModelSlot(dialog))
    Post(*again, DlgPending{PlatDlgMsgKind::Notify, id, kPlatNmClick, index, 0, 0});
  return true;
}

// Flips one row's selection and moves the row focus to it, leaving the other rows' selection
// alone.
bool PlatDlgInputSelectMore(PlatDialog dialog, int32_t id, int32_t index) {
  DlgSlot* s;
  DlgControl* c = Usable(dialog, id, {PlatCtl::ListView}, &s);
  if (!c || !ValidRow(c, index)) return false;
  MoveFocus(*s, id);
  // Read before the loop, since its notifications may alter the row or the list; the flip below
  // works from the state at the time of the click.
  uint32_t selected = c->rows[static_cast<size_t>(index)].state & kPlatLvSelected;
  for (int32_t i = 0; i < PlatListViewCount(dialog, id); ++i)
    if (i != index) SetStateChecked(dialog, id, i, 0, kPlatLvFocused);
  // A selected row ends up focused only, an unselected one both selected and focused.
  SetStateChecked(dialog, id, index, (selected ^ kPlatLvSelected) | kPlatLvFocused,
                  kPlatLvSelected | kPlatLvFocused);
  if (DlgSlot* again = DlgModelSlot(dialog))
    Post(*again, DlgPending{PlatDlgMsgKind::Notify, id, kPlatNmClick, index, 0, 0});
  return true;
}

// Any non-zero state means checked. The mask covers only the check box bits, so selection and
// focus stay, and a row already in that state causes no notification.
bool PlatDlgInputItemCheck(PlatDialog dialog, int32_t id, int32_t index, int32_t state) {
  DlgSlot* s;
  DlgControl* c = Usable(dialog, id, {PlatCtl::ListView}, &s);
  if (!c || !c->checkBoxes || !ValidRow(c, index)) return false;
  MoveFocus(*s, id);
  SetStateChecked(dialog, id, index, state ? kPlatLvChecked : kPlatLvUnchecked,
                  kPlatLvStateImageMask);
  return true;
}

// Only reports the key; no row is moved or selected. The row is given as -1, and the key is cut to
// its low byte, so 0x126 arrives as 0x26.
bool PlatDlgInputKey(PlatDialog dialog, int32_t id, int32_t vk, bool repeat) {
  DlgSlot* s;
  DlgControl* c = Usable(dialog, id, {PlatCtl::ListView}, &s);
  if (!c) return false;
  MoveFocus(*s, id);
  Post(*s,
       DlgPending{PlatDlgMsgKind::Notify, id, kPlatLvnKeyDown, -1, vk & 0xFF, repeat ? 0x4000 : 0});
  return true;
}

bool PlatDlgInputScroll(PlatDialog dialog, int32_t id, int32_t code, int32_t pos) {
  DlgSlot* s;
  DlgControl* c = Usable(dialog, id, {PlatCtl::ScrollBar}, &s);
  // The range test needs the line-up code to stay the lowest scroll code and the end code the
  // highest.
  if (!c || code < kPlatScrollLineUp || code > kPlatScrollEnd) return false;
  bool thumb = code == kPlatScrollThumbPos || code == kPlatScrollThumbTrack;
  // Dragging moves only trackPos. The bar's pos is left as it was, and the other codes report that
  // pos whatever position was passed in.
  if (thumb) c->trackPos = ClampPos(*c, pos);
  int32_t vertical = (c->style & PlatCsVertical) ? 1 : 0;
  Post(*s, DlgPending{PlatDlgMsgKind::Scroll, id, code, thumb ? c->trackPos : c->pos, vertical, 0});
  return true;
}

bool PlatDlgInputScrollRows(PlatDialog dialog, int32_t id, int32_t top) {
  DlgSlot* s;
  DlgControl* c = Usable(dialog, id, {PlatCtl::ListView}, &s);
  if (!c) return false;
  // With 30 rows of which 10 fit, the last allowed top row is 20, so a request for 25 stops there.
  c->topRow = std::clamp(top, 0, MaxTop(*s, *c));
  ControlChanged(*s, c);
  Post(*s, DlgPending{PlatDlgMsgKind::Notify, id, kPlatLvnEndScroll, -1, 0, 0});
  return true;
}

// Steps from the number in the buddy's text where that can be read, since the user may have typed
// over it; otherwise from the control's own position.
bool PlatDlgInputSpin(PlatDialog dialog, int32_t id, int32_t delta) {
  DlgSlot* s;
  DlgControl* c = Usable(dialog, id, {PlatCtl::UpDown}, &s);
  if (!c) return false;
  // A buddy id of 0 or -1 finds no control, and the up-down control then works alone.
  DlgControl* buddy = DlgModelControl(s, c->buddy);
  int32_t v = c->pos;
  if (buddy) ParseInt(buddy->text, &v);
  // The sum is made in 64 bits and held to the 32-bit range before the control's own limits apply,
  // so a large step cannot wrap round.
  c->pos = ClampPos(
      *c, static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} + delta, INT32_MIN, INT32_MAX)));
  ControlChanged(*s, c);
  if (buddy) {
    buddy->text = std::to_string(c->pos);
    ControlChanged(*s, buddy);
    // The buddy's change is queued ahead of the scroll message, and both texts and position are
    // already final by then.
    Post(*s, DlgPending{PlatDlgMsgKind::Command, buddy->id, kPlatEnChange, 0, 0, 0});
  }
  Post(*s, DlgPending{PlatDlgMsgKind::Scroll, id, kPlatScrollThumbPos, c->pos, 1, 0});
  return true;
}

bool PlatDlgInputFocus(PlatDialog dialog, int32_t id) {
  DlgSlot* s = DlgModelSlot(dialog);
  DlgControl* c = DlgModelControl(s, id);
  // The lookup accepts a null slot and returns null for it, so this test also covers a missing
  // dialog.
  if (!c || !c->visible || !c->enabled) return false;
  MoveFocus(*s, id);
  return true;
}

bool PlatDlgInputClose(PlatDialog dialog) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s || s->ended) return false;
  // Nothing ends here; the request waits in the queue for the procedure.
  Post(*s, DlgPending{PlatDlgMsgKind::Close, 0, 0, 0, 0, 0});
  return true;
}

bool PlatDlgInputEscape(PlatDialog dialog) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s || s->ended) return false;
  Clicked(*s, 2);
  return true;
}

bool PlatDlgInputEnter(PlatDialog dialog) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s || s->ended) return false;
  // The first button with the default style decides. If it is hidden or disabled, Enter is refused
  // and does not fall back to id 1.
  for (DlgControl& c : s->controls)
    if (c.kind == PlatCtl::Button && (c.style & PlatCsDefault))
      return c.visible && c.enabled ? PlatDlgInputClick(dialog, c.id) : false;
  Clicked(*s, 1);
  return true;
}

bool PlatDlgInputResize(PlatDialog dialog, int32_t edge, const PlatRect& outer) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s || s->ended || edge < 1 || edge > 8) return false;
  PlatRect r = outer;
  // Sent at once instead of queued, because the procedure may alter the rectangle before it is
  // applied.
  Send(*s, PlatDlgMsg{0, PlatDlgMsgKind::Sizing, 0, edge, 0, 0, 0, &r});
  // The procedure may have ended or released the dialog while handling the message, so the old
  // slot pointer cannot be kept.
  if ((s = DlgModelSlot(dialog)) != nullptr && !s->ended) ApplyOuter(*s, r);
  return true;
}

bool PlatDlgInputListGeometry(PlatDialog dialog, int32_t id, int32_t rowHeight,
                              int32_t otherHeight) {
  DlgSlot* s;
  DlgControl* c = View(dialog, id, &s);
  if (!c || rowHeight <= 0 || otherHeight < 0) return false;
  // A repeated report with the same measures stops here, before anything is announced as changed.
  if (c->shownRowHeight == rowHeight && c->shownOtherHeight == otherHeight) return true;
  c->shownRowHeight = rowHeight;
  c->shownOtherHeight = otherHeight;
  // Other measures change how many rows fit: with 30 rows, going from 10 to 15 shown lowers the
  // last top row from 20 to 15.
  c->topRow = std::clamp(c->topRow, 0, MaxTop(*s, *c));
  Changed(dialog, c);
  return true;
}

bool PlatDlgInputMove(PlatDialog dialog, int32_t x, int32_t y) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s || s->ended) return false;
  // Keeps the size and shifts the corner: a dialog 300 wide moved to x 100 gets a right edge of
  // 400, which the procedure may still change.
  PlatRect r{x, y, x + (s->outer.right - s->outer.left), y + (s->outer.bottom - s->outer.top)};
  Send(*s, PlatDlgMsg{0, PlatDlgMsgKind::Moving, 0, 0, 0, 0, 0, &r});
  if ((s = DlgModelSlot(dialog)) != nullptr && !s->ended) ApplyOuter(*s, r);
  return true;
}
