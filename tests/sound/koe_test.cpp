/*
 * Checks voices at three levels: the block decoder on hand-made bytes, KoeReadVoice on whole
 * packs, and KoePlay through the globals it leaves behind. The pack tests go through
 * KoePackTest::Read, which writes the bytes to a fixed path and asks for one id. Expected samples
 * come from KoeTableSample, so those comparisons lean on the values pinned by the first test.
 * KoePlay works on shared globals, so the table-driven tests call KoeStop before a case and set
 * the state it needs.
 */
#include "sound/koe.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/config/settings.h"
#include "core/config/sound.h"
#include "core/config/system.h"
#include "sound/texts.h"
#include "state/runstate.h"
#include "tests/sound/sound_fixture.h"

namespace {

// The output starts as 0x5555 (21845), so a sample the decoder leaves unwritten shows up when the
// whole block is compared.
std::vector<int16_t> DecodeBlock(const SoundBytes& block, int32_t size) {
  std::vector<int16_t> out(kKoeBlockSamples, 0x5555);
  KoeDecodeBlock(block.data(), size, out.data());
  return out;
}

TEST(KoeTable, TheSampleTableHasItsFixedValues) {
  const std::pair<uint8_t, int16_t> cases[] = {{0, -32768},  {1, -32257}, {127, -1},
                                               {128, 0},     {129, 1},    {130, 7},
                                               {254, 31751}, {255, 32767}};
  for (auto [k, v] : cases) EXPECT_EQ(KoeTableSample(k), v) << int(k);
}

// Blocks assembled by hand: codes are nibbles, low nibble first; 15 escapes to the next two.
TEST(KoeBlock, HandAssembledBlocksDecode) {
  // FF 1F 21: codes 255 (escaped), 1, 1, 2: x = 128, 129, 130, 129; the rest reads as code 0.
  std::vector<int16_t> got = DecodeBlock({0xFF, 0x1F, 0x21}, 3);
  // From x = 0 an odd code c adds (c + 1) / 2 and an even one takes off c / 2: 255 adds 128, 1
  // adds 1, 2 takes off 1. Index 129 is sample 1, which fills the tail because code 0 leaves x
  // alone.
  std::vector<int16_t> want(kKoeBlockSamples, 1);
  want[0] = 0;
  want[2] = 7;
  EXPECT_EQ(got, want);
  // Nibbles F, 3, 2: the escaped code 0x23 moves x up by 18 from 0.
  EXPECT_EQ(DecodeBlock({0x3F, 0x02}, 2)[0], KoeTableSample(18));
  // Size 0: silence; size 1024 holds table indexes as they stand.
  EXPECT_EQ(DecodeBlock({}, 0), std::vector<int16_t>(kKoeBlockSamples, 0));
  EXPECT_EQ(DecodeBlock(SoundBytes(1024, 128), 1024), std::vector<int16_t>(kKoeBlockSamples, 0));
  SoundBytes raw(1024, 255);
  raw[1] = 0;
  got = DecodeBlock(raw, 1024);
  EXPECT_EQ(got[0], 32767);
  EXPECT_EQ(got[1], -32768);
}

class KoePackTest : public SoundLogicTest {
 protected:
  // Samples and rate are filled only on success. The caller owns the block, so the samples are
  // copied before MemFree. On failure the handle must still be null, since nothing is freed on
  // that path.
  int32_t Read(const SoundBytes& pack, int32_t id, std::vector<int16_t>* samples = nullptr,
               int32_t* rate = nullptr) {
    Put("KOE/Z0001.KOE", pack);
    MemBlock block{nullptr, nullptr};
    int32_t n = 0, bytes = 0, r = 0;
    int32_t ok = KoeReadVoice(GamePath("KOE/Z0001.KOE").c_str(), id, &block, &n, &bytes, &r);
    if (ok) {
      EXPECT_EQ(bytes, 2 * n);
      if (samples)
        samples->assign(static_cast<int16_t*>(block.data), static_cast<int16_t*>(block.data) + n);
      if (rate) *rate = r;
      MemFree(&block.handle, &block.data);
    } else {
      EXPECT_EQ(block.handle, nullptr);
    }
    return ok;
  }
};

std::vector<uint8_t> Indexes(uint8_t from, int32_t n, int32_t step) {
  std::vector<uint8_t> v;
  for (int32_t i = 0; i < n; ++i) v.push_back(static_cast<uint8_t>(from + i * step));
  return v;
}

std::vector<int16_t> Samples(const std::vector<std::vector<uint8_t>>& blocks) {
  std::vector<int16_t> v;
  for (const auto& b : blocks) {
    if (b.empty()) v.insert(v.end(), kKoeBlockSamples, 0);
    for (uint8_t k : b) v.push_back(KoeTableSample(k));
  }
  return v;
}

TEST_F(KoePackTest, VoicesAreFoundByTheFirstMatchingId) {
  KoeVoice a{7, {Indexes(128, 1024, 1), {}, Indexes(0, 1024, 37)}};
  KoeVoice b{5, {Indexes(200, 1024, -3)}};
  // Shares id 5 with b but holds index 1 throughout, so picking the later entry would give -32257
  // in every sample.
  KoeVoice dup{5, {Indexes(1, 1024, 0)}};
  KoeVoice raw{9, {Indexes(3, 1024, 5)}, true};
  SoundBytes pack = KoeWrite({a, b, dup, raw}, 0);
  std::vector<int16_t> got;
  int32_t rate = 0;
  ASSERT_EQ(Read(pack, 7, &got, &rate), 1);
  EXPECT_EQ(got, Samples(a.blocks));
  EXPECT_EQ(rate, 22050);
  ASSERT_EQ(Read(pack, 5, &got), 1);
  EXPECT_EQ(got, Samples(b.blocks));
  ASSERT_EQ(Read(pack, 9, &got), 1);
  EXPECT_EQ(got, Samples(raw.blocks));
  EXPECT_EQ(Read(pack, 6), 0);
  // The low 16 bits of this id are 7, which the pack holds, so cutting the id down before the
  // search would wrongly find voice a.
  EXPECT_EQ(Read(pack, 7 + 65536), 0);  // ids are 16-bit: never found
  ASSERT_EQ(Read(KoeWrite({b}, 44100), 5, nullptr, &rate), 1);
  EXPECT_EQ(rate, 44100);
}

TEST_F(KoePackTest, DamagedPacksAreRefused) {
  KoeVoice v{3, {Indexes(128, 1024, 1), Indexes(10, 1024, 2)}};
  const SoundBytes good = KoeWrite({v}, 0);
  auto set32 = [](SoundBytes* p, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) (*p)[at + i] = static_cast<uint8_t>(x >> (8 * i));
  };
  struct Case {
    const char* what;
    std::function<void(SoundBytes*)> change;
  };
  // With one voice the index entry ends at byte 39, its offset at 36, and the 16-bit block sizes
  // follow from 40. Bytes 42 and 43 are thus the second block's size, set to 65535.
  const Case cases[] = {
      {"a voice count past the file", [&](SoundBytes* p) { set32(p, 16, 1000000); }},
      {"a negative voice count", [&](SoundBytes* p) { set32(p, 16, 0xFFFFFFFF); }},
      {"an offset past the file", [&](SoundBytes* p) { set32(p, 36, 0x7FFFFF00); }},
      {"a block size past the file", [](SoundBytes* p) { (*p)[42] = 0xFF, (*p)[43] = 0xFF; }},
      {"a file cut inside the blocks", [](SoundBytes* p) { p->erase(p->end() - 10, p->end()); }},
      {"a header cut short", [](SoundBytes* p) { p->resize(20); }},
  };
  ASSERT_EQ(Read(good, 3), 1);
  for (const Case& c : cases) {
    SoundBytes bad = good;
    c.change(&bad);
    EXPECT_EQ(Read(bad, 3), 0) << c.what;
  }
  // A block smaller than its codes need ends in code 0: the last index holds.
  SoundBytes shortBlock = KoeWrite({KoeVoice{3, {{}}}}, 0);
  shortBlock[40] = 1;  // block size 1 (the header of the sizes follows the index)
  // Low nibble first, this is code 2, then 4: x wraps from 0 to 255, then drops to 253.
  shortBlock.push_back(0x42);
  std::vector<int16_t> got;
  ASSERT_EQ(Read(shortBlock, 3, &got), 1);
  EXPECT_EQ(got[0], KoeTableSample(255));  // code 2: x - 1
  EXPECT_EQ(got[1], KoeTableSample(253));  // code 4: x - 2
  EXPECT_EQ(got[1023], KoeTableSample(253));
}

