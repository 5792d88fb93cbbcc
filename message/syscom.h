// The right-click system-command menu: a popup built at every opening from the 32 system-command
// entries of Gameexe.ini (their live modes in the saved game), with save and load submenus whose
// slots carry the labels of the save headers; the chosen command is carried out when it closes.
// The script's slot picker is a smaller popup of the same slots.
#pragma once
#include <cstdint>

#include "platform/plat_window.h"

// Command ids of the popup: saves and loads by slot, items and sub-items by number.
constexpr int32_t kSysComSaveId = 10000;
constexpr int32_t kSysComLoadId = 11000;
constexpr int32_t kSysComLabelSize = 160;

// The entries the menu and its actions name.
enum SysComItem : int32_t {
  kSysComSave = 0,
  kSysComLoad = 1,
  kSysComSpeed = 2,
  kSysComWindowBack = 3,
  kSysComVolume = 4,
  kSysComScreen = 5,
  kSysComSystem = 6,
  kSysComFormat = 7,
  kSysComKoeMode = 8,
  kSysComFontItem = 9,
  kSysComDuck = 10,
  kSysComBgmSource = 11,
  kSysComWaku = 12,
  kSysComMessages = 13,
  kSysComPrevChoice = 14,
  kSysComVoices = 15,
  kSysComVersion = 16,
  kSysComSkip = 25,
  kSysComMenuScene = 28,
  kSysComExit = 29,
  kSysComNone = 30,
  kSysComHide = 31,
};

// Whether the menu greys an item it offers: skipping while no read text may be skipped, hiding the
// window outside a text wait and a choice.
bool SysComItemGreyed(int32_t item);
// The number of save slots the menus offer: #SAVE_CNT held to 1..100.
int32_t SysComSlotCount();
// The label of a used slot by #SAVE_FORMAT, from the slot table of the last scan; always
// terminated and cut on a character boundary.
void SysComSlotLabel(char* out, int32_t size, int32_t slot);
// Builds the popup as the menu would show it now (the caller destroys it); 0 when it cannot be
// made.
PlatMenu SysComBuildMenu();
// Carries out a chosen command id (0 nothing).
void SysComRunCommand(int32_t id);
// Opens the menu at the pointer and carries out the choice.
void SysComRunMenu();
// The script's slot picker: slot 0..count-1, or -1 when nothing or the cancel entry was chosen.
int32_t SysComPickSlot(int32_t forLoad);
