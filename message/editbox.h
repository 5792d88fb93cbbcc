// The script's text-input boxes: up to 16 single-line fields over the game picture (entries of
// the window layer) with the script's place, size, font size and colours. Their records and the
// focused box are part of the saved game, so a loaded game shows its boxes again with their
// texts and focus; the entries themselves are not saved and are made again.
#pragma once
#include <cstdint>

#include "platform/plat_window.h"
#include "state/saveblock.h"

constexpr int32_t kEditFirstId = 51000;  // box i is the control 51000 + i
constexpr int32_t kEditMaxBytes = kEditTextSize - 1;

// The live side of a box (not saved): its entry, whether it has the focus, the font size in use.
struct EditCtl {
  PlatEntry entry;
  int32_t hasFocus;
  int32_t fontSize;
};

inline EditBox* const gEditBoxes = gSaveBlock.editBoxes;
inline int32_t& gEditFocus = gSaveBlock.editFocus;
extern EditCtl gEditCtls[kEditBoxCount];

// At the system initialisation: no box, no focus.
void EditInitAll();
void EditClear(int32_t box);
// Makes box 0..15 (any other: nothing), a box in use being destroyed first; a negative size
// leaves it destroyed. The place is kept inside the client area, the font size below the height.
void EditCreate(int32_t box, int32_t x, int32_t y, int32_t width, int32_t height, int32_t fontSize,
                int32_t textR, int32_t textG, int32_t textB, int32_t backR, int32_t backG,
                int32_t backB);
void EditDestroy(int32_t box, int32_t imeOffIfNone);
void EditDestroyAll();
void EditSetText(int32_t box, const char* text);
// out[0] := 0, then the box's text (at most size - 1 bytes, whole characters).
void EditGetText(int32_t box, char* out, int32_t size);
// The box, or the next one in use after it (wrapping), gets the focus.
void EditSetFocus(int32_t box);
// Before a save: the texts into the records and the focused box noted.
void EditStoreAll();
// After a load: the boxes made again with their texts and focus.
void EditRestoreAll();
// 1 when the pointer is over a box.
int32_t EditUnderMouse();
// 1 when a box has the keyboard focus.
int32_t EditHasFocus();
// The input method is switched off when no box is left.
void EditImeOffIfNone();
