/*
 * Plays wave data on numbered channels, each through a sound buffer used as a ring. DsOpenWave or
 * DsAttachWave gives a channel its source; DsPlay then works out the section, creates the ring,
 * fills it and starts it. From there the stream thread runs DsStreamPass, which refills the rings,
 * follows the play cursor and stops channels whose sound has run out. gDsLock guards channels,
 * sources and buffers, while Publish copies a few values into atomics so that position and format
 * queries need no lock. DsInit comes before all of this, and DsTerm closes the device before it
 * stops the thread.
 */
#include "sound/ds.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "core/services/mem.h"
#include "core/window/pacing.h"
#include "platform/plat_sys.h"
#include "platform/plat_thread.h"

PlatWorkerMutex gDsLock;
DsChannel gDsChannels[kDsChannelCount];
WaveSource gDsWaves[kDsChannelCount];
std::atomic<int32_t> gDsDevice{0};
int32_t gDsFormatCode = kDsFormatDefault;

namespace {

constexpr int32_t kReadSpareBytes = 4096;  // the file layer may round a read up by this much
constexpr int32_t kPassPlayedMs = 100;
constexpr int32_t kPassIdleMs = 300;
constexpr int32_t kPassNoDeviceMs = 1100;

struct FormatCode {
  int32_t code, channels, bits, rate;
};
// Stereo 16-bit at 22050 has no row because DsFormatFromCode gives it for a code the table does
// not list; DsIsFormatCode answers 0 for such a code.
constexpr FormatCode kFormatCodes[] = {
    {1, 1, 8, 11025},        {2, 2, 8, 11025},       {4, 1, 16, 11025},
    {8, 2, 16, 11025},       {16, 1, 8, 22050},      {32, 2, 8, 22050},
    {64, 1, 16, 22050},      {256, 1, 8, 44100},     {512, 2, 8, 44100},
    {1024, 1, 16, 44100},    {2048, 2, 16, 44100},   {1000000, 2, 16, 48000},
    {1000001, 1, 16, 48000}, {1000002, 2, 8, 48000}, {1000003, 1, 8, 48000},
};

PlatSound gDsKeepAlive = nullptr;
std::thread gDsThread;
std::atomic<int32_t> gDsThreadQuit{0};
int32_t gDsIdleNoted = 0;
uint32_t gDsIdleSince = 0;

bool ValidChannel(int32_t channel) { return channel >= 0 && channel < kDsChannelCount; }

// A unit is one sample of one channel: a 16-bit stereo frame is 2 units and 4 bytes. Source
// positions count in units, ring positions in bytes.
int32_t UnitBytes(const WaveSource* w) { return w->bits == 16 ? 2 : 1; }

// Eight-bit PCM is unsigned with its middle at 0x80, while 16-bit PCM is signed around 0.
uint8_t SilenceByte(const WaveSource* w) { return w->bits == 8 ? 0x80 : 0; }

// Caller holds gDsLock.
void Publish(int32_t channel) {
  DsChannel& c = gDsChannels[channel];
  const WaveSource* w = c.source;
  c.shown.active.store(gDsDevice.load() && c.buffer && w ? 1 : 0);
  c.shown.position.store(c.position);
  c.shown.channels.store(w ? w->channels : 0);
  c.shown.bits.store(w ? w->bits : 0);
  c.shown.rate.store(w ? static_cast<int32_t>(w->rate) : 0);
}

// Only forgets the pointers, so the buffer and source must be released before, as DsStopChannel
// does.
void ClearChannel(DsChannel* c) {
  c->state = 0;
  c->source = nullptr;
  c->buffer = nullptr;
  c->ringBytes = 0;
  c->writePos = 0;
  c->dataEnded = 0;
  c->endMark = 0;
  c->lastPlayCursor = 0;
  c->sectionUnits = 0;
  c->inLoop = 0;
  c->position = 0;
  VolClearFactors(&c->factors);
  c->volume = 0;
}

void ReleaseBuffer(DsChannel* c) {
  if (!c->buffer) return;
  PlatSoundStop(c->buffer);
  PlatSoundRelease(c->buffer);
  c->buffer = nullptr;
}

// Caller holds gDsLock. An explicit channel is stopped; a group gives its first channel without
// a buffer, cleared. -1 when refused.
int32_t ChooseChannel(int32_t code) {
  if (!gDsDevice.load() || code < kDsGroupReserved || code >= kDsChannelCount) return -1;
  int32_t first = code, last = code;
  if (code < 0) DsGroupRange(code, &first, &last);
  // A channel counts as free until DsPlay gives it a buffer, so two opens of a group in a row can
  // give the same channel when the first is not played in between.
  for (int32_t ch = first; ch <= last; ++ch)
    if (code >= 0 || !gDsChannels[ch].buffer) {
      DsStopChannel(ch);
      return ch;
    }
  return -1;
}

void StartKeepAlive() {
  if (PlatSoundPrimaryIsPlaying()) return;
  PlatSoundPrimaryPlay(true);
  PlatSoundFormat f{};
  if (gDsKeepAlive || !PlatSoundGetFormat(&f)) return;
  // Rounded up to a multiple of 4: 16-bit stereo at 22050 takes 88200 bytes a second, a quarter of
  // that is 22050, and the result is 22052.
  int32_t bytes = (f.bits / 8 * f.channels * f.rate / 4 + 3) / 4 * 4;  // a quarter second
  gDsKeepAlive = PlatSoundCreate(f, bytes);
  PlatSoundPlay(gDsKeepAlive, true);
}

// Runs again at each further idle pass once the idle time is over, and in DsTerm, so it has to
// stay repeatable with gDsKeepAlive already null.
void StopKeepAlive() {
  PlatSoundRelease(gDsKeepAlive);
  gDsKeepAlive = nullptr;
  PlatSoundPrimaryPlay(false);
}

// Writes bytes (or silence when data is null) into the ring at the write position.
void WriteRing(DsChannel* c, const uint8_t* data, int32_t bytes) {
  if (bytes <= 0) return;
  uint8_t *a = nullptr, *b = nullptr;
  int32_t na = 0, nb = 0;
  // A span past the ring's end comes in two parts: with a ring of 1000, a write position of 900
  // and 300 bytes, 100 go to a and 200 to b, and writePos becomes 200. The position moves on even
  // when the lock fails, which keeps it in step with the source.
  if (PlatSoundLock(c->buffer, c->writePos, bytes, &a, &na, &b, &nb)) {
    uint8_t silence = SilenceByte(c->source);
    if (data) {
      std::memcpy(a, data, static_cast<size_t>(na));
      if (nb > 0) std::memcpy(b, data + na, static_cast<size_t>(nb));
    } else {
      std::memset(a, silence, static_cast<size_t>(na));
      if (nb > 0) std::memset(b, silence, static_cast<size_t>(nb));
    }
    PlatSoundUnlock(c->buffer);
  }
  c->writePos = (c->writePos + bytes) % c->ringBytes;
}

// Fills `freeBytes` of the ring from the source, then silence past the end of the last pass.
void Refill(DsChannel* c, int32_t freeBytes) {
  WaveSource* w = c->source;
  int32_t unit = UnitBytes(w);
  int32_t units = freeBytes / unit;
  int32_t read = units;
  // Only the last pass is cut at the end: with position 900, end 1000 and 300 units free, 100 are
  // read and the final WriteRing adds 200 of silence. With repeats left, the full amount is asked
  // of WaveRead.
  if (w->repeatsLeft == 0) read = std::clamp(w->end - w->position, 0, units);
  if (read > 0) {
    int32_t bytes = read * unit;
    if (w->wholeInRing) {
      // The samples are already in the ring, so no destination is given; the call is there to move
      // the source on together with the write position.
      WaveRead(w, nullptr, bytes);
      c->writePos = (c->writePos + bytes) % c->ringBytes;
    } else {
      MemBlock temp{nullptr, nullptr};
      if (MemAlloc(&temp.handle, &temp.data, bytes + kReadSpareBytes, "DSNWATMP")) {
        auto* p = static_cast<uint8_t*>(temp.data);
        // Where a read gives nothing the block holds silence.
        if (unit == 1) std::memset(p, SilenceByte(w), static_cast<size_t>(bytes));
        WaveRead(w, p, bytes);
        WriteRing(c, p, bytes);
        MemFree(&temp.handle, &temp.data);
      } else {
        // Without memory a silent stretch goes in and the source does not move, so its data comes
        // later and none is skipped.
        WriteRing(c, nullptr, bytes);
      }
    }
  }
  // Done once per play, so that the end mark stays just after the last data byte while later
  // refills go on writing silence.
  if (!c->dataEnded && w->repeatsLeft == 0 && w->position >= w->end) {
    c->dataEnded = 1;
    c->endMark = c->writePos;
    // A ring holding the whole section still holds it ahead of the cursor, which has just begun
    // the last pass: the buffer ends with that pass instead of going round once more.
    if (w->wholeInRing) PlatSoundPlay(c->buffer, false);
  }
  WriteRing(c, nullptr, (units - read) * unit);
}

int32_t FreeBytes(const DsChannel* c) {
  int32_t play = 0;
  if (!PlatSoundGetCursor(c->buffer, &play, nullptr)) return 0;
  // With a ring of 1000, writing at 200 and playing at 700 leaves 500 free; writing at 700 and
  // playing at 200 leaves 300 + 200. Equal positions count as full, as they are after a first fill
  // that takes the whole ring.
  if (c->writePos < play) return play - c->writePos;
  if (c->writePos > play) return c->ringBytes - c->writePos + play;
  return 0;
}

// The data has ended and everything from the write position round to the end mark is silence.
bool IsDrained(DsChannel* c) {
  if (!gDsDevice.load() || !c->buffer) return true;
  if (!c->dataEnded) return false;
  uint8_t *a = nullptr, *b = nullptr;
  int32_t na = 0, nb = 0;
  if (!PlatSoundLock(c->buffer, 0, c->ringBytes, &a, &na, &b, &nb)) return true;
  uint8_t silence = SilenceByte(c->source);
  bool drained = true;
  int32_t at = c->writePos;
  // The end is tested after the step, so with the write position on the end mark the whole ring is
  // searched and not nothing. Data that ends in silence can count as drained before the cursor
  // reaches the mark.
  do {
    if (a[at] != silence) {
      drained = false;
      break;
    }
    at = (at + 1) % c->ringBytes;
  } while (at != c->endMark);
  PlatSoundUnlock(c->buffer);
  return drained;
}

void TrackPosition(DsChannel* c) {
  WaveSource* w = c->source;
  int32_t play = 0;
  if (!c->buffer || !w || !PlatSoundGetCursor(c->buffer, &play, nullptr)) {
    c->position = 0;
    return;
  }
  // The distance is taken within one trip round the ring, so passes must come more often than the
  // ring goes round; a full extra trip would go unseen.
  int32_t moved = play >= c->lastPlayCursor ? play - c->lastPlayCursor
                                            : c->ringBytes - c->lastPlayCursor + play;
  c->lastPlayCursor = play;
  c->sectionUnits += moved / UnitBytes(w);
  // With start 0, loop point 300 and end 1000, the first pass has 1000 units and the loop 700.
  // After 1800 units heard, 800 lie past the first pass, 800 % 700 is 100, and the position is
  // 400.
  if (!c->inLoop && c->sectionUnits >= w->firstPassUnits) {
    c->inLoop = 1;
    c->sectionUnits -= w->firstPassUnits;
  }
  if (c->inLoop) c->sectionUnits = w->loopUnits > 0 ? c->sectionUnits % w->loopUnits : 0;
  c->position = (c->inLoop ? w->loopRestart : w->start) + c->sectionUnits;
}

// Bytes of the smallest streamed ring: kDsRingMinMs of the source, in whole frames.
int32_t MinRingBytes(const WaveSource* w) {
  int64_t frameBytes = int64_t{w->channels} * UnitBytes(w);
  int64_t bytes = int64_t{w->rate} * kDsRingMinMs / 1000 * frameBytes;
  return static_cast<int32_t>(std::min<int64_t>(bytes, kDsRingMax / frameBytes * frameBytes));
}

// Byte positions of a section as whole frames in sample units (negative stays "not given").
int32_t ToUnits(int32_t bytes, const WaveSource* w) {
  if (bytes < 0) return bytes;
  // Starting inside a frame would swap the stereo channels: 1006 bytes of 16-bit stereo are 503
  // units, lowered to 502.
  int32_t units = w->bits == 16 ? bytes / 2 : bytes;
  return units - units % std::max<int32_t>(w->channels, 1);
}

void StreamThread() {
  for (;;) {
    PlatSleepMs(static_cast<uint32_t>(DsStreamPass()));
    if (gDsThreadQuit.load()) return;
  }
}

}  // namespace

