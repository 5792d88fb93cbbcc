#include "sound/absent.h"

#include "core/services/file.h"
#include "platform/plat_file.h"
#include "platform/plat_optical.h"

int32_t gMovDevice = -1;
std::atomic<int32_t> gMediaActive{0};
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
void MediaInit() {}
void MediaTerm() {}
void MediaStepFades() {}
void SePlay(int32_t) {}

// What the interpreter reads and calls.
#include "script/command.h"
#include "script/proc.h"

MovRequest gMovRequest;
int32_t gKoeActive;
int32_t gMovPlaying;

int32_t KoeIsPlaying() { return 0; }
int32_t BgmIsPlaying() { return 0; }
int32_t PcmIsPlaying(int32_t) { return 0; }
int32_t MovIsPlaying() { return 0; }
void KoeStop() { gKoeActive = 0; }
void BgmSetDucking(int32_t, int32_t) {}
void BgmWaitEndProcess() { ProcPop(); }
void BgmWaitFadeProcess() { ProcPop(); }
void PcmWaitEndProcess(int32_t) { ProcPop(); }
void PcmWaitFadeProcess(int32_t) { ProcPop(); }
void KoeWaitEndProcess() { ProcPop(); }
void MovPlay(const char*, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void MovStop(int32_t) {}
void MovCaptureFrame(MemBlock* block, uint8_t** pixels, int32_t*, int32_t*, int32_t*, int32_t*,
                     int32_t* size) {
  *block = MemBlock{nullptr, nullptr};
  *pixels = nullptr;
  *size = 0;
}
void BgmExecCommand(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
void PcmExecCommand(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
void SeExecCommand(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
void KoeExecCommand(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }
void MovExecCommand(ScriptContext*, ScriptState*) { gCmdUnhandled = 1; }

int32_t gBgmDuckVolume = 255;
int32_t gKoeNowNumber = -1;
int32_t gSeNowNumbers[16];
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

void SeLoadAll() {}
void SeStopAll() {}
void SeFreeAll() {}
int32_t SeCheckFile(int32_t, char*) { return 1; }
void SndInitRequestSet(SndRequestSet*) {}
void SndStopAll() {}
void KoeSyncInit() {}
void KoeSyncLoad() {}
void KoeSyncFree() {}
int32_t KoeSyncCheckFile(char*) { return 1; }
void BgmPlay(const char*, int32_t, int32_t, int32_t, int32_t) {}
void PcmPlay(int32_t, const char*, int32_t, int32_t, int32_t) {}
