// What the headless runner or a test sets on the optical drives. Game code does not use this.
#pragma once

#include <cstdint>
#include <string>

// The number of audio tracks the disc in drive letter holds (0 forgets it).
void PlatCdSetAudioTracks(char letter, int32_t count);
void PlatCdClearAudioTracks();

// Desktop: the device (e.g. "/dev/sr0") whose disc is mounted on the letter; empty when none.
std::string OpticalDevice(char letter);
