// The 64 sound channels and their streaming thread. Each channel plays one wave source through a
// sound buffer used as a ring: a play fills the ring, the streaming thread keeps it filled from
// the source every 100 ms, notices when the data has ended and the ring has played out, and
// stops the channel. A section of the source (start, loop restart, end, number of passes) is
// played, not just the whole file.
//
// Channel map of the sound logic: 0 and 1 BGM, 2 voice, 3 to 18 sound effects, 32 to 47 PCM lines
// 0 to 15, 48 to 55 general PCM.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/plat_sound.h"
#include "platform/plat_thread.h"
#include "sound/volume.h"
#include "sound/wave.h"

constexpr int32_t kDsChannelCount = 64;
constexpr int32_t kDsRingMax = 0xC0000;       // bytes of the largest ring
constexpr int32_t kDsRingMinMs = 400;         // a streamed ring holds at least this much sound
constexpr int32_t kDsKeepAliveIdleMs = 1000;  // the silent buffer stops after this long idle
constexpr int32_t kDsFormatDefault = 128;     // 2 channels, 16 bits, 22050 Hz

// Channel codes of DsOpenWave and DsAttachWave (and of the MP3 channels): 0 to 63 that channel,
// -1 to -5 the first free channel of a group.
constexpr int32_t kDsGroupPcm = -1;       // 32 to 63
constexpr int32_t kDsGroupPcmLow = -2;    // 32 to 39
constexpr int32_t kDsGroupPcmHigh = -3;   // 40 to 47
constexpr int32_t kDsGroupGeneral = -4;   // 48 to 55
constexpr int32_t kDsGroupReserved = -5;  // 56 to 63

// The channels of a group code, first to last (the ranges above); false for any other code,
// which is given the range of kDsGroupPcm.
bool DsGroupRange(int32_t group, int32_t* first, int32_t* last);

// DsOpenWave's failures.
constexpr int32_t kDsNoChannel = -1;  // refused code, no device, no free channel in the group
constexpr int32_t kDsLoadFailed = -2;

// What a query may read without the channel lock: published under the lock by every change and
// every pass of the streaming thread.
struct DsShown {
  std::atomic<int32_t> active{0};    // device, buffer and source
  std::atomic<int32_t> position{0};  // play position in sample units
  std::atomic<int32_t> channels{0};  // of the source; 0 when there is none
  std::atomic<int32_t> bits{0};
  std::atomic<int32_t> rate{0};
};

struct DsChannel {
  int32_t state;       // 0 idle, 1 playing
  WaveSource* source;  // the channel's own gDsWaves entry; null = none
  PlatSound buffer;    // null = none: the channel is free
  int32_t ringBytes;   // at most kDsRingMax
  int32_t writePos;    // byte offset in the ring where the next data goes
  int32_t dataEnded;   // 1 once the source has delivered its last sample
  int32_t endMark;     // the write position when the data ended
  int32_t lastPlayCursor;
  int32_t sectionUnits;  // sample units played since the current section began
  int32_t inLoop;        // 0 while the first pass plays, 1 in the loop section
  int32_t position;      // play position in sample units
  VolumeFactors factors;
  int32_t volume;  // the buffer volume last set, hundredths of a decibel
  DsShown shown;
};

// Guards the channels and their sources (process-local, not re-entrant). Taken by every
// operation below that says so, the streaming thread's pass and the volume thread's fade step.
// No trace message is issued while it is held, and no sleep taken (a file read under it, a
// refill, makes none of its pauses between chunks).
extern PlatWorkerMutex gDsLock;
extern DsChannel gDsChannels[kDsChannelCount];
// Channel n's own source. A source attached to a channel (a sound effect, the voice) is read
// through a view made in it, so every channel keeps its own read cursor.
extern WaveSource gDsWaves[kDsChannelCount];
extern std::atomic<int32_t> gDsDevice;  // 1 while the sound device is open
extern int32_t gDsFormatCode;           // the primary format code, kept in the settings file

