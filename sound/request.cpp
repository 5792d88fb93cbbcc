/*
 * Carries a sound request from its record to a channel. SndPlayWave and SndPlayMp3 first write the
 * request into the set, then stop the channel, look the file up, load the volume factors and start
 * the play. The kind kept in the set's current request later decides whether loop, position and
 * activity calls go to the Ds or the Media functions. Pausing copies the current request with its
 * position before the stop; replay and resume feed a stored request back through the same two play
 * functions. The rest serves the debugger's name slots and the stop of everything.
 */
#include "sound/request.h"

#include <algorithm>
#include <cstring>

#include "core/config/frame.h"
#include "core/config/settings.h"
#include "core/services/file.h"
#include "core/services/fmt.h"
#include "core/services/pak.h"
#include "core/services/sjis.h"
#include "platform/plat_box.h"
#include "platform/plat_sys.h"
#include "sound/bgm.h"
#include "sound/ds.h"
#include "sound/koe.h"
#include "sound/media.h"
#include "sound/movie.h"
#include "sound/pcm.h"
#include "sound/se.h"
#include "sound/texts.h"
#include "sound/volume.h"
#include "state/proc.h"

namespace {

// File names are copied at most this long before an extension is put on.
constexpr int32_t kSndPlayNameMax = 250;

// An empty fileName is what marks a request as absent for replay, resume and the loop test. The
// other fields stay, so a cleared request still tells through requestKind which kind of channel
// may be fading out.
void EmptyNames(SndRequest* r) {
  r->name[0] = '\0';
  r->archive[0] = '\0';
  r->fileName[0] = '\0';
}

void FillRequest(SndRequest* r, const char* name, const char* archive, const char* fileName,
                 int32_t base, int32_t kind, int32_t playCount, int32_t category, int32_t extra,
                 int32_t requestKind) {
  // Zeroes the positions that the caller does not set, such as the seconds of a WAV/NWA request.
  // The names passed in must not point into *r, as they would be wiped here before being copied.
  std::memset(r, 0, sizeof *r);
  StrCopyLimit(r->name, name ? name : "", sizeof r->name);
  StrCopyLimit(r->archive, archive ? archive : "", sizeof r->archive);
  StrCopyLimit(r->fileName, fileName ? fileName : "", sizeof r->fileName);
  r->base = base;
  r->kind = kind;
  r->playCount = playCount;
  r->category = category;
  r->extra = extra;
  r->requestKind = requestKind;
}

void Box(const char* format, const char* fileName) {
  char text[kFilePathSize + 128];
  FmtString(text, sizeof text, format, fileName);
  PlatBoxShow(text, kTxtSndFileError, PlatBoxButtons::Ok, PlatBoxIcon::None);
}

// Beside the box, one English line naming the file on the host: it could not be read as sound
// (the box itself calls every unreadable WAV compressed, also one merely cut short).
void DamagedLine(const char* path) {
  PlatErrorLineFile("%s is damaged (cut short, broken chunks or no PCM sound): not played", path);
}

// The file name (at most 250 bytes) with the extension put on.
void NameWithExt(char* out, const char* fileName, const char* ext) {
  // The + 1 is for the terminator, as the limit counts the whole buffer. The buffer out must hold
  // kFilePathSize bytes.
  StrCopyLimit(out, fileName, kSndPlayNameMax + 1);
  FileSetExt(out, ext, kFilePathSize);
}

// The name test is needed because a cleared request keeps its old play count, and a 0 left there
// would look like a loop.
bool RequestLoops(const SndRequest& r) { return r.fileName[0] != '\0' && r.playCount == 0; }

// The family a request of the set plays on: the current request's kind, else WAV/NWA.
bool IsMp3(const SndRequestSet* set) { return set && set->current.requestKind == kSndKindMp3; }

void SetBothFactors(int32_t channel, int32_t factor, int32_t value) {
  DsSetFactor(channel, factor, value, 0);
  MediaSetFactor(channel, factor, value, 0);
}

// Plays a recorded request again on the channel from the given start, no fade, by its own kind;
// whatever the channel number plays on the other kind of channel stops first.
void PlayRequest(SndRequestSet* set, int32_t channel, const SndRequest& r, int32_t startBytes,
                 double startSeconds) {
  // SndPlayWave stops only the sound channel and SndPlayMp3 only the media channel, so without
  // this both kinds could sound on one number. The null set leaves the requests alone.
  SndStop(nullptr, channel, 0);
  if (r.requestKind == kSndKindMp3)
    SndPlayMp3(set, channel, r.name, r.archive, r.fileName, r.base, r.kind, r.playCount, 0,
               startSeconds, r.loopSeconds, r.endSeconds, r.category, r.extra);
  else
    SndPlayWave(set, channel, r.name, r.archive, r.fileName, r.base, r.kind, nullptr, r.playCount,
                0, startBytes, r.loopBytes, r.endBytes, r.category, r.extra);
}

}  // namespace

