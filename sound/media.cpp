/*
 * Runs 64 MP3 channels that move between empty, loaded and running. MediaPlay is the way in: it
 * opens the decoder, fits the section to the file's length, sets the volume and starts the
 * channel. From then on two others act on it: the polling thread, through MediaPollPass, ends or
 * repeats passes, and MediaStepFades moves the volume and stops a channel faded out. All of them
 * meet in gMediaChannels under gMediaLock; the functions that take no lock themselves are the
 * building blocks called while it is held.
 */
#include "sound/media.h"

#include <algorithm>
#include <thread>

#include "core/services/sjis.h"
#include "core/window/pacing.h"
#include "platform/plat_sys.h"
#include "platform/plat_thread.h"
#include "sound/ds.h"

PlatWorkerMutex gMediaLock;
MediaChannel gMediaChannels[kMediaChannelCount];
std::atomic<int32_t> gMediaActive{0};

namespace {

constexpr int32_t kPassRanMs = 100;
constexpr int32_t kPassIdleMs = 300;
constexpr double kStartMargin = 1.0;  // a start this close to the end plays from 0

std::thread gMediaThread;
std::atomic<int32_t> gMediaThreadQuit{0};

bool ValidChannel(int32_t channel) { return channel >= 0 && channel < kMediaChannelCount; }

// Every change of state goes through here, so that the atomic copy MediaIsActive reads without the
// lock stays in step with the field used under it.
void SetState(MediaChannel* c, int32_t state) {
  c->state = state;
  c->shownRunning.store(state == kMediaRunning ? 1 : 0);
}

// A pass has ended: the last one stops the channel, any other goes back to the loop restart.
void EndOfPass(int32_t channel) {
  MediaChannel& c = gMediaChannels[channel];
  // With a count of 3 the first two ends lower it to 2 and 1 and seek back; the third finds 1 and
  // stops, so three passes are heard. A count of 0 or less is never lowered and repeats without
  // end.
  if (c.playCount == 1) {
    MediaStop(channel);
    return;
  }
  if (c.playCount > 0) --c.playCount;
  MediaSeek(channel, c.loopRestart);
}

void PollThread() {
  for (;;) {
    // The quit flag is read after the sleep, so the thread may take up to about 300 ms to notice
    // it, but no further pass begins once it is seen.
    PlatSleepMs(static_cast<uint32_t>(MediaPollPass()));
    if (gMediaThreadQuit.load()) return;
  }
}

}  // namespace

// Only forgets the decoder; closing it is up to MediaRelease, so a direct call is right only where
// no decoder is held, as in MediaInit.
void MediaClear(int32_t channel) {
  if (!ValidChannel(channel)) return;
  MediaChannel& c = gMediaChannels[channel];
  SetState(&c, kMediaEmpty);
  c.graph = nullptr;
  c.factors.factor[kVolFactorFade] = kVolMax;
  c.playCount = 0;
  c.path[0] = '\0';
}

void MediaRelease(int32_t channel) {
  if (!ValidChannel(channel)) return;
  PlatMp3Close(gMediaChannels[channel].graph);
  MediaClear(channel);
}

void MediaInit() {
  {
    std::lock_guard hold(gMediaLock);
    gMediaActive.store(0);
    for (int32_t ch = 0; ch < kMediaChannelCount; ++ch) {
      MediaChannel& c = gMediaChannels[ch];
      c.graph = nullptr;
      VolClearFactors(&c.factors);
      c.volume = 0;
      c.start = c.loopRestart = c.end = c.current = c.duration = 0.0;
      MediaClear(ch);
    }
  }
  // The flag is lowered before the thread starts, or the thread would leave after its first pass.
  // The channels are cleared by then, so that pass finds none to poll.
  gMediaThreadQuit.store(0);
  gMediaThread = PlatThreadStart(PollThread);
}

void MediaTerm() {
  {
    std::lock_guard hold(gMediaLock);
    for (int32_t ch = 0; ch < kMediaChannelCount; ++ch) {
      MediaStop(ch);
      MediaRelease(ch);
    }
    gMediaActive.store(0);
  }
  // The lock is given up before this point because the polling thread may be waiting for it inside
  // MediaPollPass and must get it to reach its quit test.
  SysStopThread(&gMediaThread, &gMediaThreadQuit);
}

bool MediaNeedsOpen(int32_t channel, const char* path) {
  const MediaChannel& c = gMediaChannels[channel];
  return !c.graph || StrCompare(c.path, path) != 0;
}

