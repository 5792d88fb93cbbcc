#include "sound/lipsync.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/config/sound.h"
#include "core/window/pacing.h"
#include "tests/sound/sound_fixture.h"

namespace {

class LipSyncTest : public SoundLogicTest {
 protected:
  void Take(const SoundBytes& file) {
    MemBlock block{nullptr, nullptr};
    ASSERT_EQ(MemAllocCopy(&block.handle, &block.data, file.data(),
                           static_cast<int32_t>(file.size()), "LIPSYNC"),
              1);
    KoeSyncTake(block, static_cast<int32_t>(file.size()));
  }
  // The bit ms after the voice start.
  int32_t At(int32_t ms) { return KoeSyncBitAt(gKoeSync.start + ms); }
};

TEST_F(LipSyncTest, BitsFollowTheVoiceIn92MsSteps) {
  Take(LipSyncWrite({{100, {0x20, 0xFF, 0x01}}, {200, {0x01}}, {100, {0xFF}}}));
  KoeSyncStart(100);
  const std::pair<int32_t, int32_t> cases[] = {
      {0, 0},    {459, 0},  {460, 1},  {500, 1},  {552, 0},   // bit 5 of byte 0 is 0x20
      {736, 1},  {1471, 1}, {1472, 1}, {1564, 0}, {2207, 0},  // bytes 1 and 2
      {2208, 2},                                              // past the 24 bits: none
      {0, 2},                                                 // and the selection is gone
  };
  for (auto [ms, bit] : cases) EXPECT_EQ(At(ms), bit) << ms;
  KoeSyncStart(200);
  EXPECT_EQ(At(0), 1);
  EXPECT_EQ(At(92), 0);
  KoeSyncStart(300);  // no entry
  EXPECT_EQ(At(0), 2);
  KoeSyncStart(100);
  KoeSyncStop();
  EXPECT_EQ(At(0), 2);
  // Without the voice playing the answer is always none.
  KoeSyncStart(100);
  EXPECT_EQ(KoeSyncGetBit(), 2);
}

TEST_F(LipSyncTest, EntriesOutsideTheFileAreDropped) {
  SoundBytes file = LipSyncWrite({{1, {0xFF}}, {2, {0xFF}}, {3, {0xFF}}, {1, {0x00}}});
  auto set32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  set32(32 + 4, 1000);             // entry 0: a length past the file
  set32(32 + 12 + 8, 0x7FFFFFF0);  // entry 1: an offset past the file
  set32(32 + 24 + 4, 0xFFFFFFFF);  // entry 2: a negative length
  Take(file);
  for (int32_t key : {2, 3}) {
    KoeSyncStart(key);
    EXPECT_EQ(At(0), 2) << key;
  }
  KoeSyncStart(1);  // the first usable entry of key 1 is the last one
  EXPECT_EQ(At(0), 0);
  // A count past the entries the file holds, and a header cut short.
  set32(16, 0x10000000);
  Take(file);
  EXPECT_EQ(gKoeSync.entryCount, 4);
  Take(SoundBytes(20, 0));
  KoeSyncStart(1);
  EXPECT_EQ(At(0), 2);
}

TEST_F(LipSyncTest, TheFileIsLoadedFromTheDataFolder) {
  std::strcpy(gIniKoeSyncFileName, "LIP.DAT");
  char name[kKoeSyncNameSize] = "";
  EXPECT_EQ(KoeSyncCheckFile(name), 0);
  EXPECT_STREQ(name, "LIP.DAT");
  Put("DAT/LIP.DAT", LipSyncWrite({{7, {0x03}}}));
  EXPECT_EQ(KoeSyncCheckFile(name), 1);
  KoeSyncLoad();
  KoeSyncStart(7);
  EXPECT_EQ(At(100), 1);
  gIniKoeSyncFileName[0] = '\0';
  EXPECT_EQ(KoeSyncCheckFile(name), 2);
}

}  // namespace
