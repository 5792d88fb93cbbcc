// CD-DA: BGM played as audio tracks of the game CD. The game CD is found among the optical drives
// by its disc-mark file; a range of tracks plays in TMSF positions (track, minute, second, frame)
// with a loop point, a poll restarts it at the loop point or closes it at its end, and a stop is
// at once or after a fade. The CD's sound reaches the mix through a volume control of its own
// (never the system's mixer), scaled linearly by the six volume factors.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>

#include "core/config/sound.h"
#include "platform/plat_thread.h"
#include "sound/volume.h"

constexpr int32_t kCdStopRequested = 123456;
constexpr int32_t kCdModeNotReady = 524;
constexpr int32_t kCdModeStopped = 525;
constexpr int32_t kCdModePlaying = 526;
constexpr int32_t kCdControlMax = 32;
constexpr int32_t kCdFadeMaxMs = 15000;

// Volume control kinds.
constexpr int32_t kCdControlsAux = 0;
constexpr int32_t kCdControlsMixer = 1;

// One volume control of the CD's sound: its saved values per channel (the volume found when the
// CD was opened) are scaled by the factors and written back at every halt.
struct CdVolumeControl {
  int32_t channels;  // 1 or 2
  uint32_t saved[2];
};

struct CdState {
  char markFile[260];   // the disc-mark file that identifies the game CD, with extension "env"
  int32_t foundByMark;  // 1 when the open drive was chosen by the disc-mark file
  CdTime start, loopPoint, end;
  int32_t volumeMethod;      // 0 automatic, 1 CD line, 2 digital line, 3 line input, 4 auxiliary
  int32_t fadesAllowed = 1;  // 0: neither fades nor volume writes happen
  int32_t controlsKind;
  int32_t controlsCount;
  CdVolumeControl controls[kCdControlMax];
  int32_t lastPoll;  // thread clock of the last poll
};

extern CdState gCd;
extern int32_t gCdDevice;         // the open drive's device, -1 closed
extern int32_t gCdDrive;          // drive index 0 to 25 (a to z); -1 none
extern int32_t gCdUseFoundDrive;  // once start-up has searched, only the drive found is opened
extern int32_t gCdNeedMark;       // only drives whose root holds the disc-mark file count
extern int32_t gCdPlaying;        // 1 between a play and its stop
extern int32_t gCdEnabled;        // CD-DA allowed at all
extern int32_t gCdLoop;           // play again from the loop point at the end
extern VolumeFactors gCdFactors;
// Set by the volume thread when a fade to silence has ended; the main thread then stops the CD.
extern std::atomic<int32_t> gCdStopRequest;

// Serialises the CD's play, poll and stop (main thread).
extern std::mutex gCdLock;
// Guards the CD's factors and volume controls: the volume thread steps them while the main
// thread sets them. No sleep is taken while it is held.
extern PlatWorkerMutex gCdFactorLock;

void CdInit();
// Closes the CD (under its lock) at window destruction.
void CdTerm();
void CdSetMarkFile(const char* name);
void CdSetVolumeMethod(int32_t method);
void CdSetVolumeFades(int32_t flag);
// Audio tracks on the game CD, opening it for the count (and closing it again when it was
// closed); *drive the drive index or -1. 0 when no CD was found.
int32_t CdCountAudioTracks(int32_t* drive);
// The device of a CD-ROM drive's disc, -1 when it cannot be opened.
int32_t CdOpenDrive(int32_t drive);
// Opens the game CD (nothing when open): by the known drive, the disc-mark file or any audio CD.
void CdOpen();
void CdClose();
// When open and playing: stops the play, writes the saved volume back, factors 255, no fades.
void CdHalt();
// Under the lock: plays start to end (an end track of 0: the end of the start track) looping
// from the loop point (a loop track of 0: the start) when loopFlag is 1, fading factor 4 from
// `initial` (-1 keeps it) to `target`.
void CdPlay(const CdTime* start, const CdTime* loop, const CdTime* end, int32_t loopFlag,
            int32_t fadeMs, int32_t initial, int32_t target);
// Under the lock: clears the stop request; a playing CD closes at once (no fade, no volume
// control or fades not allowed) or fades factor 4 to 0, raising the stop request at its end.
void CdStop(int32_t fadeMs);
// Under the lock, at most once per interval of the thread clock: a stopped play restarts at the
// loop point (looping) or closes.
void CdPoll(int32_t intervalMs);
int32_t CdGetMode();
// 1 media present, 0 none, -1 closed.
int32_t CdIsMediaPresent();
// Tracks on the disc, -1 closed.
int32_t CdGetTrackCount();
int32_t CdCountOpenAudioTracks();
int32_t CdIsAudioTrack(int32_t track);
// 1 with the track's length in MSF and whether it is audio; 0 when there is no such track.
int32_t CdGetTrackLength(int32_t track, int32_t* minutes, int32_t* seconds, int32_t* frames,
                         int32_t* isAudio);
// 1 with the play position in TMSF; 0 (and zeros) when closed or not playing.
int32_t CdGetPosition(int32_t* track, int32_t* minute, int32_t* second, int32_t* frame);

// Finding and writing the CD's volume control.
void VolOpenCdControls();
// The control the volume method allows (kind mixer); 0 when the method allows none.
int32_t VolFindControls();

// The CD's volume factors (the curve and fades are the volume service's); each takes
// gCdFactorLock.
void VolSetCdFactor(int32_t factor, int32_t value, int32_t apply);
// At most 15000 ms; without fades allowed the factor takes the target at once.
void VolFadeCdFactor(int32_t factor, int32_t from, int32_t to, int32_t ms);
// The volume thread's step: a fade of factor 4 that ends at 0 raises the stop request.
void VolStepCdFades();
int32_t VolIsCdFadingOut();
