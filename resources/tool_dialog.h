// Dialog templates of debug mode's modal tools: the debug settings (201), the registry (197),
// message-window (195) and BGM (188) status dialogs, the string (204) and number (205) input
// dialogs, the graphic bank viewer (165), the serial-PDT viewer (174), the variable editor (176),
// the read-flag viewer (164) and the scene selection (200). Places and sizes are in dialog units
// of ＭＳ Ｐゴシック at 9 points; the labels' wording is the program's own.
#pragma once
#include <cstdint>

#include "platform/plat_dialog.h"

constexpr int32_t kResDlgDbgSettings = 201;
constexpr int32_t kResDlgDbgRegistry = 197;
constexpr int32_t kResDlgDbgMsgWindows = 195;
constexpr int32_t kResDlgDbgBgm = 188;
constexpr int32_t kResDlgDbgInputString = 204;
constexpr int32_t kResDlgDbgInputNumber = 205;
constexpr int32_t kResDlgDbgBanks = 165;
constexpr int32_t kResDlgDbgSerialPdt = 174;
constexpr int32_t kResDlgDbgVariables = 176;
constexpr int32_t kResDlgDbgReadFlags = 164;
constexpr int32_t kResDlgDbgSceneSelect = 200;

// The registry and set-up status dialog's value fields (the code that fills them and the
// template share these ids).
enum ResDbgRegistryField : int32_t {
  kResRegName = 1318,
  kResRegSetUp = 1306,  // whether the installer's information was found
  kResRegInstallFolder = 1307,
  kResRegStartFolder = 1320,
  kResRegSaveFolder = 1327,
  kResRegDataFolder = 1308,
  kResRegDatExist = 1312,
  kResRegBgmFolder = 1309,
  kResRegBgmExist = 1313,
  kResRegBgmFound = 1149,  // the BGM folder found at start-up
  kResRegKoeFolder = 1310,
  kResRegKoeExist = 1314,
  kResRegKoeFound = 1150,
  kResRegMovFolder = 1311,
  kResRegMovExist = 1315,
  kResRegMovFound = 1151,
  kResRegDiscMark = 1316,
  kResRegDiscMarkPlace = 1317,  // where the disc mark was found
  kResRegBonusMark = 1325,
  kResRegBonusMarkPlace = 1326,
  kResRegCdDaDrive = 1328,
  kResRegCdDaTracks = 1329,
  kResRegFadeValue = 1321,  // the registry's CDDAVolFade
  kResRegFade = 1322,
  kResRegDeviceValue = 1323,  // the registry's CDDADeviceType
  kResRegDevice = 1324,
  kResRegCdDrive = 1319,
};

// The template of a debug tool dialog; null for an id that has none.
const PlatDialogTemplate* ResToolDialogTemplate(int32_t id);
