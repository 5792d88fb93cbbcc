// A dialog's window: its frame, place and size (with what the procedure hears of a move or a
// resize), whether it is shown, and its caption.
#include "platform/common/dialog/dialog_parts.h"

#include <algorithm>

using namespace dlg_detail;

namespace dlg_detail {

// Only the top depends on the style: with frame sides of 3 and a caption of 22, it is 25 for a
// captioned dialog and 3 for one without.
void FrameOf(const DlgSlot& s, int32_t* side, int32_t* top, int32_t* bottom) {
  PlatMetrics m;
  PlatGetMetrics(&m);
  *side = m.frameWidth;
  *bottom = m.frameHeight;
  *top = m.frameHeight + ((s.style & PlatDsCaption) ? m.captionHeight : 0);
}

// Puts a status bar across the full width at the bottom of the client area. It works from the
// stored client size, so that must be up to date first.
void LayoutStatusBars(DlgSlot& s) {
  for (DlgControl& c : s.controls) {
    if (c.kind != PlatCtl::StatusBar) continue;
    c.rect = PlatRect{0, s.clientHeight - kDlgStatusHeight, s.clientWidth, s.clientHeight};
    ControlChanged(s, &c);
  }
}

// The one path by which the code here changes a dialog's place or size. The smallest outer size is
// the frame itself, so the client size cannot go below 0. With sides of 3, a top of 25 and a
// bottom of 3, an outer size of 206x128 gives a client area of 200x100.
void ApplyOuter(DlgSlot& s, const PlatRect& outer) {
  PlatDialog handle = DlgModelHandle(&s);
  int32_t side, top, bottom;
  FrameOf(s, &side, &top, &bottom);
  PlatRect before = s.outer;
  int32_t cw = s.clientWidth, ch = s.clientHeight;
  constexpr int32_t kFar = 1 << 24;
  int32_t x = std::clamp(outer.left, -kFar, kFar), y = std::clamp(outer.top, -kFar, kFar);
  int32_t w = std::clamp(outer.right - outer.left, 2 * side, kDlgPictureMaxSide);
  int32_t h = std::clamp(outer.bottom - outer.top, top + bottom, kDlgPictureMaxSide);
  s.outer = PlatRect{x, y, x + w, y + h};
  s.clientWidth = w - 2 * side;
  s.clientHeight = h - top - bottom;
  bool moved = before.left != s.outer.left || before.top != s.outer.top;
  bool sized = cw != s.clientWidth || ch != s.clientHeight;
  // A mere move keeps the picture. After a resize the image is cleared at its new size and the
  // status bars are placed again before the presenter hears of the change.
  if (sized) {
    ClearImage(s.image, s.clientWidth, s.clientHeight, kPlatFaceColour);
    LayoutStatusBars(s);
  }
  Present(&DlgPresenter::changed, handle);
  // The message carries the corner of the client area, not of the frame.
  if (moved) SendSimple(s, PlatDlgMsgKind::Move, 0, 0, 0, s.outer.left + side, s.outer.top + top);
  // The procedure may end the dialog while it handles the move, so the slot is looked up again by
  // its handle; s must not be used from here on. The same holds after the size message.
  DlgSlot* again = DlgModelSlot(handle);
  if (sized && again) {
    SendSimple(*again, PlatDlgMsgKind::Size, 0, 0, 0, again->clientWidth, again->clientHeight);
    if ((again = DlgModelSlot(handle)) != nullptr) QueuePaint(*again);
  }
}

}  // namespace dlg_detail

void PlatDialogShow(PlatDialog dialog, bool show) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s || s->visible == show) return;
  // The shown flag stays set once the dialog has appeared, so hiding it and showing it again is
  // not logged a second time.
  if (show && !s->shown) LogShown(*s);
  s->shown = s->shown || show;
  s->visible = show;
  Present(&DlgPresenter::changed, dialog);
  if (show) QueuePaint(*s);
}

bool PlatDialogIsVisible(PlatDialog dialog) {
  DlgSlot* s = DlgModelSlot(dialog);
  return s && s->visible;
}

// Any order other than Keep and Topmost clears the topmost flag. With show false the dialog stays
// as visible or hidden as it was.
void PlatDialogSetPos(PlatDialog dialog, int32_t x, int32_t y, int32_t width, int32_t height,
                      PlatZOrder z, bool show) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s) return;
  if (z != PlatZOrder::Keep) s->topmost = z == PlatZOrder::Topmost;
  ApplyOuter(*s, PlatRect{x, y, x + width, y + height});
  // Goes by the handle, since the messages sent by ApplyOuter may have ended the dialog.
  if (show) PlatDialogShow(dialog, true);
}

void PlatDialogGetRect(PlatDialog dialog, PlatRect* outer) {
  DlgSlot* s = DlgModelSlot(dialog);
  *outer = s ? s->outer : PlatRect{0, 0, 0, 0};
}

// The corner is worked out from the outer rectangle and the frame, in screen coordinates. An
// unknown dialog gives an empty rectangle.
void PlatDialogGetClientRect(PlatDialog dialog, PlatRect* client) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s) {
    *client = PlatRect{0, 0, 0, 0};
    return;
  }
  int32_t side, top, bottom;
  FrameOf(*s, &side, &top, &bottom);
  int32_t x = s->outer.left + side, y = s->outer.top + top;
  *client = PlatRect{x, y, x + s->clientWidth, y + s->clientHeight};
}

void PlatDialogSetCaption(PlatDialog dialog, const char* sjis) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s) return;
  s->caption = CutText(sjis);
  LogCaption(*s);
  Present(&DlgPresenter::changed, dialog);
}

int32_t PlatDialogGetCaption(PlatDialog dialog, char* out, int32_t size) {
  DlgSlot* s = DlgModelSlot(dialog);
  return CopyOut(s ? s->caption : std::string(), out, size);
}
