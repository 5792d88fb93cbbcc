// The record of the dialogs opened: the host reads each one's template, caption and result;
// headless, a line on the error stream says when one opens and when it ends.
#include "platform/common/dialog/dialog_parts.h"

#include <cstdio>

#include "platform/common/text/text.h"
#include "platform/common/window/window_model.h"

using namespace dlg_detail;

namespace {

// Each slot's logIndex points into this list. Records are never removed singly, so an index holds
// until the whole list is cleared.
std::vector<PlatDlgLogRecord> gLog;
constexpr size_t kLogMax = 1024;

bool Headless() { return PlatWindowBackendInUse() == PlatBackend::Headless; }

PlatDlgLogRecord* Record(const DlgSlot& s) {
  // Dialogs opened once the log was full carry -1, and later updates for them are dropped here.
  if (s.logIndex < 0 || static_cast<size_t>(s.logIndex) >= gLog.size()) return nullptr;
  return &gLog[static_cast<size_t>(s.logIndex)];
}

}  // namespace

namespace dlg_detail {

void LogOpened(DlgSlot& s) {
  if (gLog.size() < kLogMax) {
    s.logIndex = static_cast<int32_t>(gLog.size());
    // The result reads -1 until LogEnded stores the real one.
    gLog.push_back(PlatDlgLogRecord{s.templateId, s.caption, -1});
  } else {
    s.logIndex = -1;
  }
}

void LogShown(const DlgSlot& s) {
  if (!Headless()) return;
  std::fprintf(stderr, "marrowline: dialog %d \"%s\" opened\n", s.templateId,
               TextSjisToUtf8Lossy(s.caption).c_str());
}

void LogCaption(const DlgSlot& s) {
  if (PlatDlgLogRecord* r = Record(s)) r->caption = s.caption;
}

void LogEnded(const DlgSlot& s, int32_t result) {
  if (PlatDlgLogRecord* r = Record(s)) r->result = result;
  if (Headless()) {
    std::fprintf(stderr, "marrowline: dialog %d ended -> %d\n", s.templateId, result);
  }
}

void LogReset() { gLog.clear(); }

}  // namespace dlg_detail

int32_t PlatHostDialogLogCount() { return static_cast<int32_t>(gLog.size()); }

// The pointer goes stale when another dialog is logged or the log is cleared, so it should not be
// kept.
const PlatDlgLogRecord* PlatHostDialogLogGet(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(gLog.size())) return nullptr;
  return &gLog[static_cast<size_t>(index)];
}

void PlatHostDialogLogClear() {
  gLog.clear();
  // Dialogs still open lose their index; otherwise they would write their caption or result into
  // records of dialogs opened later, which count from 0 again.
  for (DlgSlot& s : gDlgSlots) s.logIndex = -1;
}
