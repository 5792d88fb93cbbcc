// Music, sound-effect and voice settings from Gameexe.ini: the music tracks played from files
// (#DSTRACK=) and from the CD (#CDTRACK=), the 32 sound-effect files, the voice file naming, the
// lowering of the music while a voice speaks, the character voice switches, the lip-sync file,
// the preferred music source and the output format.
#include "core/config/sound.h"

#include "core/config/scan.h"
#include "core/services/mem.h"
#include "core/services/sjis.h"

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
  for (uint8_t& v : gIniKoeOnOff) v = 1;
}

// The sound keys: #KOEONOFF., #BGM_KOEFADE_TIME=, #DSTRACK=, #CDTRACK= and #SE.
namespace {

// Copies a track or file name cut to the field and upper-cased (ASCII letters only).
void CopyTrackName(char* field, const char* text) {
  StrCopyLimit(field, text, kTrackNameSize);
  StrChangeCase(field, 1);
}

constexpr char kCdTrackForm[] =
    "three times track:minute:second:frame joined by hyphens, an equals sign and a name in quotes";

// A CD time track:minute:second:frame; every part is required. 0 when one is missing.
int32_t ReadCdTime(IniScan* s, CdTime* t) {
  int32_t* parts[4] = {&t->track, &t->minute, &t->second, &t->frame};
  for (int32_t k = 0; k < 4; ++k) {
    if (k > 0 && !IniTake(s, ":")) return 0;
    if (!IniReadInt(s, parts[k])) return 0;
  }
  return 1;
}

}  // namespace

// #KOEONOFF.n.ON="name" or .OFF="name"
void IniKeyKoeOnOff(IniScan* s) {
  const int32_t n = IniReadSlotThen(s, kKoeOnOffCount, ".");
  if (n < 0) return;
  uint8_t on;
  if (IniTake(s, "ON")) {
    on = 1;
  } else if (IniTake(s, "OFF")) {
    on = 0;
  } else {
    IniFailUnknown(s);
    return;
  }
  // The name has at most 16 bytes; a longer one is an error, not cut, and stores nothing.
  if (!IniExpect(s, "=\"")) return;
  const char* from = s->cursor;
  if (StrCopyToken(s->cursor, &s->cursor, s->text, kKoeOnOffNameSize, '"') != 0) {
    IniFailWants(s, from, "a name of at most 16 bytes and its closing quote");
    return;
  }
  StrCopyLimit(gKoeOnOffNames[n], s->text, kKoeOnOffNameSize);
  gIniKoeOnOff[n] = on;
}

void IniKeyBgmKoeFadeTime(IniScan* s) {
  if (!IniReadList(s)) return;
  for (int32_t k = 0; k < 3; ++k) gIniBgmKoeFadeTime[k] = s->list[k];
}

// #DSTRACK=start-end-loop="file"="name". A missing hyphen or "=\"" ends the key quietly.
void IniKeyDsTrack(IniScan* s) {
  const char* from = s->cursor;
  int32_t v[3];
  for (int32_t k = 0; k < 3; ++k) {
    if (k > 0 && !IniTake(s, "-")) return;
    if (!IniReadInt(s, &v[k])) {
      IniFailWants(s, from, "start-end-loop, the file and the name in quotes (0-0-0=\"F\"=\"N\")");
      return;
    }
  }
  if (!IniTake(s, "=\"") || !IniReadString(s)) return;
  StrCopyLimit(s->text2, s->text, kIniStringBufferSize);  // the file, while the name is read
  if (!IniTake(s, "=\"") || !IniReadString(s)) return;
  if (gDsTrackEntries >= kTrackCount) return;
  DsTrackEntry& e = gDsTracks[gDsTrackEntries++];
  e.start = v[0];
  e.end = v[1];
  e.loop = v[2];
  CopyTrackName(e.file, s->text2);
  CopyTrackName(e.name, s->text);
}

// #CDTRACK=t:m:s:f-t:m:s:f-t:m:s:f="name"; every part is required.
void IniKeyCdTrack(IniScan* s) {
  const char* from = s->cursor;
  CdTime t[3];
  bool onDisc = true;
  for (int32_t k = 0; k < 3; ++k) {
    if ((k > 0 && !IniTake(s, "-")) || !ReadCdTime(s, &t[k])) {
      IniFailWants(s, from, kCdTrackForm);
      return;
    }
    onDisc = onDisc && CdTimeInRange(t[k]);
  }
  if (!IniTake(s, "=\"")) {
    IniFailWants(s, from, kCdTrackForm);
    return;
  }
  if (!IniReadString(s)) return;
  // A time no disc can hold is no position to play from: that entry alone is left out.
  if (!onDisc) {
    IniDropEntry(s,
                 "a #CDTRACK= time outside a disc (track 0-99, minute 0-99, second 0-59, frame "
                 "0-74): the entry is left out");
    return;
  }
  if (gCdTrackEntries >= kTrackCount) return;
  CdTrackEntry& e = gCdTracks[gCdTrackEntries++];
  e.start = t[0];
  e.end = t[1];
  e.loop = t[2];
  CopyTrackName(e.name, s->text);
}

void IniKeySe(IniScan* s) {
  int32_t n;
  if (!IniReadIndexedString(s, &n)) return;
  if (n >= 0 && n < kSeCount) StrCopyLimit(gSeNames[n], s->text, kSeNameSize);
}
