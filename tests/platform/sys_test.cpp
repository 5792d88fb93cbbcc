// Process facts and the headless clock.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "platform/headless/sys_host.h"
#include "platform/plat_sys.h"

namespace {

// Pins down the virtual tick, the local time derived from it, and the process facts such as paths,
// command line and system version. The clock tests set the tick or the local time first and then
// move it by sleeping or stepping, so results do not depend on real time. Clock and process facts
// are shared by the whole test program, so each test sets what it needs or has a fixture put the
// defaults back.
TEST(PlatSys, TestsRunOnTheHeadlessBackend) {
  EXPECT_EQ(PlatBackendInUse(), PlatBackend::Headless);
}

TEST(PlatClock, SleepOnTheMainThreadAdvancesTheVirtualTick) {
  PlatClockSet(1000);
  PlatSleepMs(5);
  PlatSleepMs(0);
  PlatClockStep(16);
  // 1000 + 5 + 0 + 16: a sleep of zero moves nothing.
  EXPECT_EQ(PlatTickMs(), 1021u);
}

TEST(PlatClock, TickWrapsAndDifferencesStayRight) {
  PlatClockSet(0xFFFFFFF0u);
  uint32_t start = PlatTickMs();
  PlatSleepMs(0x20);
  EXPECT_EQ(PlatTickMs(), 0x10u);
  // Unsigned subtraction works modulo 2^32, so 0x10 - 0xFFFFFFF0 is still 0x20. Elapsed time must
  // be taken as a difference, not by comparing ticks.
  EXPECT_EQ(PlatTickMs() - start, 0x20u);
}

TEST(PlatClock, WorkerSleepLeavesTheVirtualClockAlone) {
  PlatClockSet(500);
  // A plain thread, not one from PlatThreadStart, so the clock does not count its sleep.
  std::thread worker([] { PlatSleepMs(20); });
  worker.join();
  EXPECT_EQ(PlatTickMs(), 500u);
}

TEST(PlatClock, LocalTimeFollowsTheClockAcrossDaysAndTheWrap) {
  PlatClockSet(0xFFFFFF00u);
  // The weekday passed as 0 is ignored and worked out from the date. Midnight comes after 100 ms
  // and the tick wraps after 256, so the sleep of 512 ms below crosses both.
  PlatClockSetLocalTime({2024, 2, 28, 0, 23, 59, 59, 900});
  PlatLocalTime t;
  PlatGetLocalTime(&t);
  EXPECT_EQ(t.year, 2024);
  EXPECT_EQ(t.month, 2);
  EXPECT_EQ(t.day, 28);
  EXPECT_EQ(t.weekday, 3);  // a Wednesday
  EXPECT_EQ(t.ms, 900);
  PlatSleepMs(0x200);  // passes the wrap of the tick and midnight
  PlatGetLocalTime(&t);
  EXPECT_EQ(t.month, 2);
  EXPECT_EQ(t.day, 29);
  EXPECT_EQ(t.weekday, 4);
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.second, 0);
  // 900 + 512 = 1412, which leaves 412 ms after the carry into the next second.
  EXPECT_EQ(t.ms, 900 + 0x200 - 1000);
  PlatClockSet(0);  // moving the tick does not move the local time
  PlatLocalTime same;
  PlatGetLocalTime(&same);
  EXPECT_EQ(same.day, 29);
  EXPECT_EQ(same.ms, t.ms);
}

// Each field is cut to its own range with no carry: hour 25 becomes 23 and does not start the next
// day. The day limit depends on month and year, 28 for February 2023.
TEST(PlatClock, SetLocalTimeClampsFieldsOutOfRange) {
  PlatClockSetLocalTime({2023, 2, 31, 0, 25, -3, 75, 5000});
  PlatLocalTime t;
  PlatGetLocalTime(&t);
  EXPECT_EQ(t.month, 2);
  EXPECT_EQ(t.day, 28);
  EXPECT_EQ(t.hour, 23);
  EXPECT_EQ(t.minute, 0);
  EXPECT_EQ(t.second, 59);
  EXPECT_EQ(t.ms, 999);
}

