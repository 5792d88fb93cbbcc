// The sound logic on the headless device: what BGM, PCM, sound effects and voices make the
// channels play, read back from the device's capture and compared with what the test works out.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstring>

#include "core/config/settings.h"
#include "core/config/sound.h"
#include "core/config/system.h"
#include "core/window/pacing.h"
#include "life/pacing.h"
#include "platform/headless/box_host.h"
#include "platform/plat_media_writer.h"
#include "platform/plat_sound.h"
#include "platform/plat_sys.h"
#include "sound/ds.h"
#include "sound/media.h"
#include "sound/sound.h"
#include "sound/texts.h"
#include "state/proc.h"
#include "tests/sound/sound_fixture.h"
#include "tests/support/sound_capture.h"

namespace {

constexpr int32_t kRate = 22050;  // the primary format: 22050 Hz, 16-bit stereo
constexpr int32_t kFormatStereo16 = 128;

// n stereo frames of one value on both channels.
std::vector<int16_t> Level(int32_t frames, int16_t value) {
  return std::vector<int16_t>(static_cast<size_t>(frames) * 2, value);
}

class SoundPlayTest : public SoundLogicTest {
 protected:
  void SetUp() override {
    SoundLogicTest::SetUp();
    char name[] = "/tmp/marrowline-play-XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    capture_ = name;
    ASSERT_TRUE(PlatSoundCaptureStart(capture_.c_str()));
    gDsFormatCode = kFormatStereo16;
    DsInit();
    ASSERT_EQ(gDsDevice.load(), 1);
    MediaInit();
    SysVolumeThreadStart();
  }
  void TearDown() override {
    Finish();
    std::remove(capture_.c_str());
    SoundLogicTest::TearDown();
  }
  Captured Finish() {
    SndStopAll();
    SysVolumeThreadStop();
    MediaTerm();
    DsTerm();
    return ReadCapture(capture_);
  }
  // Moves the virtual clock on; the streaming and volume threads run as it passes their times.
  static void Advance(int32_t ms) {
    for (int32_t t = 0; t < ms; t += 10) PlatClockStep(10);
  }
  // The left channel of the capture from frame `from` on.
  static std::vector<int32_t> Left(const Captured& c, int32_t from, int32_t frames) {
    std::vector<int32_t> out;
    for (int32_t i = from; i < from + frames; ++i) out.push_back(CapturedSample(c, i, 0));
    return out;
  }
  void Track(int32_t index, const char* file, const char* name, int32_t start = 0, int32_t loop = 0,
             int32_t end = 0) {
    gDsTracks[index] = DsTrackEntry{start, loop, end, {}, {}, 0, 0};
    std::strcpy(gDsTracks[index].file, file);
    std::strcpy(gDsTracks[index].name, name);
    gDsTrackEntries = std::max(gDsTrackEntries, index + 1);
  }

