// The state of a dialog's controls: each one's text, shown and enabled switches, place, font,
// focus and check mark, the ranged ones (trackbars, scroll bars, up-down controls) and the
// status bar added at run time.
#include "platform/common/dialog/dialog_parts.h"

#include <algorithm>

using namespace dlg_detail;

namespace dlg_detail {

// The slot is handed back even when the control is missing, and is null for an unknown dialog, so
// callers must test the control before they use the slot.
DlgControl* Find(PlatDialog dialog, int32_t id, DlgSlot** slot) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (slot) *slot = s;
  return DlgModelControl(s, id);
}

// A control of the wrong kind is treated like a missing one. The setters built on this therefore
// do nothing for it, and the getters answer 0.
DlgControl* FindKind(PlatDialog dialog, int32_t id, std::initializer_list<PlatCtl> kinds,
                     DlgSlot** slot) {
  DlgControl* c = Find(dialog, id, slot);
  if (!c || std::find(kinds.begin(), kinds.end(), c->kind) == kinds.end()) return nullptr;
  return c;
}

void Changed(PlatDialog dialog, const DlgControl* c) {
  if (DlgSlot* s = DlgModelSlot(dialog)) ControlChanged(*s, c);
}

// The new focus is stored before the presenter is told, so a look at the slot from there finds the
// new id. Only edit fields get messages, the loss before the gain: going from edit 5 to button 7
// posts just the kill-focus of 5. Moving to the control that already has the focus posts nothing.
void MoveFocus(DlgSlot& s, int32_t id) {
  if (s.focus == id) return;
  PlatDialog handle = DlgModelHandle(&s);
  int32_t before = s.focus;
  s.focus = id;
  Present(&DlgPresenter::focusChanged, handle);
  DlgControl* old = DlgModelControl(&s, before);
  if (old && old->kind == PlatCtl::Edit)
    Post(s, DlgPending{PlatDlgMsgKind::Command, before, kPlatEnKillFocus, 0, 0, 0});
  DlgControl* now = DlgModelControl(&s, id);
  if (now && now->kind == PlatCtl::Edit)
    Post(s, DlgPending{PlatDlgMsgKind::Command, id, kPlatEnSetFocus, 0, 0, 0});
}

// Holds a position within the range, whichever way round its ends were given. A scroll bar's
// position is the first line of its page, so the page shortens the reach: range 0..99 with page 10
// stops at 90. A page longer than the range leaves only the low end.
int32_t ClampPos(const DlgControl& c, int32_t pos) {
  int32_t lo = std::min(c.minimum, c.maximum), hi = std::max(c.minimum, c.maximum);
  if (c.kind == PlatCtl::ScrollBar && c.page > 1)
    hi = std::max(lo, static_cast<int32_t>(int64_t{hi} - c.page + 1));
  return std::clamp(pos, lo, hi);
}

}  // namespace dlg_detail

namespace {

// A control's shown or enabled switch: set, telling the dialog only of a change; read, false for
// a control the dialog does not have.
void SetSwitch(PlatDialog dialog, int32_t id, bool DlgControl::*field, bool on) {
  if (DlgControl* c = Find(dialog, id); c && c->*field != on) {
    c->*field = on;
    Changed(dialog, c);
  }
}

bool Switch(PlatDialog dialog, int32_t id, bool DlgControl::*field) {
  const DlgControl* c = Find(dialog, id);
  return c && c->*field;
}

// The kinds whose range and position can be set and read; the range and position calls ignore the
// others.
constexpr std::initializer_list<PlatCtl> kRanged = {PlatCtl::Trackbar, PlatCtl::ScrollBar,
                                                    PlatCtl::UpDown};

}  // namespace

bool PlatCtlExists(PlatDialog dialog, int32_t id) { return Find(dialog, id) != nullptr; }

// Unlike the shown and enabled switches, this reports a change even when the text is the same as
// before.
void PlatCtlSetText(PlatDialog dialog, int32_t id, const char* sjis) {
  if (DlgControl* c = Find(dialog, id)) {
    c->text = CutText(sjis);
    Changed(dialog, c);
  }
}

