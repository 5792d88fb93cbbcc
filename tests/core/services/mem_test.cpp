// The tagged memory manager: the check table, its boxes and totals, the dump, DataLink.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/services/mem.h"
#include "tests/core/services/core_fixture.h"

namespace {

// Box texts (Shift-JIS) as the manager shows them.
const std::string kNotFreed =
    "\x8a\x4a\x95\xfa\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1\x81\x42";  // 開放されていません。
const std::string kNotInit =
    "\x8f\x89\x8a\xfa\x89\xbb\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1\x81"
    "\x42";  // 初期化されていません。
const std::string kAllocFailed =
    "\x83\x81\x83\x82\x83\x8a\x82\xcc\x8a\x6d\x95\xdb\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82"
    "\xb5\x82\xbd\x81\x42";  // メモリの確保に失敗しました。

using MemTest = CoreFileTest;

TEST_F(MemTest, AllocFreeAndTotals) {
  MemHandle a = nullptr, b = nullptr;
  void *pa = nullptr, *pb = nullptr;
  ASSERT_EQ(MemAlloc(&a, &pa, 100, "A_BUF"), 1);
  ASSERT_EQ(MemAlloc(&b, &pb, 28, nullptr), 1);
  EXPECT_EQ(static_cast<uint8_t*>(pa)[99], 0);  // zero-filled
  EXPECT_EQ(gMemBlockCount, 2);
  // The running total starts from the base allowance, not from zero, so two blocks of 100 and 28
  // bytes give the allowance plus 128.
  EXPECT_EQ(gMemCurrent, kMemBaseAllowance + 128);
  EXPECT_STREQ(gMemCheckTable.records[1].tag, "NoName");
  // The tag size counts the terminating NUL: six letters of the substitute name plus one.
  EXPECT_EQ(gMemCheckTable.records[1].tagSize, 7);
  MemFree(&a, &pa);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(pa, nullptr);
  EXPECT_EQ(gMemBlockCount, 1);
  EXPECT_EQ(gMemCurrent, kMemBaseAllowance + 28);
  // Freeing lowers the current total only. The peak stays at the 128 bytes that were live
  // together.
  EXPECT_EQ(gMemPeak, kMemBaseAllowance + 128);
  uint32_t current = 0, peak = 0;
  MemGetUsage(&current, &peak);
  EXPECT_EQ(current, gMemCurrent);
  EXPECT_EQ(peak, gMemPeak);
  MemFree(&a, &pa);  // null: nothing, no box
  MemFree(&b, &pb);
  EXPECT_EQ(CoreBoxCount(), 0);
}

TEST_F(MemTest, TableGrowsBy32AndReusesTheFirstFreeRecord) {
  std::vector<MemBlock> blocks(33);
  for (MemBlock& m : blocks) ASSERT_TRUE(MemAlloc(&m.handle, &m.data, 8, "T"));
  // 33 live blocks do not fit in 32 records, so the table takes a second step of 32 and holds 64.
  EXPECT_EQ(gMemCheckTable.capacity, 64);
  MemFree(&blocks[3].handle, &blocks[3].data);
  // Record 3 is the only gap below the live records, so the new block must land there instead of
  // being appended as number 33.
  ASSERT_TRUE(MemAlloc(&blocks[3].handle, &blocks[3].data, 8, "AGAIN"));
  EXPECT_STREQ(gMemCheckTable.records[3].tag, "AGAIN");
  EXPECT_EQ(gMemBlockCount, 33);
  for (MemBlock& m : blocks) MemFree(&m.handle, &m.data);
  EXPECT_EQ(gMemBlockCount, 0);
}

TEST_F(MemTest, AllocIntoAnOccupiedPairWarnsAndKeepsTheOldBlock) {
  MemHandle h = nullptr;
  void* p = nullptr;
  ASSERT_TRUE(MemAlloc(&h, &p, 10, "OLD_TAG"));
  // The second MemAlloc overwrites both h and p without freeing what they held. These copies are
  // the only way left to release the first block.
  MemHandle old = h;
  void* oldData = p;
  ASSERT_TRUE(MemAlloc(&h, &p, 20, "NEW_TAG"));
  ASSERT_EQ(CoreBoxCount(), 1);
  // The old handle is still registered, so the box can name both tags: the block not yet freed, or
  // else the new pair that was not initialised.
  EXPECT_EQ(CoreBox(0), "MEM_ERR|OLD_TAG\n\n" + kNotFreed +
                            "\n\n\x82\xdc\x82\xbd\x82\xcd\nNEW_TAG\n" + kNotInit);
  EXPECT_EQ(gMemBlockCount, 2);  // the old one stays registered and counted
  MemFree(&h, &p);
  MemFree(&old, &oldData);
  // A non-null pair that was never registered.
  MemHandle stray = MemOsAlloc(4);
  // MemAlloc replaces the handle it is given, so it works on a copy. The stray block has no record
  // and must go back through MemOsFree rather than MemFree.
  MemHandle h2 = stray;
  void* p2 = nullptr;
  ASSERT_TRUE(MemAlloc(&h2, &p2, 4, nullptr));
  EXPECT_EQ(CoreBox(1), "MEM_ERR|NoName\n\n" + kNotInit);
  MemFree(&h2, &p2);
  MemOsFree(stray);
}

TEST_F(MemTest, FailuresLeaveTheCallerWithoutABlock) {
  MemHandle h = nullptr;
  // The data pointer starts as a non-null dummy, so finding it null afterwards proves that the
  // failure cleared it. The first box is the allocation failure, which shows that a stale data
  // pointer beside a null handle does not set off the occupied-pair warning.
  void* p = reinterpret_cast<void*>(1);
  EXPECT_EQ(MemAlloc(&h, &p, -1, "BAD"), 0);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(CoreBox(0), "MEM_ERR|" + kAllocFailed);
  EXPECT_EQ(gMemBlockCount, 0);
  // Resizing a null handle shows two boxes; resizing beyond the limit keeps the block whole.
  EXPECT_EQ(MemReAlloc(&h, &p, 10), 0);
  EXPECT_EQ(CoreBoxCount(), 3);
  ASSERT_TRUE(MemAlloc(&h, &p, 4, "KEEP"));
  // Four bytes include the NUL, so the string comparisons after each resize check the whole old
  // content.
  std::memcpy(p, "abc", 4);
  MemHandle before = h;
  // A refused resize adds one box, taking the count from 3 to 4, and leaves handle, data and
  // record as they were, so the caller still owns a usable block.
  EXPECT_EQ(MemReAlloc(&h, &p, kMemMaxBlock + 1), 0);
  EXPECT_EQ(h, before);
  EXPECT_STREQ(static_cast<char*>(p), "abc");
  EXPECT_EQ(gMemCheckTable.records[0].size, 4);  // the record keeps the old size
  EXPECT_EQ(CoreBoxCount(), 4);
  ASSERT_EQ(MemReAlloc(&h, &p, 5000), 1);
  EXPECT_STREQ(static_cast<char*>(p), "abc");
  // Growing from 4 to 5000 bytes zero-fills the added part, as a fresh allocation would.
  EXPECT_EQ(static_cast<uint8_t*>(p)[4999], 0);
  EXPECT_EQ(gMemCheckTable.records[0].size, 5000);
  EXPECT_EQ(gMemCurrent, kMemBaseAllowance + 5000);
  MemFree(&h, &p);
}

TEST_F(MemTest, UnregisteredBlocksAreRefused) {
  MemHandle stray = MemOsAlloc(8);
  MemHandle h = stray;
  void* p = MemOsLock(stray);
  MemFree(&h, &p);  // not freed, pair unchanged
  EXPECT_EQ(h, stray);
  EXPECT_EQ(CoreBoxCount(), 1);
  EXPECT_NE(CoreBox(0).find("MEM_ERR|"), std::string::npos);
  MemCheckUpdate(stray, 4, "UPD");  // "%s\n\n再登録できません。"
  EXPECT_EQ(
      CoreBox(1),
      "MEM_ERR|UPD\n\n\x8d\xc4\x93\x6f\x98\x5e\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x81\x42");
  MemCheckAdd(stray, 8, "PLAIN");  // a decoder's block registered by its caller
  // A negative size means keep the recorded one: only the tag changes here, and the size stays 8.
  MemCheckUpdate(stray, -1, "RENAMED");
  EXPECT_STREQ(gMemCheckTable.records[0].tag, "RENAMED");
  EXPECT_EQ(gMemCheckTable.records[0].size, 8);
  MemCheckUpdate(stray, 16, nullptr);
  EXPECT_EQ(gMemCheckTable.records[0].size, 16);
  // The same call was refused above. It succeeds now because MemCheckAdd gave the block a record.
  MemFree(&h, &p);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(gMemBlockCount, 0);
  // Indexes outside the table, below and above, must be ignored without touching a record.
  MemCheckDelete(-1);
  MemCheckDelete(1000);
}

TEST_F(MemTest, TrackingOffRegistersNothing) {
  gMemTracking = 0;
  MemHandle h = nullptr;
  void* p = nullptr;
  ASSERT_TRUE(MemAlloc(&h, &p, 8, "X"));
  EXPECT_EQ(gMemBlockCount, 0);
  MemHandle again = h;
  ASSERT_TRUE(MemAlloc(&again, &p, 8, "X"));  // no pre-check without tracking
  EXPECT_EQ(CoreBoxCount(), 0);
  MemFree(&again, &p);
  // The second allocation overwrote p, so the first block's data pointer has to be fetched again
  // from its handle.
  void* q = MemOsLock(h);
  MemFree(&h, &q);
  // The switch is a global, so it is turned back on before the test ends.
  gMemTracking = 1;
}

TEST_F(MemTest, WarnsOnceAt64MbAndDumps) {
  // The dump does not create its folder, so DEBUG has to exist before the warning writes its file
  // there.
  MakeHostDir("DEBUG");
  MemHandle small = nullptr;
  void* sp = nullptr;
  ASSERT_TRUE(MemAlloc(&small, &sp, 1024, "CLR_TABLE_ADR"));
  MemHandle big = nullptr;
  void* bp = nullptr;
  ASSERT_TRUE(
      MemAlloc(&big, &bp, static_cast<int32_t>(kMemWarnPeak - kMemBaseAllowance - 1024), "BIG"));
  ASSERT_EQ(CoreBoxCount(), 1);
  EXPECT_EQ(CoreBox(0).substr(0, 7), "\x8c\x78\x8d\x90|\x8a\x6d");  // 警告|確...
  std::string dump = GetHost("DEBUG/medp32Mb.txt");
  // Each line is a five-digit record index, a space, the tag padded to 59 columns and the size.
  // The 13 letters of the first tag need 46 spaces, the 3 of BIG need 56.
  std::string expected = "MEMORY_DUMP\r\n\r\n00000 CLR_TABLE_ADR" + std::string(46, ' ') +
                         "1024\r\n00001 BIG" + std::string(56, ' ') +
                         std::to_string(kMemWarnPeak - kMemBaseAllowance - 1024) + "\r\n";
  EXPECT_EQ(dump, expected);
  MemFree(&big, &bp);
  ASSERT_TRUE(MemAlloc(&big, &bp, static_cast<int32_t>(kMemWarnPeak), "BIG"));
  EXPECT_EQ(CoreBoxCount(), 1);  // once per run
  MemFree(&big, &bp);
  MemFree(&small, &sp);
}

TEST_F(MemTest, DumpPadsTagsTo59Characters) {
  MakeHostDir("DEBUG");
  // These lengths sit on either side of the padding edge. 58 characters get one space to reach 59,
  // and 59 characters still get one, so tag and size never run together.
  std::string tag58(58, 'x'), tag59(59, 'y');
  MemHandle a = nullptr, b = nullptr;
  void *pa = nullptr, *pb = nullptr;
  ASSERT_TRUE(MemAlloc(&a, &pa, 1, tag58.c_str()));
  ASSERT_TRUE(MemAlloc(&b, &pb, 2, tag59.c_str()));
  MemDump("dump.txt", 0, 15);
  EXPECT_EQ(GetHost("DEBUG/dump.txt"),
            "MEMORY_DUMP\r\n\r\n00000 " + tag58 + " 1\r\n00001 " + tag59 + " 2\r\n");
  MemDump("nowhere.txt", 0, 5);  // the TEMP folder does not exist: nothing written
  EXPECT_FALSE(HostExists("TEMP"));
  MemFree(&a, &pa);
  MemFree(&b, &pb);
}

TEST_F(MemTest, ThreadsShareTheTable) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 300; ++i) {
        MemHandle h = nullptr;
        void* p = nullptr;
        MemAlloc(&h, &p, 16, "THREAD");
        MemFree(&h, &p);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  // Each thread frees what it allocates, so an update lost between threads would show up as a
  // count or total that does not return to its start. The check waits for the joins, when no
  // thread is changing the table.
  EXPECT_EQ(gMemBlockCount, 0);
  EXPECT_EQ(gMemCurrent, kMemBaseAllowance);
  EXPECT_EQ(CoreBoxCount(), 0);
}

