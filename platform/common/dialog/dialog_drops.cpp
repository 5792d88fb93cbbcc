// Files dropped on an edit field: the paths of each drop wait with its message, and the
// procedure reads those of the one it is handling.
#include "platform/common/dialog/dialog_parts.h"

using namespace dlg_detail;

void dlg_detail::TakeDrop(DlgSlot& s) {
  if (s.drops.empty()) return;
  s.dropNow = std::move(s.drops.front());
  s.drops.pop_front();
}

bool PlatDlgInputDropFiles(PlatDialog dialog, int32_t id, const std::vector<std::string>& paths) {
  DlgSlot* s;
  DlgControl* c = Usable(dialog, id, {PlatCtl::Edit}, &s);
  if (!c || !(c->style & PlatCsAcceptFiles) || paths.empty() || s->drops.size() >= 64) return false;
  s->drops.push_back(paths);
  Post(*s, DlgPending{PlatDlgMsgKind::DropFiles, id, 0, static_cast<int32_t>(paths.size()), 0, 0});
  return true;
}

int32_t PlatDialogDroppedFile(PlatDialog dialog, int32_t index, char* out, int32_t size) {
  DlgSlot* s = DlgModelSlot(dialog);
  if (!s || index < 0 || index >= static_cast<int32_t>(s->dropNow.size())) {
    CopyOut(std::string(), out, size);
    return -1;
  }
  return CopyOut(s->dropNow[static_cast<size_t>(index)], out, size);
}
