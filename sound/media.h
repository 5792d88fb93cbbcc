// The 64 MP3 channels, numbered like the sound channels: each holds one decoder for one file and
// plays a section of it in seconds (start, loop restart, end) a given number of times. A polling
// thread reads each running channel's events every 100 ms, restarts the section at its end or at
// the end of the file, and stops the channel after its last pass. The sound logic uses channels
// 0 and 1 (MP3 BGM).
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/plat_sound.h"
#include "platform/plat_thread.h"
#include "sound/volume.h"

constexpr int32_t kMediaChannelCount = 64;
constexpr int32_t kMediaPathSize = 260;

// Channel states.
constexpr int32_t kMediaEmpty = 0;
constexpr int32_t kMediaLoaded = 1;  // a decoder for the file, not running
constexpr int32_t kMediaRunning = 3;

struct MediaChannel {
  int32_t state;
  PlatMp3 graph;  // the file's decoder; null = none
  VolumeFactors factors;
  int32_t volume;     // hundredths of a decibel, last set
  int32_t playCount;  // passes still to play: 1 the present one is the last, 0 or less endless
  double start;       // seconds
  double loopRestart;
  double end;       // a pass ends here
  double current;   // the position last read
  double duration;  // read when the file is opened
  char path[kMediaPathSize];
  std::atomic<int32_t> shownRunning;  // the state is running, for queries without the lock
};

// Guards the 64 channels (process-local, not re-entrant): taken by the play, stop, position and
// count operations, the polling thread's pass and the volume thread's fade step. No sleep is
// taken while it is held.
extern PlatWorkerMutex gMediaLock;
extern MediaChannel gMediaChannels[kMediaChannelCount];
// 1 while a channel runs: set by every play and each pass of the polling thread, read by the
// frame pacing.
extern std::atomic<int32_t> gMediaActive;

// At window creation: every channel cleared; starts the polling thread.
void MediaInit();
// At window destruction: stops and releases every channel under the lock, then ends the thread.
void MediaTerm();

// The following take no lock: their callers hold gMediaLock.
// An empty channel: no decoder, factor 4 at 255, play count 0, no path.
void MediaClear(int32_t channel);
// Frees the decoder and clears the channel.
void MediaRelease(int32_t channel);
// Whether the channel must open the file anew (none open, or another file).
bool MediaNeedsOpen(int32_t channel, const char* path);
// Opens the file unless the channel already holds it (its decoder is then kept); reads the
// length. 1 loaded, 0 (channel released) when the file cannot be decoded. `opened` is the file
// the caller opened outside the lock (taken over, or closed when not needed); null opens it here.
int32_t MediaOpen(int32_t channel, const char* path, PlatMp3 opened = nullptr);
void MediaSeek(int32_t channel, double seconds);
// The position while running, else 0.
double MediaGetPosition(int32_t channel);
// Less than a second before the end: back to 0.
void MediaCheckStart(int32_t channel);
// Only when loaded: to the start (or 0, see MediaCheckStart), then running.
void MediaRun(int32_t channel);
// A running channel stops and stays loaded; factor 4 back to 255.
void MediaStop(int32_t channel);
// One pass over a running channel: its event, then the end of the section.
void MediaPollChannel(int32_t channel);
// The first channel of a group (-1 to -5 as the sound channels) with no decoder or only loaded;
// -1 when none, also for codes 0 and above.
int32_t MediaFindFree(int32_t group);

// Under the lock: stops the channel (or the first free one of 32 to 63 for -1), opens the file and
// plays its section (seconds; 0 or past the length: the whole file, start for the loop restart)
// `count` times (0 endless), fading factor 4 from `initial` (-1 keeps it) to `target`.
void MediaPlay(int32_t channel, int32_t count, int32_t fadeMs, int32_t initial, int32_t target,
               double start, double loop, double end, const char* path);
// Under the lock: fadeMs 0 stops, else factor 4 fades to 0 and then stops (unless it already does).
void MediaStopOrFade(int32_t channel, int32_t fadeMs);
// 1 while the channel runs (read without the lock).
int32_t MediaIsActive(int32_t channel);
double MediaGetPositionLocked(int32_t channel);
// Under the lock, while running: the passes still to play (1 the present one is the last, 0
// endless).
void MediaSetPlayCount(int32_t channel, int32_t count);

// Volume factors of the channels. MediaSetFactor and MediaFadeFactor take the lock;
// MediaApplyVolume needs the lock held.
void MediaSetFactor(int32_t channel, int32_t factor, int32_t value, int32_t apply);
void MediaApplyVolume(int32_t channel, int32_t mode);
void MediaFadeFactor(int32_t channel, int32_t factor, int32_t from, int32_t to, int32_t ms);
// The volume thread's step, under the lock: a fade of factor 4 that ends at 0 stops the channel.
void MediaStepFades();
// 1 when factor 4 of a running channel fades toward 0.
int32_t MediaIsFadingOut(int32_t channel);

// The polling thread's pass (also what tests may call); returns the milliseconds to sleep.
int32_t MediaPollPass();
