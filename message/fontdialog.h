// The font dialog: the player chooses the face of the game's text from the usable faces, the
// smoothing, the shadow and bold glyphs, and sees a sample line in the chosen face.
#pragma once
#include <cstdint>

#include "core/services/mem.h"

constexpr int32_t kFontDlgCaptionSize = 64;

// The usable faces: a "FONTLIST" block of MemBlock pairs, each a face name ("FontListName").
struct FontList {
  MemBlock names;
  int32_t count;
};

#include "platform/plat_dialog.h"

// The faces the open dialog lists.
extern FontList gFontDlgFaces;
int32_t FontDlgProc(const PlatDlgMsg& msg);

// The modal font dialog over the main window, when at least one usable face exists. OK stores
// the player's face, shadow, quality and bold, and asks for a repaint of the whole window when
// any of them differs from the font in use.
void FontChooseDialog();
// The dialog's caption (at most 63 bytes).
void FontSetDialogTitle(const char* title);
// Fills the list with the usable faces (the list is emptied first); the faces found so far when
// memory runs out, which a box reports.
void FontListBuild(FontList* list);
void FontListFree(FontList* list);
// The list's i-th face, null outside it.
const char* FontListName(const FontList* list, int32_t index);
