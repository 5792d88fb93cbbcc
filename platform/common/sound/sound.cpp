// The sound device of plat_sound.h on either backend, and the WAV capture of what it plays.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/common/sound/sound_backend.h"
#include "platform/plat_sound.h"
#include "platform/plat_sys.h"

namespace {

// Opens, formats and closes one sound device on the backend in use, and can copy what it plays
// into a WAV file. Device state sits under gStateLock, and gOpenOn remembers which backend opened,
// so later calls reach that same one. The capture has its own lock: SoundPlayed takes only
// gCaptureLock, so handing over samples never waits for gStateLock. PlatSoundCaptureStart reserves
// room for the header, SoundPlayed appends samples, and PlatSoundCaptureFinish writes the real
// header over the reserved bytes.
constexpr PlatSoundFormat kOpenFormat{2, 16, 22050};
constexpr int32_t kWavHeaderBytes = 44;

std::mutex gStateLock;
bool gOpen = false;
PlatBackend gOpenOn = PlatBackend::Headless;
PlatSoundFormat gPrimary = kOpenFormat;
bool gPrimaryPlaying = false;

// The capture: a WAV file written as the device plays.
std::mutex gCaptureLock;
std::FILE* gCapture = nullptr;
bool gCaptureFixed = false;  // the format below is in the file
PlatSoundFormat gCaptureFormat{};
uint64_t gCaptureBytes = 0;
bool gCaptureFailed = false;
int gCaptureError = 0;  // errno of the failed write

void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v & 0xFFFF);
  Put16(p + 2, v >> 16);
}

// The RIFF size counts what follows its own field, hence the data plus 36 of the 44 header bytes.
// Stereo 16-bit at 22050 gives a block of 4 bytes and 88200 bytes a second.
void WavHeader(uint8_t* h, const PlatSoundFormat& f, uint32_t dataBytes) {
  uint32_t block = static_cast<uint32_t>(f.channels * f.bits / 8);
  std::memcpy(h, "RIFF", 4);
  Put32(h + 4, dataBytes + 36);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);
  Put16(h + 20, 1);
  Put16(h + 22, static_cast<uint32_t>(f.channels));
  Put32(h + 24, static_cast<uint32_t>(f.rate));
  Put32(h + 28, static_cast<uint32_t>(f.rate) * block);
  Put16(h + 32, block);
  Put16(h + 34, static_cast<uint32_t>(f.bits));
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, dataBytes);
}

}  // namespace

bool PlatSoundOpen() {
  std::lock_guard hold(gStateLock);
  // A second open succeeds and leaves the current format and play state alone.
  if (gOpen) return true;
  PlatBackend backend = PlatBackendInUse();
  bool ok = backend == PlatBackend::Headless ? HlSoundOpen(kOpenFormat) : DtSoundOpen(kOpenFormat);
  if (!ok) return false;
  gOpen = true;
  gOpenOn = backend;
  gPrimary = kOpenFormat;
  gPrimaryPlaying = false;
  return true;
}

void PlatSoundClose() {
  CdAudioRelease();
  {
    std::lock_guard hold(gStateLock);
    if (!gOpen) return;
    gOpen = false;
    gPrimaryPlaying = false;
    if (gOpenOn == PlatBackend::Headless) {
      HlSoundClose();
    } else {
      DtSoundClose();
    }
  }
  // Runs after the device has closed, so samples handed over until then still reach the file;
  // afterwards gCapture is null and SoundPlayed drops them.
  PlatSoundCaptureFinish();
}

bool PlatSoundIsOpen() {
  std::lock_guard hold(gStateLock);
  return gOpen;
}

bool PlatSoundSetFormat(const PlatSoundFormat& format) {
  std::lock_guard hold(gStateLock);
  if (!gOpen || !PlatSoundFormatValid(format)) return false;
  if (gOpenOn == PlatBackend::Headless) {
    HlSoundSetFormat(format);
  } else if (!DtSoundSetFormat(format)) {
    return false;
  }
  gPrimary = format;
  return true;
}

bool PlatSoundGetFormat(PlatSoundFormat* out) {
  std::lock_guard hold(gStateLock);
  if (!gOpen) return false;
  *out = gPrimary;
  return true;
}

void PlatSoundPrimaryPlay(bool play) {
  std::lock_guard hold(gStateLock);
  gPrimaryPlaying = gOpen && play;
  if (gPrimaryPlaying && gOpenOn == PlatBackend::Desktop) DtSoundStart();
}

bool PlatSoundPrimaryIsPlaying() {
  std::lock_guard hold(gStateLock);
  return gPrimaryPlaying;
}

bool PlatSoundCaptureStart(const char* hostPath) {
  // Comes before the lock below because it takes the same non-recursive mutex itself.
  PlatSoundCaptureFinish();
  std::lock_guard hold(gCaptureLock);
  gCapture = hostPath ? std::fopen(hostPath, "wb") : nullptr;
  if (!gCapture) return false;
  // Zeros hold the header's place, as its sizes are known only at the end. If this write fails the
  // start still returns true, and PlatSoundCaptureFinish returns false.
  uint8_t header[kWavHeaderBytes] = {};
  gCaptureFixed = false;
  gCaptureBytes = 0;
  gCaptureFailed = std::fwrite(header, 1, sizeof header, gCapture) != sizeof header;
  if (gCaptureFailed) gCaptureError = errno;
  return true;
}

bool PlatSoundCaptureFinish() {
  std::lock_guard hold(gCaptureLock);
  if (!gCapture) return true;
  // The data size is capped at 0xFFFFFFFF - 36 so that adding 36 in WavHeader cannot wrap.
  uint8_t header[kWavHeaderBytes];
  // A file that never heard a sample says what the device would have played at first.
  WavHeader(header, gCaptureFixed ? gCaptureFormat : kOpenFormat,
            static_cast<uint32_t>(std::min<uint64_t>(gCaptureBytes, 0xFFFFFFFF - 36)));
  bool ok = !gCaptureFailed && std::fseek(gCapture, 0, SEEK_SET) == 0 &&
            std::fwrite(header, 1, sizeof header, gCapture) == sizeof header;
  // With fclose first in the condition the file is closed even after a failure, and an error while
  // flushing counts too.
  ok = std::fclose(gCapture) == 0 && ok;
  gCapture = nullptr;
  // Puts back the errno of the first failed write, which later calls may have overwritten.
  if (gCaptureFailed) errno = gCaptureError;
  return ok;
}

void SoundPlayed(const PlatSoundFormat& format, const uint8_t* data, int32_t frames) {
  std::lock_guard hold(gCaptureLock);
  if (!gCapture || frames <= 0) return;
  if (!gCaptureFixed) {
    gCaptureFixed = true;
    gCaptureFormat = format;
  }
  // Only samples in the file's own format belong in it (the desktop device may have changed).
  if (format.channels != gCaptureFormat.channels || format.bits != gCaptureFormat.bits ||
      format.rate != gCaptureFormat.rate)
    return;
  // 100 stereo 16-bit frames make 100 * 2 * 16 / 8 = 400 bytes.
  size_t bytes = static_cast<size_t>(frames) * format.channels * format.bits / 8;
  if (std::fwrite(data, 1, bytes, gCapture) != bytes && !gCaptureFailed) {
    gCaptureFailed = true;
    gCaptureError = errno;
  }
  gCaptureBytes += bytes;
}

bool SoundCaptureFormat(PlatSoundFormat* out) {
  std::lock_guard hold(gCaptureLock);
  if (!gCapture || !gCaptureFixed) return false;
  *out = gCaptureFormat;
  return true;
}
