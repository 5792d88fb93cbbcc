// Voices: a voice number names a folder number and a file number; the voice is a loose NWA or
// WAV file in a per-folder directory or lies in a KOE pack (one per folder number, with its own
// 4-bit compression). The voice line plays on channel 2 with the player's options (voice and
// text, text only, voice only, per-character switches), lowers the music while it speaks, and
// has the end-wait process 2006.
#pragma once
#include <cstdint>
#include "core/config/settings.h"
#include "core/services/mem.h"
#include "sound/request.h"
#include "sound/wave.h"

constexpr int32_t kKoeBlockSamples = 1024;
constexpr int32_t kKoePackHeaderSize = 32;
constexpr int32_t kKoeDefaultRate = 22050;

extern WaveSource gKoeWave;    // the voice decoded from a pack
extern int32_t gKoeNowNumber;  // the voice playing now (-1 none), for the debugger
extern int32_t gKoeLastNumber;
// 1 from a voice start until #KOEWAIT_TIME ms after it ended (the frame runner clears it).
extern int32_t gKoeActive;
// The voice's mark on the page: 1 while a voice-only voice speaks, so the text waits for the voice
// and hides its name (the message windows read it).
extern int32_t gMsgVoiceOnly;

// The sample of table index k: sign(k - 128) x (2 (k - 128)^2 - 1), with 0 and 255 at the ends.
int16_t KoeTableSample(uint8_t k);
// Decodes one block of size bytes into 1024 samples: size 0 silence, size 1024 table bytes,
// otherwise 4-bit codes (15 escapes to an 8-bit code); bytes past the block read as zero.
void KoeDecodeBlock(const uint8_t* block, int32_t size, int16_t* out);
// Reads voice i of a pack into a new block of 1024 mono 16-bit samples per block (tag "KOEDST");
// 1 with the block, samples, bytes and rate, 0 (block null) when the pack is missing, damaged
// or has no such voice.
int32_t KoeReadVoice(const char* packPath, int32_t i, MemBlock* out, int32_t* samples,
                     int32_t* bytes, int32_t* rate);
// Plays voice n for a character position 0 to 63 (-1 none).
void KoePlay(int32_t n, int32_t charPos);
// Process 2006: the wait for the voice's end.
constexpr int32_t ProcKoeWait = 2006;
void KoeWaitEndProcess();
int32_t KoeIsPlaying();
// Ends the voice: clears the voice-only and active flags, stops channel 2 and clears the voice
// request, and ends the lip-sync selection.
void KoeStop();
// Frees the pack voice's samples (channel 2 must be stopped).
void KoeFreeVoice();
int32_t KoeGetVolume();
void KoeSetVolume(int32_t volume, int32_t fadeMs);
