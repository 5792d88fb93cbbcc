// Dialog templates of the program: the font dialog (102), the screen-saver settings (104) and the
// player's settings dialogs: volume (170), window background (171), names (172), BGM fade (173),
// system (198), message (199) and voices (206). Places and sizes are in dialog units of the
// template's font; the captions of the settings dialogs are replaced when they open.
#pragma once
#include <cstdint>

#include "platform/plat_dialog.h"

constexpr int32_t kResDlgFont = 102;
constexpr int32_t kResDlgScrSaver = 104;
constexpr int32_t kResDlgVolume = 170;
constexpr int32_t kResDlgWindowBack = 171;
constexpr int32_t kResDlgNames = 172;
constexpr int32_t kResDlgBgmFade = 173;
constexpr int32_t kResDlgSystem = 198;
constexpr int32_t kResDlgMessage = 199;
constexpr int32_t kResDlgVoices = 206;

// The face every template uses: ＭＳ Ｐゴシック, 9 points.
extern const char kResDialogFace[];
constexpr int32_t kResDialogPoints = 9;

// The template of a dialog resource (the debug tools' among them, resources/tool_dialog.h); null
// for an id that has none.
const PlatDialogTemplate* ResDialogTemplate(int32_t id);
