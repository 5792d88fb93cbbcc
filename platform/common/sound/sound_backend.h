// The two sound devices behind plat_sound.h, and what both hand on to the capture.
#pragma once

#include <cstdint>

#include "platform/plat_sound.h"

// Headless (platform/headless/sound_host.cpp): always opens.
bool HlSoundOpen(const PlatSoundFormat& format);
void HlSoundClose();
// Plays at the new format from now on; false keeps the old one (the capture has fixed it).
bool HlSoundSetFormat(const PlatSoundFormat& format);

// Desktop (platform/desktop/sound_sdl.cpp): SDL2 audio, its dummy driver when nothing else opens.
bool DtSoundOpen(const PlatSoundFormat& format);
void DtSoundClose();
bool DtSoundSetFormat(const PlatSoundFormat& format);
// The primary buffer plays for the first time: the device starts pulling.
void DtSoundStart();

// What the device has just played, for the capture (platform/common/sound.cpp).
void SoundPlayed(const PlatSoundFormat& format, const uint8_t* data, int32_t frames);
// The format the capture has fixed; false while it has not written a sample.
bool SoundCaptureFormat(PlatSoundFormat* out);

// Ends the CD's reader thread with the device (platform/common/sound/cdaudio.cpp).
void CdAudioRelease();
