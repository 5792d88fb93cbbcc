// What the start-up configuration found (life/setup.h): the installer's setup information, the
// folders and where they lie, the game CD, a bonus CD and the CD-DA drive, and the BGM source
// decided. Read by the BGM, the first-frame reports and the debug tools.
#pragma once
#include <cstdint>

#include "core/services/file.h"

// The installer's setup information (cleared at every start-up).
struct SetupInfo {
  char keyPath[kFilePathSize];  // "Software\<#REGNAME>", empty when #REGNAME is empty
  int32_t keyFound;
  int32_t folderAccepted;  // the registry folders replaced the base folders
  int32_t datExist, bgmExist, koeExist, movExist;
  char savFolder[kFilePathSize];
  char datFolder[kFilePathSize];
  char bgmFolder[kFilePathSize];
  char koeFolder[kFilePathSize];
  char movFolder[kFilePathSize];
  int32_t saveFolderPresent;  // 0 none, 1 there at start-up, 2 made at start-up
  int32_t dataFolderPresent;  // always 1
  int32_t bgmFolderPresent, koeFolderPresent, movFolderPresent;
  int32_t onCd[5];  // save, data, BGM, voice, movie base folder is the CD-DA drive's root
  char cdDrive[kFilePathSize];
  char diskMark[kFilePathSize];
  int32_t volFadeFound, volFade;
  int32_t deviceTypeFound, deviceType;
  // No scene file at all outside debug mode: the folder holds no game, nothing can start, and
  // nothing is made or saved in it (debug mode keeps the window and its tools).
  int32_t nothingToPlay;
  // Gameexe.ini was missing or could not be read to its end: the run goes on (partly) on the
  // built-in settings, and the settings file is left as it was.
  int32_t iniRefused;
  int32_t settingsKeptSaid;  // the line that says the settings file was left has been given
};

enum SetupKind : int32_t { kSetupSave = 0, kSetupData, kSetupBgm, kSetupKoe, kSetupMov };

inline SetupInfo gSetupInfo;
inline int32_t gDiscMarkState;     // 0 not found, 1 on a CD-ROM drive, 2 in the program folder
inline int32_t gGameCdDrive = -1;  // 0..25, -1 none
inline int32_t gBonusCdState;      // 0 none, 1 on the game CD, 2 in the program folder
inline int32_t gCdDaDrive = -1;
inline int32_t gCdTrackCount;
inline int32_t gCdAudioTracks;    // the CD-DA drive's disc holds audio tracks
inline int32_t gCdDaAllowed = 1;  // no data that needs set-up lies on the CD-DA drive
inline int32_t gBgmSharedName, gBgmCdOnly, gBgmDsOnly;
inline int32_t gBgmDsFileMissing, gBgmDsLost;
inline int32_t gBgmChoiceLevel;  // 0 files only .. 3 the player may choose
inline int32_t gBgmBonusAsked, gBgmBonusAnswer;
inline int32_t gSaveCdDrive = -1;  // drive index of the save base folder on a CD-ROM drive, else -1