// Checks the name component by component. An empty name passes, and so do "a..b" and "...", since
// only a component of exactly two dots is refused; "a/../b" fails at its second separator.
int32_t SndNameIsConfined(const char* name) {
  if (!name) return 0;
  if (name[0] == '\\' || name[0] == '/') return 0;
  const char* component = name;
  for (const char* p = name;; ++p) {
    uint8_t b = static_cast<uint8_t>(*p);
    if (b == '\0' || b == '\\' || b == '/') {
      if (p - component == 2 && component[0] == '.' && component[1] == '.') return 0;
      if (b == '\0') return 1;
      component = p + 1;
    } else if (b == ':') {
      return 0;
    } else if (StrIsLead(b) && p[1] != '\0') {
      // The second byte of a Shift-JIS character can have the value of a backslash (0x83 0x5C is
      // one character), so it is skipped and not taken for a separator. The test for a terminator
      // keeps the loop from running past the end of a cut name.
      ++p;
    }
  }
}

void SndMissingLine(const char* what, const char* fileName, int32_t base, int32_t kind,
                    const char* ext, const char* ext2, const char* ext3) {
  // Zeroed so that the paths not filled in are still valid empty strings when all three are passed
  // on below.
  char paths[3][kFilePathSize] = {};
  int32_t count = 0;
  for (const char* e : {ext, ext2, ext3}) {
    // The extensions are taken in order up to the first null, so an ext3 without an ext2 is
    // ignored.
    if (!e) break;
    char name[kFilePathSize];
    NameWithExt(name, fileName ? fileName : "", e);
    // When no full path can be built, the line names the bare file instead.
    if (!FileMakePath(name, base, kind, paths[count]))
      StrCopyLimit(paths[count], name, kFilePathSize);
    ++count;
  }
  char text[256];
  // The text is formatted twice: here only what is put in, and the result is itself the format
  // that PlatErrorLineFile fills with the paths. The ^ keeps the later %s for that second pass.
  FmtString(text, sizeof text,
            count == 3   ? "%s is missing: none of ^%s, ^%s or ^%s is there"
            : count == 2 ? "%s is missing: neither ^%s nor ^%s is there"
                         : "%s is missing: ^%s is not there",
            what);
  PlatErrorLineFile(text, paths[0], paths[1], paths[2]);
}

void SndTerminateRequest(SndRequest* request) {
  request->name[sizeof request->name - 1] = '\0';
  request->archive[sizeof request->archive - 1] = '\0';
  request->fileName[sizeof request->fileName - 1] = '\0';
}

void SndInitRequestSet(SndRequestSet* set) {
  EmptyNames(&set->current);
  EmptyNames(&set->last);
  EmptyNames(&set->paused);
  set->volume = kVolMax;
}

void SndInitRequests() {
  SndInitRequestSet(&gBgmRequests);
  gBgmChannel = 0;
  gBgmOnCd = 0;
  gBgmCdPaused.name[0] = '\0';
  for (int32_t line = 0; line < kPcmLineCount; ++line) SndInitRequestSet(&gPcmRequests[line]);
  SndInitRequestSet(&gKoeRequests);
  gSaveBlock.movResume = MovResume{};
}

void SndSetRequest(SndRequestSet* set, const char* name, const char* archive, const char* fileName,
                   int32_t base, int32_t kind, int32_t playCount, int32_t start, int32_t loop,
                   int32_t end, int32_t category, int32_t extra) {
  SndRequest* r = &set->current;
  FillRequest(r, name, archive, fileName, base, kind, playCount, category, extra, kSndKindWave);
  r->startBytes = start;
  r->loopBytes = loop;
  r->endBytes = end;
  // The copy lets SndReplay start the sound again after a stop has emptied the current request.
  set->last = *r;
}

void SndSetMp3Request(SndRequestSet* set, const char* name, const char* archive,
                      const char* fileName, int32_t base, int32_t kind, int32_t playCount,
                      double start, double loop, double end, int32_t category, int32_t extra) {
  SndRequest* r = &set->current;
  FillRequest(r, name, archive, fileName, base, kind, playCount, category, extra, kSndKindMp3);
  r->startSeconds = start;
  r->loopSeconds = loop;
  r->endSeconds = end;
  set->last = *r;
}

