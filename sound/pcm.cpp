/*
 * Plays wave sounds on numbered lines, each tied to a fixed channel and a request set of its own,
 * and on a general group where the sound layer picks the channel. PcmPlay looks for the file,
 * notes the name and hands the sound on. The other functions mostly check the line, turn it into
 * its set and channel and pass the call on; a line out of range does nothing or answers 0.
 */
#include "sound/pcm.h"

#include "core/config/settings.h"
#include "core/services/file.h"
#include "core/services/fmt.h"
#include "core/services/sjis.h"
#include "core/services/trace.h"
#include "sound/ds.h"
#include "sound/request.h"
#include "sound/texts.h"
#include "state/proc.h"

// The lines come first, then the general channels: the third general channel has entry
// kPcmLineCount + 2. The last tables hold what each entry held before its present sound.
char gPcmNowNames[kPcmNowCount][kPcmNameSize];
int32_t gPcmNowCounts[kPcmNowCount];
char gPcmLastNames[kPcmNowCount][kPcmNameSize];
int32_t gPcmLastCounts[kPcmNowCount];

namespace {

constexpr int32_t kPcmBase = kFileBaseData;
constexpr int32_t kPcmKind = kFileKindWav;

bool IsLine(int32_t line) { return line >= 0 && line < kPcmLineCount; }
int32_t Channel(int32_t line) { return kSndChannelPcmFirst + line; }

void NoteNow(int32_t entry, const char* name, int32_t playCount) {
  // The old name must move to the last table before the new one overwrites it.
  StrCopyLimit(gPcmLastNames[entry], gPcmNowNames[entry], kPcmNameSize);
  gPcmLastCounts[entry] = gPcmNowCounts[entry];
  StrCopyLimit(gPcmNowNames[entry], name, kPcmNameSize);
  gPcmNowCounts[entry] = playCount;
}

// 1 when the name with "nwa" or "wav" is in the wave folder.
bool Exists(const char* name) {
  if (!SndNameIsConfined(name)) return false;
  for (const char* ext : {"nwa", "wav"}) {
    char path[kFilePathSize];
    StrCopyLimit(path, name, kFilePathSize);
    FileSetExt(path, ext, kFilePathSize);
    if (FileExists(path, kPcmBase, kPcmKind) == 1) return true;
  }
  return false;
}

bool Mp3(int32_t line) { return gPcmRequests[line].current.requestKind == kSndKindMp3; }

}  // namespace

void PcmPlay(int32_t line, const char* name, int32_t playCount, int32_t fadeMs, int32_t extra) {
  if (line != kPcmGeneral && !IsLine(line)) return;
  if (!name) name = "";
  SndRequestSet* set = IsLine(line) ? &gPcmRequests[line] : nullptr;
  // A line is noted before the file is looked for, so a missing sound appears in the tables too; a
  // general sound is noted only once it has a channel.
  if (set) NoteNow(line, name, playCount);
  bool found = Exists(name);
  if (found && gPcmEnabled) {
    int32_t channel =
        SndPlayWave(set, set ? Channel(line) : kSndGroupGeneral, nullptr, nullptr, name, kPcmBase,
                    kPcmKind, nullptr, playCount, fadeMs, -1, -1, -1, kSndCategoryPcm, extra);
    if (!set && channel >= kSndChannelGeneralFirst &&
        channel < kSndChannelGeneralFirst + kSndGeneralCount)
      NoteNow(kPcmLineCount + channel - kSndChannelGeneralFirst, name, playCount);
    return;
  }
  // Reached when the file is missing or the sound is switched off: the line's earlier sound still
  // ends.
  if (set) SndStop(nullptr, Channel(line), 0);
  if (!found) {
    char detail[kFilePathSize + 64];
    FmtString(detail, sizeof detail, kTxtSndFileMissing, name);
    DbgMessage(kTxtPcmFileErr, detail, 0);
    char what[kFilePathSize + 16];
    FmtString(what, sizeof what, "the sound %s", name);
    SndMissingLine(what, name, kPcmBase, kPcmKind, "nwa", "wav");
  }
  // The request is recorded although nothing plays, so the line's set names the sound last asked
  // for. A general sound has no set to record it in.
  if (set)
    SndSetRequest(set, nullptr, nullptr, name, kPcmBase, kPcmKind, playCount, -1, -1, -1,
                  kSndCategoryPcm, extra);
}

void PcmWaitEndProcess(int32_t line) {
  if (!IsLine(line)) {
    // There is nothing to wait for on such a line, so the waiting process is taken off at once.
    ProcPop();
    return;
  }
  SndWaitEnd(&gPcmRequests[line], Channel(line));
}

int32_t PcmIsPlaying(int32_t line) {
  return IsLine(line) ? SndIsPlaying(&gPcmRequests[line], Channel(line)) : 0;
}

void PcmSetLoop(int32_t line, int32_t n) {
  // One is added on the way: n of 2 hands on 3, and -1 hands on 0.
  if (IsLine(line)) SndSetLoop(&gPcmRequests[line], Channel(line), n + 1);
}

void PcmStop(int32_t line, int32_t fadeMs) {
  if (IsLine(line)) {
    SndStop(&gPcmRequests[line], Channel(line), fadeMs);
    return;
  }
  // Code -1 stops the general group, -2 the lines and -3 both, which is why -3 appears in both
  // tests.
  if (line == -2 || line == -3)
    for (int32_t n = 0; n < kPcmLineCount; ++n) SndStop(&gPcmRequests[n], Channel(n), fadeMs);
  if (line == -1 || line == -3) DsStopGroup(kSndGroupGeneral, fadeMs);
}

void PcmStopAll() {
  // Passes no request set, unlike PcmStop, which hands over each line's own.
  for (int32_t n = 0; n < kPcmLineCount; ++n) SndStop(nullptr, Channel(n), 0);
  DsStopGroup(kSndGroupGeneral, 0);
}

void PcmWaitFadeProcess(int32_t line) {
  if (!IsLine(line)) {
    ProcPop();
    return;
  }
  // The fade of an MP3 is followed elsewhere than that of a wave, so the kind in the line's
  // present request is passed along.
  SndWaitFade(Channel(line), Mp3(line) ? 1 : 0);
}

int32_t PcmIsFadingOut(int32_t line) {
  return IsLine(line) ? SndIsFadingOut(Channel(line), Mp3(line) ? 1 : 0) : 0;
}

void PcmReplay(int32_t line) {
  if (IsLine(line)) SndReplay(&gPcmRequests[line], Channel(line));
}

void PcmPause(int32_t line) {
  if (IsLine(line)) SndPause(&gPcmRequests[line], Channel(line));
}

void PcmResume(int32_t line) {
  if (IsLine(line)) SndResume(&gPcmRequests[line], Channel(line));
}

int32_t PcmGetVolume(int32_t line) { return IsLine(line) ? SndGetVolume(&gPcmRequests[line]) : 0; }

void PcmSetVolume(int32_t line, int32_t volume, int32_t fadeMs) {
  if (IsLine(line)) SndSetVolume(&gPcmRequests[line], Channel(line), volume, fadeMs);
}