TEST_F(KoePackTest, VoiceNumbersNameTheirPackAndFiles) {
  struct Case {
    int32_t scheme, voice;
    const char* pack;  // relative to the game folder
    uint16_t id;
    const char* missing;
  };
  // Scheme 0 splits the number at 10000, schemes 1 and 2 at 100000; scheme 2 writes the pack with
  // four digits, the others with three. So 1200345 is pack 0012, id 345, and 31234 is pack 003, id
  // 1234.
  const Case cases[] = {
      {2, 1200345, "KOE/Z0012.KOE", 345, "0012-00345"},
      {0, 31234, "KOE/Z003.KOE", 1234, "003-1234"},
      {1, 4000017, "KOE/Z040.KOE", 17, "040-00017"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.voice);
    gIniKoeFileMod = c.scheme;
    KoeStop();
    // The pack does not exist yet, so this play must fail and report a detail that begins with the
    // pack and voice numbers.
    KoePlay(c.voice, -1);
    EXPECT_EQ(gKoeActive, 0);
    EXPECT_EQ(ReportDetail(kTxtKoeFileErr).rfind(c.missing, 0), 0u) << ReportDetail(kTxtKoeFileErr);
    Put(c.pack, KoeWrite({KoeVoice{c.id, {Indexes(128, 1024, 1)}}}, 0));
    KoePlay(c.voice, -1);
    EXPECT_EQ(gKoeActive, 1);
    EXPECT_EQ(gKoeNowNumber, c.voice);
    EXPECT_EQ(gKoeWave.length, kKoeBlockSamples);
    EXPECT_EQ(gKoeWave.rate, 22050u);
  }
}

