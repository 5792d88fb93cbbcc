// Dialog templates of the program: the font dialog (102), the screen-saver settings (104) and
// the save progress dialog (110). Places and sizes are in dialog units of the template's font.
#pragma once
#include <cstdint>

#include "platform/plat_dialog.h"

constexpr int32_t kResDlgFont = 102;
constexpr int32_t kResDlgScrSaver = 104;
constexpr int32_t kResDlgSaveProgress = 110;
constexpr int32_t kResProgressBar = 1010;  // the save progress dialog's bar

// The face every template uses: ＭＳ Ｐゴシック, 9 points.
extern const char kResDialogFace[];
constexpr int32_t kResDialogPoints = 9;

// The template of a dialog resource; null for an id that has none.
const PlatDialogTemplate* ResDialogTemplate(int32_t id);