// Takes charge of `opened` on every path: it becomes the channel's decoder or is closed. A kept
// decoder is not halted here although the state becomes loaded, so MediaPlay calls MediaStop
// first.
int32_t MediaOpen(int32_t channel, const char* path, PlatMp3 opened) {
  if (!ValidChannel(channel) || !path) {
    PlatMp3Close(opened);
    return 0;
  }
  MediaChannel& c = gMediaChannels[channel];
  if (MediaNeedsOpen(channel, path)) {
    MediaRelease(channel);
    c.graph = opened ? opened : PlatMp3Open(path);
    if (!c.graph) {
      MediaRelease(channel);
      return 0;
    }
    c.duration = PlatMp3Duration(c.graph);
    StrCopyLimit(c.path, path, kMediaPathSize);
  } else {
    PlatMp3Close(opened);
  }
  SetState(&c, kMediaLoaded);
  return 1;
}

void MediaSeek(int32_t channel, double seconds) {
  if (ValidChannel(channel)) PlatMp3Seek(gMediaChannels[channel].graph, seconds);
}

// A channel that is not running reports 0, not the place where it stopped.
double MediaGetPosition(int32_t channel) {
  if (!ValidChannel(channel)) return 0.0;
  MediaChannel& c = gMediaChannels[channel];
  if (!c.graph || c.state != kMediaRunning) return 0.0;
  c.current = PlatMp3Position(c.graph);
  return c.current;
}

void MediaCheckStart(int32_t channel) {
  if (!ValidChannel(channel)) return;
  MediaChannel& c = gMediaChannels[channel];
  // The position is asked of the decoder, so this judges where the seek really landed. In a file
  // of 180 s a position of 179.5 goes back to 0, while exactly 179.0 stays. The return is to the
  // file's beginning, not to c.start.
  if (c.graph && PlatMp3Position(c.graph) > c.duration - kStartMargin) MediaSeek(channel, 0.0);
}

void MediaRun(int32_t channel) {
  if (!ValidChannel(channel)) return;
  MediaChannel& c = gMediaChannels[channel];
  // A running channel is left alone; it must pass through MediaStop or MediaOpen to be loaded
  // before it can start again.
  if (!c.graph || c.state != kMediaLoaded) return;
  MediaSeek(channel, c.start);
  MediaCheckStart(channel);
  PlatMp3Run(c.graph, true);
  SetState(&c, kMediaRunning);
}

void MediaStop(int32_t channel) {
  if (!ValidChannel(channel)) return;
  MediaChannel& c = gMediaChannels[channel];
  if (!c.graph) return;
  PlatMp3Run(c.graph, false);
  // A fade-out leaves the factor at 0. Restoring it and dropping the fade keeps the finished fade
  // from carrying over to the next play.
  c.factors.factor[kVolFactorFade] = kVolMax;
  c.factors.fade[kVolFactorFade] = kVolNoFade;
  SetState(&c, kMediaLoaded);
}

void MediaPollChannel(int32_t channel) {
  if (!ValidChannel(channel)) return;
  MediaChannel& c = gMediaChannels[channel];
  if (!c.graph || c.state != kMediaRunning) return;
  int32_t event = PlatMp3TakeEvent(c.graph);
  // Each event branch returns, so one poll ends at most one pass. Otherwise the file's end, which
  // is often the section's end too, could be counted twice and use up two passes.
  if (event == kPlatMp3Complete) {
    EndOfPass(channel);
    return;
  }
  if (event == kPlatMp3Error) {
    MediaStop(channel);
    return;
  }
  // The end is only noticed at a poll, so a pass can run past it by about the 100 ms between
  // polls.
  if (c.end > 0.0 && MediaGetPosition(channel) >= c.end) EndOfPass(channel);
}

int32_t MediaFindFree(int32_t group) {
  int32_t first = 0, last = 0;
  if (!DsGroupRange(group, &first, &last)) return -1;
  // A loaded channel counts as free although it still holds a decoder; MediaPlay keeps that
  // decoder for the same file and replaces it for another.
  for (int32_t ch = first; ch <= last; ++ch)
    if (!gMediaChannels[ch].graph || gMediaChannels[ch].state == kMediaLoaded) return ch;
  return -1;
}

