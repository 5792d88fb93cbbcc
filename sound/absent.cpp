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
