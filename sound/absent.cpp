#include "sound/absent.h"

int32_t gMovDevice = -1;
std::atomic<int32_t> gMediaActive{0};
std::atomic<int32_t> gCdStopRequest{0};
int32_t gDsFormatCode = 128;

void DsInit() {}
void DsTerm() {}
// Without a device a new code is not even stored.
void DsSetFormat(int32_t) {}
void DsStepFades() {}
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
int32_t DsIsActive(int32_t) { return 0; }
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