void DsFormatFromCode(int32_t code, int32_t* channels, int32_t* bits, int32_t* rate) {
  *channels = 2, *bits = 16, *rate = 22050;
  for (const FormatCode& f : kFormatCodes)
    if (f.code == code) *channels = f.channels, *bits = f.bits, *rate = f.rate;
}

int32_t DsIsFormatCode(int32_t code) {
  for (const FormatCode& f : kFormatCodes)
    if (f.code == code) return 1;
  return 0;
}

void DsInit() {
  {
    std::lock_guard hold(gDsLock);
    for (int32_t ch = 0; ch < kDsChannelCount; ++ch) {
      ClearChannel(&gDsChannels[ch]);
      WaveClear(&gDsWaves[ch]);
    }
    gDsIdleNoted = 0;
    gDsDevice.store(PlatSoundOpen() ? 1 : 0);
    for (int32_t ch = 0; ch < kDsChannelCount; ++ch) Publish(ch);
    if (!gDsDevice.load()) return;
    PlatSoundFormat f{};
    DsFormatFromCode(gDsFormatCode, &f.channels, &f.bits, &f.rate);
    PlatSoundSetFormat(f);
  }
  // The thread's first pass takes the lock.
  gDsThreadQuit.store(0);
  gDsThread = PlatThreadStart(StreamThread);
}

