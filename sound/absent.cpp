#include "sound/absent.h"

#include "core/services/file.h"
#include "platform/plat_file.h"
#include "platform/plat_optical.h"

int32_t gMovDevice = -1;
std::atomic<int32_t> gCdStopRequest{0};

void SndWaveOutInit() {}
void SndWaveOutTerm() {}
void SndWaveOutPoll(int32_t) {}
void SndWaveOutStepFades() {}
void SndWaveInInit() {}
void SndWaveInClose() {}
void SndMidiInit() {}
void SndMidiClose() {}
void MovInit() {}
void MovTerm() {}
void MovPoll(int32_t) {}
void CdInit() {}
void CdTerm() {}
void CdStop(int32_t) { gCdStopRequest.store(0); }
void CdPoll(int32_t) {}
void VolStepCdFades() {}

// What the interpreter reads and calls.
#include "script/command.h"
#include "script/proc.h"

int32_t gMovPlaying;

int32_t MovIsPlaying() { return 0; }
int32_t MovIsOpen() { return 0; }
void MovPlay(const char*, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void MovStop(int32_t) {}
void MovCaptureFrame(MemBlock* block, uint8_t** pixels, int32_t*, int32_t*, int32_t*, int32_t*,
                     int32_t* size) {
  *block = MemBlock{nullptr, nullptr};
  *pixels = nullptr;
  *size = 0;
}
int32_t gCdNeedMark = 1;
int32_t gCdUseFoundDrive;

namespace {
char gCdMarkFile[260];
}

void CdSetMarkFile(const char* name) { StrCopyLimit(gCdMarkFile, name ? name : "", 260); }
void CdSetVolumeMethod(int32_t) {}
void CdSetVolumeFades(int32_t) {}

int32_t CdCountAudioTracks(int32_t* drive) {
  char mark[260];
  StrCopyLimit(mark, gCdMarkFile, sizeof mark);
  FileSetExt(mark, "env", sizeof mark);
  for (int32_t d = 0; d < 26; ++d) {
    const char letter = static_cast<char>('A' + d);
    if (PlatDriveGetType(letter) != PlatDriveType::CdRom) continue;
    if (gCdNeedMark && gCdMarkFile[0] && !FileExistsOnDrive(d, mark)) continue;
    int32_t tracks = PlatCdAudioTracks(letter);
    if (tracks > 0) {
      if (drive) *drive = d;
      return tracks;
    }
  }
  if (drive) *drive = -1;
  return 0;
}

int32_t gCdDevice = -1;
int32_t gCdPlaying;
int32_t gCdEnabled = 1;
int32_t gCdLoop;
void CdPlay(const CdTime*, const CdTime*, const CdTime*, int32_t, int32_t, int32_t, int32_t) {}
int32_t CdGetPosition(int32_t* track, int32_t* minute, int32_t* second, int32_t* frame) {
  *track = *minute = *second = *frame = 0;
  return 0;
}
void VolSetCdFactor(int32_t, int32_t, int32_t) {}
void VolFadeCdFactor(int32_t, int32_t, int32_t, int32_t) {}
int32_t VolIsCdFadingOut() { return 0; }
