/*
 * Plays music either from files on two sound channels or from tracks of a CD, with gBgmOnCd
 * telling the later calls which source is in use. BgmPlay looks the name up in an order set by
 * gBgmMode and hands over to PlayFromCd or PlayFromFile, which stop the other source and set up
 * gBgmRequests. Stop, pause, position and the waits then branch on gBgmOnCd. gBgmChannel is the
 * current file channel and flips between 0 and 1 on a cross-fade, so the old piece can fade out
 * beside the new one.
 */
#include "sound/bgm.h"

#include <algorithm>
#include <cstring>

#include "core/config/settings.h"
#include "core/config/setupinfo.h"
#include "core/config/sound.h"
#include "core/services/file.h"
#include "core/services/fmt.h"
#include "core/services/sjis.h"
#include "core/services/trace.h"
#include "platform/plat_sys.h"
#include "sound/cd.h"
#include "sound/ds.h"
#include "sound/media.h"
#include "sound/request.h"
#include "sound/texts.h"
#include "sound/volume.h"
#include "state/proc.h"

int32_t gBgmChannel;
int32_t gBgmDuckVolume = kVolMax;
char gBgmNowName[kBgmNameSize];
int32_t gBgmNowCount;
char gBgmLastName[kBgmNameSize];
int32_t gBgmLastCount;

