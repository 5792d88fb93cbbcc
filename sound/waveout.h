// The wave-output, wave-input and MIDI hooks of the window's creation and destruction, the
// housekeeping poll and the volume thread's tick. The system plays every sound through its sound
// and MP3 channels and the CD; it opens no such device, so these hooks have nothing to do.
#pragma once
#include <cstdint>

void SndWaveOutInit();
void SndWaveOutTerm();
void SndWaveOutPoll(int32_t intervalMs);
void SndWaveOutStepFades();
void SndWaveInInit();
void SndWaveInClose();
void SndMidiInit();
void SndMidiClose();
