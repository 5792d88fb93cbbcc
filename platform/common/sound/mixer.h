// The software mixer behind plat_sound.h: every playing buffer and running stream converted to
// the output format, summed and clipped. The backends only ask it for frames (MixRender).
#pragma once

#include <cstdint>

#include "platform/plat_sound.h"
#include "platform/plat_thread.h"

// Held while the mixer renders and while any mixer state changes; stream sources are read under
// it, so whoever moves a source (a seek) takes it too. The device's thread takes it (headless:
// the clock, as it moves), so no sleep is taken while it is held.
extern PlatWorkerMutex gMixLock;

// Renders `frames` frames in `format` into out (frames x channels x bits / 8 bytes), moving every
// playing buffer and running stream on. Takes gMixLock.
void MixRender(const PlatSoundFormat& format, uint8_t* out, int32_t frames);

// Q16 gain of a volume in hundredths of a decibel: 65536 at 0, 0 at -10000 and below.
int32_t MixGain(int32_t volume);

// What a source's read returns when it has nothing yet but has not ended (the reader feeding it
// is behind): the stream gives nothing this time and asks again at the next pull.
constexpr int32_t kMixStreamWaiting = -1;

// A stream: samples the mixer pulls from a decoder (MP3, a CD track, a movie's sound).
struct MixStreamSource {
  // Fills up to `frames` frames of 16-bit samples in the stream's channel count; returns the
  // frames given, 0 when the source has ended, or kMixStreamWaiting. Called under gMixLock.
  int32_t (*read)(void* context, int16_t* out, int32_t frames);
  void* context;
  int32_t channels;  // 1 or 2
  int32_t rate;
};
struct MixStream;

// A stopped stream at 0 dB; null for a bad channel count or rate. Takes gMixLock.
MixStream* MixStreamCreate(const MixStreamSource& source);
// Takes gMixLock; the source is never read again afterwards.
void MixStreamDestroy(MixStream* stream);
// The following take gMixLock unless named ...Locked (caller holds it).
void MixStreamRun(MixStream* stream, bool run);
void MixStreamRunLocked(MixStream* stream, bool run);
bool MixStreamIsRunning(MixStream* stream);
void MixStreamSetVolume(MixStream* stream, int32_t volume);
// Q16 linear gains of each side (65536 full).
void MixStreamSetGainsLocked(MixStream* stream, int32_t left, int32_t right);
// Forgets what was read ahead after the source moved: the next frame heard is the source's next,
// counted as frame `played`.
void MixStreamResetLocked(MixStream* stream, uint64_t played);
// Source frames played so far (counted from the last reset).
uint64_t MixStreamPlayed(MixStream* stream);
// The source has ended and everything it gave has been played.
bool MixStreamDrained(MixStream* stream);