TEST(PlatClock, FileMomentsBecomeUtcOnHeadless) {
  // Milliseconds since the start of 1970. Negative moments must round down, so -1 is the last
  // millisecond of 1969 and not a time in 1970.
  struct Case {
    int64_t ms;
    PlatLocalTime want;
  } cases[] = {
      {0, {1970, 1, 1, 4, 0, 0, 0, 0}},
      {951782400123, {2000, 2, 29, 2, 0, 0, 0, 123}},
      {-1, {1969, 12, 31, 3, 23, 59, 59, 999}},
  };
  for (const Case& c : cases) {
    PlatLocalTime t;
    PlatTimeToLocal(c.ms, &t);
    EXPECT_EQ(std::memcmp(&t, &c.want, sizeof t), 0) << c.ms;
  }
}

class PlatProcess : public ::testing::Test {
 protected:
  // These settings outlive a test, and DefaultsNameTheGameFolder expects these very values
  // whatever ran before it.
  void TearDown() override {
    PlatSetModulePath("C:\\GAME\\MARROWLINE.EXE");
    PlatSetCurrentFolder("C:\\GAME");
    PlatSetCommandLine("");
  }
};

TEST_F(PlatProcess, DefaultsNameTheGameFolder) {
  char buf[260];
  EXPECT_EQ(PlatGetModulePath(buf, sizeof buf), 22);
  EXPECT_STREQ(buf, "C:\\GAME\\MARROWLINE.EXE");
  PlatGetCurrentFolder(buf, sizeof buf);
  EXPECT_STREQ(buf, "C:\\GAME");
  EXPECT_STREQ(PlatGetCommandLine(), "");
}

TEST_F(PlatProcess, CopiesAreCutAtWholeCharacters) {
  PlatSetModulePath("C:\\\x83\x51\x81\x5B\x83\x80.EXE");  // C:\ゲーム.EXE
  char buf[6];
  EXPECT_EQ(PlatGetModulePath(buf, sizeof buf), 5);
  EXPECT_STREQ(buf, "C:\\\x83\x51");
  char tiny[5];
  EXPECT_EQ(PlatGetModulePath(tiny, sizeof tiny), 3);  // the lead byte alone is not kept
  EXPECT_STREQ(tiny, "C:\\");
  std::string longPath(400, 'A');
  PlatSetModulePath(longPath.c_str());
  char full[300];
  // The buffer could take 299 characters; the limit here is that of a path, 259 and the NUL.
  EXPECT_EQ(PlatGetModulePath(full, sizeof full), 259);
}

TEST_F(PlatProcess, CommandLineFromHostArguments) {
  const char* args[] = {"/SEEN0100", "two words", "\xE3\x81\x82"};  // あ
  ASSERT_TRUE(PlatSetCommandLineArgs(3, args));
  EXPECT_STREQ(PlatGetCommandLine(), "/SEEN0100 \"two words\" \x82\xA0");
  const char* bad[] = {"\xF0\x9F\x98\x80"};
  EXPECT_FALSE(PlatSetCommandLineArgs(1, bad));
  // A failed conversion leaves the earlier command line in place.
  EXPECT_STREQ(PlatGetCommandLine(), "/SEEN0100 \"two words\" \x82\xA0");
}

TEST(PlatSys, OsVersionIsAFixedRecord) {
  PlatOsVersion v;
  // The fill makes a field that the call leaves unwritten show up as 0xCC, including the final
  // NUL.
  std::memset(&v, 0xCC, sizeof v);
  PlatGetOsVersion(&v);
  EXPECT_EQ(v.recordSize, 148u);
  EXPECT_EQ(v.platformId, 2u);
  EXPECT_EQ(v.servicePack[sizeof v.servicePack - 1], '\0');
}

}  // namespace
