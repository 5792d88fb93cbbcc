// The sound channels on the headless device: sections, rings, refills, positions and stops, with
// what the device played compared sample for sample with what the test works out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/services/mem.h"
#include "platform/plat_sound.h"
#include "platform/plat_sys.h"
#include "sound/ds.h"
#include "tests/support/sound_capture.h"

namespace {

// Each test opens the device in the format of its source, so captured samples can be compared with
// the source values directly, with no conversion between them.
constexpr int32_t kMono16At22050 = 64;
constexpr int32_t kStereo16At22050 = 128;
constexpr int32_t kMono8At22050 = 16;

// A recognisable 16-bit value for every unit, never 0; two of them never clip.
int16_t UnitValue(int32_t i) { return static_cast<int16_t>(int64_t{i} * 7919 % 15000 + 1000); }

// Joins a capture file, the device and up to four sources. A test calls Start, attaches and plays
// sources while stepping the clock, then calls Stop to get what was heard.
class DsTest : public SoundCapture {
 protected:
  // TearDown frees the four slots whether or not a test filled them, so they must be in a cleared
  // state from the start.
  void SetUp() override {
    for (WaveSource& w : sources_) WaveClear(&w);
  }
  void TearDown() override {
    // Channels may still be reading the sources, so they are closed before the sources are freed.
    // After a test's own Stop this is a repeated DsTerm, which must do no harm.
    DsTerm();
    for (WaveSource& w : sources_) WaveFree(&w);
    SoundCapture::TearDown();
  }

  // Opens the channels with the device at a primary format code, capturing what it plays.
  void Start(int32_t code) {
    char name[] = "/tmp/marrowline-ds-XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    // mkstemp is used for its unique name; the capture opens the file by path.
    close(fd);
    path_ = name;
    ASSERT_TRUE(PlatSoundCaptureStart(path_.c_str()));
    // The code is written directly because DsSetFormat stores nothing without a device, and it
    // must be in place before DsInit opens one.
    gDsFormatCode = code;
    DsInit();
    ASSERT_EQ(gDsDevice.load(), 1);
  }
  Captured Stop() {
    // The device is closed before the file is read and deleted, so nothing is being added to the
    // capture any more.
    DsTerm();
    Captured c = ReadCapture(path_);
    std::remove(path_.c_str());
    EXPECT_TRUE(c.ok);
    return c;
  }

  // A resident source of `units` 16-bit (or 8-bit) units holding UnitValue (or its high byte).
  WaveSource* Source(int32_t slot, int32_t units, int32_t channels, int32_t bits,
                     int32_t rate = 22050) {
    // Units count single samples, not frames: 22050 units of 16-bit stereo are 44100 bytes, 11025
    // frames and half a second at 22050 Hz.
    int32_t bytes = units * bits / 8;
    MemBlock block{nullptr, nullptr};
    EXPECT_TRUE(MemAlloc(&block.handle, &block.data, bytes, "TESTWAVE"));
    auto* p = static_cast<uint8_t*>(block.data);
    for (int32_t i = 0; i < units; ++i) {
      if (bits == 16) {
        p[2 * i] = static_cast<uint8_t>(UnitValue(i));
        p[2 * i + 1] = static_cast<uint8_t>(UnitValue(i) >> 8);
      } else {
        // The high byte of a unit value lies between 3 and 62, and the set low bit keeps it odd,
        // so sound is never mistaken for the 8-bit silence 0x80.
        p[i] = static_cast<uint8_t>(UnitValue(i) >> 8 | 1);
      }
    }
    WaveAttachPcm(&sources_[slot], block, units / channels, bytes, channels, bits, rate);
    return &sources_[slot];
  }

