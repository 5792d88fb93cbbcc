// The dialog model's slots and handles, the presenter the desktop sets, the texts copied in and
// out of the model, and the reset that forgets everything.
#include "platform/common/dialog/dialog_parts.h"

#include "platform/common/text/text.h"
#include "platform/common/window/window_model.h"

DlgSlot gDlgSlots[kDlgSlots];

namespace dlg_detail {

const DlgPresenter* gPresenter = nullptr;

// Null becomes an empty text, and one byte of the maximum is left for the closing NUL, so at most
// 32767 bytes are kept.
std::string CutText(const char* sjis) {
  std::string_view s = sjis ? sjis : "";
  return std::string(s.substr(0, TextWholePrefix(s, kDlgTextMax - 1)));
}

int32_t CopyOut(const std::string& text, char* out, int32_t size) {
  if (!out || size <= 0) return 0;
  return static_cast<int32_t>(TextCopyWhole(text, out, static_cast<size_t>(size)));
}

// The control must be an element of this slot's own list, since its index is found by pointer
// difference.
int32_t ControlIndex(const DlgSlot& s, const DlgControl* c) {
  return static_cast<int32_t>(c - s.controls.data());
}

void ControlChanged(DlgSlot& s, const DlgControl* c) {
  Present(&DlgPresenter::controlChanged, DlgModelHandle(&s), ControlIndex(s, c));
}

}  // namespace dlg_detail

using namespace dlg_detail;

namespace {

int32_t gOpenCounter = 0;

}  // namespace

// The first dialog gets 1, and a higher number means opened later.
int32_t dlg_detail::NextOpenOrder() { return ++gOpenCounter; }

void DlgModelSetPresenter(const DlgPresenter* presenter) { gPresenter = presenter; }

bool DlgModelIsHandle(int32_t handle) {
  // With 40 slots the valid handles run from 0x4001 to 0x4028, so 0 is never one.
  return handle > kDlgHandleBase && handle <= kDlgHandleBase + kDlgSlots;
}

DlgSlot* DlgModelSlot(PlatDialog dialog) {
  if (!DlgModelIsHandle(dialog)) return nullptr;
  DlgSlot* s = &gDlgSlots[dialog - kDlgHandleBase - 1];
  return s->used ? s : nullptr;
}

PlatDialog DlgModelHandle(const DlgSlot* slot) {
  return kDlgHandleBase + static_cast<int32_t>(slot - gDlgSlots) + 1;
}

// The ids 0 and -1 match nothing, even if controls carry them. Where several controls share
// another id, the first is found.
DlgControl* DlgModelControl(DlgSlot* slot, int32_t id) {
  if (!slot || id == 0 || id == -1) return nullptr;
  for (DlgControl& c : slot->controls)
    if (c.id == id) return &c;
  return nullptr;
}

void DlgModelReset() {
  for (DlgSlot& s : gDlgSlots)
    if (s.used) {
      // The presenter is told while the slot still holds its state; the next step wipes it.
      Present(&DlgPresenter::released, DlgModelHandle(&s));
      s = DlgSlot{};
    }
  ActionsClear();
  LogReset();
  gOpenCounter = 0;
}
