// The software mixer: sound buffers and streams, converted, resampled, summed and clipped.
//
// Positions are 32.32 fixed-point frame numbers; a source at the output rate steps by exactly
// one frame, so its samples pass through without interpolation. Gains are Q16 integers, so the
// mix is the same on every machine.
#include "platform/common/sound/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// Buffers and streams register themselves in two global lists, and each MixRender call adds the
// playing ones into one 32-bit accumulator before clipping it to output bytes. Buffers hold all
// their samples and are indexed by position, while streams pull samples from a callback into a
// small fifo that is consumed from the front. The control functions change state under gMixLock,
// the lock MixRender holds throughout. A buffer's bytes have a second lock, taken after gMixLock
// during mixing, so a thread between PlatSoundLock and PlatSoundUnlock must not call anything that
// takes gMixLock.
PlatWorkerMutex gMixLock;

struct PlatSoundBuffer {
  PlatSoundFormat format{};
  int32_t frameBytes = 0;
  int32_t frames = 0;
  std::vector<uint8_t> data;
  PlatWorkerMutex dataLock;  // held from PlatSoundLock to PlatSoundUnlock and while it is mixed
  bool playing = false;
  bool looping = false;
  uint64_t pos = 0;  // 32.32 frames
  int32_t volume = 0;
  int32_t pan = 0;
  int32_t frequency = 0;  // 0: the format's rate
  int32_t gainLeft = 65536;
  int32_t gainRight = 65536;
};

struct MixStream {
  MixStreamSource source{};
  bool running = false;
  int32_t gainLeft = 65536;
  int32_t gainRight = 65536;
  std::vector<int16_t> fifo;  // frames read from the source and not yet passed
  size_t head = 0;            // first frame of fifo not yet passed
  uint32_t frac = 0;          // fraction of a frame past head
  uint64_t played = 0;
  bool ended = false;  // the source said it has nothing more
};