TEST_F(KoePackTest, LooseFilesComeFirstUnlessPacksOnly) {
  gIniKoeFileMod = 0;
  Put("KOE/Z003.KOE", KoeWrite({KoeVoice{1234, {Indexes(128, 1024, 1)}}}, 0));
  Put("KOE/003/Z0031234.WAV", WavWrite(WavSpec{}));
  KoePlay(31234, -1);
  EXPECT_STREQ(gKoeRequests.current.fileName, "");  // the pack voice
  // Until here the loose WAV was passed over though it was present; mode 0 lets it win over the
  // pack.
  gFoldNames[kFoldKoe].mode = 0;
  KoePlay(31234, -1);
  EXPECT_STREQ(gKoeRequests.current.fileName, "C:\\GAME\\KOE\\003\\Z0031234");
  EXPECT_EQ(gKoeRequests.current.category, kSndCategoryKoe);
}

TEST_F(KoePackTest, PlayerSettingsKeepAVoiceSilent) {
  Put("KOE/Z0000.KOE", KoeWrite({KoeVoice{1, {Indexes(128, 1024, 1)}}}, 0));
  struct Case {
    const char* what;
    int32_t mode, charPos;
    bool charOff, skipping;
    int32_t active, voiceOnly;
  };
  // The last two numbers are the expected gKoeActive and gMsgVoiceOnly. A charPos of -1 gets past
  // the character switches, and skipping silences the voice yet still sets gMsgVoiceOnly in mode
  // 2.
  const Case cases[] = {
      {"voice and text", 0, 5, false, false, 1, 0},
      {"text only", 1, 5, false, false, 0, 0},
      {"voice only", 2, 5, false, false, 1, 1},
      {"character switched off", 0, 5, true, false, 0, 0},
      {"no character", 0, -1, true, false, 1, 0},
      {"skipping text", 2, 5, false, true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KoeStop();
    gKoeMode = c.mode;
    std::memset(gKoeCharEnabled, 1, kKoeCharCount);
    if (c.charOff) gKoeCharEnabled[5] = 0;
    gMsgSkipping = c.skipping ? 1 : 0;
    KoePlay(1, c.charPos);
    EXPECT_EQ(gKoeActive, c.active);
    EXPECT_EQ(gMsgVoiceOnly, c.voiceOnly);
    EXPECT_EQ(gKoeNowNumber, 1);
  }
  // The last case left gMsgVoiceOnly at 1 with no voice active, so the stop must clear it even
  // then.
  KoeStop();
  EXPECT_EQ(gKoeActive, 0);
  EXPECT_EQ(gMsgVoiceOnly, 0);
}

}  // namespace