  std::string path_;
  WaveSource sources_[4];
};

// What a section plays, unit after unit: the first pass, then the loop section count - 1 more
// times (count 0: until `units` are there), then silence.
std::vector<int32_t> Expected(const WaveSource* w, int32_t start, int32_t loop, int32_t end,
                              int32_t count, int32_t units) {
  // Positions are in units. For start 1000, loop 2000, end 10000 and count 0 this gives 9000 units
  // for the first pass, then 8000 for each further one until enough are there.
  std::vector<int32_t> out;
  auto value = [w](int32_t i) {
    return w->bits == 16 ? int32_t{UnitValue(i)} : (UnitValue(i) >> 8 | 1);
  };
  for (int32_t i = start; i < end && static_cast<int32_t>(out.size()) < units; ++i)
    out.push_back(value(i));
  // With count 0 the loop section must not be empty: a pass that adds nothing would repeat without
  // end. The test of the zero-length loop therefore passes count 1.
  for (int32_t pass = 1; (count == 0 || pass < count) && static_cast<int32_t>(out.size()) < units;
       ++pass)
    for (int32_t i = loop; i < end && static_cast<int32_t>(out.size()) < units; ++i)
      out.push_back(value(i));
  while (static_cast<int32_t>(out.size()) < units) out.push_back(w->bits == 16 ? 0 : 0x80);
  return out;
}

// The first unit where two sequences differ, -1 when they are equal.
int32_t FirstDifference(const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) return static_cast<int32_t>(i);
  // When one sequence is the beginning of the other, the answer is the length of the shorter one,
  // the first place without a partner.
  return a.size() == b.size() ? -1 : static_cast<int32_t>(std::min(a.size(), b.size()));
}

// Puts the captured channels back into the interleaved order of the source: in stereo, unit 5 is
// frame 2, channel 1.
std::vector<int32_t> Units(const Captured& c, int32_t units) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < units; ++i)
    out.push_back(CapturedSample(c, i / c.format.channels, i % c.format.channels));
  return out;
}

TEST_F(DsTest, SectionsArePlayedAsTheirBytesAndPassesSay) {
  // The offsets given to DsPlay are bytes, the wanted ones units, so at 16 bits 2000 becomes 1000.
  // An offset past the end falls back: a loop of 30000 bytes in a 20000-byte source becomes the
  // start, and a start of 30000 with end 8000 becomes 0.
  struct Case {
    const char* name;
    int32_t units, channels;
    int32_t start, loop, end, count;  // bytes as the sound logic gives them
    int32_t wantStart, wantLoop, wantEnd;
  } cases[] = {
      // End 0 means the whole source; 4000 bytes are unit 2000.
      {"loops from the restart", 10000, 1, 2000, 4000, 0, 0, 1000, 2000, 10000},
      {"restart beyond the end is the start", 10000, 1, 2000, 30000, 0, 0, 1000, 1000, 10000},
      {"start beyond the end is 0", 10000, 1, 30000, 0, 8000, 0, 0, 0, 4000},
      {"three passes of a ring-sized sound", 22050, 2, 0, 0, 0, 3, 0, 0, 22050},
      {"three passes of a short sound", 2206, 2, 0, 0, 0, 3, 0, 0, 2206},
      {"short first pass and loop", 3000, 1, 0, 2000, 0, 0, 0, 1000, 3000},
      {"once", 3000, 2, 400, -1, 0, 1, 200, 200, 3000},
      {"a section longer than the ring", 500000, 1, 0, 0, 0, 1, 0, 0, 500000},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Start(k.channels == 2 ? kStereo16At22050 : kMono16At22050);
    WaveSource* w = Source(0, k.units, k.channels, 16);
    ASSERT_EQ(DsAttachWave(3, w), 3);
    DsPlay(3, k.start, k.loop, k.end, k.count, 0, -1, 255);
    // 188 steps of 16 ms make 3008 ms, which gives 66326 frames in the length check below. The
    // 500000-unit section lasts over 22 seconds, so just its beginning is heard.
    for (int32_t t = 0; t < 3000; t += 16) PlatClockStep(16);
    Captured c = Stop();
    int32_t units = static_cast<int32_t>(c.data.size() / 2);
    ASSERT_EQ(units, 3008 * 22050 / 1000 * k.channels);
    EXPECT_EQ(FirstDifference(Units(c, units),
                              Expected(w, k.wantStart, k.wantLoop, k.wantEnd, k.count, units)),
              -1);
    // The next case fills the same slot again. Stop has already closed the channel that read from
    // it.
    WaveFree(w);
  }
}

