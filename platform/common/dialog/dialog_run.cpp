// A dialog's life: the modal loop that runs one to its end, a modeless one created and left
// running, ending, destroying and releasing, and which dialogs are open for the host to see.
#include "platform/common/dialog/dialog_parts.h"

#include <algorithm>

#include "platform/common/window/window_model.h"

using namespace dlg_detail;

namespace {

void SendInit(PlatDialog handle, int32_t param) {
  // The dialog may be ended or gone once this returns, so both callers look the slot up again by
  // handle.
  if (DlgSlot* s = DlgModelSlot(handle)) SendSimple(*s, PlatDlgMsgKind::Init, 0, 0, param);
}

std::vector<DlgSlot*> OpenInOrder() {
  std::vector<DlgSlot*> open;
  for (DlgSlot& s : gDlgSlots)
    if (s.used && !s.ended) open.push_back(&s);
  // Slots are reused, so a place in the table says nothing about age; openOrder puts the newest
  // last.
  std::sort(open.begin(), open.end(),
            [](const DlgSlot* a, const DlgSlot* b) { return a->openOrder < b->openOrder; });
  return open;
}

}  // namespace

// The slot is wiped last: the handle is worked out from it first, and the log and the presenter
// are told while it still holds the dialog's data.
void dlg_detail::Release(DlgSlot& s) {
  PlatDialog handle = DlgModelHandle(&s);
  int32_t result = s.ended ? s.result : 0;
  LogEnded(s, result);
  Present(&DlgPresenter::released, handle);
  WinModelForget(handle);
  s = DlgSlot{};
}

int32_t PlatDialogRun(const PlatDialogTemplate& tmpl, PlatWindow owner, PlatDialogProc proc,
                      int32_t param) {
  PlatDialog d = Make(tmpl, owner, proc, true);
  if (!d) return -1;
  SendInit(d, param);
  DlgSlot* s = DlgModelSlot(d);
  if (s && !s->ended) PlatDialogShow(d, true);
  // The slot is looked up afresh on each pass, because a dispatched message can end the dialog or
  // free its slot.
  while ((s = DlgModelSlot(d)) != nullptr && !s->ended) {
    PlatMsg m;
    if (!PlatPeekMessage(&m, false)) {
      PlatWaitMessage();
      continue;
    }
    // The caller's loop must see these: the dialog ends and leaves them in the queue.
    if (m.kind == PlatMsgKind::Quit ||
        (m.kind == PlatMsgKind::Destroy && !DlgModelIsHandle(m.window))) {
      PlatDialogEnd(d, 0);
      break;
    }
    PlatPeekMessage(&m, true);
    // The owner's input and close requests are taken from the queue and dropped while the dialog
    // runs; its other messages are still dispatched.
    bool ownerInput = owner != 0 && m.window == owner &&
                      (m.kind == PlatMsgKind::KeyDown || m.kind == PlatMsgKind::KeyUp ||
                       m.kind == PlatMsgKind::SysKeyDown || m.kind == PlatMsgKind::SysKeyUp ||
                       m.kind == PlatMsgKind::Char || m.kind == PlatMsgKind::MouseMove ||
                       m.kind == PlatMsgKind::ButtonDown || m.kind == PlatMsgKind::ButtonUp ||
                       m.kind == PlatMsgKind::ButtonDouble || m.kind == PlatMsgKind::Wheel ||
                       m.kind == PlatMsgKind::Command || m.kind == PlatMsgKind::Close);
    if (!ownerInput) PlatDispatchMessage(m);
  }
  s = DlgModelSlot(d);
  if (!s) return 0;
  // Read before Release, which resets the slot.
  int32_t result = s->result;
  Release(*s);
  return result;
}

PlatDialog PlatDialogCreate(const PlatDialogTemplate& tmpl, PlatWindow owner, PlatDialogProc proc,
                            int32_t param) {
  PlatDialog d = Make(tmpl, owner, proc, false);
  if (!d) return 0;
  SendInit(d, param);
  DlgSlot* s = DlgModelSlot(d);
  // Init may already have ended the dialog; the caller then gets 0 instead of a handle to a
  // finished one.
  if (!s || s->ended) return 0;
  if (tmpl.style & PlatDsVisible) PlatDialogShow(d, true);
  return d;
}

// The first end wins: a later call finds ended set and leaves the result alone. A modal slot stays
// for PlatDialogRun to read and release; a modeless one is released here unless its depth is
// non-zero.
void PlatDialogEnd(PlatDialog dialog, int32_t result) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s || s->ended) return;
  s->ended = true;
  s->result = result;
  s->pending.clear();
  s->drops.clear();
  WinModelForget(dialog);
  if (!s->modal && s->depth == 0) Release(*s);
}

// A modal dialog is only ended, since its loop still needs the slot. A modeless one that ended at
// a non-zero depth can still be released by a later call.
void PlatDialogDestroy(PlatDialog dialog) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s) return;
  if (s->modal) {
    PlatDialogEnd(dialog, 0);
    return;
  }
  if (!s->ended) {
    s->ended = true;
    s->result = 0;
  }
  if (s->depth == 0) Release(*s);
}

bool PlatDialogExists(PlatDialog dialog) {
  DlgSlot* s = DlgModelSlot(dialog);
  return s && !s->ended;
}

int32_t PlatDialogTemplateId(PlatDialog dialog) {
  DlgSlot* s = DlgModelSlot(dialog);
  return s ? s->templateId : 0;
}

int32_t PlatHostDialogCount() { return static_cast<int32_t>(OpenInOrder().size()); }

PlatDialog PlatHostTopDialog() {
  std::vector<DlgSlot*> open = OpenInOrder();
  return open.empty() ? 0 : DlgModelHandle(open.back());
}

PlatDialog PlatHostFindDialog(int32_t templateId) {
  std::vector<DlgSlot*> open = OpenInOrder();
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    if ((*it)->templateId == templateId) return DlgModelHandle(*it);
  return 0;
}