namespace {

constexpr int32_t kBgmBase = kFileBaseBgm;
constexpr int32_t kBgmKind = kFileKindBgm;

// Where a piece is found by the BGM mode.
enum class BgmSource { kFile, kCd };

void Report(const char* format, const char* name, const char* detail, int32_t alert) {
  char text[64];
  FmtString(text, sizeof text, format, name);
  DbgMessage(text, detail, alert);
}

// The BGM folder lies on the CD-DA drive: its files cannot play while the CD does.
bool BgmFolderOnCd() { return gSetupInfo.onCd[kSetupBgm] != 0; }

void ReportFileMissing(const char* name, const char* fileName) {
  char detail[80];
  FmtString(detail, sizeof detail, kTxtSndFileMissing, fileName);
  Report(kTxtBgmFileErr, name, detail, 0);
  char what[kFilePathSize + 32];
  FmtString(what, sizeof what, "the music track %s", name);
  SndMissingLine(what, fileName, kBgmBase, kBgmKind, "nwa", "wav", "mp3");
}

// A track name that no entry of the BGM mode's table of Gameexe.ini registers.
void ReportNoTrack(const char* name, bool cd) {
  Report(kTxtBgmFileErr, name, kTxtBgmNoName, 1);
  char line[kFilePathSize + 96];
  FmtString(line, sizeof line,
            cd ? "the music track %s is missing: no ^#CDTRACK of Gameexe.ini names it"
               : "the music track %s is missing: no ^#DSTRACK of Gameexe.ini names it",
            name);
  PlatErrorLine(line);
}

// No request is passed, so gBgmRequests stays as it is; a caller that wants it cleared does so
// itself, as BgmStop does.
void StopBothChannels() {
  SndStop(nullptr, kSndChannelBgm0, 0);
  SndStop(nullptr, kSndChannelBgm1, 0);
}

bool OnMp3() { return gBgmRequests.current.requestKind == kSndKindMp3; }

// The name upper-cased as the configuration stores registered names.
void UpperName(char* out, const char* name) {
  StrCopyLimit(out, name ? name : "", kBgmNameSize);
  StrChangeCase(out, 1);
}

// The found file's extension: "nwa", "wav", "mp3"; null when none is there.
const char* FindBgmFile(const char* fileName) {
  // A name that fails this check gives null like an absent file, so PlayFromFile reports it as
  // missing. Otherwise the order of the list decides: a track present as both nwa and mp3 plays as
  // nwa.
  if (!SndNameIsConfined(fileName)) return nullptr;
  for (const char* ext : {"nwa", "wav", "mp3"}) {
    char path[kFilePathSize];
    StrCopyLimit(path, fileName, kFilePathSize);
    FileSetExt(path, ext, kFilePathSize);
    if (FileExists(path, kBgmBase, kBgmKind) == 1) return ext;
  }
  return nullptr;
}

void PlayFromCd(const char* name, int32_t playCount, int32_t fadeMs, int32_t crossFadeMs,
                int32_t entry) {
  gBgmOnCd = 1;
  // A cross-fade needs file music and the disc to sound together, which is impossible when the
  // files lie on that disc. Both channels are then cut at once.
  if (crossFadeMs > 0 && !BgmFolderOnCd()) {
    SndStop(&gBgmRequests, gBgmChannel, crossFadeMs);
    gBgmChannel ^= 1;
  } else {
    StopBothChannels();
  }
  // An entry of -1 is passed on as it is: BgmPlayCd then clears the request without a second
  // lookup, and the missing name is reported afterwards.
  BgmPlayCd(name, playCount, fadeMs, 0, entry);
  if (entry < 0) ReportNoTrack(name, true);
}

void PlayFromFile(const char* name, int32_t playCount, int32_t fadeMs, int32_t start,
                  int32_t crossFadeMs, int32_t entry) {
  gBgmOnCd = 0;
  // This flag governs only the CD's fade: with the files on the CD drive the disc must fall silent
  // at once. The channels below look at crossFadeMs alone.
  bool crossFade = crossFadeMs > 0 && !BgmFolderOnCd();
  CdStop(crossFade ? crossFadeMs : 0);
  if (crossFadeMs > 0) {
    SndStop(nullptr, gBgmChannel, crossFadeMs);
    gBgmChannel ^= 1;
  } else {
    SndStop(nullptr, gBgmChannel, 0);
  }
  // The lookup in BgmPlay may have skipped entries marked as missing their file. This second look
  // accepts them, so such a piece is reported as a missing file and not as an unregistered name.
  if (entry < 0) entry = BgmFindDsTrack(name, 1);
  if (entry < 0) {
    SndStop(nullptr, gBgmChannel, 0);
    ReportNoTrack(name, false);
    return;
  }
  const DsTrackEntry& track = gDsTracks[entry];
  if (start == -1) start = track.start;
  const char* ext = FindBgmFile(track.file);
  // The second letter tells the kinds apart: nwa has w, wav has a, mp3 has p. With no file at all
  // the request is recorded as MP3.
  bool mp3 = !ext || ext[1] == 'p';
  // With no file, or with music switched off, the channel is silenced but the request is still
  // recorded, so the piece counts as the current one.
  if (!ext || !gBgmEnabled) {
    SndStop(nullptr, gBgmChannel, 0);
    if (!ext) ReportFileMissing(name, track.file);
    if (mp3)
      SndSetMp3Request(&gBgmRequests, name, nullptr, track.file, kBgmBase, kBgmKind, playCount,
                       -1.0, -1.0, -1.0, kSndCategoryBgm, 1);
    else
      SndSetRequest(&gBgmRequests, name, nullptr, track.file, kBgmBase, kBgmKind, playCount, start,
                    track.loop, track.end, kSndCategoryBgm, 0);
    return;
  }
  if (mp3)
    SndPlayMp3(&gBgmRequests, gBgmChannel, name, nullptr, track.file, kBgmBase, kBgmKind, playCount,
               fadeMs, -1.0, -1.0, -1.0, kSndCategoryBgm, 1);
  else
    SndPlayWave(&gBgmRequests, gBgmChannel, name, nullptr, track.file, kBgmBase, kBgmKind, nullptr,
                playCount, fadeMs, start, track.loop, track.end, kSndCategoryBgm, 0);
}

// Factor 2 of both BGM channels of both kinds, faded or set at once.
void DuckChannels(int32_t volume, int32_t fadeMs) {
  for (int32_t c = kSndChannelBgm0; c <= kSndChannelBgm1; ++c)
    SndFadeBothFactors(c, kVolFactorDuck, volume, fadeMs);
}

void SetCdFactor(int32_t factor, int32_t volume, int32_t fadeMs) {
  if (fadeMs > 0)
    VolFadeCdFactor(factor, -1, volume, fadeMs);
  else
    VolSetCdFactor(factor, volume, 1);
}

}  // namespace

int32_t BgmFindDsTrack(const char* name, int32_t includeMissing) {
  char upper[kBgmNameSize];
  UpperName(upper, name);
  for (int32_t i = 0; i < std::min(gDsTrackEntries, kTrackCount); ++i)
    if (StrCompare(gDsTracks[i].name, upper) == 0 && (includeMissing || !gDsTracks[i].fileMissing))
      return i;
  return -1;
}

int32_t BgmFindCdTrack(const char* name) {
  char upper[kBgmNameSize];
  UpperName(upper, name);
  for (int32_t i = 0; i < std::min(gCdTrackEntries, kTrackCount); ++i)
    if (StrCompare(gCdTracks[i].name, upper) == 0) return i;
  return -1;
}

