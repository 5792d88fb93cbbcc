#include "sound/se.h"

#include "core/config/settings.h"
#include "core/services/file.h"
#include "core/services/fmt.h"
#include "core/services/sjis.h"
#include "sound/request.h"

WaveSource gSeWaves[kSeCount];
int32_t gSeNowNumbers[kSndSeChannelCount];
int32_t gSeLastNumbers[kSndSeChannelCount];
int32_t gSeRotation[kSeGroupCount];

namespace {

constexpr int32_t kSeBase = kFileBaseData;
constexpr int32_t kSeKind = kFileKindWav;

// The name with the extension, 1 when that file exists.
bool Found(int32_t n, const char* ext, char* out) {
  StrCopyLimit(out, gSeNames[n], kFilePathSize);
  FileSetExt(out, ext, kFilePathSize);
  return SndNameIsConfined(gSeNames[n]) && FileExists(out, kSeBase, kSeKind) == 1;
}

// An effect that Gameexe.ini names played without its sound: said when no file of it is there
// (a file there that did not load was said by the wave reader). An effect no key names is the
// game's choice of silence (the system's own effects, for one), and says nothing.
void ReportMissing(int32_t n) {
  if (!gSeNames[n][0] || SeCheckFile(n, nullptr) != 0) return;
  char what[kFilePathSize + 32];
  FmtString(what, sizeof what, "the sound effect %d (%s)", n, gSeNames[n]);
  SndMissingLine(what, gSeNames[n], kSeBase, kSeKind, "nwa", "wav");
}

}  // namespace

void SeLoadAll() {
  for (int32_t n = 0; n < kSeCount; ++n) {
    WaveFree(&gSeWaves[n]);
    if (!gSeNames[n][0]) continue;
    char name[kFilePathSize], path[kFilePathSize];
    bool nwa = Found(n, "nwa", name);
    if (!nwa && !Found(n, "wav", name)) continue;
    if (FileMakePath(name, kSeBase, kSeKind, path))
      WaveLoadFile(&gSeWaves[n], path, 0, -1, 1, nwa ? 1 : 0);
  }
}

void SeFreeAll() {
  for (WaveSource& w : gSeWaves) WaveFree(&w);
}

int32_t SeCheckFile(int32_t n, char* outName) {
  if (n < 0 || n >= kSeCount || !gSeNames[n][0]) return 2;
  char name[kFilePathSize];
  if (Found(n, "nwa", name) || Found(n, "wav", name)) return 1;
  if (outName) StrCopyLimit(outName, gSeNames[n], kSeNameSize);
  return 0;
}

void SePlay(int32_t n) {
  if (!gSeEnabled || n < 0 || n >= kSeCount) return;
  int32_t group = n % kSeGroupCount;
  int32_t slot = group + kSeGroupCount * gSeRotation[group];
  gSeRotation[group] = (gSeRotation[group] + 1) % kSeGroupCount;
  gSeLastNumbers[slot] = gSeNowNumbers[slot];
  gSeNowNumbers[slot] = n;
  if (gSeWaves[n].dataBytes <= 0) {
    ReportMissing(n);
    return;
  }
  SndPlayWave(&gSeRequests, kSndChannelSeFirst + slot, nullptr, nullptr, nullptr, kSeBase, kSeKind,
              &gSeWaves[n], 1, 0, -1, -1, -1, kSndCategorySe, 0);
}

void SeStopAll() {
  for (int32_t c = 0; c < kSndSeChannelCount; ++c) SndStop(nullptr, kSndChannelSeFirst + c, 0);
  SndClearRequest(&gSeRequests);
}

int32_t SeGetVolume() { return SndGetVolume(&gSeRequests); }

void SeSetVolume(int32_t volume, int32_t fadeMs) {
  for (int32_t c = 0; c < kSndSeChannelCount; ++c)
    SndSetVolume(&gSeRequests, kSndChannelSeFirst + c, volume, fadeMs);
}