void MediaPlay(int32_t channel, int32_t count, int32_t fadeMs, int32_t initial, int32_t target,
               double start, double loop, double end, const char* path) {
  // Opening scans the whole file for its length: done outside the lock, so the volume and poll
  // threads never wait for it. Only this thread opens and releases channels, so the channel
  // chosen stays as it was found.
  PlatMp3 opened = nullptr;
  bool needsOpen;
  {
    std::lock_guard hold(gMediaLock);
    if (channel == -1) channel = MediaFindFree(-1);
    if (!ValidChannel(channel) || !path) return;
    needsOpen = MediaNeedsOpen(channel, path);
    // The old sound ends here, before the slow opening. If the new file then fails to open, the
    // channel stays empty.
    if (needsOpen) {
      MediaStop(channel);
      MediaRelease(channel);
    }
  }
  if (needsOpen) {
    opened = PlatMp3Open(path);
    if (!opened) return;
  }
  std::lock_guard hold(gMediaLock);
  // Needed when the same file is kept: the channel was not stopped above and may still be running.
  MediaStop(channel);
  if (!MediaOpen(channel, path, opened)) return;
  MediaChannel& c = gMediaChannels[channel];
  c.playCount = count;
  double d = c.duration;
  // For a file of 120 s, start 10, loop 0 and end 200 give end 120, start 10 and loop restart 10.
  // A loop of 0 therefore means the start, not the file's beginning.
  c.end = end > 0.0 && end <= d ? end : d;
  // A start or loop restart at or past the end would jump past it at every poll.
  c.start = start > 0.0 && start <= d && start < c.end ? start : 0.0;
  c.loopRestart = loop > 0.0 && loop <= d && loop < c.end ? loop : c.start;
  // The initial volume reaches the decoder before it runs, so the first sound is not heard at the
  // level of an earlier play; the fade to the target begins after that.
  VolBeginPlay(&c.factors, initial);
  MediaApplyVolume(channel, kVolModeFactors);
  MediaRun(channel);
  // Set at once, since the polling thread may be in its idle sleep and would raise it only up to
  // 300 ms later.
  gMediaActive.store(1);
  VolFadeToTarget(&c.factors, target, fadeMs);
}

void MediaStopOrFade(int32_t channel, int32_t fadeMs) {
  if (!ValidChannel(channel)) return;
  std::lock_guard hold(gMediaLock);
  if (fadeMs == 0) {
    MediaStop(channel);
  } else {
    // The channel goes on running during the fade; MediaStepFades stops it when the factor reaches
    // 0.
    VolFadeToStop(&gMediaChannels[channel].factors, fadeMs);
  }
}

int32_t MediaIsActive(int32_t channel) {
  return ValidChannel(channel) ? gMediaChannels[channel].shownRunning.load() : 0;
}

double MediaGetPositionLocked(int32_t channel) {
  std::lock_guard hold(gMediaLock);
  return MediaGetPosition(channel);
}

void MediaSetPlayCount(int32_t channel, int32_t count) {
  if (!ValidChannel(channel)) return;
  std::lock_guard hold(gMediaLock);
  MediaChannel& c = gMediaChannels[channel];
  if (c.graph && c.state == kMediaRunning) c.playCount = count;
}

void MediaSetFactor(int32_t channel, int32_t factor, int32_t value, int32_t apply) {
  std::lock_guard hold(gMediaLock);
  if (!ValidChannel(channel)) return;
  if (VolSetFactorValue(&gMediaChannels[channel].factors, factor, value) && apply)
    MediaApplyVolume(channel, kVolModeFactors);
}

void MediaApplyVolume(int32_t channel, int32_t mode) {
  if (!ValidChannel(channel)) return;
  MediaChannel& c = gMediaChannels[channel];
  if (!c.graph) return;
  c.volume = VolAttenuation(&c.factors, mode);
  PlatMp3SetVolume(c.graph, c.volume);
}

void MediaFadeFactor(int32_t channel, int32_t factor, int32_t from, int32_t to, int32_t ms) {
  std::lock_guard hold(gMediaLock);
  if (ValidChannel(channel)) VolStartFade(&gMediaChannels[channel].factors, factor, from, to, ms);
}

void MediaStepFades() {
  std::lock_guard hold(gMediaLock);
  // The callbacks run with the lock held, so they must be functions that do not take it;
  // MediaStopOrFade here would lock a second time.
  VolStepOutputs(
      kMediaChannelCount, [](int32_t ch) { return &gMediaChannels[ch].factors; }, MediaApplyVolume,
      MediaStop);
}

int32_t MediaIsFadingOut(int32_t channel) {
  if (!ValidChannel(channel)) return 0;
  std::lock_guard hold(gMediaLock);
  const MediaChannel& c = gMediaChannels[channel];
  return c.graph && c.state == kMediaRunning && VolIsFadingOutFactors(&c.factors) ? 1 : 0;
}

int32_t MediaPollPass() {
  bool ran = false;
  {
    std::lock_guard hold(gMediaLock);
    for (int32_t ch = 0; ch < kMediaChannelCount; ++ch) {
      if (!gMediaChannels[ch].graph || gMediaChannels[ch].state != kMediaRunning) continue;
      // Set before the poll, so a channel that stops in this very pass still counts as active
      // until the next one.
      ran = true;
      MediaPollChannel(ch);
    }
  }
  gMediaActive.store(ran ? 1 : 0);
  return ran ? kPassRanMs : kPassIdleMs;
}