// The last and the paused request stay, so replay and resume still work after a stop.
void SndClearRequest(SndRequestSet* set) { EmptyNames(&set->current); }

void SndStorePaused(SndRequestSet* set, int32_t positionBytes) {
  // Must run while the current request is still filled, so SndPause calls it before SndStop. If
  // the current request is empty, the paused one becomes empty too and a resume only stops the
  // channel.
  set->paused = set->current;
  set->paused.pausedBytes = positionBytes;
}

void SndStorePausedMp3(SndRequestSet* set, double positionSeconds) {
  set->paused = set->current;
  set->paused.pausedSeconds = positionSeconds;
}

// Changing the last request as well means that a loop turned into a single pass also replays as a
// single pass.
void SndSetOnce(SndRequestSet* set, int32_t playCount) {
  set->current.playCount = playCount;
  set->last.playCount = playCount;
}

void SndApplyChannelVolume(const SndRequestSet* set, int32_t channel) {
  // Both BGM channels get the same factors, whichever of them is asked for. With a null set the
  // request factor stays as the channel has it.
  if (channel == kSndChannelBgm0 || channel == kSndChannelBgm1) {
    bool ducking = gSysComConfigs[kSndSysComDucking].mode == 1 && gKoeDuckEnabled;
    for (int32_t c = kSndChannelBgm0; c <= kSndChannelBgm1; ++c) {
      if (set) SetBothFactors(c, kVolFactorRequest, set->volume);
      SetBothFactors(c, kVolFactorCategory, gSndCategoryVolume[kSndVolumeBgm]);
      SetBothFactors(c, kVolFactorDuck, ducking ? gBgmDuckVolume : kVolMax);
    }
  } else if (channel >= kSndChannelSeFirst && channel < kSndChannelSeFirst + kSndSeChannelCount) {
    // The effects share one request set, so all 16 of their channels are brought to the same
    // volume together.
    for (int32_t c = kSndChannelSeFirst; c < kSndChannelSeFirst + kSndSeChannelCount; ++c) {
      if (set) SetBothFactors(c, kVolFactorRequest, set->volume);
      SetBothFactors(c, kVolFactorCategory, gSndCategoryVolume[kSndVolumeSe]);
    }
  } else {
    // Any channel that is not BGM, effect or voice counts as PCM, both the numbered lines and the
    // general group.
    int32_t category = channel == kSndChannelKoe ? kSndVolumeKoe : kSndVolumePcm;
    if (set) SetBothFactors(channel, kVolFactorRequest, set->volume);
    SetBothFactors(channel, kVolFactorCategory, gSndCategoryVolume[category]);
  }
}

int32_t SndPlayWave(SndRequestSet* set, int32_t channel, const char* name, const char* archive,
                    const char* fileName, int32_t base, int32_t kind, const WaveSource* memory,
                    int32_t playCount, int32_t fadeMs, int32_t start, int32_t loop, int32_t end,
                    int32_t category, int32_t extra) {
  // Recorded before the file is looked for, so the request stands as current and last even when
  // the play then fails.
  if (set)
    SndSetRequest(set, name, archive, fileName, base, kind, playCount, start, loop, end, category,
                  extra);
  DsStopOrFade(channel, 0);
  int32_t opened;
  if (fileName && fileName[0]) {
    char nwa[kFilePathSize], wav[kFilePathSize], path[kFilePathSize];
    NameWithExt(nwa, fileName, "nwa");
    NameWithExt(wav, fileName, "wav");
    if (PakFileExists(archive, nwa, base, kind) && FileMakePath(nwa, base, kind, path)) {
      opened = DsOpenWave(channel, path, 0, -1, 0, 1);
      // Only -2 is reported as bad data; other negative results go on to the quiet return of -1
      // below.
      if (opened == -2) {
        Box(kTxtSndBadData, nwa);
        DamagedLine(path);
      }
    } else if (PakFileExists(archive, wav, base, kind) && FileMakePath(wav, base, kind, path)) {
      opened = DsOpenWave(channel, path, 0, -1, 0, 0);
      if (opened == -2) {
        Box(kTxtSndCompressed, wav);
        DamagedLine(path);
      }
    } else {
      Box(kTxtSndNotFound, wav);
      SndMissingLine("a sound", fileName, base, kind, "nwa", "wav");
      return -1;
    }
  } else {
    // With neither a file name nor a memory source nothing plays, but the request is already
    // recorded and the channel already stopped.
    if (!memory) return -1;
    opened = DsAttachWave(channel, memory);
  }
  if (opened < 0) return -1;
  // From here on the channel is the one opened, not the one asked for: kSndGroupGeneral stands for
  // a group, and the result names its member. The factors go in before the start so that the play
  // does not begin with those of an earlier sound.
  SndApplyChannelVolume(set, opened);
  // With a fade of 500 ms the play starts at volume 0 and rises to 255; with 0 ms it starts at
  // 255.
  DsPlay(opened, start, loop, end, playCount, fadeMs, fadeMs > 0 ? 0 : kVolMax, kVolMax);
  return opened;
}