namespace {

constexpr int32_t kStreamFifoFrames = 4096;

std::vector<PlatSoundBuffer*> gBuffers;
std::vector<MixStream*> gStreams;
std::vector<int32_t> gAccumulator;

void SetGains(PlatSoundBuffer* b) {
  // Pan only attenuates the far side and never boosts the near one. Volume 0 with pan 1000 gives
  // MixGain(-1000) = 20724 on the left and the full 65536 on the right.
  b->gainLeft = MixGain(b->volume - std::max(b->pan, 0));
  b->gainRight = MixGain(b->volume - std::max(-b->pan, 0));
}

// One frame as 16-bit values (left, right; a mono frame twice).
void ReadFrame(const PlatSoundBuffer* b, uint32_t frame, int32_t* left, int32_t* right) {
  const uint8_t* p = b->data.data() + static_cast<size_t>(frame) * b->frameBytes;
  // 16-bit samples are assembled low byte first. 8-bit samples are unsigned around 128, so 0
  // becomes -32768, 128 becomes 0 and 255 becomes 32512.
  if (b->format.bits == 16) {
    *left = static_cast<int16_t>(p[0] | p[1] << 8);
    *right = b->format.channels == 2 ? static_cast<int16_t>(p[2] | p[3] << 8) : *left;
  } else {
    *left = (p[0] - 128) * 256;
    *right = b->format.channels == 2 ? (p[1] - 128) * 256 : *left;
  }
}

int32_t Lerp(int32_t a, int32_t b, uint32_t frac) {
  // The product needs 64 bits, since a 17-bit difference is multiplied by a 32-bit fraction. From
  // 100 to 200 with frac 0x80000000 the result is 150.
  return a + static_cast<int32_t>((static_cast<int64_t>(b - a) * frac) >> 32);
}

void Accumulate(int32_t* acc, int32_t outChannels, int32_t left, int32_t right, int32_t gainLeft,
                int32_t gainRight) {
  int64_t l = static_cast<int64_t>(left) * gainLeft;
  int64_t r = static_cast<int64_t>(right) * gainRight;
  if (outChannels == 2) {
    acc[0] += static_cast<int32_t>(l >> 16);
    acc[1] += static_cast<int32_t>(r >> 16);
  } else {
    // Mono output is the average of both sides: 16 bits of the shift remove the gain and one more
    // halves the sum. Samples 1000 and 3000 at full gain give 2000.
    acc[0] += static_cast<int32_t>((l + r) >> 17);
  }
}

uint64_t Step(int32_t sourceRate, int32_t outRate) {
  // 22050 Hz into 44100 Hz gives 0x80000000, half a source frame per output frame. Equal rates
  // give exactly 1 << 32, which keeps the fraction at zero.
  return (static_cast<uint64_t>(sourceRate) << 32) / static_cast<uint64_t>(outRate);
}

void MixBuffer(PlatSoundBuffer* b, const PlatSoundFormat& out, int32_t* acc, int32_t frames) {
  // Waits here, with gMixLock held, while a caller has the buffer locked for writing.
  std::lock_guard hold(b->dataLock);
  uint64_t step = Step(b->frequency ? b->frequency : b->format.rate, out.rate);
  uint64_t length = static_cast<uint64_t>(b->frames) << 32;
  for (int32_t f = 0; f < frames; ++f, acc += out.channels) {
    // Tested before every read because a step can jump past the end, and ReadFrame does no bounds
    // check. A one-shot buffer rewinds and stops, leaving the rest of the block as the other
    // sources made it.
    if (b->pos >= length) {
      if (!b->looping) {
        b->playing = false;
        b->pos = 0;
        return;
      }
      // The remainder keeps the overshoot, so the loop stays in time: position 101.5 in a
      // 100-frame buffer becomes 1.5.
      b->pos %= length;
    }
    uint32_t i = static_cast<uint32_t>(b->pos >> 32);
    uint32_t frac = static_cast<uint32_t>(b->pos);
    int32_t l = 0, r = 0;
    ReadFrame(b, i, &l, &r);
    if (frac != 0) {
      // The last frame blends into frame 0 when looping, and otherwise into itself, which holds
      // its value.
      uint32_t j = i + 1 < static_cast<uint32_t>(b->frames) ? i + 1 : (b->looping ? 0 : i);
      int32_t l2 = 0, r2 = 0;
      ReadFrame(b, j, &l2, &r2);
      l = Lerp(l, l2, frac);
      r = Lerp(r, r2, frac);
    }
    Accumulate(acc, out.channels, l, r, b->gainLeft, b->gainRight);
    b->pos += step;
  }
  // Without this second test a buffer ending exactly with the block would still report itself as
  // playing until the next render.
  if (b->pos >= length) {
    if (b->looping) {
      b->pos %= length;
    } else {
      b->playing = false;
      b->pos = 0;
    }
  }
}

// Frames of the stream's fifo from head on, reading more from the source when fewer than
// `wanted` are there.
size_t StreamAvailable(MixStream* s, size_t wanted) {
  size_t ch = static_cast<size_t>(s->source.channels);
  size_t have = s->fifo.size() / ch - s->head;
  // Once the source has ended it is not read again, so the caller gets whatever is left, possibly
  // less than wanted.
  if (have >= wanted || s->ended) return have;
  // Dropping the passed frames before reading keeps the fifo short: fewer than `wanted` frames
  // remain, plus one read of at most kStreamFifoFrames.
  s->fifo.erase(s->fifo.begin(), s->fifo.begin() + static_cast<std::ptrdiff_t>(s->head * ch));
  s->head = 0;
  size_t old = s->fifo.size();
  s->fifo.resize(old + kStreamFifoFrames * ch);
  int32_t got = s->source.read(s->source.context, s->fifo.data() + old, kStreamFifoFrames);
  // Noted before the clamp turns -1 into 0, which would otherwise look like the end of the source.
  const bool waiting = got == kMixStreamWaiting;
  got = std::clamp(got, 0, kStreamFifoFrames);
  s->fifo.resize(old + static_cast<size_t>(got) * ch);
  if (got == 0 && !waiting) s->ended = true;
  return s->fifo.size() / ch;
}

void StreamFrame(const MixStream* s, size_t frame, int32_t* left, int32_t* right) {
  const int16_t* p = s->fifo.data() + (s->head + frame) * static_cast<size_t>(s->source.channels);
  *left = p[0];
  *right = s->source.channels == 2 ? p[1] : p[0];
}

void MixOneStream(MixStream* s, const PlatSoundFormat& out, int32_t* acc, int32_t frames) {
  uint64_t step = Step(s->source.rate, out.rate);
  for (int32_t f = 0; f < frames; ++f, acc += out.channels) {
    // Two frames are requested because interpolation needs the following one. With none at all the
    // stream adds nothing and keeps its place for the next render.
    size_t have = StreamAvailable(s, 2);
    if (have == 0) return;
    int32_t l = 0, r = 0;
    StreamFrame(s, 0, &l, &r);
    // The final frame has no successor and is used as it is.
    if (s->frac != 0 && have >= 2) {
      int32_t l2 = 0, r2 = 0;
      StreamFrame(s, 1, &l2, &r2);
      l = Lerp(l, l2, s->frac);
      r = Lerp(r, r2, s->frac);
    }
    Accumulate(acc, out.channels, l, r, s->gainLeft, s->gainRight);
    // The carry above 32 bits is the number of whole frames to pass. A fraction of 0.75 plus a
    // step of 0.5 gives 1.25: one frame passed, 0.25 kept.
    uint64_t next = s->frac + step;
    s->frac = static_cast<uint32_t>(next);
    for (uint64_t pass = next >> 32; pass > 0; --pass) {
      // Checked for each frame so that head never moves beyond the fifo, even when the step spans
      // several frames and the source runs short.
      if (StreamAvailable(s, 1) == 0) return;
      ++s->head;
      ++s->played;
    }
  }
}

}  // namespace