void DsTerm() {
  {
    std::lock_guard hold(gDsLock);
    for (int32_t ch = 0; ch < kDsChannelCount; ++ch) DsStopChannel(ch);
    StopKeepAlive();
    // The device is gone before the lock is let go: a pass that runs after this finds none.
    gDsDevice.store(0);
    PlatSoundClose();
  }
  // Done outside the lock, because the thread's pass needs gDsLock and could not finish while it
  // was held here.
  SysStopThread(&gDsThread, &gDsThreadQuit);
}

void DsSetFormat(int32_t code) {
  if (!gDsDevice.load()) return;
  if (code != 0) gDsFormatCode = code;
  PlatSoundFormat f{};
  DsFormatFromCode(gDsFormatCode, &f.channels, &f.bits, &f.rate);
  PlatSoundSetFormat(f);
}

int32_t DsOpenWave(int32_t channel, const char* path, int32_t fileOffset, int32_t size,
                   int32_t resident, int32_t compressed) {
  std::lock_guard hold(gDsLock);
  int32_t ch = ChooseChannel(channel);
  if (ch < 0) return kDsNoChannel;
  DsChannel& c = gDsChannels[ch];
  c.source = &gDsWaves[ch];
  int32_t ok = WaveLoadFile(c.source, path, fileOffset, size, resident, compressed);
  Publish(ch);
  return ok ? ch : kDsLoadFailed;
}

