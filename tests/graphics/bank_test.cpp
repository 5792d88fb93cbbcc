// Graphic banks: sizes, lazy allocation, BANKPUSH / BANKPOP / BANKRECOVER and the whole-bank
// operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "graphics/draw.h"
#include "graphics/frame.h"
#include "graphics/image.h"
#include "state/proc.h"
#include "tests/support/graphics_fixture.h"

namespace {

class BankTest : public GrpTest {
 protected:
  // Gives the bank a picture of w x h filled with one byte value.
  static void Fill(int32_t bank, int32_t w, int32_t h, uint8_t value) {
    BankEnsureSize(bank, w, h, kGrpBankCount);
    std::memset(gBankTable[bank].pixels.data, value, size_t(w) * h * 4);
  }
  static uint8_t First(int32_t bank) {
    return static_cast<const uint8_t*>(gBankTable[bank].pixels.data)[0];
  }
};

TEST_F(BankTest, InitialisationAllocatesBanksZeroAndOneOnly) {
  for (int32_t i = 0; i < kGrpBankCount; ++i) {
    EXPECT_EQ(gBankTable[i].pixels.handle != nullptr, i < 2) << i;
    EXPECT_EQ(gBankTable[i].pushed, 0);
  }
  EXPECT_EQ(gBankTable[1].width, 640);
  EXPECT_EQ(BankPixel(0, 639, 479), 0u);
}

TEST_F(BankTest, EnsureSizeKeepsTheSameSizeAndRecordsAnEmptyOne) {
  Fill(4, 10, 10, 7);
  BankEnsureSize(4, 10, 10, kGrpBankCount);
  EXPECT_EQ(First(4), 7);
  BankEnsureSize(4, 0, 12, kGrpBankCount);
  EXPECT_EQ(gBankTable[4].pixels.handle, nullptr);
  EXPECT_EQ(gBankTable[4].width, 0);
  EXPECT_EQ(gBankTable[4].height, 12);
  BankEnsureSize(31, 5, 5, 31);  // outside the limit
  EXPECT_EQ(gBankTable[31].pixels.handle, nullptr);
  BankEnsureSize(6, 1 << 16, 1 << 16, kGrpBankCount);  // no block holds it
  EXPECT_EQ(gBankTable[6].pixels.handle, nullptr);
}

// A bank freed with its room kept looks freed (no picture, no block in the memory table); only
// its own next picture of the same size takes the room again, zeroed like any new picture.
TEST_F(BankTest, AKeptRoomLooksFreedAndComesBackZeroed) {
  struct Case {
    const char* name;
    int32_t bank, w, h;  // the next picture made after bank 30 was freed with its room kept
    bool sameRoom;
  };
  const Case cases[] = {
      {"the same bank and size", 30, 64, 8, true},
      {"the same bank, another size", 30, 32, 8, false},
      {"another bank of the size", 29, 64, 8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(30, 64, 8, 0xA5);
    const void* room = gBankTable[30].pixels.data;
    const int32_t blocks = gMemBlockCount;
    BankFreeKeepRoom(30);
    EXPECT_EQ(gBankTable[30].pixels.handle, nullptr);
    EXPECT_EQ(gBankTable[30].width, 0);
    EXPECT_EQ(gMemBlockCount, blocks - 1);
    EXPECT_EQ(BankEnsureSize(c.bank, c.w, c.h, kGrpBankCount), 1);
    EXPECT_EQ(gMemBlockCount, blocks);
    EXPECT_EQ(gBankTable[c.bank].pixels.data == room, c.sameRoom);
    const auto* px = static_cast<const uint8_t*>(gBankTable[c.bank].pixels.data);
    EXPECT_EQ(std::count(px, px + c.w * c.h * 4, 0), c.w * c.h * 4);
    BankFree(c.bank);
  }
  BankFreeRooms();
}

// A release frees every bank; the screen bank and the fade bank keep their rooms out of the memory
// table, and the next start gives the screen bank its picture zeroed again.
TEST_F(BankTest, AReleaseAndAStartGiveTheScreenBankZeroedAgain) {
  Fill(0, 640, 480, 0x5A);
  Fill(30, 640, 480, 0x3C);
  Fill(7, 16, 16, 0x11);
  const int32_t blocks = gMemBlockCount;
  BankFreeTable();
  for (int32_t i = 0; i < kGrpBankCount; ++i) EXPECT_EQ(gBankTable[i].pixels.handle, nullptr) << i;
  EXPECT_EQ(gMemBlockCount, blocks - 4);  // banks 0, 1, 7 and 30
  BankInitTable();
  EXPECT_EQ(gMemBlockCount, blocks - 2);
  const auto* px = static_cast<const uint8_t*>(gBankTable[0].pixels.data);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(std::count(px, px + 640 * 480 * 4, 0), 640 * 480 * 4);
  BankFreeRooms();
}

TEST_F(BankTest, PushWithoutKeepThenUseThenPop) {
  Fill(5, 100, 50, 9);
  BankPush(5, 0);
  EXPECT_EQ(gBankTable[5].pixels.handle, nullptr);
  EXPECT_EQ(BankAnyPushed(), 1);
  // A copy into the pushed bank gives it a zeroed screen-size picture first.
  BankComposeRect({.x1 = 0, .y1 = 0, .x2 = 0, .y2 = 0, .srcBank = 0, .dstBank = 5});
  EXPECT_EQ(gBankTable[5].width, 640);
  EXPECT_EQ(First(5), 0);
  EXPECT_EQ(BankPop(5), 0);
  EXPECT_EQ(gBankTable[5].width, 100);
  EXPECT_EQ(gBankTable[5].height, 50);
  EXPECT_EQ(First(5), 9);
  EXPECT_EQ(BankAnyPushed(), 0);
}

TEST_F(BankTest, PushWithKeepOnTheScreen) {
  Fill(0, 640, 480, 3);
  gFullRedraw = gScreenBankChanged = 0;
  BankPush(0, 1);
  EXPECT_EQ(First(0), 3);
  EXPECT_EQ(gFullRedraw, 1);
  EXPECT_EQ(gScreenBankChanged, 1);
  EXPECT_EQ(BankAnyPushed(), 1);
  std::memset(gBankTable[0].pixels.data, 8, 16);
  EXPECT_EQ(BankPop(0), 1);
  EXPECT_EQ(First(0), 3);
  EXPECT_EQ(BankAnyPushed(), 0);
}

TEST_F(BankTest, PushServesBanksZeroToFifteenOnceEach) {
  BankPush(16, 0);
  EXPECT_EQ(BankAnyPushed(), 0);
  Fill(3, 640, 480, 1);
  BankPush(3, 1);
  std::memset(gBankTable[3].pixels.data, 2, 640 * 480 * 4);
  BankPush(3, 1);  // warns; the first copy stays
  BankPop(3);
  EXPECT_EQ(First(3), 1);
  EXPECT_EQ(BankPop(3), 0);  // not pushed: warns, nothing changes
  EXPECT_EQ(First(3), 1);
}

TEST_F(BankTest, RecoverOfABankPushedEmpty) {
  BankPush(7, 0);
  Fill(7, 640, 480, 5);
  BankRecover(7);
  EXPECT_EQ(gBankTable[7].pixels.handle, nullptr);
  EXPECT_EQ(gBankTable[7].pushed, 1);
  BankFree(1);
  BankPush(1, 0);
  Fill(1, 640, 480, 5);
  BankRecover(1);
  EXPECT_EQ(gBankTable[1].width, 640);
  EXPECT_EQ(First(1), 0);
}

TEST_F(BankTest, RecoverTakesTheSavedSizeFirst) {
  Fill(2, 640, 480, 4);
  BankPush(2, 0);
  BankAlloc(2, 2000, 900);
  BankRecover(2);
  EXPECT_EQ(gBankTable[2].width, 640);
  EXPECT_EQ(gBankTable[2].height, 480);
  EXPECT_EQ(BankPixel(2, 639, 479), 0x04040404u);
  Fill(2, 20, 20, 6);
  BankRecover(2);
  EXPECT_EQ(gBankTable[2].width, 640);
  EXPECT_EQ(First(2), 4);
}

TEST_F(BankTest, PushAllKeepsTheKeptBankAndDropSavedClearsEveryPush) {
  Fill(4, 640, 480, 4);
  BankPush(6, 0);
  BankPushAll(0, 4);
  EXPECT_EQ(First(4), 4);                           // kept
  EXPECT_EQ(gBankTable[5].pixels.handle, nullptr);  // pushed without keep
  EXPECT_EQ(gBankTable[0].width, 640);              // re-created at screen size
  for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(gBankTable[i].pushed, 1) << i;
  BankDropSaved();
  EXPECT_EQ(BankAnyPushed(), 0);
  EXPECT_EQ(First(4), 4);
}

// Bank 0 shown directly and then pushed: its pixels are the pushed copy while the window still
// shows them. Every way of freeing that copy points the window elsewhere first.
TEST_F(BankTest, FreeingAPushedCopyThatIsShownForgetsIt) {
  const std::vector<std::pair<const char*, void (*)()>> frees = {
      {"drop saved", [] { BankDropSaved(); }},
      {"free", [] { BankFree(kBankScreen); }},
      {"free table", [] { BankFreeTable(); }},
      {"init table", [] { BankInitTable(); }},
  };
  static std::vector<uint8_t> surface(640 * 480 * 4);  // outlives the test: the window keeps it
  gComposeSurface = surface.data();
  for (const auto& [name, free] : frees) {
    BankInitTable();
    uint8_t* shown = static_cast<uint8_t*>(gBankTable[kBankScreen].pixels.data);
    ProcSetScreenBuffer(shown);
    BankPush(kBankScreen, 0);
    ASSERT_EQ(gBankTable[kBankScreen].savedPixels.data, shown);
    free();
    EXPECT_EQ(gBackBuffer, surface.data()) << name;
  }
  gComposeSurface = nullptr;
  BankInitTable();
}

TEST_F(BankTest, SwapExchangesOnlyThePictures) {
  Fill(3, 640, 480, 3);
  Fill(20, 10, 10, 20);
  BankPush(3, 1);
  BankSwap(3, 20);
  EXPECT_EQ(gBankTable[3].width, 10);
  EXPECT_EQ(First(3), 20);
  EXPECT_EQ(First(20), 3);
  EXPECT_EQ(gBankTable[20].pushed, 0);
  EXPECT_EQ(gBankTable[3].pushed, 1);
  BankDropSaved();
  EXPECT_EQ(BankAnyPushed(), 0) << "no push is left behind where nothing can pop it";
  BankSwap(3, 21);  // 21 is empty: nothing happens
  EXPECT_EQ(gBankTable[3].width, 10);
}

TEST_F(BankTest, LoadingOrAllocatingKeepsAPushedCopy) {
  Fill(5, 640, 480, 5);
  BankPush(5, 1);
  BankAlloc(5, 100, 100);
  EXPECT_EQ(gBankTable[5].pushed, 1);
  BankDuplicate(5, 0, 1);
  BankCutOut(5, 0, 0, 0, 9, 9, 1);
  BankCopyBank(0, 0, 0, 9, 9, 5, 1);
  EXPECT_EQ(gBankTable[5].pushed, 1);
  BankPop(5);
  EXPECT_EQ(First(5), 5);
}

TEST_F(BankTest, CutOutClipsToTheSource) {
  Fill(0, 640, 480, 0);
  static_cast<uint8_t*>(gBankTable[0].pixels.data)[0] = 77;
  BankCutOut(9, 0, -10, -10, 50, 20, 1);
  EXPECT_EQ(gBankTable[9].width, 51);
  EXPECT_EQ(gBankTable[9].height, 21);
  EXPECT_EQ(First(9), 77);
  BankCutOut(9, 0, 700, 0, 800, 10, 1);  // wholly outside: nothing
  EXPECT_EQ(gBankTable[9].width, 51);
  BankCutOut(9, 9, 1, 1, 0, 0, 1);  // a bank cut out of itself
  EXPECT_EQ(gBankTable[9].width, 2);
  EXPECT_EQ(First(9), 77);
  BankCutOut(10, 11, 0, 0, 3, 3, 0);  // an empty source is first given a screen picture
  EXPECT_EQ(gBankTable[11].width, 640);
  EXPECT_EQ(gBankTable[10].width, 4);
}

TEST_F(BankTest, DuplicateOntoItselfLeavesTheBank) {
  Fill(1, 640, 480, 6);
  BankDuplicate(1, 1, 1);
  ASSERT_NE(gBankTable[1].pixels.data, nullptr);
  EXPECT_EQ(First(1), 6);
  Fill(0, 640, 480, 2);
  BankDuplicate(31, 0, 1);
  EXPECT_EQ(gBankTable[31].width, 640);
  EXPECT_EQ(First(31), 2);
  BankDuplicate(12, 0, 0);
  EXPECT_EQ(First(12), 0);
}

TEST_F(BankTest, FreeScriptBanksFreesTwoToFifteenAndTheKeep) {
  for (int32_t b : {2, 15, 16, 31}) Fill(b, 8, 8, 1);
  gGrpKeepCount = 3;
  BankFreeScriptBanks();
  EXPECT_EQ(gBankTable[2].pixels.handle, nullptr);
  EXPECT_EQ(gBankTable[15].pixels.handle, nullptr);
  EXPECT_EQ(gBankTable[31].pixels.handle, nullptr);
  EXPECT_NE(gBankTable[16].pixels.handle, nullptr);
  EXPECT_EQ(gGrpKeepCount, -1);
}

}  // namespace
