// MP3 streams: libmpg123 decodes 16-bit samples at the file's own rate straight into the mixer,
// which converts them like any buffer. The length comes from a scan of the whole file.
#include <mpg123.h>

#include <algorithm>
#include <mutex>

#include "platform/common/files/path_map.h"
#include "platform/common/sound/mixer.h"
#include "platform/plat_sound.h"

// An opened file is scanned for its length, rewound and registered as a mixer stream, which pulls
// samples from the decoder through ReadFrames. Run, volume and position calls go to that stream.
// The decoder handle is shared with the mixer once the stream exists, so seeking takes gMixLock,
// as does reading the failure flag. Errors stay hidden until the samples decoded before them have
// been played, and PlatMp3TakeEvent then reports the end or the error once.
struct PlatMp3Stream {
  mpg123_handle* handle = nullptr;
  MixStream* stream = nullptr;
  int32_t channels = 0;
  int32_t rate = 0;
  int64_t frames = 0;     // the whole length
  bool failed = false;    // decoding stopped on an error
  bool reported = false;  // the end (or the error) has been taken as an event
};

namespace {

std::once_flag gMpg123Ready;

// The mixer's pull: under gMixLock.
int32_t ReadFrames(void* context, int16_t* out, int32_t frames) {
  auto* m = static_cast<PlatMp3Stream*>(context);
  size_t frameBytes = static_cast<size_t>(m->channels) * 2;
  size_t want = static_cast<size_t>(frames) * frameBytes;
  size_t got = 0;
  auto* bytes = reinterpret_cast<unsigned char*>(out);
  while (got < want && !m->failed) {
    size_t done = 0;
    int r = mpg123_read(m->handle, bytes + got, want - got, &done);
    // Added before the result is examined, as bytes may be delivered together with an end or error
    // code.
    got += done;
    if (r == MPG123_DONE) break;
    // A new format notice is no error, and the loop reads on. After a real error this call returns
    // what it has and the next returns 0, so the mixer sees an ended stream.
    if (r != MPG123_OK && r != MPG123_NEW_FORMAT) m->failed = true;
    // Success without any bytes would otherwise repeat forever.
    if (r == MPG123_OK && done == 0) break;
  }
  return static_cast<int32_t>(got / frameBytes);
}

void Free(PlatMp3Stream* m) {
  // Ends the mixer's reads before the handle they use is deleted.
  MixStreamDestroy(m->stream);
  if (m->handle) {
    mpg123_close(m->handle);
    mpg123_delete(m->handle);
  }
  delete m;
}

}  // namespace

PlatMp3 PlatMp3Open(const char* path) {
  PathHost host;
  if (!PlatSoundIsOpen() || !path || !PathToHost(path, &host)) return nullptr;
  std::call_once(gMpg123Ready, [] { mpg123_init(); });
  auto* m = new PlatMp3Stream;
  int err = MPG123_OK;
  m->handle = mpg123_new(nullptr, &err);
  long rate = 0;
  int channels = 0, encoding = 0;
  bool ok = m->handle && mpg123_param(m->handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0) == MPG123_OK &&
            mpg123_open(m->handle, host.host.c_str()) == MPG123_OK &&
            mpg123_getformat(m->handle, &rate, &channels, &encoding) == MPG123_OK &&
            (channels == 1 || channels == 2) && rate >= 100 && rate <= 200000;
  // Clearing the accepted formats and allowing just one ties the decoder's output to the channel
  // count and rate given to the mixer below.
  ok = ok && mpg123_format_none(m->handle) == MPG123_OK &&
       mpg123_format(m->handle, rate, channels, MPG123_ENC_SIGNED_16) == MPG123_OK &&
       mpg123_scan(m->handle) == MPG123_OK;
  if (ok) {
    m->frames = mpg123_length(m->handle);
    m->channels = channels;
    m->rate = static_cast<int32_t>(rate);
    // An unknown length is negative and is refused here with the empty file. Playback must then
    // start from frame 0.
    ok = m->frames > 0 && mpg123_seek(m->handle, 0, SEEK_SET) == 0;
  }
  if (ok) m->stream = MixStreamCreate({ReadFrames, m, m->channels, m->rate});
  if (!ok || !m->stream) {
    Free(m);
    return nullptr;
  }
  return m;
}

void PlatMp3Close(PlatMp3 mp3) {
  if (mp3) Free(mp3);
}

double PlatMp3Duration(PlatMp3 mp3) {
  return mp3 ? static_cast<double>(mp3->frames) / mp3->rate : 0.0;
}

void PlatMp3Run(PlatMp3 mp3, bool run) {
  if (mp3) MixStreamRun(mp3->stream, run);
}

bool PlatMp3IsRunning(PlatMp3 mp3) { return mp3 && MixStreamIsRunning(mp3->stream); }

bool PlatMp3Seek(PlatMp3 mp3, double seconds) {
  if (!mp3) return false;
  double at = std::clamp(seconds, 0.0, PlatMp3Duration(mp3));
  // For example, 1.5 s at 44100 Hz is frame 66150.
  int64_t frame = std::min(static_cast<int64_t>(at * mp3->rate), mp3->frames);
  std::lock_guard hold(gMixLock);
  if (mpg123_seek(mp3->handle, static_cast<off_t>(frame), SEEK_SET) < 0) return false;
  mp3->failed = false;
  mp3->reported = false;
  // Counting restarts at the target frame, so PlatMp3Position keeps giving the time from the start
  // of the file. A failed seek returns before this and leaves the read-ahead alone.
  MixStreamResetLocked(mp3->stream, static_cast<uint64_t>(frame));
  return true;
}

double PlatMp3Position(PlatMp3 mp3) {
  if (!mp3) return 0.0;
  return static_cast<double>(MixStreamPlayed(mp3->stream)) / mp3->rate;
}

void PlatMp3SetVolume(PlatMp3 mp3, int32_t volume) {
  if (mp3) MixStreamSetVolume(mp3->stream, volume);
}

int32_t PlatMp3TakeEvent(PlatMp3 mp3) {
  // MixStreamDrained takes gMixLock itself, so it is called before the lock below.
  if (!mp3 || !MixStreamDrained(mp3->stream)) return kPlatMp3NoEvent;
  std::lock_guard hold(gMixLock);
  if (mp3->reported) return kPlatMp3NoEvent;
  // Each end is handed out once; a successful seek clears the flag, so that reaching the end again
  // is reported again.
  mp3->reported = true;
  return mp3->failed ? kPlatMp3Error : kPlatMp3Complete;
}
