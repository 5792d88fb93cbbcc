// CD audio played into the mix: a stream of 44100 Hz stereo samples read across the disc's
// tracks from a start to an end position. Headless discs are folders whose audio tracks are WAV
// files; the desktop reads the drive's own table of contents and audio.
//
// A reader thread of its own reads the range ahead of the mix into a ring of one second, outside
// every lock the mix holds; the mixer's pull only copies from the ring. So a slow drive (a disc
// spinning up, a scratch read again) never holds up the other channels, nor, through the mixer's
// lock, the threads that set them. A pull that finds the ring empty while the range is still
// being read gives nothing for now: the CD waits for the drive rather than skip what it has not
// delivered, and its position counts only what was heard. Headless, the reader is a worker in
// step with the virtual clock, so a run reads and plays the same way every time.
#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/common/files/optical_host.h"
#include "platform/common/files/path_map.h"
#include "platform/common/sound/mixer.h"
#include "platform/common/sound/sound_backend.h"
#include "platform/plat_cdaudio.h"
#include "platform/plat_file.h"
#include "platform/plat_optical.h"
#include "platform/plat_sys.h"
#include "platform/plat_thread.h"

namespace {

constexpr int64_t kSamplesPerFrame = 44100 / kPlatCdFramesPerSecond;  // 588
constexpr int64_t kBytesPerFrame = kSamplesPerFrame * 4;              // 2352
constexpr int32_t kWavHeadBytes = 4096;

struct Track {
  bool audio = false;
  int64_t frames = 0;
  int64_t firstFrame = 0;  // on the disc, counted over every track before
  std::string host;        // headless: the WAV file; desktop: the device
  int64_t dataOffset = 0;  // headless: where its samples start in the file
  int32_t address = 0;     // desktop: the track's first block on the disc
};

constexpr int64_t kRingFrames = 44100;  // one second of the disc
constexpr int64_t kChunkFrames = 4410;  // one read of the reader: a tenth of a second
constexpr uint32_t kReaderPassMs = 20;  // the reader's pause while the ring is full

struct Player {
  std::vector<Track> tracks;
  int64_t from = 0;  // disc samples
  MixStream* stream = nullptr;
  bool started = false;
  int32_t gainLeft = 65536, gainRight = 65536;  // Q16
};

Player gPlayer;  // guarded by gMixLock

// What the reader has read of the range and the mix has not yet taken.
struct ReadAhead {
  PlatWorkerMutex lock;  // guards the fields; taken inside gMixLock, never held while reading
  std::vector<Track> tracks;
  char letter = 0;
  int64_t next = 0, to = 0;  // disc samples: the next to read, the end of the range
  std::vector<int16_t> ring = std::vector<int16_t>(kRingFrames * 2);
  int64_t head = 0;   // the first frame of the ring not yet taken
  int64_t count = 0;  // frames in the ring
  bool quit = false;  // the reader stops at its next look
};

ReadAhead gAhead;
// The reader thread: started, told to stop and joined under this lock (never under gMixLock).
std::mutex gReaderLock;
std::thread gReader;

uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24; }
uint32_t Le16(const uint8_t* p) { return p[0] | p[1] << 8; }