TEST_F(DsTest, PositionsFollowThePlayCursorThroughTheLoop) {
  Start(kMono16At22050);
  WaveSource* w = Source(0, 10000, 1, 16);
  ASSERT_EQ(DsAttachWave(5, w), 5);
  DsPlay(5, 2000, 4000, 0, 0, 0, -1, 255);  // units 1000..10000, then 2000..10000
  struct Step {
    int32_t ms;
    int32_t units;  // played since the start
  } steps[] = {{100, 2205}, {300, 6615}, {410, 9040}, {1000, 22050}, {2000, 44100}};
  // Steps hold times since the start, so the clock moves by the difference to the previous one.
  int32_t at = 0;
  for (const Step& s : steps) {
    PlatClockStep(static_cast<uint32_t>(s.ms - at));
    at = s.ms;
    DsStreamPass();  // positions are those of the last pass
    int32_t want = 1000 + s.units;
    // At 410 ms 9040 units have played: 1000 + 9040 is 40 past the end, so the cursor stands at
    // unit 2040, byte 4080.
    if (want >= 10000) want = 2000 + (want - 10000) % 8000;
    EXPECT_EQ(DsGetPosition(5), want * 2) << s.ms;
    // The time is that of the place in the source, not the time played: at 300 ms the cursor is at
    // unit 7615, which is 345 ms.
    EXPECT_EQ(DsGetPositionMs(5), want % 22050 * 1000 / 22050 + want / 22050 * 1000) << s.ms;
    EXPECT_EQ(DsIsActive(5), 1);
  }
  int32_t channels = 0, bits = 0, rate = 0;
  ASSERT_EQ(DsGetFormat(5, &channels, &bits, &rate), 1);
  // Three values in one number: 1 channel, 16 bits and 22 for 22050 Hz.
  EXPECT_EQ(channels * 100000 + bits * 1000 + rate / 1000, 116022);
  DsStopChannelLocked(5);
  EXPECT_EQ(DsIsActive(5), 0);
  EXPECT_EQ(DsGetPosition(5), 0);
  EXPECT_EQ(DsGetFormat(5, &channels, &bits, &rate), 0);
  Stop();
}

TEST_F(DsTest, ALoopCountOfOneMakesThePresentPassTheLast) {
  Start(kMono16At22050);
  WaveSource* w = Source(0, 11025, 1, 16);  // half a second, ring-sized: it loops by itself
  ASSERT_EQ(DsAttachWave(4, w), 4);
  DsPlay(4, 0, 0, 0, 0, 0, -1, 255);
  for (int32_t t = 0; t < 700; t += 10) PlatClockStep(10);  // in the second pass
  // A pass lasts 500 ms, so at 700 ms the second is under way. It must be played to its end at
  // 1000 ms, not cut off, which makes two passes in all.
  DsSetLoopCount(4, 1);
  for (int32_t t = 0; t < 2000; t += 10) PlatClockStep(10);
  EXPECT_EQ(DsIsActive(4), 0);
  Captured c = Stop();
  EXPECT_EQ(FirstDifference(Units(c, 44100), Expected(w, 0, 0, 11025, 2, 44100)), -1);
}

TEST_F(DsTest, ChannelCodesChooseFreeChannelsOfTheirGroup) {
  Start(kStereo16At22050);
  WaveSource* w = Source(0, 22050, 2, 16);
  for (int32_t ch = 40; ch <= 47; ++ch) {
    // Attaching alone does not take a channel; the play does. That is why each attach in this loop
    // moves on to the next number and the ninth finds none.
    ASSERT_EQ(DsAttachWave(kDsGroupPcmHigh, w), ch);
    DsPlay(ch, 0, 0, 0, 0, 0, -1, 255);
  }
  EXPECT_EQ(DsAttachWave(kDsGroupPcmHigh, w), kDsNoChannel);
  EXPECT_EQ(DsAttachWave(kDsGroupPcmLow, w), 32);
  EXPECT_EQ(DsAttachWave(kDsGroupPcmLow, w), 32);  // opened but not played: still free
  EXPECT_EQ(DsAttachWave(kDsGroupGeneral, w), 48);
  EXPECT_EQ(DsAttachWave(kDsGroupReserved, w), 56);
  EXPECT_EQ(DsAttachWave(kDsGroupPcm, w), 32);
  // Codes outside the known groups and channels are refused: -6 is no group and 64 is past the
  // last channel.
  EXPECT_EQ(DsAttachWave(-6, w), kDsNoChannel);
  EXPECT_EQ(DsAttachWave(64, w), kDsNoChannel);
  EXPECT_EQ(DsAttachWave(45, w), 45);  // an explicit channel is stopped first
  EXPECT_EQ(DsIsActive(45), 0);
  DsStopGroup(kDsGroupPcmHigh, 0);
  for (int32_t ch = 40; ch <= 47; ++ch) EXPECT_EQ(DsIsActive(ch), 0) << ch;
  // A file that cannot be loaded has its own result, apart from that for no channel.
  EXPECT_EQ(DsOpenWave(2, "C:\\GAME\\NONE.WAV", 0, -1, 1, 0), kDsLoadFailed);
  Stop();
  EXPECT_EQ(DsAttachWave(3, w), kDsNoChannel);  // no device
}