int32_t DsAttachWave(int32_t channel, const WaveSource* source) {
  if (!source) return kDsNoChannel;
  std::lock_guard hold(gDsLock);
  int32_t ch = ChooseChannel(channel);
  if (ch < 0) return kDsNoChannel;
  // The view lives in this channel's own slot, so the section, position and repeats that DsPlay
  // sets belong to the channel and not to the source passed in.
  WaveShare(&gDsWaves[ch], source);
  gDsChannels[ch].source = &gDsWaves[ch];
  Publish(ch);
  return ch;
}

void DsPlay(int32_t channel, int32_t start, int32_t loop, int32_t end, int32_t count,
            int32_t fadeMs, int32_t initial, int32_t target) {
  if (!ValidChannel(channel)) return;
  std::lock_guard hold(gDsLock);
  DsChannel& c = gDsChannels[channel];
  WaveSource* w = c.source;
  if (!gDsDevice.load() || !w) return;
  if (w->dataBytes <= 0) {
    WaveFree(w);
    c.source = nullptr;
    Publish(channel);
    return;
  }
  StartKeepAlive();
  gDsIdleNoted = 0;  // the silent buffer's idle time counts from the last channel's end
  ReleaseBuffer(&c);
  c.state = 0;
  c.dataEnded = 0;

  int32_t unit = UnitBytes(w);
  int32_t length = w->length - w->length % std::max<int32_t>(w->channels, 1);
  start = ToUnits(start, w);
  loop = ToUnits(loop, w);
  end = ToUnits(end, w);
  // The end comes first because the other two are checked against it: an end of 0 or past the data
  // becomes the length, a bad start becomes 0, and a missing loop point becomes the start.
  if (end < 1 || end > length) end = length;
  if (start < 0 || start > end) start = 0;
  if (loop < 0 || loop > end) loop = start;
  w->start = start;
  w->loopRestart = loop;
  w->end = end;
  w->firstPassUnits = end - start;
  w->firstPassBytes = w->firstPassUnits * unit;
  w->loopUnits = end - loop;
  w->loopBytes = w->loopUnits * unit;
  // A loop section of no length cannot be looped: the section plays once.
  if (w->loopUnits == 0) count = 1;
  c.inLoop = 0;
  c.position = start;
  c.lastPlayCursor = 0;
  c.sectionUnits = 0;

  // A ring the thread refills must outlast the pauses between its passes; a section that fits
  // the ring whole and plays once or endlessly needs no refills and keeps its own size.
  int32_t ring = std::max(w->firstPassBytes, w->loopBytes);
  bool fitsWhole = loop == start && ring <= kDsRingMax;
  if (!fitsWhole || (count > 1 && ring < MinRingBytes(w))) ring = std::max(ring, MinRingBytes(w));
  ring = std::min(ring, kDsRingMax);
  c.buffer = PlatSoundCreate({w->channels, w->bits, static_cast<int32_t>(w->rate)}, ring);
  if (!c.buffer) {
    DsStopChannel(channel);
    return;
  }
  c.ringBytes = ring;
  c.writePos = 0;
  w->position = start;
  // Zero repeats make the first fill stop at the section's end, and a clear whole-ring mark makes
  // it really write the samples. The true values follow, and dataEnded is cleared because this
  // fill may have set it.
  w->repeatsLeft = 0;
  w->wholeInRing = 0;
  Refill(&c, std::min(w->firstPassBytes, kDsRingMax));
  c.dataEnded = 0;
  // A count of 3 leaves 2 repeats after the first pass; 0 or less becomes -1, endless.
  w->repeatsLeft = count > 0 ? count - 1 : -1;
  w->wholeInRing = loop == start && w->position >= end && ring == w->firstPassBytes ? 1 : 0;
  // A ring longer than the first pass gets the passes that follow (or silence) now, not only at
  // the thread's next pass.
  if (!w->wholeInRing) Refill(&c, FreeBytes(&c));

  // Factors and volume are set before the buffer starts, so its first samples are already heard at
  // the initial level; the fade to the target begins last.
  VolBeginPlay(&c.factors, initial);
  DsApplyVolume(channel, kVolModeFactors);
  // A section held whole and played once does not loop, so the buffer stops at its end and
  // DsStreamPass then frees the channel. Other rings go round.
  PlatSoundPlay(c.buffer, !(w->repeatsLeft == 0 && w->wholeInRing));
  c.state = 1;
  VolFadeToTarget(&c.factors, target, fadeMs);
  Publish(channel);
}

