// The desktop sound device: SDL2 audio pulling frames from the mixer. Where no sound card can be
// opened, SDL's dummy driver plays into nothing at the right pace, so the game's timing holds,
// and one line says so. The device starts pulling when the primary buffer first plays, so the
// game has set its format by then.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>

#include "platform/common/sound/mixer.h"
#include "platform/common/sound/sound_backend.h"

namespace {

SDL_AudioDeviceID gDevice = 0;
PlatSoundFormat gFormat{};
bool gStarted = false;
bool gSilenceSaid = false;  // the line about playing without sound, once a process

void AlsaSaysNothing(const char*, int, const char*, int, const char*, ...) {}

// alsa-lib writes its own lines on the error stream for every card it looks for and cannot find.
// SDL reaches alsa-lib by loading it at run time, so its error handler is replaced in that same
// library before SDL opens it; the library stays loaded, and with it the handler.
void QuietAlsa() {
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(AlsaSaysNothing);
}

// SDL's driver that plays into nothing, in place of a sound card that cannot be opened.
bool UseDummyDriver() {
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (!gSilenceSaid) {
    gSilenceSaid = true;
    std::fputs("marrowline: no sound device: playing without sound\n", stderr);
  }
  return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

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
    if (!UseDummyDriver()) return false;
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
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 && !UseDummyDriver()) return false;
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