// A headless track: 44100 Hz 16-bit stereo PCM in a WAV file; its length in whole frames.
void ReadWavTrack(const std::string& host, Track* t) {
  std::FILE* f = std::fopen(host.c_str(), "rb");
  if (!f) return;
  uint8_t head[kWavHeadBytes];
  size_t n = std::fread(head, 1, sizeof head, f);
  std::fseek(f, 0, SEEK_END);
  int64_t size = std::ftell(f);
  std::fclose(f);
  if (n < 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return;
  bool format = false;
  for (size_t at = 12; at + 8 <= n;) {
    uint32_t bytes = Le32(head + at + 4);
    if (std::memcmp(head + at, "fmt ", 4) == 0 && bytes >= 16 && at + 24 <= n) {
      const uint8_t* b = head + at + 8;
      format = Le16(b) == 1 && Le16(b + 2) == 2 && Le32(b + 4) == 44100 && Le16(b + 14) == 16;
    } else if (std::memcmp(head + at, "data", 4) == 0) {
      if (!format) return;
      int64_t start = static_cast<int64_t>(at) + 8;
      int64_t data = std::min<int64_t>(bytes, size - start);
      t->host = host;
      t->dataOffset = start;
      t->frames = std::max<int64_t>(data, 0) / kBytesPerFrame;
      return;
    }
    at += 8 + static_cast<size_t>(bytes) + (bytes & 1);
  }
}

std::vector<Track> HeadlessDisc(char letter) {
  std::vector<Track> tracks(1);  // track 1: the data
  int32_t audio = PlatCdAudioTracks(letter);
  for (int32_t t = 2; t <= audio + 1; ++t) {
    Track track;
    track.audio = true;
    char path[32];
    std::snprintf(path, sizeof path, "%c:\\TRACK%02d.WAV", letter, t);
    PathHost host;
    if (PathToHost(path, &host)) ReadWavTrack(host.host, &track);
    tracks.push_back(track);
  }
  return tracks;
}

std::vector<Track> DesktopDisc(char letter) {
  std::vector<Track> tracks;
  std::string device = OpticalDevice(letter);
  int fd = device.empty() ? -1 : open(device.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return tracks;
  cdrom_tochdr header{};
  if (ioctl(fd, CDROMREADTOCHDR, &header) == 0) {
    std::vector<int32_t> starts;
    std::vector<bool> audio;
    for (int t = header.cdth_trk0; t <= header.cdth_trk1 + 1; ++t) {
      cdrom_tocentry entry{};
      entry.cdte_track = static_cast<uint8_t>(t > header.cdth_trk1 ? CDROM_LEADOUT : t);
      entry.cdte_format = CDROM_LBA;
      if (ioctl(fd, CDROMREADTOCENTRY, &entry) != 0) break;
      starts.push_back(entry.cdte_addr.lba);
      audio.push_back(!(entry.cdte_ctrl & CDROM_DATA_TRACK));
    }
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
      Track t;
      t.audio = audio[i];
      t.frames = std::max(starts[i + 1] - starts[i], 0);
      t.host = device;
      t.address = starts[i];
      tracks.push_back(t);
    }
  }
  close(fd);
  return tracks;
}

std::vector<Track> Disc(char letter) {
  if (PlatDriveGetType(letter) != PlatDriveType::CdRom) return {};
  std::vector<Track> tracks =
      PlatBackendInUse() == PlatBackend::Headless ? HeadlessDisc(letter) : DesktopDisc(letter);
  int64_t first = 0;
  for (Track& t : tracks) {
    t.firstFrame = first;
    first += t.frames;
  }
  return tracks;
}

// Reads `samples` stereo samples of a track from `offset` (samples into the track).
bool ReadTrack(const Track& t, int64_t offset, int16_t* out, int64_t samples) {
  if (!t.audio || t.host.empty()) return false;
  if (PlatBackendInUse() == PlatBackend::Headless) {
    std::FILE* f = std::fopen(t.host.c_str(), "rb");
    if (!f) return false;
    bool ok = std::fseek(f, static_cast<long>(t.dataOffset + offset * 4), SEEK_SET) == 0 &&
              std::fread(out, 4, static_cast<size_t>(samples), f) == static_cast<size_t>(samples);
    std::fclose(f);
    return ok;
  }
  int fd = open(t.host.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  bool ok = true;
  std::vector<uint8_t> block(kBytesPerFrame);
  for (int64_t done = 0; done < samples && ok;) {
    int64_t frame = (offset + done) / kSamplesPerFrame;
    int64_t skip = (offset + done) % kSamplesPerFrame;
    cdrom_read_audio ra{};
    ra.addr.lba = static_cast<int>(t.address + frame);
    ra.addr_format = CDROM_LBA;
    ra.nframes = 1;
    ra.buf = block.data();
    ok = ioctl(fd, CDROMREADAUDIO, &ra) == 0;
    int64_t n = std::min(kSamplesPerFrame - skip, samples - done);
    if (ok) std::memcpy(out + done * 2, block.data() + skip * 4, static_cast<size_t>(n) * 4);
    done += n;
  }
  close(fd);
  return ok;
}

// Samples of the disc from `at` on, track after track; silence where a read fails or no track
// lies.
void ReadSpan(const std::vector<Track>& tracks, char letter, int64_t at, int16_t* out,
              int64_t samples) {
  for (int64_t done = 0; done < samples;) {
    int64_t frame = (at + done) / kSamplesPerFrame;
    auto t = std::find_if(tracks.begin(), tracks.end(), [frame](const Track& x) {
      return frame >= x.firstFrame && frame < x.firstFrame + x.frames;
    });
    if (t == tracks.end()) {
      std::memset(out + done * 2, 0, static_cast<size_t>(samples - done) * 4);
      return;
    }
    int64_t offset = at + done - t->firstFrame * kSamplesPerFrame;
    int64_t piece = std::min(samples - done, t->frames * kSamplesPerFrame - offset);
    if (uint32_t delay = OpticalReadDelay(letter)) PlatSleepMs(delay);
    if (!ReadTrack(*t, offset, out + done * 2, piece))
      std::memset(out + done * 2, 0, static_cast<size_t>(piece) * 4);
    done += piece;
  }
}

// Hands `copy` the n frames of the ring from frame `slot` on as at most two spans, each as (ring
// frame, frame of the flat side, frames): up to the ring's end, then on from its start.
template <typename Copy>
void RingSpans(int64_t slot, int64_t n, Copy copy) {
  const int64_t first = std::min(n, kRingFrames - slot);
  if (first > 0) copy(slot, int64_t{0}, first);
  if (n > first) copy(int64_t{0}, first, n - first);
}

// The reader thread: keeps the ring full ahead of the mix until the range is read or it is told
// to stop.
void ReaderMain() {
  std::vector<int16_t> chunk(kChunkFrames * 2);
  std::vector<Track> tracks;
  char letter = 0;
  {
    std::lock_guard hold(gAhead.lock);
    tracks = gAhead.tracks;
    letter = gAhead.letter;
  }
  for (;;) {
    int64_t at = 0, n = 0;
    {
      std::lock_guard hold(gAhead.lock);
      if (gAhead.quit || gAhead.next >= gAhead.to) return;
      at = gAhead.next;
      n = std::min(kChunkFrames, gAhead.to - at);
      if (kRingFrames - gAhead.count < n) n = 0;
    }
    if (n == 0) {
      PlatSleepMs(kReaderPassMs);
      continue;
    }
    ReadSpan(tracks, letter, at, chunk.data(), n);
    std::lock_guard hold(gAhead.lock);
    if (gAhead.quit) return;
    RingSpans((gAhead.head + gAhead.count) % kRingFrames, n,
              [&](int64_t slot, int64_t at, int64_t frames) {
                std::copy_n(&chunk[at * 2], frames * 2, &gAhead.ring[slot * 2]);
              });
    gAhead.count += n;
    gAhead.next += n;
  }
}

// Tells the reader to stop and waits for its end: at most the read it is in. The caller holds
// gReaderLock.
void JoinReader() {
  {
    std::lock_guard ahead(gAhead.lock);
    gAhead.quit = true;
  }
  PlatThreadJoin(&gReader);
}

// The mixer's pull, under gMixLock: what the reader has read, in order.
int32_t ReadRange(void*, int16_t* out, int32_t frames) {
  std::lock_guard hold(gAhead.lock);
  const int64_t n = std::min<int64_t>(frames, gAhead.count);
  RingSpans(gAhead.head, n, [&](int64_t slot, int64_t at, int64_t frames) {
    std::copy_n(&gAhead.ring[slot * 2], frames * 2, out + at * 2);
  });
  gAhead.head = (gAhead.head + n) % kRingFrames;
  gAhead.count -= n;
  if (n == 0) return gAhead.next >= gAhead.to ? 0 : kMixStreamWaiting;
  return static_cast<int32_t>(n);
}

}  // namespace

int32_t PlatCdTrackCount(char letter) { return static_cast<int32_t>(Disc(letter).size()); }

int32_t PlatCdReadToc(char letter, PlatCdTrackEntry* out, int32_t max) {
  const std::vector<Track> tracks = Disc(letter);
  const int32_t count = static_cast<int32_t>(tracks.size());
  for (int32_t i = 0; i < std::min(count, max); ++i)
    out[i] = PlatCdTrackEntry{tracks[i].audio, static_cast<int32_t>(tracks[i].frames)};
  return count;
}

bool PlatCdTrackInfo(char letter, int32_t track, bool* audio, int32_t* frames) {
  std::vector<Track> tracks = Disc(letter);
  if (track < 1 || track > static_cast<int32_t>(tracks.size())) return false;
  *audio = tracks[track - 1].audio;
  *frames = static_cast<int32_t>(tracks[track - 1].frames);
  return true;
}

bool PlatCdPlay(char letter, int32_t fromTrack, int32_t fromFrame, int32_t toTrack,
                int32_t toFrame) {
  std::vector<Track> tracks = Disc(letter);
  int32_t count = static_cast<int32_t>(tracks.size());
  if (!PlatSoundIsOpen() || fromTrack < 1 || fromTrack > count || !tracks[fromTrack - 1].audio)
    return false;
  int64_t end = tracks.back().firstFrame + tracks.back().frames;
  auto at = [&](int32_t track, int32_t frame) {
    if (track > count) return end;
    const Track& t = tracks[std::max(track, 1) - 1];
    return std::clamp<int64_t>(t.firstFrame + std::max(frame, 0), 0, end);
  };
  int64_t from = at(fromTrack, fromFrame), to = std::max(at(toTrack, toFrame), from);
  // The reader of an earlier range ends before the ring starts again.
  std::lock_guard play(gReaderLock);
  JoinReader();
  MixStream* stream = nullptr;
  {
    std::lock_guard hold(gMixLock);
    stream = gPlayer.stream;
  }
  if (!stream) stream = MixStreamCreate({ReadRange, nullptr, 2, 44100});
  if (!stream) return false;
  {
    std::lock_guard hold(gMixLock);
    gPlayer.stream = stream;
    gPlayer.tracks = tracks;
    gPlayer.from = from * kSamplesPerFrame;
    gPlayer.started = true;
    {
      std::lock_guard ahead(gAhead.lock);
      gAhead.tracks = std::move(tracks);
      gAhead.letter = letter;
      gAhead.next = from * kSamplesPerFrame;
      gAhead.to = to * kSamplesPerFrame;
      gAhead.head = gAhead.count = 0;
      gAhead.quit = false;
    }
    MixStreamSetGainsLocked(stream, gPlayer.gainLeft, gPlayer.gainRight);
    MixStreamResetLocked(stream, 0);
    MixStreamRunLocked(stream, true);
  }
  gReader = PlatThreadStart(ReaderMain);
  return true;
}

void PlatCdStop() {
  std::lock_guard hold(gMixLock);
  if (gPlayer.stream) MixStreamRunLocked(gPlayer.stream, false);
  // The reader ends at its next look at the ring; a stop never waits for the drive.
  std::lock_guard ahead(gAhead.lock);
  gAhead.quit = true;
}

void CdAudioRelease() {
  std::lock_guard hold(gReaderLock);
  JoinReader();
}

bool PlatCdIsPlaying() {
  MixStream* stream = nullptr;
  {
    std::lock_guard hold(gMixLock);
    stream = gPlayer.stream;
  }
  return stream && MixStreamIsRunning(stream) && !MixStreamDrained(stream);
}

bool PlatCdGetPosition(int32_t* track, int32_t* frame) {
  MixStream* stream = nullptr;
  {
    std::lock_guard hold(gMixLock);
    if (!gPlayer.started) return false;
    stream = gPlayer.stream;
  }
  int64_t played = static_cast<int64_t>(MixStreamPlayed(stream));
  std::lock_guard hold(gMixLock);
  int64_t f = (gPlayer.from + played) / kSamplesPerFrame;
  for (size_t i = 0; i < gPlayer.tracks.size(); ++i) {
    const Track& t = gPlayer.tracks[i];
    if (f < t.firstFrame + t.frames || i + 1 == gPlayer.tracks.size()) {
      *track = static_cast<int32_t>(i) + 1;
      *frame = static_cast<int32_t>(std::clamp<int64_t>(f - t.firstFrame, 0, t.frames));
      return true;
    }
  }
  return false;
}

void PlatCdSetVolume(uint32_t left, uint32_t right) {
  std::lock_guard hold(gMixLock);
  gPlayer.gainLeft = static_cast<int32_t>(std::min(left, 65535u) * 65536 / 65535);
  gPlayer.gainRight = static_cast<int32_t>(std::min(right, 65535u) * 65536 / 65535);
  if (gPlayer.stream) MixStreamSetGainsLocked(gPlayer.stream, gPlayer.gainLeft, gPlayer.gainRight);
}