// At window creation: every channel idle and cleared; opens the device with the stored format;
// with a device starts the streaming thread.
void DsInit();
// At window destruction: stops every channel and the keep-alive under the lock, closes the
// device, then ends the thread.
void DsTerm();
// With a device: stores a non-zero code and sets the primary format to the code's (0 keeps the
// stored code). Without a device nothing, not even the code is stored.
void DsSetFormat(int32_t code);
// The format of a code (any code not in the table: 2 channels, 16 bits, 22050 Hz).
void DsFormatFromCode(int32_t code, int32_t* channels, int32_t* bits, int32_t* rate);
// 1 for a code of the table (the 48000 Hz codes 1000000 to 1000003 among them).
int32_t DsIsFormatCode(int32_t code);

// Under the lock: chooses the channel (an explicit one is stopped first) and loads the file into
// its own source. The channel, kDsNoChannel or kDsLoadFailed.
int32_t DsOpenWave(int32_t channel, const char* path, int32_t fileOffset, int32_t size,
                   int32_t resident, int32_t compressed);
// Under the lock: chooses the channel and points it at a view of a loaded source. The channel or
// kDsNoChannel.
int32_t DsAttachWave(int32_t channel, const WaveSource* source);
// Under the lock: plays the section start, loop restart, end (bytes; end 0 the whole source) with
// a play count (0 endless), fading factor 4 from `initial` (-1 keeps it) to `target` over fadeMs.
void DsPlay(int32_t channel, int32_t start, int32_t loop, int32_t end, int32_t count,
            int32_t fadeMs, int32_t initial, int32_t target);
// Caller holds the lock: stops and frees the buffer, frees the channel's own source, clears the
// channel (idle, no fades, factors 255). Channels outside 0 to 63 do nothing.
void DsStopChannel(int32_t channel);
void DsStopChannelLocked(int32_t channel);
// Under the lock: fadeMs 0 stops at once, otherwise fades factor 4 to 0 and then stops (unless
// such a fade already runs).
void DsStopOrFade(int32_t channel, int32_t fadeMs);
// The same for every channel of a group (-1 to -5, others as -1) under one hold of the lock;
// with a fade only channels that play are faded.
void DsStopGroup(int32_t group, int32_t fadeMs);
// Under the lock, when active: the passes still to play (0 or less: endless).
void DsSetLoopCount(int32_t channel, int32_t count);

// Queries: they read what the last change or pass published, without the lock.
int32_t DsIsActive(int32_t channel);
// Play position in bytes; 0 when not active.
int32_t DsGetPosition(int32_t channel);
int32_t DsGetPositionMs(int32_t channel);
// 1 with the source's format, 0 without a device or source.
int32_t DsGetFormat(int32_t channel, int32_t* channels, int32_t* bits, int32_t* rate);

// Volume factors of the channels (the curve and fades are the volume service's).
// Needs the device; clamps and stores; with apply, and when active, sets the buffer volume.
// Takes the lock.
void DsSetFactor(int32_t channel, int32_t factor, int32_t value, int32_t apply);
// Caller holds the lock: sets the buffer volume from the factors (mode kVolMode*).
void DsApplyVolume(int32_t channel, int32_t mode);
// Starts a fade of a factor (needs device, buffer and source). Takes the lock.
void DsFadeFactor(int32_t channel, int32_t factor, int32_t from, int32_t to, int32_t ms);
// The volume thread's step of every channel's fades, under the lock; a fade of factor 4 that
// ends at 0 stops its channel.
void DsStepFades();
// 1 when factor 4 of an active channel fades toward 0.
int32_t DsIsFadingOut(int32_t channel);

// The streaming thread's pass (also what tests may call): refills, tracks and stops the
// channels; returns the milliseconds to sleep before the next pass.
int32_t DsStreamPass();
