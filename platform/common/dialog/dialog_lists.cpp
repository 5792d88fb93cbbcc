// List boxes and combo boxes: their texts, each text's item data, and the selection.
#include "platform/common/dialog/dialog_parts.h"

using namespace dlg_detail;

namespace {
constexpr std::initializer_list<PlatCtl> kLists = {PlatCtl::ListBox, PlatCtl::ComboBox};
}

void PlatListReset(PlatDialog dialog, int32_t id) {
  if (DlgControl* c = FindKind(dialog, id, kLists)) {
    // Texts and item data are matched by index, so both must be emptied together.
    c->items.clear();
    c->itemData.clear();
    c->selection = -1;
    c->topRow = 0;
    Changed(dialog, c);
  }
}

int32_t PlatListAdd(PlatDialog dialog, int32_t id, const char* sjis) {
  DlgControl* c = FindKind(dialog, id, kLists);
  if (!c || static_cast<int32_t>(c->items.size()) >= kDlgListMax) return -1;
  c->items.push_back(CutText(sjis));
  // Each new text gets a data entry of 0 at once, which keeps the two lists equally long.
  c->itemData.push_back(0);
  Changed(dialog, c);
  return static_cast<int32_t>(c->items.size()) - 1;
}

int32_t PlatListCount(PlatDialog dialog, int32_t id) {
  DlgControl* c = FindKind(dialog, id, kLists);
  return c ? static_cast<int32_t>(c->items.size()) : 0;
}

void PlatListSetSel(PlatDialog dialog, int32_t id, int32_t index) {
  if (DlgControl* c = FindKind(dialog, id, kLists)) {
    // An index outside the list clears the selection instead of failing. No message is posted
    // here, unlike a choice made through PlatDlgInputSelect.
    c->selection = index >= 0 && index < static_cast<int32_t>(c->items.size()) ? index : -1;
    Changed(dialog, c);
  }
}

int32_t PlatListGetSel(PlatDialog dialog, int32_t id) {
  DlgControl* c = FindKind(dialog, id, kLists);
  return c ? c->selection : -1;
}

int32_t PlatListGetText(PlatDialog dialog, int32_t id, int32_t index, char* out, int32_t size) {
  DlgControl* c = FindKind(dialog, id, kLists);
  if (!c || index < 0 || index >= static_cast<int32_t>(c->items.size())) {
    // The buffer is handled as for an empty text even on failure; the result of -1 is what sets a
    // missing item apart from an item with no text.
    CopyOut(std::string(), out, size);
    return -1;
  }
  return CopyOut(c->items[static_cast<size_t>(index)], out, size);
}