void BgmPlay(const char* name, int32_t playCount, int32_t fadeMs, int32_t start,
             int32_t crossFadeMs) {
  if (!name) name = "";
  const SndRequest& current = gBgmRequests.current;
  // Asking again for the endless piece that is already playing leaves it running and changes
  // nothing, not even the now-playing names. A piece with another play count starts afresh.
  if (playCount == 0 && current.playCount == 0 && current.name[0] &&
      StrCompare(current.name, name) == 0 && BgmIsPlaying()) {
    Report(kTxtBgmMplay, name, kTxtBgmAlreadyPlaying, 0);
    return;
  }
  // The present name and count move to the last ones before they are overwritten.
  StrCopyLimit(gBgmLastName, gBgmNowName, sizeof gBgmLastName);
  gBgmLastCount = gBgmNowCount;
  StrCopyLimit(gBgmNowName, name, sizeof gBgmNowName);
  gBgmNowCount = playCount;
  gBgmDuckVolume = kVolMax;

  int32_t ds = -1, cd = -1;
  BgmSource source;
  // Mode 1 tries the CD table first and uses a file only when the name is in the file table alone.
  // Other modes try files that are present, then the CD. A name that neither lookup finds goes to
  // the file side in mode 0 and to the CD side otherwise, and that side reports it.
  if (gBgmMode == 1) {
    cd = BgmFindCdTrack(name);
    if (cd < 0) ds = BgmFindDsTrack(name, 1);
    source = cd < 0 && ds >= 0 ? BgmSource::kFile : BgmSource::kCd;
  } else {
    ds = BgmFindDsTrack(name, 0);
    if (ds < 0) cd = BgmFindCdTrack(name);
    if (ds >= 0)
      source = BgmSource::kFile;
    else if (cd >= 0)
      source = BgmSource::kCd;
    else
      source = gBgmMode == 0 ? BgmSource::kFile : BgmSource::kCd;
  }
  if (source == BgmSource::kCd)
    PlayFromCd(name, playCount, fadeMs, crossFadeMs, cd);
  else
    PlayFromFile(name, playCount, fadeMs, start, crossFadeMs, ds);
}

void BgmPlayCd(const char* name, int32_t playCount, int32_t fadeMs, int32_t resume, int32_t entry) {
  // This stop must come before the factors are set below: halting a playing disc runs
  // VolClearFactors and would undo them.
  CdStop(0);
  if (entry == -2) entry = BgmFindCdTrack(name);
  if (entry < 0 || entry >= std::min(gCdTrackEntries, kTrackCount)) {
    SndClearRequest(&gBgmRequests);
    return;
  }
  // The request is recorded before the checks that may return, so it stands even when the disc is
  // not allowed to sound.
  SndSetRequest(&gBgmRequests, name, nullptr, nullptr, kBgmBase, kBgmKind, playCount, -1, -1, -1,
                kSndCategoryBgm, 0);
  if (!gCdDaAllowed) {
    Report(kTxtBgmMplay, name, kTxtBgmCdSetup, 0);
    return;
  }
  if (!gCdAudioTracks || !gBgmEnabled) return;
  // The factors are stored with apply 0 because CdPlay writes the volume itself once the drive is
  // open.
  VolSetCdFactor(kVolFactorRequest, gBgmRequests.volume, 0);
  VolSetCdFactor(kVolFactorCategory, gSndCategoryVolume[kSndVolumeBgm], 0);
  const CdTrackEntry& track = gCdTracks[entry];
  CdTime start = track.start;
  // The paused position comes from a saved game: one no disc can hold plays from the track's start.
  const CdTime paused{gBgmCdPaused.track, gBgmCdPaused.minute, gBgmCdPaused.second,
                      gBgmCdPaused.frame};
  if (resume && CdTimeInRange(paused)) start = paused;
  // Only play count 0 loops on the CD; other counts play the range once. With a fade the volume
  // starts at 0 and rises to kVolMax; without one it starts at kVolMax.
  CdPlay(&start, &track.loop, &track.end, playCount == 0 ? 1 : 0, fadeMs, fadeMs > 0 ? 0 : kVolMax,
         kVolMax);
}

void BgmWaitEndProcess() {
  if (!gBgmOnCd) {
    SndWaitEnd(&gBgmRequests, gBgmChannel);
    return;
  }
  // CdPlay sets gCdPlaying even when gCdEnabled is 0, and CdPoll then leaves it set. Without the
  // last test the wait would not end in that state.
  if (gCdDevice == -1 || !gCdPlaying || !gCdEnabled) {
    ProcPop();
    return;
  }
  // A looping piece has no end to wait for, so its loop is switched off and the wait lasts until
  // the current pass is over.
  if (gCdLoop) BgmSetLoop(0);
}

