#include "core/window/progress.h"

#include "core/window/dialog.h"
#include "core/window/window.h"
#include "resources/dialog.h"

namespace {

int32_t ProgressProc(const PlatDlgMsg& msg) {
  // Nothing in the dialog can be used; the close button is ignored.
  return msg.kind == PlatDlgMsgKind::Close ? 1 : 0;
}

// The bar's painter: the compressor does not take messages while it packs, so what it paints is
// shown at once.
void Fill(void* owner, int32_t controlId, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
          uint32_t colour) {
  PlatDialog d = static_cast<WinProgress*>(owner)->dialog;
  PlatDialogFillRect(d, controlId, PlatRect{x1, y1, x2, y2}, colour);
  PlatDialogUpdate(d);
}

}  // namespace

bool WinProgressOpen(WinProgress* progress) {
  *progress = WinProgress{};
  const PlatDialogTemplate* t = ResDialogTemplate(kResDlgSaveProgress);
  progress->dialog = t ? PlatDialogCreate(*t, gMainWnd, ProgressProc, 0) : 0;
  if (!progress->dialog) return false;
  PlatRect r;
  DlgGetItemRect(progress->dialog, kResProgressBar, &r, 1);
  progress->bar = LzProgressBar{.owner = progress,
                                .controlId = kResProgressBar,
                                .clientWidth = r.right - r.left + 1,
                                .clientHeight = r.bottom - r.top + 1,
                                .fill = Fill};
  WinCenterWindow(progress->dialog, 0, 0);
  LzDrawProgress(&progress->bar, 0, 0, 0);
  return true;
}

void WinProgressClose(WinProgress* progress) {
  PlatDialogDestroy(progress->dialog);
  progress->dialog = 0;
}