bool DsGroupRange(int32_t group, int32_t* first, int32_t* last) {
  struct Range {
    int32_t first, last;
  };
  // Indexed by -1 - group: kDsGroupPcm to kDsGroupReserved.
  static constexpr Range kGroups[] = {{32, 63}, {32, 39}, {40, 47}, {48, 55}, {56, 63}};
  // Group -3 gives index 2, channels 40 to 47. An unknown group yields 32 to 63 with a false
  // result, so the table is not read outside its rows.
  const bool known = group <= kDsGroupPcm && group >= kDsGroupReserved;
  const Range& r = kGroups[known ? -1 - group : 0];
  *first = r.first;
  *last = r.last;
  return known;
}

// Caller holds gDsLock; DsStopChannelLocked is for callers that do not. ClearChannel runs after
// both releases because it drops the pointers they need.
void DsStopChannel(int32_t channel) {
  if (!ValidChannel(channel)) return;
  DsChannel& c = gDsChannels[channel];
  ReleaseBuffer(&c);
  // A view of an attached source only forgets it; the channel's own file is freed.
  if (c.source) WaveFree(c.source);
  ClearChannel(&c);
  Publish(channel);
}

void DsStopChannelLocked(int32_t channel) {
  std::lock_guard hold(gDsLock);
  DsStopChannel(channel);
}