// A missing control reads as an empty text.
int32_t PlatCtlGetText(PlatDialog dialog, int32_t id, char* out, int32_t size) {
  DlgControl* c = Find(dialog, id);
  return CopyOut(c ? c->text : std::string(), out, size);
}

void PlatCtlShow(PlatDialog dialog, int32_t id, bool show) {
  SetSwitch(dialog, id, &DlgControl::visible, show);
}

bool PlatCtlIsVisible(PlatDialog dialog, int32_t id) {
  return Switch(dialog, id, &DlgControl::visible);
}

void PlatCtlEnable(PlatDialog dialog, int32_t id, bool enable) {
  SetSwitch(dialog, id, &DlgControl::enabled, enable);
}

bool PlatCtlIsEnabled(PlatDialog dialog, int32_t id) {
  return Switch(dialog, id, &DlgControl::enabled);
}

// The place is relative to the client area's corner. A negative size becomes 0, so x 10 with width
// -5 gives left and right both 10. Place and size are each held to 2^20, which keeps their sums
// within 32 bits.
void PlatCtlMove(PlatDialog dialog, int32_t id, int32_t x, int32_t y, int32_t width,
                 int32_t height) {
  DlgControl* c = Find(dialog, id);
  if (!c) return;
  constexpr int32_t kFar = 1 << 20;
  x = std::clamp(x, -kFar, kFar);
  y = std::clamp(y, -kFar, kFar);
  c->rect = PlatRect{x, y, x + std::clamp(width, 0, kFar), y + std::clamp(height, 0, kFar)};
  // The new rectangle must be in place before this, since the control is all that the reset is
  // given.
  if (c->kind == PlatCtl::Picture) ResetPicture(*c);
  Changed(dialog, c);
}

// Adds the client area's screen corner to the control's own place: a client area at (103,126) and
// a control at (10,20) give (113,146). A missing control gives an empty rectangle and false.
bool PlatCtlGetRect(PlatDialog dialog, int32_t id, PlatRect* screen) {
  DlgControl* c = Find(dialog, id);
  if (!c) {
    *screen = PlatRect{0, 0, 0, 0};
    return false;
  }
  PlatRect client;
  PlatDialogGetClientRect(dialog, &client);
  *screen = PlatRect{client.left + c->rect.left, client.top + c->rect.top,
                     client.left + c->rect.right, client.top + c->rect.bottom};
  return true;
}

// A null face clears the control's own font, leaving an empty name and size 0. With a face, the
// size is held to 4..256, so a stored size of 0 goes only with a null face.
void PlatCtlSetFont(PlatDialog dialog, int32_t id, const char* sjisFace, int32_t pixels) {
  DlgControl* c = Find(dialog, id);
  if (!c) return;
  c->fontFace = sjisFace ? CutText(sjisFace) : std::string();
  c->fontPixels = sjisFace ? std::clamp(pixels, 4, 256) : 0;
  Changed(dialog, c);
}

// The limit counts bytes and stays one below the text maximum. Text already in the field is not
// shortened here.
void PlatCtlSetTextLimit(PlatDialog dialog, int32_t id, int32_t bytes) {
  if (DlgControl* c = Find(dialog, id); c && c->kind == PlatCtl::Edit)
    c->textLimit = std::clamp(bytes, 0, kDlgTextMax - 1);
}

// Id 0 takes the focus away from every control. An id that the dialog does not have leaves the
// focus where it was.
void PlatCtlSetFocus(PlatDialog dialog, int32_t id) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (s && (id == 0 || DlgModelControl(s, id))) MoveFocus(*s, id);
}

// 0 stands both for no focused control and for an unknown dialog.
int32_t PlatCtlGetFocus(PlatDialog dialog) {
  DlgSlot* s = DlgModelSlot(dialog);
  return s ? s->focus : 0;
}

// Any non-zero state is stored as 1. The other buttons of a radio group are not touched here.
void PlatCtlSetCheck(PlatDialog dialog, int32_t id, int32_t state) {
  if (DlgControl* c = FindKind(dialog, id, {PlatCtl::Check, PlatCtl::Radio, PlatCtl::Button})) {
    c->check = state != 0 ? 1 : 0;
    Changed(dialog, c);
  }
}