TEST(MemBytes, FillCopyCompare) {
  uint8_t a[7] = {1, 2, 3, 4, 5, 6, 7}, b[7] = {1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(MemCompare(a, b, 7), 0);
  b[6] = 9;
  // The result is only equal or different, 0 or 1, with no ordering as in memcmp.
  EXPECT_EQ(MemCompare(a, b, 7), 1);
  EXPECT_EQ(MemCompare(a, b, 0), 0);
  MemFill(a, 7, 0xAB);
  EXPECT_EQ(a[0], 0xAB);
  EXPECT_EQ(a[6], 0xAB);
  uint8_t c[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  // The ranges overlap, so the copy has to read each source byte before it is overwritten. The
  // array ends up as 2 3 4 5 6 7 6 7.
  MemCopy(c, c + 2, 6);  // destination before the source
  EXPECT_EQ(c[0], 2);
  EXPECT_EQ(c[5], 7);
  MemHandle h = nullptr;
  void* p = nullptr;
  ASSERT_TRUE(MemAllocCopy(&h, &p, "hello", 6, "COPY"));
  EXPECT_STREQ(static_cast<char*>(p), "hello");
  MemFree(&h, &p);
}

TEST(MemDataLink, AddsBlobsInSlotOrder) {
  MemHandle h = nullptr;
  uint8_t* p = nullptr;
  const uint8_t ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, five[5] = {5, 4, 3, 2, 1};
  // The header takes 4 bytes plus 8 for each slot, so three slots make 28 and the first blob ends
  // at 28 + 10 = 38. The return value is that end, and the next blob starts there.
  EXPECT_EQ(MemDataLinkAdd(&h, &p, 3, ten, 10), 38);
  EXPECT_EQ(MemDataLinkAdd(&h, &p, 3, nullptr, 0), 38);
  EXPECT_EQ(MemDataLinkAdd(&h, &p, 3, five, 5), 43);
  EXPECT_EQ(MemDataLinkAdd(&h, &p, 3, five, 5), 0);  // every slot taken
  EXPECT_EQ(MemOsSize(h), 44);                       // one spare byte
  // Reads the low two bytes of a slot's little-endian offset, which is enough for a block this
  // small. Slots start at byte 4 and lie 8 bytes apart.
  auto offset = [&](int i) { return p[4 + 8 * i] | p[5 + 8 * i] << 8; };
  EXPECT_EQ(offset(0), 28);
  EXPECT_EQ(offset(1), 38);
  // The empty slot 1 takes no room, so slots 1 and 2 share offset 38. Only the size tells them
  // apart.
  EXPECT_EQ(offset(2), 38);
  EXPECT_EQ(MemDataLinkGet(p, 0)[9], 10);
  EXPECT_EQ(MemDataLinkGet(p, 1), nullptr);  // size 0
  EXPECT_EQ(MemDataLinkGet(p, 2)[0], 5);
  EXPECT_EQ(MemDataLinkGet(p, 3), nullptr);
  EXPECT_EQ(MemDataLinkGet(p, -1), nullptr);
  EXPECT_EQ(MemDataLinkSize(p, 2), 5);
  // Slot 2's blob covers bytes 38 to 42, so a block length of 42 cuts off its last byte.
  EXPECT_EQ(MemDataLinkGet(p, 2, 42), nullptr);  // a blob past the block's end (read from a file)
  // Slot 2's own entry starts at 4 + 2 * 8 = 20, so with a length of 20 it cannot even be read.
  EXPECT_EQ(MemDataLinkGet(p, 2, 20), nullptr);  // the slot pair itself outside
  MemFree(&h, &p);
}

// Made at once at its final size, a link is the block the same blobs added one by one make.
TEST(MemDataLink, AMadeLinkIsTheOneTheAddsMake) {
  const uint8_t ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, five[5] = {5, 4, 3, 2, 1};
  MemHandle added = nullptr, made = nullptr;
  uint8_t* a = nullptr;
  void* m = nullptr;
  MemDataLinkAdd(&added, &a, 4, ten, 10);
  MemDataLinkAdd(&added, &a, 4, nullptr, 0);
  MemDataLinkAdd(&added, &a, 4, five, 5);
  const int32_t sizes[] = {10, 0, 5};
  // Four slots but three sizes: the last slot stays unused, as it does in the link built by
  // adding.
  ASSERT_EQ(MemDataLinkMake(&made, &m, 4, sizes, 3), 1);
  EXPECT_EQ(MemDataLinkBlob(m, 1), nullptr);
  std::memcpy(MemDataLinkBlob(m, 0), ten, 10);
  std::memcpy(MemDataLinkBlob(m, 2), five, 5);
  ASSERT_EQ(MemOsSize(made), MemOsSize(added));
  // Comparing the full block size covers the header, the unused slot and the spare byte too, so
  // each of them must match as well as the blobs.
  EXPECT_EQ(std::memcmp(m, a, size_t(MemOsSize(added))), 0);
  MemFree(&added, &a);
  MemFree(&made, &m);
  // Refused: more filled slots than slots, a size below 0, a block past the largest one.
  const int32_t negative[] = {-1}, huge[] = {kMemMaxBlock};
  EXPECT_EQ(MemDataLinkMake(&made, &m, 1, sizes, 2), 0);
  EXPECT_EQ(MemDataLinkMake(&made, &m, 1, negative, 1), 0);
  // The blob alone is within the limit. The 12 header bytes of a one-slot link push the block past
  // it.
  EXPECT_EQ(MemDataLinkMake(&made, &m, 1, huge, 1), 0);
  EXPECT_EQ(made, nullptr);
}

}  // namespace