namespace {

// Caller holds gDsLock.
void StopOrFade(int32_t channel, int32_t fadeMs) {
  DsChannel& c = gDsChannels[channel];
  if (fadeMs == 0) {
    DsStopChannel(channel);
  } else if (gDsDevice.load() && c.buffer && c.source) {
    // The channel plays on until DsStepFades finds the fade ended and stops it. A channel without
    // a buffer has nothing to fade and keeps its source.
    VolFadeToStop(&c.factors, fadeMs);
  }
}

}  // namespace

void DsStopOrFade(int32_t channel, int32_t fadeMs) {
  if (!ValidChannel(channel)) return;
  std::lock_guard hold(gDsLock);
  StopOrFade(channel, fadeMs);
}

void DsStopGroup(int32_t group, int32_t fadeMs) {
  int32_t first = 0, last = 0;
  DsGroupRange(group, &first, &last);
  std::lock_guard hold(gDsLock);
  for (int32_t ch = first; ch <= last; ++ch)
    if (fadeMs == 0 || (gDsChannels[ch].buffer && gDsChannels[ch].state == 1))
      StopOrFade(ch, fadeMs);
}

void DsSetLoopCount(int32_t channel, int32_t count) {
  if (!ValidChannel(channel)) return;
  std::lock_guard hold(gDsLock);
  DsChannel& c = gDsChannels[channel];
  WaveSource* w = c.source;
  if (!gDsDevice.load() || !c.buffer || !w) return;
  if (w->loopUnits == 0) count = 1;
  if (!w->wholeInRing) {
    w->repeatsLeft = count > 0 ? count - 1 : -1;
    return;
  }
  // A ring holding the whole section is read a pass ahead of what is heard: the pass heard now
  // is the last when the buffer stops at its end; later passes count from the one being read.
  if (count == 1) c.dataEnded = 1;
  // For a count of 3 this leaves 1 repeat, where a streamed ring gets 2.
  w->repeatsLeft = count == 1 ? 0 : (count > 1 ? count - 2 : -1);
  PlatSoundPlay(c.buffer, count != 1);
}

int32_t DsIsActive(int32_t channel) {
  return ValidChannel(channel) ? gDsChannels[channel].shown.active.load() : 0;
}

int32_t DsGetPosition(int32_t channel) {
  if (!DsIsActive(channel)) return 0;
  const DsShown& s = gDsChannels[channel].shown;
  return s.position.load() * (s.bits.load() == 16 ? 2 : 1);
}

