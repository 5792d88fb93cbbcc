/*
 * Finds a drive whose disc has audio tracks, plays a range of it and scales its volume by a set of
 * factors. CdPlay opens the drive if needed; CdPoll has to be called again and again to notice the
 * end of the range and either restart the loop or close. Fades are only started here and move on
 * with each call of VolStepCdFades. Play, stop and poll run under gCdLock, the factors and
 * controls under gCdFactorLock; where both are held, gCdLock is taken first.
 */
#include "sound/cd.h"

#include <algorithm>

#include "core/services/file.h"
#include "core/services/math.h"
#include "core/services/sjis.h"
#include "core/window/pacing.h"
#include "platform/plat_cdaudio.h"
#include "platform/plat_file.h"
#include "platform/plat_sys.h"

CdState gCd;
int32_t gCdDevice = -1;
int32_t gCdDrive = -1;
int32_t gCdUseFoundDrive;
int32_t gCdNeedMark;
int32_t gCdPlaying;
int32_t gCdEnabled = 1;
int32_t gCdLoop;
VolumeFactors gCdFactors;
std::atomic<int32_t> gCdStopRequest{0};
std::mutex gCdLock;
PlatWorkerMutex gCdFactorLock;

namespace {

constexpr int32_t kDriveCount = 26;
constexpr uint32_t kHaltSettleMs = 150;
constexpr uint32_t kControlFull = 65535;

char Letter(int32_t drive) { return static_cast<char>('A' + drive); }

// The open disc's table of contents, read in one look when the drive is opened: the questions
// asked of an open disc (its tracks, their kinds and lengths) never read the disc again.
int32_t gTocCount;
PlatCdTrackEntry gToc[kPlatCdTrackMax];

// Tracks count from 1 and the table from 0. A closed drive or a track outside the table gives
// null, which the callers turn into 0.
const PlatCdTrackEntry* TocEntry(int32_t track) {
  if (gCdDevice == -1 || track < 1 || track > std::min(gTocCount, kPlatCdTrackMax)) return nullptr;
  return &gToc[track - 1];
}

bool IsCdRom(int32_t drive) {
  return drive >= 0 && drive < kDriveCount &&
         PlatDriveGetType(Letter(drive)) == PlatDriveType::CdRom;
}

// False when no mark file is set, so no drive can then be taken by its mark.
bool HoldsMark(int32_t drive) { return gCd.markFile[0] && FileExistsOnDrive(drive, gCd.markFile); }

// Computed wide and held in range: a time may come from a script.
int32_t Frames(const CdTime& t) {
  // At 75 frames a second, 2:05 and 30 frames become 125 * 75 + 30 = 9405; ToMsf turns 9405 back
  // into 2, 5 and 30.
  return MathSat32((int64_t{t.minute} * 60 + t.second) * kPlatCdFramesPerSecond + t.frame);
}

void ToMsf(int32_t frames, int32_t* minutes, int32_t* seconds, int32_t* rest) {
  *minutes = frames / (60 * kPlatCdFramesPerSecond);
  *seconds = frames / kPlatCdFramesPerSecond % 60;
  *rest = frames % kPlatCdFramesPerSecond;
}

// Opens the drive and keeps it when its disc has media and an audio track.
bool Accept(int32_t drive) {
  // The drive has to count as open before the checks below, since they answer -1 or 0 for a closed
  // one. A refused disc is closed again and the drive forgotten.
  gCdDevice = CdOpenDrive(drive);
  if (gCdDevice == -1) return false;
  gCdDrive = drive;
  gTocCount = PlatCdReadToc(Letter(drive), gToc, kPlatCdTrackMax);
  if (CdIsMediaPresent() == 1 && CdCountOpenAudioTracks() > 0) return true;
  CdClose();
  gCdDrive = -1;
  return false;
}

bool PlayRange(const CdTime& from, const CdTime& to) {
  return PlatCdPlay(Letter(gCdDrive), from.track, Frames(from), to.track, Frames(to));
}

// With controls and fades allowed: the saved values scaled by the factors, or written back
// unchanged (scaled 0, the restore at a halt). The caller holds gCdFactorLock.
void VolApplyCd(int32_t scaled) {
  // Without controls or leave to fade the volume is never written, neither scaled nor restored.
  if (gCd.controlsCount == 0 || !gCd.fadesAllowed) return;
  for (int32_t i = 0; i < gCd.controlsCount; ++i) {
    const CdVolumeControl& c = gCd.controls[i];
    uint32_t left = scaled ? VolScaleLinear(c.saved[0], &gCdFactors) : c.saved[0];
    uint32_t right =
        c.channels == 2 ? (scaled ? VolScaleLinear(c.saved[1], &gCdFactors) : c.saved[1]) : left;
    PlatCdSetVolume(left, right);
  }
}

// Caller holds gCdLock.
void Stop(int32_t fadeMs) {
  // Drops a stop request left by an earlier fade, so it cannot end what plays next.
  gCdStopRequest.store(0);
  if (gCdDevice == -1 || !gCdPlaying) return;
  bool atOnce;
  {
    // The inner block releases gCdFactorLock before CdClose, which takes that lock itself.
    std::lock_guard hold(gCdFactorLock);
    atOnce = fadeMs == 0 || gCd.controlsCount == 0 || !gCd.fadesAllowed;
  }
  if (atOnce) {
    CdClose();
    return;
  }
  // The disc plays on while the fade runs. The end of the fade shows up as a stop request raised
  // by VolStepCdFades.
  std::lock_guard hold(gCdFactorLock);
  VolFadeToStop(&gCdFactors, std::min(fadeMs, kCdFadeMaxMs));
}

}  // namespace

