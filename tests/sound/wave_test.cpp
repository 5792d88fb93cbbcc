/*
 * Checks the wave sources that feed the players: loading WAV and NWA files, refusing broken ones,
 * and reading samples over a section with a start, a loop restart and an end. A typical test
 * builds a file from a spec, loads it through WaveTest::Load, sets the cursor with Section and
 * compares what Read16 returns. Many run twice, once with the file resident in memory and once
 * streamed from disk, and expect the same samples. The NwaBlock tests call the block decoder
 * directly, without a source. Positions and lengths count units, single samples of one channel, so
 * a stereo frame is two units.
 */
#include "sound/wave.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "tests/sound/sound_fixture.h"

namespace {

// Consecutive values make each sample tell its own position, so a read from the wrong place shows
// up in the comparison.
std::vector<int16_t> Ramp(int32_t n, int32_t from = 0) {
  std::vector<int16_t> v;
  for (int32_t i = 0; i < n; ++i) v.push_back(static_cast<int16_t>(from + i));
  return v;
}

// Positions the source as a play of the section would: start, loop restart, end in units.
void Section(WaveSource* s, int32_t start, int32_t loop, int32_t end, int32_t repeats) {
  s->start = start;
  s->loopRestart = loop;
  s->end = end;
  s->position = start;
  s->repeatsLeft = repeats;
  // Cleared so that WaveRead delivers bytes; the tests of the ring case set it again after this
  // call.
  s->wholeInRing = 0;
}

std::vector<int16_t> Read16(WaveSource* s, int32_t units) {
  // The 0xEE filling keeps bytes that WaveRead left untouched from passing for silence, which is
  // zero in 16-bit samples.
  std::vector<uint8_t> bytes(static_cast<size_t>(units) * 2, 0xEE);
  WaveRead(s, bytes.data(), units * 2);
  std::vector<int16_t> out(static_cast<size_t>(units));
  std::memcpy(out.data(), bytes.data(), bytes.size());
  return out;
}

// Holds one source per test, zeroed before WaveClear sees it and freed before the game folder is
// removed.
class WaveTest : public SoundFileTest {
 protected:
  void SetUp() override {
    SoundFileTest::SetUp();
    std::memset(&source_, 0, sizeof source_);
    WaveClear(&source_);
  }
  void TearDown() override {
    WaveFree(&source_);
    SoundFileTest::TearDown();
  }
  // Each load overwrites the same S.DAT, so a loop over cases frees the source before it loads the
  // next file. Returns 1 when the file was taken and 0 when it was refused.
  int32_t Load(const SoundBytes& bytes, bool resident, bool compressed) {
    Put("S.DAT", bytes);
    return WaveLoadFile(&source_, GamePath("S.DAT").c_str(), 0, -1, resident, compressed);
  }
  WaveSource source_;
};

// --- WAV -------------------------------------------------------------------------------------

struct WavCase {
  const char* what;
  // Edits a spec of 4000 data bytes before it is written, so a case states only what differs from
  // a good file.
  std::function<void(WavSpec*)> change;
  bool resident;
  bool loads;
  int32_t dataBytes;  // when it loads
};

// The argument counts bytes, not samples; everything else keeps the defaults of WavSpec.
WavSpec Stereo16(int32_t bytes) {
  WavSpec spec;
  spec.data.assign(static_cast<size_t>(bytes), 1);
  return spec;
}

TEST_F(WaveTest, WavFilesAreTakenOrRefusedByTheirChunks) {
  // Only whole frames count: 1003 bytes at 4 bytes per stereo frame leave 250 frames, or 1000
  // bytes. A stated size beyond the file is cut for a resident source, which has all its bytes at
  // hand, but kept for a streamed one.
  const WavCase cases[] = {
      {"plain", [](WavSpec*) {}, true, true, 4000},
      {"data before fmt", [](WavSpec* s) { s->dataFirst = true; }, true, true, 4000},
      {"odd padding chunk first",
       [](WavSpec* s) {
         // A RIFF chunk of 3 bytes is followed by a pad byte, which the walk must step over to
         // find the next header.
         s->before.push_back({"junk", SoundBytes(3, 7)});
       },
       false, true, 4000},
      {"format tag 3", [](WavSpec* s) { s->formatTag = 3; }, true, false, 0},
      {"fmt of 12 bytes only", [](WavSpec* s) { s->fmtSize = 12; }, true, false, 0},
      {"fmt of 14 bytes has no bit count", [](WavSpec* s) { s->fmtSize = 14; }, true, false, 0},
      {"fmt of 18 bytes", [](WavSpec* s) { s->fmtSize = 18; }, true, true, 4000},
      {"data of 1003 bytes", [](WavSpec* s) { s->data.resize(1003); }, true, true, 1000},
      {"no channels", [](WavSpec* s) { s->channels = 0; }, true, false, 0},
      {"24-bit", [](WavSpec* s) { s->bits = 24; }, true, false, 0},
      {"no rate", [](WavSpec* s) { s->rate = 0; }, true, false, 0},
      {"12 KB chunk first, resident",
       [](WavSpec* s) {
         s->before.push_back({"LIST", SoundBytes(12000, 0)});
       },
       true, true, 4000},
      {"12 KB chunk first, streamed",
       [](WavSpec* s) {
         // A streamed load finds its headers only in the first 10240 bytes, and this chunk pushes
         // the data header past them. The resident case above has the whole file to search.
         s->before.push_back({"LIST", SoundBytes(12000, 0)});
       },
       false, false, 0},
      {"truncated resident data is cut to what is there",
       [](WavSpec* s) { s->dataSizeField = 100000; }, true, true, 4000},
      {"streamed data keeps its stated size", [](WavSpec* s) { s->dataSizeField = 100000; }, false,
       true, 100000},
  };
  for (const WavCase& c : cases) {
    SCOPED_TRACE(c.what);
    WavSpec spec = Stereo16(4000);
    c.change(&spec);
    ASSERT_EQ(Load(WavWrite(spec), c.resident, false), c.loads ? 1 : 0);
    if (!c.loads) {
      // A refused load must leave no block behind, since this path goes on to the next case
      // without WaveFree.
      EXPECT_EQ(source_.image.handle, nullptr);
      EXPECT_EQ(source_.pathCopy.handle, nullptr);
      continue;
    }
    EXPECT_EQ(source_.dataBytes, c.dataBytes);
    // Every case that loads is 16-bit, so a unit is two bytes.
    EXPECT_EQ(source_.length, c.dataBytes / 2);
    EXPECT_EQ(source_.channels, spec.channels);
    EXPECT_EQ(source_.rate, spec.rate);
    WaveFree(&source_);
  }
}

TEST_F(WaveTest, HostileChunkSizesEndTheWalk) {
  // The junk chunk's body starts at offset 20; adding its size 0xFFFFFFF0 in 32 bits would wrap to
  // 4 and send the walk backwards.
  SoundBytes file = {'R', 'I', 'F', 'F', 0xFF, 0xFF, 0xFF, 0xFF, 'W', 'A', 'V', 'E',
                     'j', 'u', 'n', 'k', 0xF0, 0xFF, 0xFF, 0xFF, 1,   2,   3,   4};
  EXPECT_EQ(Load(file, true, false), 0);
  // Next come a file too short for the 12-byte RIFF header and one of full length without the RIFF
  // tag.
  EXPECT_EQ(Load({'R', 'I', 'F', 'F'}, true, false), 0);
  EXPECT_EQ(Load(SoundBytes(64, 0), true, false), 0);
}

TEST_F(WaveTest, TheBytesReadBoundTheChunkWalkWhateverTheRiffSizeSays) {
  for (uint32_t riffSize : {0u, 4u, 40u, 0xFFFFFFFFu}) {
    for (bool resident : {true, false}) {
      SoundBytes file = WavWrite(Stereo16(4000));
      // Overwrites the RIFF size at offset 4, low byte first. The value 4 would cover no more than
      // the WAVE tag, yet the load must still find all 4000 data bytes.
      for (int32_t i = 0; i < 4; ++i) file[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
      ASSERT_EQ(Load(file, resident, false), 1) << riffSize << " " << resident;
      EXPECT_EQ(source_.dataBytes, 4000);
      WaveFree(&source_);
    }
  }
  // Without a count of the bytes read the RIFF size ends the walk.
  SoundBytes file = WavWrite(Stereo16(4000));
  file[4] = 4, file[5] = file[6] = file[7] = 0;
  ASSERT_EQ(Load(file, true, false), 1);
  // The same image is parsed twice: with a count of 0 the RIFF size of 4 hides the chunks, and
  // with the file's real size they are found again.
  EXPECT_EQ(WaveParse(&source_, 0, 0, 0), 0);
  EXPECT_EQ(WaveParse(&source_, 0, static_cast<int32_t>(file.size()), 0), 1);
}

TEST_F(WaveTest, StreamedHeadHoldsOnlyChunkHeadersThatFit) {
  // The data chunk's header at 10232 ends exactly at the kept bytes; at 10236 its size is cut.
  for (int32_t at : {10232, 10236}) {
    WavSpec spec = Stereo16(4000);
    // Ahead of the data header lie 12 bytes of RIFF header, 24 of fmt chunk and 8 of LIST header,
    // so for 10232 the filler is 10188 bytes.
    spec.before.push_back({"LIST", SoundBytes(static_cast<size_t>(at - 12 - 24 - 8), 0)});
    SoundBytes file = WavWrite(spec);
    // Confirms the layout sum above; if the writer placed its chunks differently, the load result
    // would say nothing about the limit.
    ASSERT_EQ(std::memcmp(file.data() + at, "data", 4), 0);
    EXPECT_EQ(Load(file, false, false), at == 10232 ? 1 : 0) << at;
    WaveFree(&source_);
  }
}

TEST_F(WaveTest, StreamedAndResidentPcmReadTheSameSamples) {
  WavSpec spec = Stereo16(0);
  spec.data = SoundPcm16(Ramp(30000, -15000));
  spec.before.push_back({"LIST", SoundBytes(101, 9)});
  for (bool resident : {true, false}) {
    SCOPED_TRACE(resident);
    ASSERT_EQ(Load(WavWrite(spec), resident, false), 1);
    // Starting at unit 100 of a ramp from -15000, the first sample is -14900. The 20000 units are
    // 40000 bytes, more than the head a streamed source keeps, so that run has to go back to the
    // file.
    Section(&source_, 100, 100, 30000, 0);
    EXPECT_EQ(Read16(&source_, 20000), Ramp(20000, -14900));
    EXPECT_EQ(source_.position, 20100);
    WaveFree(&source_);
  }
}

// --- WaveRead over sections ------------------------------------------------------------------

TEST_F(WaveTest, ReadsWalkTheSectionWithItsLoopAndEnd) {
  WavSpec spec = Stereo16(0);
  spec.data = SoundPcm16(Ramp(6000));
  ASSERT_EQ(Load(WavWrite(spec), true, false), 1);

  // A once-played section asked for more than remains: the rest is silence, the position stays
  // at the end.
  Section(&source_, 5990, 5990, 6000, 0);
  std::vector<int16_t> got = Read16(&source_, 16);
  std::vector<int16_t> want = Ramp(10, 5990);
  want.resize(16, 0);
  EXPECT_EQ(got, want);
  EXPECT_EQ(source_.position, 6000);

  // Loop restart 1000, end 5000, one repeat: the first crossing continues at 1000, the next
  // crossing ends in silence.
  Section(&source_, 4990, 1000, 5000, 1);
  got = Read16(&source_, 20);
  want = Ramp(10, 4990);
  for (int16_t v : Ramp(10, 1000)) want.push_back(v);
  EXPECT_EQ(got, want);
  EXPECT_EQ(source_.repeatsLeft, 0);
  // Moves the cursor back by hand while repeatsLeft stays 0, so this crossing of 5000 finds no
  // repeat to use.
  source_.position = 4995;
  got = Read16(&source_, 10);
  want = Ramp(5, 4995);
  want.resize(10, 0);
  EXPECT_EQ(got, want);

  // Endless repeats over a loop of 3 units.
  Section(&source_, 0, 10, 13, -1);
  // The first pass gives units 0 to 12, then the remaining 7 units go round 10, 11, 12 twice and
  // end on 10.
  got = Read16(&source_, 20);
  want = Ramp(13);
  for (int16_t v : {10, 11, 12, 10, 11, 12, 10}) want.push_back(v);
  EXPECT_EQ(got, want);
}

TEST_F(WaveTest, ALoopWithoutUnitsPlaysOnce) {
  WavSpec spec = Stereo16(0);
  spec.data = SoundPcm16(Ramp(100));
  ASSERT_EQ(Load(WavWrite(spec), true, false), 1);
  // Restart and end are both 100, so going back gains no units; with endless repeats a reader that
  // kept trying would never finish. The read must end in silence instead.
  Section(&source_, 90, 100, 100, -1);
  std::vector<int16_t> want = Ramp(10, 90);
  want.resize(30, 0);
  EXPECT_EQ(Read16(&source_, 30), want);
  EXPECT_EQ(source_.position, 100);
  // The same with the ring holding the section: the position stops at the end.
  source_.wholeInRing = 1;
  source_.position = 95;
  // 40 bytes are 20 units, which from 95 would pass the end; the position is held at 100. No
  // buffer is needed because nothing is copied in this mode.
  WaveRead(&source_, nullptr, 40);
  EXPECT_EQ(source_.position, 100);
}

TEST_F(WaveTest, WholeInRingOnlyMovesThePosition) {
  WavSpec spec = Stereo16(0);
  spec.data = SoundPcm16(Ramp(100));
  ASSERT_EQ(Load(WavWrite(spec), true, false), 1);
  Section(&source_, 0, 0, 100, -1);
  source_.wholeInRing = 1;
  // 250 units over an endless loop of 100 are two full rounds and 50 more, which is where the
  // position lands.
  WaveRead(&source_, nullptr, 2 * 250);
  EXPECT_EQ(source_.position, 50);
  source_.repeatsLeft = 0;
  // With no repeats left, 50 + 80 would be 130, so the position stops at the end of the section.
  WaveRead(&source_, nullptr, 2 * 80);
  EXPECT_EQ(source_.position, 100);
}

TEST_F(WaveTest, EightBitSilenceIsTheMidpoint) {
  WavSpec spec;
  spec.channels = 1;
  spec.bits = 8;
  spec.data = {10, 20, 30, 40};
  ASSERT_EQ(Load(WavWrite(spec), true, false), 1);
  EXPECT_EQ(source_.length, 4);
  Section(&source_, 0, 0, 4, 0);
  uint8_t out[8];
  // At 8 bits a unit is one byte, and 8-bit WAV samples are unsigned, so the four units past the
  // end are 0x80 rather than 0.
  WaveRead(&source_, out, 8);
  const uint8_t want[8] = {10, 20, 30, 40, 0x80, 0x80, 0x80, 0x80};
  EXPECT_EQ(std::memcmp(out, want, 8), 0);
}

TEST_F(WaveTest, AStreamedFileThatVanishesPlaysSilence) {
  WavSpec spec = Stereo16(0);
  // The ramp starts at 1 so that no real sample can be mistaken for the expected zeros.
  spec.data = SoundPcm16(Ramp(20000, 1));
  ASSERT_EQ(Load(WavWrite(spec), false, false), 1);
  Section(&source_, 0, 0, 20000, 0);
  // Removed after the load has succeeded, so the failure falls inside WaveRead, which must still
  // fill the whole buffer.
  std::filesystem::remove(Host("S.DAT"));
  EXPECT_EQ(Read16(&source_, 8), std::vector<int16_t>(8, 0));
}

TEST_F(WaveTest, ViewsShareSamplesWithCursorsOfTheirOwn) {
  WavSpec spec = Stereo16(0);
  spec.data = SoundPcm16(Ramp(1000));
  ASSERT_EQ(Load(WavWrite(spec), true, false), 1);
  WaveSource a, b;
  std::memset(&a, 0, sizeof a);
  std::memset(&b, 0, sizeof b);
  // Both views refer to the samples that source_ loaded; only the cursor fields set by Section
  // differ between them.
  WaveShare(&a, &source_);
  WaveShare(&b, &source_);
  Section(&a, 0, 0, 1000, 0);
  Section(&b, 500, 500, 1000, 0);
  EXPECT_EQ(Read16(&a, 4), Ramp(4));
  EXPECT_EQ(Read16(&b, 4), Ramp(4, 500));
  // Goes on at unit 4 although b has read in between, which shows that the reads do not move each
  // other's position.
  EXPECT_EQ(Read16(&a, 4), Ramp(4, 4));
  WaveFree(&a);
  WaveFree(&b);
  // The owner's blocks outlive its views.
  Section(&source_, 10, 10, 1000, 0);
  EXPECT_EQ(Read16(&source_, 2), Ramp(2, 10));
}

// --- NWA -------------------------------------------------------------------------------------

struct BlockCase {
  const char* what;
  SoundBytes block;
  // Units count the samples of all channels together: the stereo case asks for 4 and gets two per
  // channel.
  int32_t channels, level, runLength, units;
  std::vector<int16_t> want;
};

// Decodes one block and returns the units written. The decoder reports their number both as its
// result and through the last argument, and the two must agree.
std::vector<int16_t> Decode(const SoundBytes& block, int32_t units, int32_t channels, int32_t bits,
                            int32_t level, int32_t runLength, int32_t skip, int32_t maximum) {
  // The 16 spare bytes keep their 0xEE filling unless the decoder writes past the units it
  // reports.
  std::vector<uint8_t> out(static_cast<size_t>(units) * 2 + 16, 0xEE);
  int32_t n = -1;
  int32_t r = NwaDecodeBlock(block.data(), static_cast<int32_t>(block.size()), units, channels,
                             bits, level, runLength, skip, maximum, out.data(), &n);
  EXPECT_EQ(r, n);
  EXPECT_EQ(out[2 * n], 0xEE) << "written past the units returned";
  std::vector<int16_t> v;
  for (int32_t i = 0; i < n; ++i)
    v.push_back(static_cast<int16_t>(out[2 * i] | (out[2 * i + 1] << 8)));
  return v;
}

// Blocks assembled by hand from the code table: start values, then fields LSB first.
TEST(NwaBlock, HandAssembledBlocksDecode) {
  // Code 0 gives the current value 16 once and its count of 200 repeats it, which makes 201 units
  // before code 7 sets 0.
  std::vector<int16_t> run(201, 16);
  run.push_back(0);
  // Each block opens with a 16-bit start value per channel, low byte first, so 0x64 0x00 is 100
  // and the first case gives 100 - 24 = 76. The top bit of a field is its sign, and the rest is a
  // magnitude that the code and level scale.
  const BlockCase cases[] = {
      // code 1 (001), field 0x13: sign set, magnitude 3 x 8.
      {"level 0 code 1 lowers by 24", {0x64, 0x00, 0x99, 0x00}, 1, 0, 0, 1, {76}},
      // code 7 (111) then bit 1.
      {"code 7 with its bit set gives 0", {0x64, 0x00, 0x0F}, 1, 0, 0, 1, {0}},
      // code 2 (010), field +1 x 16 from 32760 wraps.
      {"32760 plus 16 wraps", {0xF8, 0x7F, 0x0A}, 1, 0, 0, 1, {-32760}},
      // code 0, run bit 1, 11, then 8-bit 200; then code 7 bit 1.
      {"a run of 200", {0x10, 0x00, 0x38, 0xF2, 0x03}, 1, 0, 1, 202, run},
      // Without the run-length flag code 0 reads no count: 000, then 111 with its bit set.
      {"no run length: code 0 reads no count", {0x10, 0x00, 0x78}, 1, 0, 0, 2, {16, 0}},
      // code 7 (111), bit 0, 8-bit field 0x03: +3 x 512.
      {"level 0 code 7 steps by 512", {0x00, 0x00, 0x37, 0x00}, 1, 0, 0, 1, {1536}},
      // level 1: code 1 (001), 4-bit field 0x0F: -7 x 16.
      {"level 1 code 1", {0x00, 0x00, 0x79}, 1, 1, 0, 1, {-112}},
      // level 2: code 6 (110), 3-bit field 0x03: +3 x 1024.
      {"level 2 code 6", {0x00, 0x00, 0x1E}, 1, 2, 0, 1, {3072}},
      // level 2: code 7 (111), bit 0, 6-bit field 0x21: -1 x 2048.
      {"level 2 code 7", {0x00, 0x00, 0x17, 0x02}, 1, 2, 0, 1, {-2048}},
      // Stereo: left 1000 code 0, right -1000 code 1 (001) field +2 (00010) x 8.
      {"stereo keeps a value per channel",
       {0xE8, 0x03, 0x18, 0xFC, 0x88, 0x00},
       2,
       0,
       0,
       4,
       {1000, -984, 1000, -984}},
      // A block cut short: bytes past its end read as zero, so code 0 keeps the value.
      {"past the block end is zero", {0x05, 0x00}, 1, 0, 0, 3, {5, 5, 5}},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Decode(c.block, c.units, c.channels, 16, c.level, c.runLength, 0, 100000), c.want);
  }
}

TEST(NwaBlock, SkipAndMaximumCutTheOutput) {
  // Mono, start 0: codes 1 (+8) x 4: 001 00001 per unit.
  NwaBitWriter w;
  for (int i = 0; i < 4; ++i) {
    // Code 2 in three bits and field 1 in five add 1 x 16, so the block decodes to 16, 32, 48, 64.
    w.Put(2, 3);
    w.Put(1, 5);
  }
  SoundBytes block = {0, 0};
  SoundBytes bits = w.Take();
  block.insert(block.end(), bits.begin(), bits.end());
  EXPECT_EQ(Decode(block, 4, 1, 16, 0, 0, 0, 100), (std::vector<int16_t>{16, 32, 48, 64}));
  // Each unit builds on the one before, so the skipped unit still counts towards the value: output
  // starts at 32, not at 16.
  EXPECT_EQ(Decode(block, 4, 1, 16, 0, 0, 1, 2), (std::vector<int16_t>{32, 48}));
  EXPECT_EQ(Decode(block, 4, 1, 16, 0, 0, 4, 100), std::vector<int16_t>{});
}

TEST(NwaBlock, FormatsOutsideTheDecodedSetWriteNothing) {
  // The same kind of block as in the first hand-assembled case, so an empty result comes from the
  // bits, channels or level passed with it.
  SoundBytes block = {0, 0, 0x99, 0};
  EXPECT_TRUE(Decode(block, 1, 1, 8, 0, 0, 0, 10).empty());
  EXPECT_TRUE(Decode(block, 1, 3, 16, 0, 0, 0, 10).empty());
  EXPECT_TRUE(Decode(block, 1, 1, 16, 3, 0, 0, 10).empty());
  EXPECT_TRUE(Decode(block, 1, 1, 16, -1, 0, 0, 10).empty());
}

// Samples every level reaches exactly: steps of the level's codes with runs of equal values.
std::vector<int16_t> Reachable(int32_t level, int32_t channels, int32_t units) {
  std::vector<int16_t> out;
  // Starting values grow with the level: 400 and -800 at level 2. The second is used for the odd
  // units of stereo only.
  int32_t v[2] = {100 << level, -(200 << level)};
  uint32_t seed = 12345;
  for (int32_t i = 0; i < units; ++i) {
    int32_t c = channels == 2 ? (i & 1) : 0;
    // A fixed seed makes the sequence the same on every run; the upper 16 bits of the state serve
    // as the random number.
    seed = seed * 1103515245u + 12345u;
    uint32_t r = seed >> 16;
    // When r is a multiple of 5 the value stays as it is, which produces the equal neighbours that
    // run lengths need.
    if (r % 5 != 0) {
      int32_t code = 1 + static_cast<int32_t>(r % 7);  // 7 stands for code 7's step
      // The shift is the scale of the code's step: level 0 code 1 moves by multiples of 8, level 2
      // code 7 by multiples of 2048.
      int32_t shift = code == 7 ? 9 + level : code + 2 + level;
      // One bit of the field is the sign, so at level 0 the magnitude reaches 15, or 127 for code
      // 7; at level 2 it reaches 3, or 31.
      int32_t maxMag = code == 7 ? (1 << (7 - level)) - 1 : (1 << (4 - level)) - 1;
      int32_t mag = 1 + static_cast<int32_t>((r >> 4) % maxMag);
      int32_t d = mag << shift;
      if ((r >> 8) & 1) d = -d;
      // A step that would leave the range of 30000 either way is turned round. A code 7 step can
      // be as large as 127 x 512 = 65024 and fail in both directions, and then the value stays.
      if (v[c] + d > 30000 || v[c] + d < -30000) d = -d;
      if (v[c] + d <= 30000 && v[c] + d >= -30000) v[c] += d;
    }
    out.push_back(static_cast<int16_t>(v[c]));
  }
  return out;
}

TEST_F(WaveTest, NwaFilesOfEveryLevelDecodeResidentAndStreamed) {
  for (int32_t level = 0; level <= 2; ++level)
    for (int32_t channels = 1; channels <= 2; ++channels)
      for (int32_t runLength = 0; runLength <= 1; ++runLength) {
        SCOPED_TRACE(testing::Message() << "level " << level << " channels " << channels
                                        << " run length " << runLength);
        NwaSpec spec;
        spec.channels = static_cast<uint16_t>(channels);
        spec.level = level;
        spec.runLength = runLength;
        spec.blockUnits = 256;
        // 3001 units in blocks of 256 make eleven full blocks and a last one of 185.
        spec.samples = Reachable(level, channels, 3001);
        NwaFile file = NwaWrite(spec);
        // Checks the writer first: if its encoding had lost anything, a mismatch further down
        // would wrongly point at the reader.
        for (size_t i = 0; i < spec.samples.size(); ++i)
          ASSERT_EQ(file.decoded[i], spec.samples[i]) << i;
        for (bool resident : {true, false}) {
          ASSERT_EQ(Load(file.bytes, resident, true), 1);
          EXPECT_EQ(source_.length, 3001);
          EXPECT_EQ(source_.channels, channels);
          Section(&source_, 0, 0, 3001, 0);
          EXPECT_EQ(Read16(&source_, 3001), spec.samples) << "resident " << resident;
          // A section starting inside a block and ending inside another stops exactly.
          Section(&source_, 300, 300, 1000, 0);
          std::vector<int16_t> want(spec.samples.begin() + 300, spec.samples.begin() + 1000);
          want.resize(720, 0);
          EXPECT_EQ(Read16(&source_, 720), want) << "resident " << resident;
          EXPECT_EQ(source_.position, 1000);
          WaveFree(&source_);
        }
      }
}

TEST_F(WaveTest, StreamedNwaGathersManyBlocksAcrossLoops) {
  NwaSpec spec;
  spec.channels = 1;
  spec.blockUnits = 16;
  spec.samples = Reachable(0, 1, 16 * 450 + 5);  // more than 200 blocks, a short last block
  NwaFile file = NwaWrite(spec);
  ASSERT_EQ(Load(file.bytes, false, true), 1);
  int32_t n = static_cast<int32_t>(spec.samples.size());
  // One repeat from unit 100: the read expects all 7205 units, then the last 7105 again, then 7 of
  // silence, in a single call.
  Section(&source_, 0, 100, n, 1);
  std::vector<int16_t> want = spec.samples;
  want.insert(want.end(), spec.samples.begin() + 100, spec.samples.end());
  want.resize(want.size() + 7, 0);
  EXPECT_EQ(Read16(&source_, static_cast<int32_t>(want.size())), want);
}

TEST_F(WaveTest, NwaDataPastTheLastBlockIsSilence) {
  NwaSpec spec;
  spec.channels = 1;
  spec.blockUnits = 64;
  spec.samples = Reachable(0, 1, 100);
  // The header states 600 bytes, or 300 units, while the blocks hold only 100. The length follows
  // the header and the other 200 units read as zero.
  spec.dataBytesField = 2 * 300;
  for (bool resident : {true, false}) {
    ASSERT_EQ(Load(NwaWrite(spec).bytes, resident, true), 1);
    EXPECT_EQ(source_.length, 300);
    Section(&source_, 0, 0, 300, 0);
    std::vector<int16_t> want = spec.samples;
    want.resize(300, 0);
    EXPECT_EQ(Read16(&source_, 300), want);
    WaveFree(&source_);
  }
}

TEST_F(WaveTest, NwaHeadersAndTablesThatCannotBeDecodedAreRefused) {
  NwaSpec spec;
  spec.channels = 2;
  spec.blockUnits = 64;
  spec.samples = Reachable(0, 2, 200);
  const SoundBytes good = NwaWrite(spec).bytes;
  // Writes a 32-bit field in place, low byte first, so that each case damages one number of an
  // otherwise good file.
  auto set32 = [](SoundBytes* b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) (*b)[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  struct Case {
    const char* what;
    std::function<void(SoundBytes*)> change;
  };
  const Case cases[] = {
      {"three channels", [](SoundBytes* b) { (*b)[0] = 3; }},
      {"8-bit", [](SoundBytes* b) { (*b)[2] = 8; }},
      {"no rate", [&](SoundBytes* b) { set32(b, 4, 0); }},
      {"level 3", [&](SoundBytes* b) { set32(b, 8, 3); }},
      {"no blocks", [&](SoundBytes* b) { set32(b, 16, 0); }},
      {"a block count past the file", [&](SoundBytes* b) { set32(b, 16, 0x3FFFFFFF); }},
      {"no units per block", [&](SoundBytes* b) { set32(b, 32, 0); }},
      {"a last block longer than a block", [&](SoundBytes* b) { set32(b, 36, 65); }},
      {"negative decoded bytes", [&](SoundBytes* b) { set32(b, 20, 0x80000000u); }},
      {"offsets out of order", [&](SoundBytes* b) { set32(b, 48, 40); }},
      {"a last block past the file", [&](SoundBytes* b) { set32(b, 40, 100000); }},
      {"a header cut short", [](SoundBytes* b) { b->resize(40); }},
  };
  // Proves that the undamaged file loads, so each refusal below comes from the case's own change.
  ASSERT_EQ(Load(good, true, true), 1);
  WaveFree(&source_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoundBytes bad = good;
    c.change(&bad);
    EXPECT_EQ(Load(bad, true, true), 0);
    // A refusal can come after memory was taken, so both the file image and the block table must
    // be gone again.
    EXPECT_EQ(source_.image.handle, nullptr);
    EXPECT_EQ(source_.blockTable.handle, nullptr);
  }
}

TEST_F(WaveTest, AttachedPcmIsAResidentSource) {
  MemBlock block{nullptr, nullptr};
  ASSERT_EQ(MemAlloc(&block.handle, &block.data, 8, "KOEDST"), 1);
  std::vector<int16_t> samples = {1, -2, 3, -4};
  std::memcpy(block.data, samples.data(), 8);
  // Hands over 4 units in 8 bytes, mono, 16-bit at 22050. The test does not free the block itself;
  // TearDown calls WaveFree on the source.
  WaveAttachPcm(&source_, block, 4, 8, 1, 16, 22050);
  EXPECT_EQ(source_.length, 4);
  Section(&source_, 0, 0, 4, 0);
  EXPECT_EQ(Read16(&source_, 5), (std::vector<int16_t>{1, -2, 3, -4, 0}));
}

TEST(WaveFormatRecord, DescribesPcm) {
  WaveFormat f;
  WaveMakeFormat(&f, 2, 16, 44100);
  EXPECT_EQ(f.formatTag, 1);
  // Two channels of 16 bits make 4 bytes per frame, and 4 x 44100 gives the 176400 bytes per
  // second.
  EXPECT_EQ(f.blockAlign, 4);
  EXPECT_EQ(f.bytesPerSecond, 176400u);
  EXPECT_EQ(f.extraSize, 0);
}

}  // namespace
