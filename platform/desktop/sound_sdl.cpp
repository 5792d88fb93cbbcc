// The desktop sound device: SDL2 audio pulling frames from the mixer. Where no sound card can be
// opened, SDL's dummy driver plays into nothing at the right pace, so the game's timing holds.
// The device starts pulling when the primary buffer first plays, so the game has set its format
// by then.
#include <SDL.h>

#include "platform/common/sound/mixer.h"
#include "platform/common/sound/sound_backend.h"

namespace {

SDL_AudioDeviceID gDevice = 0;
PlatSoundFormat gFormat{};
bool gStarted = false;

void Pull(void*, Uint8* stream, int len) {
  int32_t frameBytes = gFormat.channels * gFormat.bits / 8;
  int32_t frames = len / frameBytes;
  MixRender(gFormat, stream, frames);
  SoundPlayed(gFormat, stream, frames);
}

SDL_AudioDeviceID OpenDevice(const PlatSoundFormat& format) {
  SDL_AudioSpec want{};
  want.freq = format.rate;
  want.format = format.bits == 16 ? AUDIO_S16LSB : AUDIO_U8;
  want.channels = static_cast<Uint8>(format.channels);
  want.samples = 1024;
  want.callback = Pull;
  SDL_AudioSpec have{};
  return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

bool Start(const PlatSoundFormat& format) {
  gFormat = format;
  gDevice = OpenDevice(format);
  if (gDevice == 0) {
    // No card: the dummy driver.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    gDevice = OpenDevice(format);
  }
  if (gDevice == 0) return false;
  if (gStarted) SDL_PauseAudioDevice(gDevice, 0);
  return true;
}

}  // namespace

bool DtSoundOpen(const PlatSoundFormat& format) {
  gStarted = false;
  // The window layer handles the process's signals; SDL must not take them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  }
  if (Start(format)) return true;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

void DtSoundClose() {
  if (gDevice != 0) SDL_CloseAudioDevice(gDevice);
  gDevice = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool DtSoundSetFormat(const PlatSoundFormat& format) {
  PlatSoundFormat old = gFormat;
  if (gDevice != 0) SDL_CloseAudioDevice(gDevice);
  gDevice = 0;
  if (Start(format)) return true;
  Start(old);  // the old format still plays where the new one cannot
  return false;
}

void DtSoundStart() {
  gStarted = true;
  if (gDevice != 0) SDL_PauseAudioDevice(gDevice, 0);
}