int32_t MixGain(int32_t volume) {
  if (volume <= -10000) return 0;
  if (volume >= 0) return 65536;
  // Dividing hundredths of a decibel by 2000 gives the exponent for an amplitude ratio. Volume
  // -600 yields 32846, about half.
  return static_cast<int32_t>(std::lround(65536.0 * std::pow(10.0, volume / 2000.0)));
}

void MixRender(const PlatSoundFormat& format, uint8_t* out, int32_t frames) {
  if (frames <= 0) return;
  std::lock_guard hold(gMixLock);
  size_t samples = static_cast<size_t>(frames) * format.channels;
  // Refilled with zeros on each call, so with nothing playing the output is silence.
  gAccumulator.assign(samples, 0);
  for (PlatSoundBuffer* b : gBuffers)
    if (b->playing) MixBuffer(b, format, gAccumulator.data(), frames);
  for (MixStream* s : gStreams)
    if (s->running) MixOneStream(s, format, gAccumulator.data(), frames);
  for (size_t i = 0; i < samples; ++i) {
    // Clipping waits until everything is summed, so opposite peaks can cancel: 30000 + 30000 -
    // 30000 stays 30000, where clipping after each addition would leave 2767.
    int32_t v = std::clamp(gAccumulator[i], -32768, 32767);
    if (format.bits == 16) {
      out[2 * i] = static_cast<uint8_t>(v);
      out[2 * i + 1] = static_cast<uint8_t>(v >> 8);
    } else {
      // Shifts the signed value back to unsigned 8-bit, where silence is 128.
      out[i] = static_cast<uint8_t>((v >> 8) + 128);
    }
  }
}

bool PlatSoundFormatValid(const PlatSoundFormat& f) {
  return (f.channels == 1 || f.channels == 2) && (f.bits == 8 || f.bits == 16) && f.rate >= 100 &&
         f.rate <= 200000;
}

PlatSound PlatSoundCreate(const PlatSoundFormat& format, int32_t bytes) {
  if (!PlatSoundIsOpen() || !PlatSoundFormatValid(format)) return nullptr;
  int32_t frameBytes = format.channels * format.bits / 8;
  // Requires whole frames and at least one, so frames is never zero. The modulo operations in
  // MixBuffer and PlatSoundGetCursor depend on that.
  if (bytes < frameBytes || bytes % frameBytes != 0) return nullptr;
  auto* b = new PlatSoundBuffer;
  b->format = format;
  b->frameBytes = frameBytes;
  b->frames = bytes / frameBytes;
  // Fills with silence, which is 0x80 in unsigned 8-bit and 0 in 16-bit.
  b->data.assign(static_cast<size_t>(bytes), format.bits == 8 ? 0x80 : 0);
  std::lock_guard hold(gMixLock);
  gBuffers.push_back(b);
  return b;
}

void PlatSoundRelease(PlatSound sound) {
  if (!sound) return;
  {
    // Taking the lock waits out a render in progress; once the buffer is off the list the mixer
    // cannot reach it, and it can be deleted.
    std::lock_guard hold(gMixLock);
    gBuffers.erase(std::remove(gBuffers.begin(), gBuffers.end(), sound), gBuffers.end());
  }
  delete sound;
}

int32_t PlatSoundBytes(PlatSound sound) {
  return sound ? static_cast<int32_t>(sound->data.size()) : 0;
}

bool PlatSoundLock(PlatSound sound, int32_t offset, int32_t bytes, uint8_t** first,
                   int32_t* firstBytes, uint8_t** second, int32_t* secondBytes) {
  if (!sound) return false;
  int32_t size = static_cast<int32_t>(sound->data.size());
  if (offset < 0 || offset >= size || bytes < 1 || bytes > size) return false;
  // On success the lock stays held after returning, until PlatSoundUnlock. The false returns above
  // hold nothing and must not be paired with an unlock.
  sound->dataLock.lock();
  // A range that passes the end wraps to the start. With 1000 bytes, offset 900 and length 300
  // give 100 bytes at 900 and 200 at 0.
  int32_t head = std::min(bytes, size - offset);
  *first = sound->data.data() + offset;
  *firstBytes = head;
  *second = head < bytes ? sound->data.data() : nullptr;
  *secondBytes = bytes - head;
  return true;
}

