// Stand-ins for the sound and movie services while that subsystem is not built: no device
// opens, so every operation does nothing and every query reports silence.
#pragma once
#include <atomic>
#include <cstdint>

#include "sound/ds.h"  // the channels the callers reach through here
#include "sound/media.h"

extern int32_t gMovDevice;                   // open movie device, -1 none
extern std::atomic<int32_t> gCdStopRequest;  // 123456 when a CD fade to silence has ended

constexpr int32_t kCdStopRequested = 123456;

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

// What the interpreter reads and calls: with no device no movie ever plays.
#include "core/config/sound.h"
#include "core/services/mem.h"

extern int32_t gMovPlaying;

int32_t MovIsPlaying();
int32_t MovIsOpen();
void MovPlay(const char* name, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t loop);
void MovStop(int32_t close);
// The movie's last frame in a new 32-bit block; nothing when no movie window is open.
void MovCaptureFrame(MemBlock* block, uint8_t** pixels, int32_t* x1, int32_t* y1, int32_t* x2,
                     int32_t* y2, int32_t* size);
// What the system's start-up, initialisation, release and loading call. Without a device nothing
// is loaded or played; the CD-DA part finds audio tracks in the platform's optical drives.
extern int32_t gCdNeedMark;       // the CD-DA drive must hold the disc-mark file
extern int32_t gCdUseFoundDrive;  // later opens go straight to the drive found
void CdSetMarkFile(const char* name);
void CdSetVolumeMethod(int32_t method);
void CdSetVolumeFades(int32_t flag);
// Audio tracks of the first optical drive that has some (and the mark, when required); the drive
// index 0..25 or -1.
int32_t CdCountAudioTracks(int32_t* drive);

// CD-DA while it is not built: the device stays closed.
extern int32_t gCdDevice;   // -1 closed
extern int32_t gCdPlaying;  // 1 between a play and its stop
extern int32_t gCdEnabled;  // CD-DA allowed at all
extern int32_t gCdLoop;     // play again from the loop point at the end
void CdPlay(const CdTime* start, const CdTime* loop, const CdTime* end, int32_t loopFlag,
            int32_t fadeMs, int32_t initial, int32_t target);
// 1 with the play position in TMSF; 0 and zeros when closed or not playing.
int32_t CdGetPosition(int32_t* track, int32_t* minute, int32_t* second, int32_t* frame);
void VolSetCdFactor(int32_t factor, int32_t value, int32_t apply);
void VolFadeCdFactor(int32_t factor, int32_t from, int32_t to, int32_t ms);
int32_t VolIsCdFadingOut();