void CdInit() {
  std::lock_guard hold(gCdLock);
  gCdDevice = -1;
  gCdDrive = -1;
  gCdPlaying = 0;
  gCdEnabled = 1;
  gCdStopRequest.store(0);
  gCdUseFoundDrive = 0;
  gCdNeedMark = 0;
  gCd.lastPoll = 0;
  std::lock_guard factors(gCdFactorLock);
  VolClearFactors(&gCdFactors);
  gCd.controlsKind = kCdControlsAux;
  gCd.controlsCount = 0;
}

void CdTerm() {
  std::lock_guard hold(gCdLock);
  CdClose();
}

void CdSetMarkFile(const char* name) {
  StrCopyLimit(gCd.markFile, name ? name : "", sizeof gCd.markFile);
  if (gCd.markFile[0]) FileSetExt(gCd.markFile, "env", sizeof gCd.markFile);
}

void CdSetVolumeMethod(int32_t method) { gCd.volumeMethod = method; }

void CdSetVolumeFades(int32_t flag) {
  std::lock_guard hold(gCdFactorLock);
  gCd.fadesAllowed = flag;
}

int32_t CdCountAudioTracks(int32_t* drive) {
  std::lock_guard hold(gCdLock);
  // A drive that was already open stays open, because CdClose would cut the music playing from it.
  bool wasOpen = gCdDevice != -1;
  CdOpen();
  int32_t count = gCdDevice != -1 ? CdCountOpenAudioTracks() : 0;
  if (drive) *drive = gCdDevice != -1 ? gCdDrive : -1;
  if (!wasOpen) CdClose();
  return count;
}

// The handle is the drive number plus 1, so drive 0 gives 1 and -1 stays free to mean closed.
int32_t CdOpenDrive(int32_t drive) { return IsCdRom(drive) ? drive + 1 : -1; }

