// The one-time start-up configuration: Gameexe.ini and flag.ini read, the installer's setup
// information in the registry, the data, BGM, voice, movie and save folders settled, the game CD
// and a bonus CD found, the BGM source decided, the scene files located, the save folder made, the
// player settings given their configured first values and the preloads done. Its results are
// reported at the first frame.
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
};

enum SetupKind : int32_t { kSetupSave = 0, kSetupData, kSetupBgm, kSetupKoe, kSetupMov };

extern SetupInfo gSetupInfo;
extern int32_t gDiscMarkState;  // 0 not found, 1 on a CD-ROM drive, 2 in the program folder
extern int32_t gGameCdDrive;    // 0..25, -1 none
extern int32_t gBonusCdState;   // 0 none, 1 on the game CD, 2 in the program folder
extern int32_t gCdDaDrive;
extern int32_t gCdTrackCount;
extern int32_t gCdAudioTracks;  // the CD-DA drive's disc holds audio tracks
extern int32_t gCdDaAllowed;    // no data that needs set-up lies on the CD-DA drive
extern int32_t gBgmSharedName, gBgmCdOnly, gBgmDsOnly;
extern int32_t gBgmDsFileMissing, gBgmDsLost;
extern int32_t gBgmChoiceLevel;  // 0 files only .. 3 the player may choose
extern int32_t gBgmBonusAsked, gBgmBonusAnswer;
extern int32_t gSaveCdDrive;  // drive index of the save base folder on a CD-ROM drive, else -1

// Upper limit of the sample-frame positions converted into bytes.
constexpr int32_t kBgmPositionLimit = 90000000;

void SysStartupConfig();
// Cuts the suffix when the text ends with it as a whole trailing path component (after a "\" or
// at the start), on a character boundary; otherwise nothing changes.
void StrCutSuffix(char* text, const char* suffix);
// Removes one trailing "\" when the text's last character is one (never a two-byte character's
// second byte).
void StrCutBackslash(char* text);
// 1 when a configured file name is a plain name: no "\", "/", ":", "*", "?" and no "..".
int32_t SysNameIsPlain(const char* name);
// The sample-frame size of a WAV or NWA file's data (channels x bytes per sample) as a sound
// channel finds it: the file is opened on channel 0 reading at most 20480 bytes and closed again.
// 0 without a sound device or when the channel cannot load the file.
int32_t SysProbeWaveFrame(const char* name, int32_t base, int32_t kind, int32_t isNwa);
// The BGM positions in bytes: each of 0 <= v < 90000000 multiplied in 64 bits, kept when the
// product does not fit.
int32_t SysFramesToBytes(int32_t value, int32_t frameBytes);
// Recomputes gSeenPackPlace (the scene pack lies in the program folder).
void SysFindSeenPack();