int32_t DsGetPositionMs(int32_t channel) {
  if (!DsIsActive(channel)) return 0;
  const DsShown& s = gDsChannels[channel].shown;
  uint32_t units = static_cast<uint32_t>(s.position.load());
  uint32_t perSecond =
      static_cast<uint32_t>(s.channels.load()) * static_cast<uint32_t>(s.rate.load());
  if (perSecond == 0) return 0;
  // Seconds and remainder are scaled apart because units * 1000 would pass 32 bits after about 48
  // seconds of 44100 stereo. At that rate 220500 units are 2 seconds and 44100 units, giving 2000
  // + 500 ms.
  return static_cast<int32_t>(units % perSecond * 1000 / perSecond + units / perSecond * 1000);
}

int32_t DsGetFormat(int32_t channel, int32_t* channels, int32_t* bits, int32_t* rate) {
  if (!gDsDevice.load() || !ValidChannel(channel)) return 0;
  const DsShown& s = gDsChannels[channel].shown;
  if (s.channels.load() == 0) return 0;
  *channels = s.channels.load();
  *bits = s.bits.load();
  *rate = s.rate.load();
  return 1;
}

void DsSetFactor(int32_t channel, int32_t factor, int32_t value, int32_t apply) {
  std::lock_guard hold(gDsLock);
  if (!gDsDevice.load() || !ValidChannel(channel)) return;
  if (VolSetFactorValue(&gDsChannels[channel].factors, factor, value) && apply)
    DsApplyVolume(channel, kVolModeFactors);
}

void DsApplyVolume(int32_t channel, int32_t mode) {
  if (!gDsDevice.load() || !ValidChannel(channel)) return;
  DsChannel& c = gDsChannels[channel];
  if (!c.buffer || !c.source) return;
  c.volume = VolAttenuation(&c.factors, mode);
  PlatSoundSetVolume(c.buffer, c.volume);
}

void DsFadeFactor(int32_t channel, int32_t factor, int32_t from, int32_t to, int32_t ms) {
  std::lock_guard hold(gDsLock);
  if (!gDsDevice.load() || !ValidChannel(channel)) return;
  DsChannel& c = gDsChannels[channel];
  if (c.buffer && c.source) VolStartFade(&c.factors, factor, from, to, ms);
}

void DsStepFades() {
  if (!gDsDevice.load()) return;
  std::lock_guard hold(gDsLock);
  // The lock is already held, so the callbacks are the forms that do not take it.
  VolStepOutputs(
      kDsChannelCount, [](int32_t ch) { return &gDsChannels[ch].factors; }, DsApplyVolume,
      DsStopChannel);
}

int32_t DsIsFadingOut(int32_t channel) {
  if (!ValidChannel(channel)) return 0;
  std::lock_guard hold(gDsLock);
  const DsChannel& c = gDsChannels[channel];
  return gDsDevice.load() && c.buffer && VolIsFadingOutFactors(&c.factors) ? 1 : 0;
}

int32_t DsStreamPass() {
  std::lock_guard hold(gDsLock);
  if (!gDsDevice.load()) return kPassNoDeviceMs;
  bool played = false;
  for (int32_t ch = 0; ch < kDsChannelCount; ++ch) {
    DsChannel& c = gDsChannels[ch];
    if (!c.buffer || !c.source || c.state != 1) continue;
    bool playing = false;
    if (!PlatSoundGetStatus(c.buffer, &playing) || !playing) {
      DsStopChannel(ch);
      continue;
    }
    TrackPosition(&c);
    int32_t free = FreeBytes(&c);
    // Gaps below an eighth of the ring wait for a later pass: of 80000 bytes, 10000 must be free.
    // A ring holding the whole section skips that limit, as its source position has to follow the
    // cursor.
    if (c.source->wholeInRing || free >= c.ringBytes / 8) Refill(&c, free);
    if (IsDrained(&c)) {
      DsStopChannel(ch);
    } else {
      played = true;
      Publish(ch);
    }
  }
  uint32_t now = PlatTickMs();
  if (played) {
    gDsIdleNoted = 0;
  } else if (!gDsIdleNoted) {
    gDsIdleNoted = 1;
    gDsIdleSince = now;
  } else if (now - gDsIdleSince >= kDsKeepAliveIdleMs) {
    StopKeepAlive();
  }
  return played ? kPassPlayedMs : kPassIdleMs;
}