void CdOpen() {
  if (gCdDevice != -1) return;
  bool accepted = false;
  // The search goes from strict to loose: the remembered drive if it holds the mark file, then
  // each drive with the mark, then, unless gCdNeedMark is set, each CD drive. With
  // gCdUseFoundDrive only the remembered drive is tried.
  if (!gCdUseFoundDrive) {
    if (gCdDrive != -1) {
      accepted = IsCdRom(gCdDrive) && HoldsMark(gCdDrive) && Accept(gCdDrive);
      if (!accepted) gCdDrive = -1;
      gCd.foundByMark = accepted ? 1 : 0;
    }
    for (int32_t d = 0; d < kDriveCount && !accepted && gCd.markFile[0]; ++d)
      if (IsCdRom(d) && HoldsMark(d) && Accept(d)) accepted = true, gCd.foundByMark = 1;
    for (int32_t d = 0; d < kDriveCount && !accepted && !gCdNeedMark; ++d)
      if (IsCdRom(d) && Accept(d)) accepted = true, gCd.foundByMark = 0;
  } else if (gCdDrive != -1) {
    accepted = Accept(gCdDrive);
  }
  if (accepted) VolOpenCdControls();
}

void CdClose() {
  if (gCdDevice == -1) return;
  // The order matters: CdHalt does nothing once gCdDevice is -1, and it needs controlsCount to
  // write the saved volumes back.
  CdHalt();
  gCdDevice = -1;
  std::lock_guard hold(gCdFactorLock);
  gCd.controlsCount = 0;
}

void CdHalt() {
  if (gCdDevice == -1 || !gCdPlaying) return;
  PlatCdStop();
  // The saved volumes return only after the stop and this pause; written sooner, they could make a
  // faded disc audible again.
  PlatSleepMs(kHaltSettleMs);
  gCdPlaying = 0;
  std::lock_guard hold(gCdFactorLock);
  VolApplyCd(0);
  VolClearFactors(&gCdFactors);
}

void CdPlay(const CdTime* start, const CdTime* loop, const CdTime* end, int32_t loopFlag,
            int32_t fadeMs, int32_t initial, int32_t target) {
  if (!start || !loop || !end) return;
  std::lock_guard hold(gCdLock);
  CdHalt();
  CdOpen();
  gCd.start = *start;
  gCd.end = *end;
  gCd.loopPoint = *loop;
  // An end on track 0 means the end of the start track. Its length comes from the table of
  // contents, which is why the drive is opened first. A loop point on track 0 means the start.
  if (end->track == 0) {
    int32_t m = 0, s = 0, f = 0, audio = 0;
    CdGetTrackLength(start->track, &m, &s, &f, &audio);
    gCd.end = CdTime{start->track, m, s, f};
  }
  if (loop->track == 0) gCd.loopPoint = *start;
  gCdLoop = loopFlag;
  if (gCdDevice == -1) return;
  // Set before the test of gCdEnabled, so a piece counts as playing even when the disc is kept
  // silent.
  gCdPlaying = 1;
  if (!gCdEnabled) return;
  int32_t fade = kVolMax;
  {
    // The volume is written before PlayRange, so the first sound already has the initial level.
    // The block ends before VolFadeCdFactor, which takes the same lock.
    std::lock_guard factors(gCdFactorLock);
    VolBeginPlay(&gCdFactors, initial);
    fade = gCdFactors.factor[kVolFactorFade];
    VolApplyCd(1);
  }
  PlayRange(gCd.start, gCd.end);
  if (target != fade) VolFadeCdFactor(kVolFactorFade, -1, target, fadeMs);
}

void CdStop(int32_t fadeMs) {
  std::lock_guard hold(gCdLock);
  Stop(fadeMs);
}

void CdPoll(int32_t intervalMs) {
  std::lock_guard hold(gCdLock);
  if (gCdDevice == -1 || !gCdPlaying || !gCdEnabled) return;
  int32_t now = gThreadClock.load();
  // The drive is asked for its mode at most once per interval.
  if (static_cast<uint32_t>(now - gCd.lastPoll) < static_cast<uint32_t>(intervalMs)) return;
  gCd.lastPoll = now;
  if (CdGetMode() != kCdModeStopped) return;
  if (gCdLoop) {
    // A repeat begins at the loop point, not at the start, so an opening before that point is
    // heard once.
    PlayRange(gCd.loopPoint, gCd.end);
  } else {
    CdClose();
  }
}