TEST_F(DsTest, TheSilentBufferStopsASecondAfterTheLastChannelAndComesBackWithThePlay) {
  Start(kStereo16At22050);
  WaveSource* w = Source(0, 2205, 2, 16);  // 50 ms
  EXPECT_FALSE(PlatSoundPrimaryIsPlaying());
  ASSERT_EQ(DsAttachWave(3, w), 3);
  DsPlay(3, 0, 0, 0, 1, 0, -1, 255);
  EXPECT_TRUE(PlatSoundPrimaryIsPlaying());
  int32_t stoppedAt = -1, silentAt = -1;
  // Notes the time the channel stops and then the time the silent buffer stops. If the buffer
  // never stopped, silentAt would stay -1 and the lower bound below would fail.
  for (int32_t t = 0; t < 3000 && silentAt < 0; t += 10) {
    PlatClockStep(10);
    if (stoppedAt < 0 && !DsIsActive(3)) stoppedAt = t;
    if (stoppedAt >= 0 && !PlatSoundPrimaryIsPlaying()) silentAt = t;
  }
  ASSERT_GE(stoppedAt, 0);
  EXPECT_GE(silentAt - stoppedAt, 1000);
  // The upper bound leaves 300 ms for the threads to notice, since they look at intervals.
  EXPECT_LE(silentAt - stoppedAt, 1300);
  ASSERT_EQ(DsAttachWave(3, w), 3);
  DsPlay(3, 0, 0, 0, 1, 0, -1, 255);
  EXPECT_TRUE(PlatSoundPrimaryIsPlaying());
  Stop();
}

TEST_F(DsTest, ALoopOfNoLengthPlaysOnceAndTheChannelStops) {
  Start(kMono16At22050);
  WaveSource* w = Source(0, 4410, 1, 16);
  ASSERT_EQ(DsAttachWave(3, w), 3);
  // 8820 bytes are unit 4410, the very end of the source. An endless loop over nothing must not
  // keep the channel active or spin in the refill.
  DsPlay(3, 0, 8820, 0, 0, 0, -1, 255);  // loop restart at the end, endless
  for (int32_t t = 0; t < 1500; t += 16) PlatClockStep(16);
  EXPECT_EQ(DsIsActive(3), 0);
  // Changing the count of a channel that has already stopped must not start it again.
  DsSetLoopCount(3, 0);
  Captured c = Stop();
  EXPECT_EQ(FirstDifference(Units(c, 22050), Expected(w, 0, 4410, 4410, 1, 22050)), -1);
}

TEST_F(DsTest, EightBitSoundsEndInTheirOwnSilence) {
  // Played from a ring of its own size, and streamed through a longer ring with silence after.
  for (int32_t loop : {0, 1000}) {
    SCOPED_TRACE(loop);
    Start(kMono8At22050);
    WaveSource* w = Source(0, 3000, 1, 8);
    ASSERT_EQ(DsAttachWave(6, w), 6);
    // At 8 bits a byte is a unit. With count 1 the loop offset is never heard, so both rounds
    // expect the same samples although the ring is laid out differently.
    DsPlay(6, 0, loop, 0, 1, 0, -1, 255);
    for (int32_t t = 0; t < 1500; t += 16) PlatClockStep(16);
    EXPECT_EQ(DsIsActive(6), 0);
    Captured c = Stop();
    EXPECT_EQ(FirstDifference(Units(c, 22050), Expected(w, 0, 0, 3000, 1, 22050)), -1);
    WaveFree(w);
  }
}

