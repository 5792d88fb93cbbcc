// The input file's dialog events, headless: queued, each applied to its dialog once the
// messages of the one before have been taken, and a dialog that waits with no input left closed
// step by step.
#include "platform/common/dialog/dialog_parts.h"

#include <cstdio>
#include <deque>
#include <iterator>

using namespace dlg_detail;

namespace {

// Oldest event first. Each one carries the template id of the dialog it is meant for, which is
// looked up only when the event is applied, so an event can be queued before its dialog opens.
std::deque<PlatDlgAction> gActions;
constexpr size_t kActionMax = 100000;

// The table is indexed by the verb's value, so its order must follow the enum's. The assertion
// checks only the count: two names swapped would still compile and misname the verb in the log.
const char* VerbName(PlatDlgVerb verb) {
  static const char* const kNames[] = {
      "click", "check", "track", "type",  "select", "selectmore", "itemcheck", "key",  "scroll",
      "rows",  "spin",  "focus", "close", "escape", "enter",      "size",      "move", "drop"};
  static_assert(std::size(kNames) == static_cast<size_t>(PlatDlgVerb::Drop) + 1);
  return kNames[static_cast<size_t>(verb)];
}

// Template id 0 means whichever dialog is on top at the moment the event is applied. The result is
// null while no such dialog is open.
PlatDialog Target(int32_t templateId) {
  return templateId == 0 ? PlatHostTopDialog() : PlatHostFindDialog(templateId);
}

// The meaning of the a, b and text fields depends on the verb. False means that the event could
// not be carried out.
bool Apply(PlatDialog d, const PlatDlgAction& a) {
  switch (a.verb) {
    case PlatDlgVerb::Click:
      return PlatDlgInputClick(d, a.id);
    case PlatDlgVerb::Check:
      return PlatDlgInputCheck(d, a.id, a.a);
    case PlatDlgVerb::Track:
      return PlatDlgInputTrack(d, a.id, a.a);
    case PlatDlgVerb::Type:
      return PlatDlgInputType(d, a.id, a.text.c_str());
    case PlatDlgVerb::Select:
      return PlatDlgInputSelect(d, a.id, a.a);
    case PlatDlgVerb::SelectMore:
      return PlatDlgInputSelectMore(d, a.id, a.a);
    case PlatDlgVerb::ItemCheck:
      return PlatDlgInputItemCheck(d, a.id, a.a, a.b);
    case PlatDlgVerb::Key:
      return PlatDlgInputKey(d, a.id, a.a, a.b != 0);
    case PlatDlgVerb::Scroll:
      return PlatDlgInputScroll(d, a.id, a.a, a.b);
    case PlatDlgVerb::ScrollRows:
      return PlatDlgInputScrollRows(d, a.id, a.a);
    case PlatDlgVerb::Spin:
      return PlatDlgInputSpin(d, a.id, a.a);
    case PlatDlgVerb::Focus:
      return PlatDlgInputFocus(d, a.id);
    case PlatDlgVerb::Close:
      return PlatDlgInputClose(d);
    case PlatDlgVerb::Escape:
      return PlatDlgInputEscape(d);
    case PlatDlgVerb::Enter:
      return PlatDlgInputEnter(d);
    // The event gives the wanted client size, while the resize takes an outer rectangle, so the
    // outer edges move by the difference and the frame keeps its thickness. A client of 300x200
    // asked to be 340x180 moves the right edge by +40 and the bottom by -20; the top left corner
    // stays.
    case PlatDlgVerb::Size: {
      PlatRect r;
      PlatDialogGetRect(d, &r);
      PlatRect c;
      PlatDialogGetClientRect(d, &c);
      r.right += a.a - (c.right - c.left);
      r.bottom += a.b - (c.bottom - c.top);
      return PlatDlgInputResize(d, 8, r);
    }
    case PlatDlgVerb::Move:
      return PlatDlgInputMove(d, a.a, a.b);
    case PlatDlgVerb::Drop:
      return PlatDlgInputDropFiles(d, a.id, {a.text});
  }
  return false;
}

// Looks at every open dialog, not just the next event's target: one untaken message anywhere holds
// the whole queue.
bool AnyPending() {
  for (const DlgSlot& s : gDlgSlots)
    if (s.used && !s.pending.empty()) return true;
  return false;
}

}  // namespace

void dlg_detail::ActionsClear() { gActions.clear(); }

void DlgModelPoll() {
  static bool inside = false;
  // A call made while another is still running returns at once, so no event is applied in the
  // middle of another.
  if (inside) return;
  inside = true;
  PollTimers();
  // One event at a time, each once the messages of the one before have been taken.
  while (!gActions.empty() && !AnyPending()) {
    PlatDialog d = Target(gActions.front().dialogId);
    // The event stays at the head when its dialog is not open, and those behind it wait too, which
    // keeps their order. The next poll tries again.
    if (!d) break;
    // Copied because pop_front destroys the element. It is taken off before it is applied, so a
    // refused event is reported once and not retried.
    PlatDlgAction taken = gActions.front();
    gActions.pop_front();
    if (!Apply(d, taken)) {
      std::fprintf(stderr, "marrowline: dialog %d: %s %d is not possible; skipped\n",
                   PlatDialogTemplateId(d), VerbName(taken.verb), taken.id);
    }
  }
  inside = false;
}

// Each call goes one step further for the top dialog: first a close, then the default button, then
// an end with result 0. A step that is refused falls through to the end in the same call. False
// means that no dialog is open.
bool DlgModelCloseIdle() {
  PlatDialog d = PlatHostTopDialog();
  DlgSlot* s = DlgModelSlot(d);
  if (!s) return false;
  // The count is kept in the dialog's own slot, so a dialog opened on top of this one starts from
  // its own first step.
  int32_t step = s->idleCloses++;
  std::fprintf(stderr, "marrowline: dialog %d waits with no input left: %s\n", s->templateId,
               step == 0   ? "closed"
               : step == 1 ? "default button"
                           : "ended");
  if (step == 0 && PlatDlgInputClose(d)) return true;
  if (step == 1 && PlatDlgInputEnter(d)) return true;
  PlatDialogEnd(d, 0);
  return true;
}

// A full queue refuses the event and returns false; those already queued are kept.
bool PlatHostQueueDialogAction(const PlatDlgAction& action) {
  if (gActions.size() >= kActionMax) return false;
  gActions.push_back(action);
  return true;
}

int32_t PlatHostDialogActionsQueued() { return static_cast<int32_t>(gActions.size()); }