int32_t CdGetMode() {
  if (gCdDevice == -1) return kCdModeNotReady;
  return PlatCdIsPlaying() ? kCdModePlaying : kCdModeStopped;
}

int32_t CdIsMediaPresent() {
  if (gCdDevice == -1) return -1;
  return gTocCount > 0 ? 1 : 0;
}

int32_t CdGetTrackCount() {
  if (gCdDevice == -1) return -1;
  return gTocCount;
}

int32_t CdCountOpenAudioTracks() {
  int32_t count = 0;
  // A closed drive answers -1, so the loop does not run and the count is 0.
  const int32_t tracks = CdGetTrackCount();
  for (int32_t t = 1; t <= tracks; ++t) count += CdIsAudioTrack(t);
  return count;
}

int32_t CdIsAudioTrack(int32_t track) {
  const PlatCdTrackEntry* e = TocEntry(track);
  return e && e->audio ? 1 : 0;
}

int32_t CdGetTrackLength(int32_t track, int32_t* minutes, int32_t* seconds, int32_t* frames,
                         int32_t* isAudio) {
  *minutes = *seconds = *frames = *isAudio = 0;
  const PlatCdTrackEntry* e = TocEntry(track);
  if (!e) return 0;
  ToMsf(e->frames, minutes, seconds, frames);
  *isAudio = e->audio ? 1 : 0;
  return 1;
}

int32_t CdGetPosition(int32_t* track, int32_t* minute, int32_t* second, int32_t* frame) {
  *track = *minute = *second = *frame = 0;
  int32_t t = 0, f = 0;
  if (gCdDevice == -1 || !gCdPlaying || !PlatCdGetPosition(&t, &f)) return 0;
  *track = t;
  ToMsf(f, minute, second, frame);
  return 1;
}

void VolOpenCdControls() {
  std::lock_guard hold(gCdFactorLock);
  gCd.controlsKind = kCdControlsAux;
  gCd.controlsCount = 0;
  // The CD's sound has one control of its own in the mix; there are no auxiliary devices.
  if (VolFindControls()) gCd.controlsKind = kCdControlsMixer;
}

int32_t VolFindControls() {
  // A method outside 0 to 4 leaves no control. The volume is then never written, and a stop with a
  // fade closes the drive at once.
  if (gCd.volumeMethod < 0 || gCd.volumeMethod > 4) return 0;
  gCd.controls[0] = CdVolumeControl{2, {kControlFull, kControlFull}};
  gCd.controlsCount = 1;
  return 1;
}

void VolSetCdFactor(int32_t factor, int32_t value, int32_t apply) {
  std::lock_guard hold(gCdFactorLock);
  // The value is kept even when no disc is open; apply only decides whether it is written to the
  // controls now.
  if (!VolSetFactorValue(&gCdFactors, factor, value)) return;
  if (apply && gCd.controlsCount > 0 && gCdDevice != -1) VolApplyCd(1);
}

void VolFadeCdFactor(int32_t factor, int32_t from, int32_t to, int32_t ms) {
  std::lock_guard hold(gCdFactorLock);
  // Where fades are not allowed the factor jumps straight to its target.
  if (!gCd.fadesAllowed) {
    VolSetFactorValue(&gCdFactors, factor, to);
    return;
  }
  VolStartFade(&gCdFactors, factor, from, to, std::min(ms, kCdFadeMaxMs));
}

void VolStepCdFades() {
  std::lock_guard hold(gCdFactorLock);
  int32_t step = VolStepFactorFades(&gCdFactors);
  if (step & kVolStepChanged) VolApplyCd(1);
  // Only a flag is raised here: closing the drive belongs under gCdLock, and taking that while
  // holding gCdFactorLock would reverse the lock order.
  if (step & kVolStepStop) gCdStopRequest.store(kCdStopRequested);
}

int32_t VolIsCdFadingOut() {
  std::lock_guard hold(gCdFactorLock);
  return gCd.controlsCount > 0 && gCdDevice != -1 && gCd.fadesAllowed &&
                 VolIsFadingOutFactors(&gCdFactors)
             ? 1
             : 0;
}