TEST_F(DsTest, AttachedSourcesKeepACursorPerChannel) {
  Start(kMono16At22050);
  // Longer than the largest ring: both channels keep reading the shared source as they play.
  WaveSource* w = Source(0, 400000, 1, 16);
  ASSERT_EQ(DsAttachWave(3, w), 3);
  DsPlay(3, 0, 0, 0, 1, 0, -1, 255);
  // The second play starts 208 ms into the first, so the two cursors stand at different places in
  // the one source.
  for (int32_t t = 0; t < 208; t += 16) PlatClockStep(16);
  ASSERT_EQ(DsAttachWave(4, w), 4);
  DsPlay(4, 20000, 20000, 0, 1, 0, -1, 255);  // from unit 10000
  // The source lasts a little over 18 seconds, so 20 more are enough for both channels to end.
  for (int32_t t = 0; t < 20000; t += 16) PlatClockStep(16);
  EXPECT_EQ(DsIsActive(3) + DsIsActive(4), 0);
  Captured c = Stop();
  int32_t units = static_cast<int32_t>(c.data.size() / 2);
  int32_t offset = 208 * 22050 / 1000;  // where the second play began
  std::vector<int32_t> want = Expected(w, 0, 0, 400000, 1, units);
  std::vector<int32_t> second = Expected(w, 10000, 10000, 400000, 1, units - offset);
  // At full volume the mix is the plain sum. The largest unit value is 15999, so two reach at most
  // 31998 and stay within 16 bits.
  for (size_t i = 0; i < second.size(); ++i) want[offset + i] += second[i];
  EXPECT_EQ(FirstDifference(Units(c, units), want), -1);
  EXPECT_EQ(w->dataBytes, 800000);  // the shared source is left as it was
}

TEST_F(DsTest, FormatCodesAreStoredOnlyWithADevice) {
  int32_t ch = 0, bits = 0, rate = 0;
  const int32_t codes[][4] = {{1, 1, 8, 11025},        {8, 2, 16, 11025},    {64, 1, 16, 22050},
                              {128, 2, 16, 22050},     {2048, 2, 16, 44100}, {1000003, 1, 8, 48000},
                              {1000001, 1, 16, 48000}, {7, 2, 16, 22050}};
  for (const auto& k : codes) {
    DsFormatFromCode(k[0], &ch, &bits, &rate);
    // Channels, bits and rate are packed into one number to compare them at once; code 128 gives
    // 2000000 + 1600000 + 22050 = 3622050.
    EXPECT_EQ(ch * 1000000 + bits * 100000 + rate, k[1] * 1000000 + k[2] * 100000 + k[3]) << k[0];
  }
  gDsFormatCode = 128;
  DsSetFormat(2048);  // no device
  EXPECT_EQ(gDsFormatCode, 128);
  Start(kStereo16At22050);
  DsSetFormat(1024);
  // Code 0 is not stored, so 1024 stays, and the running device has already changed to it: 1
  // channel at 44100 Hz.
  DsSetFormat(0);
  EXPECT_EQ(gDsFormatCode, 1024);
  PlatSoundFormat f{};
  ASSERT_TRUE(PlatSoundGetFormat(&f));
  EXPECT_EQ(f.channels * 100000 + f.rate, 144100);
  Stop();
}

TEST_F(DsTest, StoppingEverythingLeavesNoChannelAndNoThread) {
  Start(kStereo16At22050);
  WaveSource* w = Source(0, 22050, 2, 16);
  // Endless sounds, so that none of these channels could have ended by itself before DsTerm.
  for (int32_t ch : {0, 1, 32}) {
    ASSERT_EQ(DsAttachWave(ch, w), ch);
    DsPlay(ch, 0, 0, 0, 0, 0, -1, 255);
  }
  PlatClockStep(250);
  DsTerm();
  for (int32_t ch : {0, 1, 32}) EXPECT_EQ(DsIsActive(ch), 0);
  EXPECT_EQ(gDsDevice.load(), 0);
  EXPECT_EQ(DsAttachWave(0, w), kDsNoChannel);
  PlatClockStep(1000);  // no pass runs any more
  // DsTerm runs again here with the device already closed, and the capture must still be readable.
  Stop();
}

}  // namespace