  std::string capture_;
};

TEST_F(SoundPlayTest, AnNwaBgmPlaysBitForBitAndLoops) {
  NwaSpec spec;
  spec.channels = 2;
  spec.blockUnits = 1024;
  for (int32_t i = 0; i < kRate / 2 * 2; ++i)
    spec.samples.push_back(static_cast<int16_t>((i / 2 % 16) * 8 * (i & 1 ? -1 : 1)));
  NwaFile file = NwaWrite(spec);
  ASSERT_EQ(file.decoded, spec.samples);
  Put("BGM/BGM01.NWA", file.bytes);
  Track(0, "BGM01", "TITLE");
  BgmPlay("TITLE", 0, 0, -1, 0);
  EXPECT_EQ(BgmIsPlaying(), 1);
  Advance(1600);
  Captured c = Finish();
  ASSERT_TRUE(c.ok);
  ASSERT_GE(c.data.size(), static_cast<size_t>(kRate) * 4 * 3 / 2);
  // Half a second of music, played three times over.
  for (int32_t i = 0; i < kRate * 3 / 2 * 2; ++i)
    ASSERT_EQ(CapturedSample(c, i / 2, i % 2), spec.samples[i % spec.samples.size()]) << i;
}

// A WAV piece is read at its start a ring ahead, past the file layer's first chunk, under the
// channel lock: that read takes none of its pauses, so the start moves no clock (a pause there
// reached the streaming or volume thread when one was due, which waited for the lock while the
// clock waited for it, and the run never ended). The piece plays as written through the refills.
TEST_F(SoundPlayTest, ALongWavPieceStartsWithoutAPauseAndPlaysAsWritten) {
  std::vector<int16_t> samples;
  for (int32_t i = 0; i < kRate * 2 * 10; ++i)
    samples.push_back(static_cast<int16_t>(i % 20000 + 1));
  WavSpec wav;
  wav.data = SoundPcm16(samples);
  ASSERT_GT(static_cast<int64_t>(wav.data.size()), int64_t{kDsRingMax});
  Put("BGM/LONG.WAV", WavWrite(wav));
  Track(0, "LONG", "TITLE");
  Advance(20);  // every thread has made its first pass and sleeps past the next millisecond
  const uint32_t before = PlatTickMs();
  BgmPlay("TITLE", 0, 0, -1, 0);
  EXPECT_EQ(PlatTickMs(), before);
  EXPECT_EQ(DsIsActive(0), 1);
  Advance(4000);
  Captured c = Finish();
  ASSERT_TRUE(c.ok);
  const int32_t frames = static_cast<int32_t>(c.data.size() / 4);
  int32_t first = 0;
  while (first < frames && CapturedSample(c, first, 0) == 0) ++first;
  ASSERT_LE(first + kRate * 3, frames);
  for (int32_t i = 0; i < kRate * 3 * 2; ++i)
    ASSERT_EQ(CapturedSample(c, first + i / 2, i % 2), samples[i]) << i;
}

TEST_F(SoundPlayTest, TheLoopingPieceThatPlaysIsNotStartedAgain) {
  NwaSpec a;
  a.samples = Level(kRate, 2000);
  Put("BGM/A.NWA", NwaWrite(a).bytes);
  Track(0, "A", "TITLE");
  BgmPlay("TITLE", 0, 0, -1, 0);
  Advance(500);
  int32_t position = DsGetPosition(0);
  BgmPlay("TITLE", 0, 0, -1, 0);
  EXPECT_TRUE(Reported("MPLAY(TITLE)", kTxtBgmAlreadyPlaying));
  EXPECT_EQ(DsGetPosition(0), position);
  // Once-only, it starts again from the beginning.
  BgmPlay("TITLE", 1, 0, -1, 0);
  EXPECT_EQ(DsGetPosition(0), 0);
  EXPECT_EQ(BgmIsPlaying(), 1);
  // A loop count of 2 on looping music: this pass and two more, then the channel ends.
  BgmPlay("TITLE", 0, 0, -1, 0);
  Advance(300);
  BgmSetLoop(2);
  Advance(2500);
  EXPECT_EQ(BgmIsPlaying(), 1);
  Advance(600);
  EXPECT_EQ(BgmIsPlaying(), 0);
}

TEST_F(SoundPlayTest, AnMp3BgmPlaysPausesAndResumesInSeconds) {
  MakeHostDir("BGM");
  ASSERT_TRUE(PlatWriteMp3(Host("BGM/SONG.MP3").c_str(), Level(kRate * 3, 3000).data(), kRate * 3,
                           2, kRate));
  Track(0, "SONG", "MUSIC");
  BgmPlay("MUSIC", 0, 0, -1, 0);
  EXPECT_EQ(gBgmRequests.current.requestKind, kSndKindMp3);
  EXPECT_EQ(gBgmRequests.current.extra, 1);
  EXPECT_EQ(MediaIsActive(0), 1);
  EXPECT_EQ(BgmIsPlaying(), 1);
  Advance(1000);
  EXPECT_NEAR(BgmGetPositionMs(), 1000, 150);
  BgmPause();
  EXPECT_EQ(BgmIsPlaying(), 0);
  const double paused = gBgmRequests.paused.pausedSeconds;
  EXPECT_NEAR(paused, 1.0, 0.15);
  BgmResume();
  EXPECT_EQ(MediaIsActive(0), 1);
  EXPECT_EQ(gBgmRequests.current.startSeconds, paused);
  // The paused piece comes back by its own kind while a WAV piece is the current request.
  WavSpec wav;
  wav.data = SoundPcm16(Level(kRate, 500));
  Put("BGM/STEP.WAV", WavWrite(wav));
  Track(1, "STEP", "STEP");
  BgmPause();
  BgmPlay("STEP", 0, 0, -1, 0);
  EXPECT_EQ(DsIsActive(0), 1);
  BgmResume();
  EXPECT_EQ(MediaIsActive(0), 1);
  EXPECT_EQ(DsIsActive(0), 0);
  EXPECT_EQ(gBgmRequests.current.requestKind, kSndKindMp3);
  Advance(300);
  Captured c = Finish();
  EXPECT_NEAR(CapturedSample(c, c.data.size() / 4 - 100, 0), 3000, 150);
}

TEST_F(SoundPlayTest, ACrossFadeFadesTheOldPieceOutWhileTheNewOnePlays) {
  NwaSpec a;
  a.samples = Level(kRate, 4000);
  Put("BGM/A.NWA", NwaWrite(a).bytes);
  WavSpec b;
  b.data = SoundPcm16(Level(kRate, 1000));
  Put("BGM/B.WAV", WavWrite(b));
  Track(0, "A", "FIRST");
  Track(1, "B", "SECOND");
  BgmPlay("FIRST", 0, 0, -1, 0);
  Advance(1000);
  EXPECT_EQ(gBgmChannel, 0);
  BgmPlay("SECOND", 0, 0, -1, 2000);
  EXPECT_EQ(gBgmChannel, 1);
  EXPECT_EQ(BgmIsFadingOut(), 0);  // the new piece is not the one fading
  EXPECT_EQ(DsIsFadingOut(0), 1);
  Advance(2400);
  EXPECT_EQ(DsIsActive(0), 0);
  EXPECT_EQ(DsIsActive(1), 1);
  Captured c = Finish();
  // The first piece alone, then both, the first fading, then the second alone.
  EXPECT_EQ(Left(c, 0, kRate * 9 / 10), std::vector<int32_t>(kRate * 9 / 10, 4000));
  int32_t previous = 5001;
  for (int32_t ms = 1000; ms < 3000; ms += 50) {
    int32_t v = CapturedSample(c, ms * kRate / 1000, 0);
    EXPECT_LE(v, previous) << ms;
    EXPECT_GE(v, 1000) << ms;
    previous = v;
  }
  EXPECT_GT(CapturedSample(c, 1050 * kRate / 1000, 0), 4000);
  EXPECT_LT(CapturedSample(c, 2800 * kRate / 1000, 0), 1200);
  EXPECT_EQ(Left(c, 3100 * kRate / 1000, kRate / 4), std::vector<int32_t>(kRate / 4, 1000));
}

TEST_F(SoundPlayTest, AVoiceDucksTheBgmAndTheBgmComesBack) {
  NwaSpec bgm;
  bgm.samples = Level(kRate, 10000);
  Put("BGM/A.NWA", NwaWrite(bgm).bytes);
  Track(0, "A", "TITLE");
  // A silent voice of one block.
  Put("KOE/Z0000.KOE", KoeWrite({KoeVoice{7, {std::vector<uint8_t>(1024, 128)}}}, 0));
  BgmPlay("TITLE", 0, 0, -1, 0);
  Advance(200);
  KoePlay(7, -1);
  EXPECT_EQ(gBgmDuckVolume, 140);
  Advance(1300);
  BgmSetDucking(255, 500);
  Advance(800);
  Captured c = Finish();
  // 140 of 255 is 1353 hundredths of a decibel down.
  const int32_t ducked = static_cast<int32_t>(std::lround(10000 * std::pow(10.0, -1353 / 2000.0)));
  int32_t low = CapturedSample(c, 1400 * kRate / 1000, 0);
  EXPECT_NEAR(low, ducked, 25);
  EXPECT_EQ(CapturedSample(c, 100 * kRate / 1000, 0), 10000);
  EXPECT_EQ(CapturedSample(c, 2250 * kRate / 1000, 0), 10000);
}

TEST_F(SoundPlayTest, NoDuckingWithTheSwitchOffOrNoBgm) {
  NwaSpec bgm;
  bgm.samples = Level(kRate, 10000);
  Put("BGM/A.NWA", NwaWrite(bgm).bytes);
  Track(0, "A", "TITLE");
  Put("KOE/Z0000.KOE", KoeWrite({KoeVoice{7, {std::vector<uint8_t>(1024, 128)}}}, 0));
  KoePlay(7, -1);
  EXPECT_EQ(gBgmDuckVolume, 255);  // no BGM plays
  gKoeDuckEnabled = 0;
  BgmPlay("TITLE", 0, 0, -1, 0);
  Advance(100);
  // A voice that does not duck restarts the voice-end wait and leaves the un-ducking timer be.
  gVoiceBgmRestore.state = gVoiceWaitEnd.state = 2;
  KoePlay(7, -1);
  EXPECT_EQ(gBgmDuckVolume, 255);
  EXPECT_EQ(gVoiceWaitEnd.state, 0);
  EXPECT_EQ(gVoiceBgmRestore.state, 2);
  Advance(1200);
  Captured c = Finish();
  EXPECT_EQ(CapturedSample(c, 1200 * kRate / 1000, 0), 10000);
}

TEST_F(SoundPlayTest, EffectsRotateOverTheirGroupsChannels) {
  WavSpec wav;
  wav.data = SoundPcm16(Level(kRate, 100));
  Put("WAV/HIT.WAV", WavWrite(wav));
  std::strcpy(gSeNames[1], "HIT");
  SeLoadAll();
  const int32_t channels[] = {4, 8, 12, 16, 4};
  for (int32_t ch : channels) {
    SePlay(1);
    EXPECT_EQ(DsIsActive(ch), 1) << ch;
  }
  // The effect's own source stays loaded when its channels stop.
  SeStopAll();
  EXPECT_EQ(DsIsActive(4), 0);
  EXPECT_GT(gSeWaves[1].dataBytes, 0);
  // An effect without a file takes its turn and plays nothing.
  SePlay(5);
  EXPECT_EQ(gSeNowNumbers[5], 5);
  EXPECT_EQ(DsIsActive(8), 0);
}

TEST_F(SoundPlayTest, OverlappingPlaysOfALongEffectKeepTheirOwnPlace) {
  // Ten seconds: longer than a ring, so each channel reads it piece by piece.
  std::vector<int16_t> samples;
  for (int32_t i = 0; i < kRate * 10; ++i) {
    int16_t v = static_cast<int16_t>(i % 2000 + 1);
    samples.push_back(v);
    samples.push_back(v);
  }
  WavSpec wav;
  wav.data = SoundPcm16(samples);
  Put("WAV/LONG.WAV", WavWrite(wav));
  std::strcpy(gSeNames[0], "LONG");
  SeLoadAll();
  SePlay(0);  // channel 3
  Advance(1000);
  SePlay(4);  // the same group, channel 7: effect 4 is not loaded, nothing plays
  SePlay(0);  // channel 11
  Advance(10100);
  Captured c = Finish();
  // Loading the effects took the clock a little on: the first play begins where sound begins.
  int32_t first = 0;
  while (first < kRate && CapturedSample(c, first, 0) == 0) ++first;
  ASSERT_LT(first, kRate / 10);
  auto alone = [&](int32_t f) { return int32_t{samples[2 * (f - first)]}; };
  int32_t second = -1;
  for (int32_t f = first + kRate * 99 / 100; f < first + kRate * 102 / 100 && second < 0; ++f)
    if (CapturedSample(c, f, 0) != alone(f)) second = f;
  ASSERT_GT(second, 0);
  for (int32_t f = first; f < second; f += 7) ASSERT_EQ(CapturedSample(c, f, 0), alone(f)) << f;
  for (int32_t f = second; f < first + kRate * 10; f += 37)
    ASSERT_EQ(CapturedSample(c, f, 0), alone(f) + samples[2 * (f - second)]) << f;
}

TEST_F(SoundPlayTest, WaitingForALoopingPcmEndsAfterItsPass) {
  WavSpec wav;
  wav.data = SoundPcm16(Level(kRate / 2, 300));
  Put("WAV/LOOP.WAV", WavWrite(wav));
  PcmPlay(5, "LOOP", 0, 0, 0);
  Advance(700);
  EXPECT_EQ(PcmIsPlaying(5), 1);
  ProcSet1(ProcPcmWait, 5);
  int32_t ms = 0;
  while (gProc.code == ProcPcmWait && ms < 5000) {
    PcmWaitEndProcess(5);
    Advance(50);
    ms += 50;
  }
  EXPECT_EQ(gProc.code, ProcScript);
  EXPECT_GE(ms, 200);  // the rest of the second pass
  EXPECT_LE(ms, 700);
  EXPECT_EQ(gPcmRequests[5].current.playCount, 1);
}

TEST_F(SoundPlayTest, GeneralPcmTakesTheFreeChannelsOfItsGroup) {
  WavSpec wav;
  wav.data = SoundPcm16(Level(kRate, 1));
  Put("WAV/SHOT.WAV", WavWrite(wav));
  for (int32_t n = 0; n < 8; ++n) PcmPlay(-1, "SHOT", 0, 0, 0);
  for (int32_t ch = 48; ch < 56; ++ch) EXPECT_EQ(DsIsActive(ch), 1) << ch;
  EXPECT_STREQ(gPcmNowNames[16 + 7], "SHOT");
  PcmPlay(-1, "SHOT", 0, 0, 0);  // a ninth: no channel, nothing shown
  EXPECT_EQ(PlatBoxLogCount(), 0);
  PcmPlay(3, "SHOT", 0, 0, 0);
  EXPECT_EQ(DsIsActive(35), 1);
  PcmStop(-2, 1000);
  Advance(1300);
  EXPECT_EQ(DsIsActive(35), 0);
  EXPECT_EQ(DsIsActive(50), 1);
  PcmStop(-3, 0);
  EXPECT_EQ(DsIsActive(50), 0);
}

TEST_F(SoundPlayTest, PauseResumeAndReplayPlayFromTheirOwnPlaces) {
  std::vector<int16_t> ramp;
  for (int32_t i = 0; i < kRate * 4; ++i)
    ramp.insert(ramp.end(), 2, static_cast<int16_t>(i % 30000));
  WavSpec wav;
  wav.data = SoundPcm16(ramp);
  Put("WAV/RAMP.WAV", WavWrite(wav));
  // Replay after a stop: the last request from its start, no fade.
  PcmPlay(2, "RAMP", 1, 0, 0);
  Advance(500);
  int32_t early = DsGetPosition(34);
  PcmStop(2, 0);
  PcmReplay(2);
  EXPECT_EQ(PcmIsPlaying(2), 1);
  EXPECT_EQ(gPcmRequests[2].current.startBytes, -1);
  Advance(200);
  EXPECT_LT(DsGetPosition(34), early);
  // Pause, then resume twice: each resume plays from the paused place.
  Advance(800);
  int32_t position = DsGetPosition(34);
  PcmPause(2);
  EXPECT_EQ(PcmIsPlaying(2), 0);
  EXPECT_EQ(gPcmRequests[2].paused.pausedBytes, position);
  EXPECT_NEAR(position, kRate * 4, kRate * 4 / 4);
  for (int32_t again = 0; again < 2; ++again) {
    PcmResume(2);
    EXPECT_EQ(PcmIsPlaying(2), 1);
    EXPECT_EQ(gPcmRequests[2].current.startBytes, position);
    Advance(200);
    EXPECT_GT(DsGetPosition(34), position);
    PcmStop(2, 0);
  }
}

TEST_F(SoundPlayTest, AResumePlaysThePausedRequestByItsOwnKind) {
  WavSpec wav;
  wav.data = SoundPcm16(Level(kRate, 700));
  Put("WAV/STEP.WAV", WavWrite(wav));
  PcmPlay(1, "STEP", 0, 0, 0);
  Advance(300);
  PcmPause(1);
  // The line's current request is now an MP3 one; the paused WAV request still resumes as WAV.
  SndSetMp3Request(&gPcmRequests[1], nullptr, nullptr, "OTHER", 5, 27, 0, -1.0, -1.0, -1.0,
                   kSndCategoryPcm, 0);
  PcmResume(1);
  EXPECT_EQ(DsIsActive(33), 1);
  EXPECT_EQ(gPcmRequests[1].current.requestKind, kSndKindWave);
  EXPECT_STREQ(gPcmRequests[1].current.fileName, "STEP");
  // The same for a replay of a WAV request while an MP3 request is current.
  PcmStop(1, 0);
  gPcmRequests[1].current.requestKind = kSndKindMp3;
  PcmReplay(1);
  EXPECT_EQ(DsIsActive(33), 1);
}

TEST_F(SoundPlayTest, AVoicesLipSyncBitsFollowItWhilePlaying) {
  std::vector<std::vector<uint8_t>> blocks(22, std::vector<uint8_t>(1024, 128));  // ~1 s
  Put("KOE/Z0001.KOE", KoeWrite({KoeVoice{23, blocks}}, 0));
  Put("DAT/LIP.DAT", LipSyncWrite({{100023, {0x05}}, {100024, {0xFF}}}));
  std::strcpy(gIniKoeSyncFileName, "LIP.DAT");
  KoeSyncInit();
  KoeSyncLoad();
  KoePlay(100023, -1);
  EXPECT_EQ(KoeIsPlaying(), 1);
  const int32_t start = gThreadClock.load();
  std::vector<int32_t> bits;
  for (int32_t k = 0; k < 18; ++k) {
    Advance(100);
    int32_t bit = KoeSyncGetBit();
    bits.push_back(bit);
    int32_t j = (gThreadClock.load() - start) / 92;
    if (KoeIsPlaying() && j < 8) {
      EXPECT_EQ(bit, (0x05 >> j) & 1) << k;
    }
  }
  EXPECT_EQ(bits.back(), 2);  // the voice has ended
  EXPECT_EQ(KoeIsPlaying(), 0);
}

TEST_F(SoundPlayTest, ALooseVoiceStreamsOnChannelTwo) {
  gFoldNames[kFoldKoe].mode = 0;
  gIniKoeFileMod = 0;
  WavSpec wav;
  wav.channels = 1;
  wav.data = SoundPcm16(std::vector<int16_t>(kRate, 500));
  Put("KOE/012/Z0120034.WAV", WavWrite(wav));
  KoePlay(120034, -1);
  EXPECT_EQ(DsIsActive(2), 1);
  EXPECT_EQ(gKoeActive, 1);
  ProcSet(ProcKoeWait, nullptr);
  KoeWaitEndProcess();
  EXPECT_EQ(gProc.code, ProcKoeWait);
  Advance(1300);
  KoeWaitEndProcess();
  EXPECT_EQ(gProc.code, ProcScript);
  KoePlay(120034, -1);
  KoeStop();
  EXPECT_EQ(DsIsActive(2), 0);
  EXPECT_EQ(gKoeActive, 0);
}

TEST_F(SoundPlayTest, TheVolumeFormsFadeTheLinesOnTheThreadClock) {
  WavSpec wav;
  wav.data = SoundPcm16(Level(kRate, 8000));
  Put("WAV/TONE.WAV", WavWrite(wav));
  PcmPlay(0, "TONE", 0, 0, 0);
  Advance(300);
  PcmSetVolume(0, 0, 1000);
  Advance(1300);
  EXPECT_EQ(PcmIsPlaying(0), 1);  // a request volume of 0 stops nothing
  PcmSetVolume(0, 255, 0);
  Advance(200);
  PcmStop(0, 500);
  EXPECT_EQ(PcmIsFadingOut(0), 1);
  Advance(700);
  EXPECT_EQ(PcmIsPlaying(0), 0);
  Captured c = Finish();
  EXPECT_EQ(CapturedSample(c, 200 * kRate / 1000, 0), 8000);
  EXPECT_EQ(CapturedSample(c, 1500 * kRate / 1000, 0), 0);
  EXPECT_EQ(CapturedSample(c, 1750 * kRate / 1000, 0), 8000);
}

}  // namespace