void PlatSoundUnlock(PlatSound sound) {
  if (sound) sound->dataLock.unlock();
}

bool PlatSoundPlay(PlatSound sound, bool looping) {
  if (!sound) return false;
  std::lock_guard hold(gMixLock);
  // The position is left alone, so playing after PlatSoundStop resumes where the buffer stopped.
  sound->playing = true;
  sound->looping = looping;
  return true;
}

void PlatSoundStop(PlatSound sound) {
  if (!sound) return;
  std::lock_guard hold(gMixLock);
  sound->playing = false;
}

bool PlatSoundGetStatus(PlatSound sound, bool* playing) {
  if (!sound) return false;
  std::lock_guard hold(gMixLock);
  *playing = sound->playing;
  return true;
}

bool PlatSoundGetCursor(PlatSound sound, int32_t* play, int32_t* write) {
  if (!sound) return false;
  std::lock_guard hold(gMixLock);
  uint32_t frame = static_cast<uint32_t>(sound->pos >> 32) % static_cast<uint32_t>(sound->frames);
  int32_t p = static_cast<int32_t>(frame) * sound->frameBytes;
  if (play) *play = p;
  // The write cursor is one frame past the play cursor and wraps. In 100 frames of 4 bytes, frame
  // 99 gives play 396 and write 0.
  if (write) *write = (p + sound->frameBytes) % static_cast<int32_t>(sound->data.size());
  return true;
}

void PlatSoundSetVolume(PlatSound sound, int32_t volume) {
  if (!sound) return;
  std::lock_guard hold(gMixLock);
  sound->volume = std::clamp(volume, -10000, 0);
  SetGains(sound);
}

void PlatSoundSetPan(PlatSound sound, int32_t pan) {
  if (!sound) return;
  std::lock_guard hold(gMixLock);
  sound->pan = std::clamp(pan, -10000, 10000);
  SetGains(sound);
}

void PlatSoundSetFrequency(PlatSound sound, int32_t hz) {
  if (!sound) return;
  std::lock_guard hold(gMixLock);
  // Zero must bypass the clamp, because it selects the format's own rate rather than the 100 Hz
  // minimum.
  sound->frequency = hz == 0 ? 0 : std::clamp(hz, 100, 200000);
}

MixStream* MixStreamCreate(const MixStreamSource& source) {
  if (!source.read || (source.channels != 1 && source.channels != 2) || source.rate < 100 ||
      source.rate > 200000)
    return nullptr;
  auto* s = new MixStream;
  // The source's context is only pointed to, so its owner must keep it alive until
  // MixStreamDestroy returns.
  s->source = source;
  std::lock_guard hold(gMixLock);
  gStreams.push_back(s);
  return s;
}

void MixStreamDestroy(MixStream* stream) {
  if (!stream) return;
  {
    std::lock_guard hold(gMixLock);
    gStreams.erase(std::remove(gStreams.begin(), gStreams.end(), stream), gStreams.end());
  }
  delete stream;
}

void MixStreamRun(MixStream* stream, bool run) {
  std::lock_guard hold(gMixLock);
  MixStreamRunLocked(stream, run);
}

void MixStreamRunLocked(MixStream* stream, bool run) { stream->running = run; }

bool MixStreamIsRunning(MixStream* stream) {
  std::lock_guard hold(gMixLock);
  return stream->running;
}

void MixStreamSetVolume(MixStream* stream, int32_t volume) {
  std::lock_guard hold(gMixLock);
  MixStreamSetGainsLocked(stream, MixGain(volume), MixGain(volume));
}

void MixStreamSetGainsLocked(MixStream* stream, int32_t left, int32_t right) {
  stream->gainLeft = std::clamp(left, 0, 65536);
  stream->gainRight = std::clamp(right, 0, 65536);
}

void MixStreamResetLocked(MixStream* stream, uint64_t played) {
  // Call this under the same hold of gMixLock that moved the source, or a render in between could
  // play old read-ahead or lose new samples.
  stream->fifo.clear();
  stream->head = 0;
  stream->frac = 0;
  stream->played = played;
  stream->ended = false;
}

uint64_t MixStreamPlayed(MixStream* stream) {
  std::lock_guard hold(gMixLock);
  return stream->played;
}

bool MixStreamDrained(MixStream* stream) {
  std::lock_guard hold(gMixLock);
  // The end of the source is not enough, as frames may still wait in the fifo; head reaches the
  // fifo's frame count once they have been passed.
  return stream->ended && stream->fifo.size() / stream->source.channels == stream->head;
}
