// Stand-ins for the sound and movie services while that subsystem is not built: no device
// opens, so every operation does nothing and every query reports silence.
#pragma once
#include <atomic>
#include <cstdint>

extern int32_t gMovDevice;                   // open movie device, -1 none
extern std::atomic<int32_t> gMediaActive;    // 1 while a media channel runs
extern std::atomic<int32_t> gCdStopRequest;  // 123456 when a CD fade to silence has ended
extern int32_t gDsFormatCode;                // the stored output format code

constexpr int32_t kCdStopRequested = 123456;

void DsInit();
void DsTerm();
void DsSetFormat(int32_t code);
void DsStepFades();
void SndWaveOutInit();
void SndWaveOutTerm();
void SndWaveOutPoll(int32_t intervalMs);
void SndWaveOutStepFades();
void SndWaveInInit();
void SndWaveInClose();
void SndMidiInit();
void SndMidiClose();
void MovInit();
void MovTerm();
void MovPoll(int32_t intervalMs);
void CdInit();
void CdTerm();
void CdStop(int32_t fadeMs);
void CdPoll(int32_t intervalMs);
void VolStepCdFades();
void MediaInit();
void MediaTerm();
void MediaStepFades();
// Sound effects need the device, which is absent: nothing plays.
void SePlay(int32_t number);