int32_t BgmIsPlaying() {
  if (gBgmOnCd) return gCdDevice != -1 && gCdPlaying ? 1 : 0;
  return SndIsPlaying(&gBgmRequests, gBgmChannel);
}

void BgmSetLoop(int32_t n) {
  if (gBgmOnCd) {
    // The CD knows only endless or last pass, so every n other than -1 lets the current pass
    // finish and stops there.
    gCdLoop = n == -1 ? 1 : 0;
    SndSetOnce(&gBgmRequests, n == -1 ? 0 : 1);
    return;
  }
  // The play count includes the current pass: -1 becomes 0 for endless, 0 becomes 1, and 2 becomes
  // 3.
  SndSetLoop(&gBgmRequests, gBgmChannel, n == -1 ? 0 : n + 1);
}

void BgmStop(int32_t fadeMs) {
  // Without a fade both sources are cut, whichever is in use; with one, only the current source
  // fades.
  if (fadeMs <= 0) {
    CdStop(0);
    SndClearRequest(&gBgmRequests);
    StopBothChannels();
  } else if (gBgmOnCd) {
    CdStop(fadeMs);
    SndClearRequest(&gBgmRequests);
  } else {
    SndStop(&gBgmRequests, gBgmChannel, fadeMs);
  }
}

void BgmStopAll() {
  CdStop(0);
  StopBothChannels();
}

void BgmWaitFadeProcess() {
  if (!BgmIsFadingOut()) ProcPop();
}

int32_t BgmIsFadingOut() {
  if (gBgmOnCd) return VolIsCdFadingOut();
  return SndIsFadingOut(gBgmChannel, OnMp3() ? 1 : 0);
}

int32_t BgmGetPositionMs() {
  if (!gBgmOnCd) return SndGetPositionMs(&gBgmRequests, gBgmChannel);
  int32_t track, minute, second, frame;
  if (!CdGetPosition(&track, &minute, &second, &frame)) return 0;
  // A second has 75 frames: 2 minutes, 5 seconds and 30 frames give 125000 + 400 = 125400 ms.
  return (minute * 60 + second) * 1000 + frame * 1000 / 75;
}

int32_t BgmGetVolume() { return SndGetVolume(&gBgmRequests); }

void BgmSetVolume(int32_t volume, int32_t fadeMs) {
  volume = std::clamp(volume, 0, kVolMax);
  SetCdFactor(kVolFactorRequest, volume, fadeMs);
  SndSetVolume(&gBgmRequests, kSndChannelBgm0, volume, fadeMs);
  SndSetVolume(&gBgmRequests, kSndChannelBgm1, volume, fadeMs);
}

void BgmSetDucking(int32_t volume, int32_t fadeMs) {
  volume = std::clamp(volume, 0, kVolMax);
  DuckChannels(volume, fadeMs);
  SetCdFactor(kVolFactorDuck, volume, fadeMs);
  gBgmDuckVolume = volume;
}

void BgmReplay() {
  if (!gBgmOnCd) {
    SndReplay(&gBgmRequests, gBgmChannel);
    return;
  }
  // Works on a copy because BgmPlayCd rewrites or clears gBgmRequests while it still needs the
  // name.
  SndRequest last = gBgmRequests.last;
  SndTerminateRequest(&last);
  if (last.name[0]) BgmPlayCd(last.name, last.playCount, 0, 0, -2);
}

void BgmPause() {
  if (!gBgmOnCd) {
    SndPause(&gBgmRequests, gBgmChannel);
    return;
  }
  int32_t track, minute, second, frame;
  // The position has to be read before CdStop, as a closed drive has none. If it cannot be read,
  // the earlier paused record stays.
  if (CdGetPosition(&track, &minute, &second, &frame)) {
    StrCopyLimit(gBgmCdPaused.name, gBgmRequests.current.name, sizeof gBgmCdPaused.name);
    gBgmCdPaused.playCount = gBgmRequests.current.playCount;
    gBgmCdPaused.track = track;
    gBgmCdPaused.minute = minute;
    gBgmCdPaused.second = second;
    gBgmCdPaused.frame = frame;
  }
  CdStop(0);
  SndClearRequest(&gBgmRequests);
}

void BgmResume() {
  if (!gBgmOnCd) {
    SndResume(&gBgmRequests, gBgmChannel);
    return;
  }
  // The paused record is part of the save block, so the name is copied out and terminated here
  // before it is used as a string.
  char name[kSndNameSize];
  std::memcpy(name, gBgmCdPaused.name, sizeof name - 1);
  name[sizeof name - 1] = '\0';
  if (name[0]) BgmPlayCd(name, gBgmCdPaused.playCount, 0, 1, -2);
}
