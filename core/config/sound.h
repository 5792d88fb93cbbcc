// Music, sound-effect and voice settings from Gameexe.ini: the music tracks played from files
// (#DSTRACK=) and from the CD (#CDTRACK=), the 32 sound-effect files, the voice file naming, the
// lowering of the music while a voice speaks, the character voice switches, the lip-sync file,
// the preferred music source and the output format.
#pragma once
#include <cstdint>

constexpr int32_t kTrackCount = 128;
constexpr int32_t kTrackNameSize = 20;
constexpr int32_t kSeCount = 32;
constexpr int32_t kSeNameSize = 20;
constexpr int32_t kKoeOnOffCount = 64;
constexpr int32_t kKoeOnOffNameSize = 17;
constexpr int32_t kKoeSyncNameSize = 20;

// One music track played from a file: #DSTRACK=start-end-loop="file"="name".
struct DsTrackEntry {
  int32_t start;  // sample frames as written (the start-up turns them into bytes)
  int32_t loop;
  int32_t end;
  char file[kTrackNameSize];  // upper-cased
  char name[kTrackNameSize];  // registered name, upper-cased
  int32_t fileMissing;        // set by the start-up
  int32_t noCdEntry;          // set by the start-up
};
static_assert(sizeof(DsTrackEntry) == 12 + 40 + 8);

// A CD position: track, minute, second, frame.
struct CdTime {
  int32_t track;
  int32_t minute;
  int32_t second;
  int32_t frame;
};

// A position a disc can hold: track 0..99, minute 0..99, second 0..59, frame 0..74 (75 a second).
inline bool CdTimeInRange(const CdTime& t) {
  return t.track >= 0 && t.track <= 99 && t.minute >= 0 && t.minute <= 99 && t.second >= 0 &&
         t.second <= 59 && t.frame >= 0 && t.frame <= 74;
}

// One music track played from the CD: #CDTRACK=start-end-loop="name".
struct CdTrackEntry {
  CdTime start;
  CdTime loop;
  CdTime end;
  char name[kTrackNameSize];  // upper-cased
  int32_t noFileEntry;        // set by the start-up
};
static_assert(sizeof(CdTrackEntry) == 48 + 20 + 4);

extern DsTrackEntry gDsTracks[kTrackCount];
extern int32_t gDsTrackEntries;
extern CdTrackEntry gCdTracks[kTrackCount];
extern int32_t gCdTrackEntries;
extern char gSeNames[kSeCount][kSeNameSize];        // #SE.n
extern int32_t gIniKoeFileMod;                      // #KOEFILE_MOD=
extern int32_t gIniKoeWaitTime;                     // #KOEWAIT_TIME=
extern int32_t gIniBgmKoeFadeUse;                   // #BGM_KOEFADE_USE=
extern int32_t gIniBgmKoeFadeVol;                   // #BGM_KOEFADE_VOL=, 0..255
extern int32_t gIniBgmKoeFadeTime[3];               // #BGM_KOEFADE_TIME= down, wait, up (ms)
extern int32_t gIniSoundDefault;                    // #SOUND_DEFAULT=
extern int32_t gIniBgmMode;                         // #BGM_MODE=
extern char gIniKoeSyncFileName[kKoeSyncNameSize];  // #KOESYNC_FILENAME=
extern int32_t gIniKoeOnOffMenuMod;                 // #KOEONOFF_MENU_MOD=
extern char gKoeOnOffNames[kKoeOnOffCount][kKoeOnOffNameSize];  // #KOEONOFF.n
extern uint8_t gIniKoeOnOff[kKoeOnOffCount];                    // initial voice switches, 1 on

// Gives every field above its default.
void IniSoundDefaults();
