// Stand-ins for the sound and movie services while that subsystem is not built: no device
// opens, so every operation does nothing and every query reports silence.
#pragma once
#include <atomic>
#include <cstdint>

// The channels, the MP3 channels, the CD and the wave-output hooks, which callers reach through
// here.
#include "sound/cd.h"
#include "sound/ds.h"
#include "sound/media.h"
#include "sound/waveout.h"

extern int32_t gMovDevice;  // open movie device, -1 none

void MovInit();
void MovTerm();
void MovPoll(int32_t intervalMs);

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
