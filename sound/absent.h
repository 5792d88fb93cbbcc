// Stand-ins for the sound and movie services while that subsystem is not built: no device
// opens, so every operation does nothing and every query reports silence.
#pragma once
#include <atomic>
#include <cstdint>

#include "sound/ds.h"  // the channels, device and format code the callers reach through here

extern int32_t gMovDevice;                   // open movie device, -1 none
extern std::atomic<int32_t> gMediaActive;    // 1 while a media channel runs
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
void MediaInit();
void MediaTerm();
void MediaStepFades();
// Sound effects need the device, which is absent: nothing plays.
void SePlay(int32_t number);

// What the interpreter reads and calls: with no device no sound or movie ever plays, every
// sound wait ends at once and the module handlers know no opcode.
#include "core/services/mem.h"
struct ScriptContext;
struct ScriptState;

// The movie request the movie command stores for process 120.
struct MovRequest {
  char name[20];
  int32_t x1, y1, x2, y2;
  int32_t loop;
  int32_t waitMode;  // 0 none, 1 wait, 2 wait skippable
};
extern MovRequest gMovRequest;
extern int32_t gKoeActive;
extern int32_t gMovPlaying;

int32_t KoeIsPlaying();
int32_t BgmIsPlaying();
int32_t PcmIsPlaying(int32_t channel);
int32_t MovIsPlaying();
void KoeStop();
void BgmSetDucking(int32_t volume, int32_t fadeMs);
void BgmWaitEndProcess();
void BgmWaitFadeProcess();
void PcmWaitEndProcess(int32_t channel);
void PcmWaitFadeProcess(int32_t channel);
void KoeWaitEndProcess();
void MovPlay(const char* name, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t loop);
void MovStop(int32_t close);
// The movie's last frame in a new 32-bit block; nothing when no movie window is open.
void MovCaptureFrame(MemBlock* block, uint8_t** pixels, int32_t* x1, int32_t* y1, int32_t* x2,
                     int32_t* y2, int32_t* size);
void BgmExecCommand(ScriptContext* context, ScriptState* state);
void PcmExecCommand(ScriptContext* context, ScriptState* state);
void SeExecCommand(ScriptContext* context, ScriptState* state);
void KoeExecCommand(ScriptContext* context, ScriptState* state);
void MovExecCommand(ScriptContext* context, ScriptState* state);

// What the system's start-up, initialisation, release and loading call. Without a device nothing
// is loaded or played; the CD-DA part finds audio tracks in the platform's optical drives.
#include "sound/saved.h"
extern int32_t gBgmDuckVolume;
extern int32_t gKoeNowNumber;
extern int32_t gSeNowNumbers[16];
extern int32_t gCdNeedMark;       // the CD-DA drive must hold the disc-mark file
extern int32_t gCdUseFoundDrive;  // later opens go straight to the drive found
void CdSetMarkFile(const char* name);
void CdSetVolumeMethod(int32_t method);
void CdSetVolumeFades(int32_t flag);
// Audio tracks of the first optical drive that has some (and the mark, when required); the drive
// index 0..25 or -1.
int32_t CdCountAudioTracks(int32_t* drive);
void SeLoadAll();
void SeStopAll();
void SeFreeAll();
// 0 missing, 1 present, 2 not set; the name copied out when missing.
int32_t SeCheckFile(int32_t n, char* outName);
void SndInitRequestSet(SndRequestSet* set);
void SndStopAll();
void KoeSyncInit();
void KoeSyncLoad();
void KoeSyncFree();
int32_t KoeSyncCheckFile(char* outName);
void BgmPlay(const char* name, int32_t once, int32_t fadeIn, int32_t start, int32_t crossFade);
void PcmPlay(int32_t line, const char* fileName, int32_t a, int32_t b, int32_t extra);
