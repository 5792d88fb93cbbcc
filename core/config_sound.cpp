/*
 * Holds the music track tables, sound effect names and voice settings, and resets them in one
 * call. The tables and names are cleared to zero bytes, so each name becomes an empty string and
 * both entry counts return to 0 along with their tables.
 */
#include "core/config_sound.h"

#include "core/mem.h"

DsTrackEntry gDsTracks[kTrackCount];
int32_t gDsTrackEntries;
CdTrackEntry gCdTracks[kTrackCount];
int32_t gCdTrackEntries;
char gSeNames[kSeCount][kSeNameSize];
int32_t gIniKoeFileMod;
int32_t gIniKoeWaitTime;
int32_t gIniBgmKoeFadeUse;
int32_t gIniBgmKoeFadeVol;
int32_t gIniBgmKoeFadeTime[3];
int32_t gIniSoundDefault;
int32_t gIniBgmMode;
char gIniKoeSyncFileName[kKoeSyncNameSize];
int32_t gIniKoeOnOffMenuMod;
char gKoeOnOffNames[kKoeOnOffCount][kKoeOnOffNameSize];
uint8_t gIniKoeOnOff[kKoeOnOffCount];

void IniSoundDefaults() {
  MemFill(gDsTracks, sizeof(gDsTracks), 0);
  gDsTrackEntries = 0;
  MemFill(gCdTracks, sizeof(gCdTracks), 0);
  gCdTrackEntries = 0;
  MemFill(gSeNames, sizeof(gSeNames), 0);
  gIniKoeFileMod = 2;
  gIniKoeWaitTime = 500;
  gIniBgmKoeFadeUse = 1;
  gIniBgmKoeFadeVol = 140;
  gIniBgmKoeFadeTime[0] = 1000;
  gIniBgmKoeFadeTime[1] = 3000;
  gIniBgmKoeFadeTime[2] = 15000;
  gIniSoundDefault = 0;
  gIniBgmMode = 0;
  MemFill(gIniKoeSyncFileName, sizeof(gIniKoeSyncFileName), 0);
  gIniKoeOnOffMenuMod = 0;
  MemFill(gKoeOnOffNames, sizeof(gKoeOnOffNames), 0);
  // Set one by one because these flags start at 1, while the names beside them start empty.
  for (uint8_t& v : gIniKoeOnOff) v = 1;
}
