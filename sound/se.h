// Sound effects: the 32 short sounds named by #SE.n, loaded wholly into memory at start-up and
// played without touching the disk on 16 channels in four groups, so that an effect can overlap
// itself. The system's own interface sounds use them: 0 cursor, 1 decision, 2 cancel, 3 error
// (the trace service's alert in debug mode), 4 save, 5 load, 6 back to the menu scene, 7 back to
// the previous choice.
#pragma once
#include <cstdint>
#include "core/config/sound.h"
#include "sound/request.h"
#include "sound/wave.h"

constexpr int32_t kSeGroupCount = 4;

extern WaveSource gSeWaves[kSeCount];  // effect n in record n, resident
// Per effect channel (slot 0 to 15, channel slot + 3) the effect number now and before, for the
// debugger.
extern int32_t gSeNowNumbers[kSndSeChannelCount];
extern int32_t gSeLastNumbers[kSndSeChannelCount];
extern int32_t gSeRotation[kSeGroupCount];  // each group's next slot, 0 to 3

// At start-up: each named effect's NWA file (else its WAV file) loaded whole into its source;
// missing or bad files leave it empty, silently.
void SeLoadAll();
void SeFreeAll();
// 2 when #SE.n has no name, 1 when its NWA or WAV file exists, else 0 with the name copied out
// (kSeNameSize bytes).
int32_t SeCheckFile(int32_t n, char* outName);
// Plays effect n once on the next channel of its group (n mod 4); nothing when effects are off
// or n lies outside 0 to 31.
void SePlay(int32_t n);
// Stops the 16 effect channels at once and clears the effects' current request.
void SeStopAll();
int32_t SeGetVolume();
void SeSetVolume(int32_t volume, int32_t fadeMs);
