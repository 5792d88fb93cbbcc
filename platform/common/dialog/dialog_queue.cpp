// The messages waiting for each dialog's procedure: posted to the window layer's queue and
// handed out from it one at a time, the calls made at once, and the paint waiting at most once.
#include "platform/common/dialog/dialog_parts.h"

#include "platform/common/window/window_model.h"

using namespace dlg_detail;

namespace dlg_detail {

void Post(DlgSlot& s, const DlgPending& p) {
  if (s.pending.size() >= 4096) return;
  s.pending.push_back(p);
  PlatPostMessage(DlgModelHandle(&s), PlatMsgKind::Dialog, 0);
}

void QueuePaint(DlgSlot& s) {
  if (s.paintQueued || !s.visible) return;
  s.paintQueued = true;
  Post(s, DlgPending{PlatDlgMsgKind::Paint, 0, 0, 0, 0, 0});
}

// Calls the procedure; a modeless dialog ended meanwhile goes once the outermost call returns.
int32_t Send(DlgSlot& s, PlatDlgMsg msg) {
  PlatDialog handle = DlgModelHandle(&s);
  msg.dialog = handle;
  ++s.depth;
  int32_t r = s.proc(msg);
  DlgSlot* after = DlgModelSlot(handle);
  if (after && --after->depth == 0 && after->ended && !after->modal) Release(*after);
  return r;
}

int32_t SendSimple(DlgSlot& s, PlatDlgMsgKind kind, int32_t id, int32_t code, int32_t value,
                   int32_t x, int32_t y) {
  return Send(s, PlatDlgMsg{0, kind, id, code, value, x, y, nullptr});
}

}  // namespace dlg_detail

int32_t DlgModelDispatch(const PlatMsg& msg) {
  DlgSlot* s = DlgModelSlot(msg.window);
  if (!s || s->pending.empty()) return 0;
  DlgPending p = s->pending.front();
  s->pending.pop_front();
  if (s->ended) return 0;
  if (p.kind == PlatDlgMsgKind::Paint) s->paintQueued = false;
  if (p.kind == PlatDlgMsgKind::Timer)
    for (DlgTimer& t : s->timers)
      if (t.id == p.id) t.queued = false;
  PlatDialog handle = msg.window;
  if (p.kind == PlatDlgMsgKind::DropFiles) TakeDrop(*s);
  int32_t r = SendSimple(*s, p.kind, p.id, p.code, p.value, p.x, p.y);
  if (DlgSlot* again = DlgModelSlot(handle); again && p.kind == PlatDlgMsgKind::DropFiles)
    again->dropNow.clear();
  // A close the procedure leaves alone is a Cancel.
  if (p.kind == PlatDlgMsgKind::Close && r == 0)
    if (DlgSlot* again = DlgModelSlot(handle); again && !again->ended)
      SendSimple(*again, PlatDlgMsgKind::Command, 2, kPlatBnClicked, 0);
  return r;
}
