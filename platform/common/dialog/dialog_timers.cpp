// Each dialog's timers: one due is posted as a message, and not again until that one is taken.
#include "platform/common/dialog/dialog_parts.h"

#include <algorithm>

#include "platform/common/window/window_clock.h"

using namespace dlg_detail;

void dlg_detail::PollTimers() {
  uint32_t now = WinClockNow();
  for (DlgSlot& s : gDlgSlots) {
    if (!s.used) continue;
    for (DlgTimer& t : s.timers) {
      // The signed difference keeps the test right when the clock wraps: with now 5 and due
      // 0xFFFFFFFB it is 10, so the timer is due.
      if (t.queued || static_cast<int32_t>(now - t.due) < 0) continue;
      t.queued = true;
      // Counted from now, so a late poll does not bring a burst of catch-up messages.
      t.due = now + static_cast<uint32_t>(t.interval);
      Post(s, DlgPending{PlatDlgMsgKind::Timer, t.id, 0, 0, 0, 0});
    }
  }
}

void PlatDialogSetTimer(PlatDialog dialog, int32_t timerId, int32_t ms) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s) return;
  auto& timers = s->timers;
  // Setting an id again replaces its timer; with ms 0 or less it is only removed.
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [timerId](const DlgTimer& t) { return t.id == timerId; }),
               timers.end());
  if (ms > 0 && timers.size() < 64)
    timers.push_back(DlgTimer{timerId, ms, WinClockNow() + static_cast<uint32_t>(ms), false});
  Present(&DlgPresenter::timersChanged, dialog);
}
