// The one-time start-up configuration: Gameexe.ini and flag.ini read, the installer's setup
// information in the registry, the data, BGM, voice, movie and save folders settled, the game CD
// and a bonus CD found, the BGM source decided, the scene files located, the save folder made, the
// player settings given their configured first values and the preloads done. Its results are
// reported at the first frame.
#pragma once
#include <cstdint>
#include "core/config/setupinfo.h"

// Upper limit of the sample-frame positions converted into bytes.
constexpr int32_t kBgmPositionLimit = 90000000;

void SysStartupConfig();
// Cuts the suffix when the text ends with it as a whole trailing path component (after a "\" or
// at the start), on a character boundary; otherwise nothing changes.
void StrCutSuffix(char* text, const char* suffix);
// Removes one trailing "\" when the text's last character is one (never a two-byte character's
// second byte).
void StrCutBackslash(char* text);
// 1 when a configured file name is a plain name: no "\", "/", ":", "*", "?" and no "..".
int32_t SysNameIsPlain(const char* name);
// The sample-frame size of a WAV or NWA file's data (channels x bytes per sample) as a sound
// channel finds it: the file is opened on channel 0 reading at most 20480 bytes and closed again.
// 0 without a sound device or when the channel cannot load the file.
int32_t SysProbeWaveFrame(const char* name, int32_t base, int32_t kind, int32_t isNwa);
// The BGM positions in bytes: each of 0 <= v < 90000000 multiplied in 64 bits, kept when the
// product does not fit.
int32_t SysFramesToBytes(int32_t value, int32_t frameBytes);
// Recomputes gSeenPackPlace (the scene pack lies in the program folder).
void SysFindSeenPack();
