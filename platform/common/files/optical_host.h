// What the headless runner or a test sets on the optical drives. Game code does not use this.
#pragma once

#include <cstdint>
#include <string>

// The number of audio tracks the disc in drive letter holds (0 forgets it).
void PlatCdSetAudioTracks(char letter, int32_t count);
void PlatCdClearAudioTracks();
// A slow drive: every read of the audio of the disc in drive letter takes ms of the clock more
// (0: none). The reads run on the CD's reader thread, in step with the headless clock.
void PlatCdSetReadDelay(char letter, uint32_t ms);
uint32_t OpticalReadDelay(char letter);

// Desktop: the device (e.g. "/dev/sr0") whose disc is mounted on the letter; empty when none.
std::string OpticalDevice(char letter);