int32_t PlatCtlGetCheck(PlatDialog dialog, int32_t id) {
  DlgControl* c = FindKind(dialog, id, {PlatCtl::Check, PlatCtl::Radio, PlatCtl::Button});
  return c ? c->check : 0;
}

// The ends may come in either order and are stored as given; ClampPos sorts them when it uses
// them. The position is pulled into the new range: 80 in 0..100 becomes 50 when the range shrinks
// to 0..50.
void PlatCtlSetRange(PlatDialog dialog, int32_t id, int32_t minimum, int32_t maximum) {
  if (DlgControl* c = FindKind(dialog, id, kRanged)) {
    c->minimum = minimum;
    c->maximum = maximum;
    c->pos = ClampPos(*c, c->pos);
    Changed(dialog, c);
  }
}

// Gives the ends back in the order they were set, so the minimum can be the larger one.
void PlatCtlGetRange(PlatDialog dialog, int32_t id, int32_t* minimum, int32_t* maximum) {
  DlgControl* c = FindKind(dialog, id, kRanged);
  *minimum = c ? c->minimum : 0;
  *maximum = c ? c->maximum : 0;
}

// The tracking position is set along with the real one, so a position set by the program also
// shows in PlatCtlGetTrackPos.
void PlatCtlSetPos(PlatDialog dialog, int32_t id, int32_t pos) {
  if (DlgControl* c = FindKind(dialog, id, kRanged)) {
    c->pos = ClampPos(*c, pos);
    c->trackPos = c->pos;
    Changed(dialog, c);
  }
}

// 0 is also a valid position, so it does not tell a missing control from one standing at 0.
int32_t PlatCtlGetPos(PlatDialog dialog, int32_t id) {
  DlgControl* c = FindKind(dialog, id, kRanged);
  return c ? c->pos : 0;
}

// Held to at least 1, so the spacing of the ticks is never zero or negative.
void PlatCtlSetTickFreq(PlatDialog dialog, int32_t id, int32_t every) {
  if (DlgControl* c = FindKind(dialog, id, {PlatCtl::Trackbar})) {
    c->tickFreq = std::max(every, 1);
    Changed(dialog, c);
  }
}

// A larger page lowers the highest position, so the position is clamped again: 95 in 0..99 moves
// to 90 when the page becomes 10. A page of 0 or 1 shortens nothing.
void PlatCtlSetPage(PlatDialog dialog, int32_t id, int32_t page) {
  if (DlgControl* c = FindKind(dialog, id, {PlatCtl::ScrollBar})) {
    c->page = std::max(page, 0);
    c->pos = ClampPos(*c, c->pos);
    Changed(dialog, c);
  }
}

int32_t PlatCtlGetTrackPos(PlatDialog dialog, int32_t id) {
  DlgControl* c = FindKind(dialog, id, {PlatCtl::ScrollBar});
  return c ? c->trackPos : 0;
}

// The id is stored without being looked up, and the presenter is not told of it.
void PlatCtlSetBuddy(PlatDialog dialog, int32_t id, int32_t editId) {
  if (DlgControl* c = FindKind(dialog, id, {PlatCtl::UpDown})) c->buddy = editId;
}

// Refused when the dialog is unknown, the id is already in use or the dialog has its full number
// of controls.
bool PlatDialogAddStatusBar(PlatDialog dialog, int32_t id) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s || DlgModelControl(s, id) || static_cast<int32_t>(s->controls.size()) >= kDlgControlMax)
    return false;
  DlgControl c{};
  c.kind = PlatCtl::StatusBar;
  c.id = id;
  c.visible = true;
  c.enabled = true;
  c.selection = -1;
  c.radioGroup = -1;
  // The bar goes in without a rectangle. It has to be in the list before LayoutStatusBars runs,
  // which gives it its place and reports it as changed.
  s->controls.push_back(std::move(c));
  // The presenter builds a control it has not seen when it is told of it.
  LayoutStatusBars(*s);
  return true;
}
