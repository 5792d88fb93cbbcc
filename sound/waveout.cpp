/*
 * Gives the hooks empty bodies, so call order and repeated calls change nothing.
 */
#include "sound/waveout.h"

void SndWaveOutInit() {}
void SndWaveOutTerm() {}
void SndWaveOutPoll(int32_t) {}
void SndWaveOutStepFades() {}
void SndWaveInInit() {}
void SndWaveInClose() {}
void SndMidiInit() {}
void SndMidiClose() {}