void SndPlayMp3(SndRequestSet* set, int32_t channel, const char* name, const char* archive,
                const char* fileName, int32_t base, int32_t kind, int32_t playCount, int32_t fadeMs,
                double start, double loop, double end, int32_t category, int32_t extra) {
  if (set)
    SndSetMp3Request(set, name, archive, fileName, base, kind, playCount, start, loop, end,
                     category, extra);
  MediaStopOrFade(channel, 0);
  // There is no memory source for MP3, so an empty name only records the request and stops the
  // media channel.
  if (!fileName || !fileName[0]) return;
  char mp3[kFilePathSize], path[kFilePathSize];
  NameWithExt(mp3, fileName, "mp3");
  // Only a file in the folder of base and kind is looked for; the archive name is recorded but not
  // used to find it.
  if (FileExists(mp3, base, kind) != 1 || !FileMakePath(mp3, base, kind, path)) {
    Box(kTxtSndNotFound, mp3);
    SndMissingLine("a sound", fileName, base, kind, "mp3");
    return;
  }
  SndApplyChannelVolume(set, channel);
  MediaPlay(channel, playCount, fadeMs, fadeMs > 0 ? 0 : kVolMax, kVolMax, start, loop, end, path);
}

// The set must not be null here: IsMp3 accepts null, but SndSetOnce writes through it.
void SndSetLoop(SndRequestSet* set, int32_t channel, int32_t playCount) {
  if (IsMp3(set))
    MediaSetPlayCount(channel, playCount);
  else
    DsSetLoopCount(channel, playCount);
  SndSetOnce(set, playCount);
}

int32_t SndIsPlaying(const SndRequestSet* set, int32_t channel) {
  return IsMp3(set) ? MediaIsActive(channel) : DsIsActive(channel);
}

void SndWaitEnd(SndRequestSet* set, int32_t channel) {
  if (!SndIsPlaying(set, channel)) {
    ProcPop();
    return;
  }
  // Happens once per wait: the play count becomes 1, so RequestLoops is false on the next calls
  // and they only watch for the end.
  if (RequestLoops(set->current)) SndSetLoop(set, channel, 1);
}

void SndStop(SndRequestSet* set, int32_t channel, int32_t fadeMs) {
  DsStopOrFade(channel, fadeMs);
  MediaStopOrFade(channel, fadeMs);
  // The request is cleared at once even when the fade still runs, so a game saved during the fade
  // holds no current request for this line.
  if (set) SndClearRequest(set);
}

int32_t SndIsFadingOut(int32_t channel, int32_t mp3) {
  return mp3 ? MediaIsFadingOut(channel) : DsIsFadingOut(channel);
}

void SndWaitFade(int32_t channel, int32_t mp3) {
  if (!SndIsFadingOut(channel, mp3)) ProcPop();
}

void SndReplay(SndRequestSet* set, int32_t channel) {
  // Without a last request whatever plays now goes on, unlike SndResume, which stops the channel
  // when nothing is paused.
  if (!set->last.fileName[0]) return;
  // Works on a copy, so the names can be terminated without touching the saved set, and the play
  // can rewrite set->last meanwhile.
  SndRequest last = set->last;
  SndTerminateRequest(&last);
  PlayRequest(set, channel, last, last.startBytes, last.startSeconds);
}

void SndPause(SndRequestSet* set, int32_t channel) {
  if (IsMp3(set))
    SndStorePausedMp3(set, MediaGetPositionLocked(channel));
  else
    SndStorePaused(set, DsGetPosition(channel));
  // Comes last, since it ends the play whose position was read and empties the request that was
  // copied.
  SndStop(set, channel, 0);
}

