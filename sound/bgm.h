// Background music: the script names a piece by its registered name and the configuration says
// where it comes from: a file of the BGM folder (NWA, WAV or MP3, an entry of #DSTRACK) or a track
// range of the game CD (#CDTRACK); the player's BGM mode says which is tried first. File music
// alternates between channels 0 and 1 so a new piece can fade in while the old one fades out.
// Play, the waits of processes 2000 and 2001, stop, loop, volume, position, pause, resume, replay
// and the lowering of the music while a voice speaks (ducking).
#pragma once
#include <cstdint>
#include "sound/request.h"

constexpr int32_t kBgmNameSize = 20;

inline int32_t& gBgmOnCd = gSaveBlock.bgmOnCd;
inline CdPausedRequest& gBgmCdPaused = gSaveBlock.cdPaused;

extern int32_t gBgmChannel;     // 0 or 1: the channel of the file music
extern int32_t gBgmDuckVolume;  // the ducking factor wanted now; 255 none
// The debugger's now-playing name and play count, with the ones before.
extern char gBgmNowName[kBgmNameSize];
extern int32_t gBgmNowCount;
extern char gBgmLastName[kBgmNameSize];
extern int32_t gBgmLastCount;

// The index of the first #DSTRACK entry with the registered name (compared in upper case) whose
// file is present, or any with includeMissing; -1 none.
int32_t BgmFindDsTrack(const char* name, int32_t includeMissing);
int32_t BgmFindCdTrack(const char* name);
// The MPLAY command: play count 1 once, 0 loop; start in bytes or -1 for the entry's.
void BgmPlay(const char* name, int32_t playCount, int32_t fadeMs, int32_t start,
             int32_t crossFadeMs);
// entry -2 looks the name up; -1 clears the request.
void BgmPlayCd(const char* name, int32_t playCount, int32_t fadeMs, int32_t resume, int32_t entry);
// Processes 2000 and 2001: the waits for the music's end and for its fade-out.
constexpr int32_t ProcBgmWait = 2000;
constexpr int32_t ProcBgmFadeWait = 2001;
void BgmWaitEndProcess();
int32_t BgmIsPlaying();
// -1 loops endlessly; n plays the current pass and n more.
void BgmSetLoop(int32_t n);
void BgmStop(int32_t fadeMs);
// Stops the CD and both channels at once, keeping the request (settings dialogs, system menu).
void BgmStopAll();
void BgmWaitFadeProcess();
int32_t BgmIsFadingOut();
int32_t BgmGetPositionMs();
int32_t BgmGetVolume();
void BgmSetVolume(int32_t volume, int32_t fadeMs);
void BgmSetDucking(int32_t volume, int32_t fadeMs);
void BgmReplay();
void BgmPause();
void BgmResume();