void SndResume(SndRequestSet* set, int32_t channel) {
  if (!set->paused.fileName[0]) {
    SndStop(set, channel, 0);
    return;
  }
  // The paused request is not emptied by the resume, so resuming again without a new pause starts
  // from the same position.
  SndRequest paused = set->paused;
  SndTerminateRequest(&paused);
  PlayRequest(set, channel, paused, paused.pausedBytes, paused.pausedSeconds);
}

int32_t SndGetPositionMs(const SndRequestSet* set, int32_t channel) {
  // Fractions of a millisecond are cut off: 1.2345 seconds gives 1234.
  if (IsMp3(set)) return static_cast<int32_t>(MediaGetPositionLocked(channel) * 1000.0);
  return DsGetPositionMs(channel);
}

int32_t SndGetVolume(const SndRequestSet* set) { return set->volume; }

void SndFadeBothFactors(int32_t channel, int32_t factor, int32_t value, int32_t fadeMs) {
  if (fadeMs > 0) {
    DsFadeFactor(channel, factor, -1, value, fadeMs);
    MediaFadeFactor(channel, factor, -1, value, fadeMs);
  } else {
    DsSetFactor(channel, factor, value, 1);
    MediaSetFactor(channel, factor, value, 1);
  }
}

void SndSetVolume(SndRequestSet* set, int32_t channel, int32_t volume, int32_t fadeMs) {
  volume = std::clamp(volume, 0, kVolMax);
  SndFadeBothFactors(channel, kVolFactorRequest, volume, fadeMs);
  // Stores the final volume, not the one reached so far, so a play started during the fade begins
  // at the final volume.
  if (set) set->volume = volume;
}

void SndResetNowPlaying() {
  gBgmDuckVolume = kVolMax;
  gKoeActive = 0;
  gMsgVoiceOnly = 0;
  gBgmNowName[0] = gBgmLastName[0] = '\0';
  gBgmNowCount = gBgmLastCount = 0;
  for (int32_t i = 0; i < kPcmNowCount; ++i) {
    gPcmNowNames[i][0] = gPcmLastNames[i][0] = '\0';
    gPcmNowCounts[i] = gPcmLastCounts[i] = 0;
  }
  // Here -1 means none, because 0 is a real effect number.
  gKoeNowNumber = gKoeLastNumber = -1;
  for (int32_t i = 0; i < kSndSeChannelCount; ++i) gSeNowNumbers[i] = gSeLastNumbers[i] = -1;
  for (int32_t& k : gSeRotation) k = 0;
}

namespace {

void RetireName(char* now, int32_t* nowCount, char* last, int32_t* lastCount) {
  // An empty slot returns early, so the previous name survives while nothing plays. Both buffers
  // must hold kPcmNameSize bytes, the BGM's included.
  if (!now[0]) return;
  StrCopyLimit(last, now, kPcmNameSize);
  *lastCount = *nowCount;
  now[0] = '\0';
}

void RetireNumber(int32_t* now, int32_t* last) {
  // Without this the next frame would overwrite the previous number with -1.
  if (*now == -1) return;
  *last = *now;
  *now = -1;
}

}  // namespace

void SndRetireStoppedNames() {
  if (!BgmIsPlaying()) RetireName(gBgmNowName, &gBgmNowCount, gBgmLastName, &gBgmLastCount);
  if (!KoeIsPlaying()) RetireNumber(&gKoeNowNumber, &gKoeLastNumber);
  for (int32_t i = 0; i < kPcmNowCount; ++i) {
    // Entries 0 to 15 are the numbered lines; entry 16 is channel 48, entry 17 channel 49 and so
    // on.
    bool playing = i < kPcmLineCount ? PcmIsPlaying(i) != 0
                                     : DsIsActive(kSndChannelGeneralFirst + i - kPcmLineCount) != 0;
    if (!playing)
      RetireName(gPcmNowNames[i], &gPcmNowCounts[i], gPcmLastNames[i], &gPcmLastCounts[i]);
  }
  for (int32_t i = 0; i < kSndSeChannelCount; ++i)
    if (!DsIsActive(kSndChannelSeFirst + i)) RetireNumber(&gSeNowNumbers[i], &gSeLastNumbers[i]);
}

void SndStopAll() {
  MovStop(1);
  BgmStop(0);
  PcmStop(-3, 0);
  SeStopAll();
  // The voice stops before its source is freed, because a channel can play straight from a source
  // in memory.
  KoeStop();
  KoeFreeVoice();
}
