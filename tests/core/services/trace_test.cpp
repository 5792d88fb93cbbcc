// The trace service: the ring of 256 messages, the log entries and the rotation of log files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "core/config/system.h"
#include "core/services/trace.h"
#include "platform/headless/sys_host.h"
#include "platform/plat_sys.h"
#include "state/saveblock.h"
#include "tests/core/services/core_fixture.h"

namespace {

class TraceTest : public CoreFileTest {
 protected:
  void SetUp() override {
    CoreFileTest::SetUp();
    gDebugMode = 1;
    gDebugLogCount = 5;
    gScriptContext.scene = 12;
    gScriptContext.line = 345;
    DbgMessageInit();
    std::strcpy(gDbgLogPath, "C:\\GAME\\_DebugMessageLog\\DB0102_030405.txt");
  }
  void TearDown() override {
    DbgMessageFree();
    gDebugMode = 0;
    CoreFileTest::TearDown();
  }
  std::string Log() const { return GetHost("_DebugMessageLog/DB0102_030405.txt"); }
  std::set<std::string> LogFiles() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Host("_DebugMessageLog")))
      names.insert(e.path().filename().string());
    return names;
  }
};

TEST_F(TraceTest, DebugModeOffDoesNothing) {
  gDebugMode = 0;
  DbgMessage("text", "detail", 1);
  EXPECT_EQ(gDbgMessages.count, 0);
  EXPECT_FALSE(HostExists("_DebugMessageLog"));
  EXPECT_EQ(CoreBoxCount(), 0);
}

TEST_F(TraceTest, WritesEntriesToTheLog) {
  DbgMessage("text", "detail", 0);
  EXPECT_EQ(Log(), "Seen0012(00345)\r\ntext\r\ndetail\r\n\r\n");
  // The folder was created and the player told once.
  ASSERT_EQ(CoreBoxCount(), 1);
  // It names the folder as the game knows it and as the author finds it on the host.
  EXPECT_NE(
      CoreBox(0).find("C:\\GAME\\_DebugMessageLog (" + Host("_DebugMessageLog").string() + ")"),
      std::string::npos)
      << CoreBox(0);
  EXPECT_EQ(CoreBox(0).substr(0, 5), "\x8a\x6d\x94\x46|");  // 確認
  gScriptContext.scene = -1;
  DbgMessage(nullptr, "only detail", 1);
  DbgMessage(nullptr, nullptr, 0);  // no scene, no texts: nothing
  DbgMessage("only text", nullptr, 0);
  EXPECT_EQ(Log(), "Seen0012(00345)\r\ntext\r\ndetail\r\n\r\nonly detail\r\n\r\nonly text\r\n\r\n");
  EXPECT_EQ(CoreBoxCount(), 1);
  EXPECT_EQ(gDbgMessages.count, 4);
  EXPECT_EQ(gDbgMessages.entries[0].scene, 12);
  EXPECT_EQ(gDbgMessages.entries[0].line, 345);
  EXPECT_STREQ(gDbgMessages.entries[0].text, "text");
  EXPECT_STREQ(gDbgMessages.entries[1].detail, "only detail");
  EXPECT_EQ(gDbgMessages.entries[1].text, nullptr);
}

TEST_F(TraceTest, CutsLongEntriesAtAWholeCharacter) {
  std::string text(3000, 'x');
  text[2040] = '\x82';  // a two-byte character across the cut
  text[2041] = '\xa0';
  gScriptContext.scene = -1;
  DbgMessage(text.c_str(), nullptr, 0);
  std::string log = Log();
  EXPECT_LE(log.size(), 2047u);
  EXPECT_EQ(log.substr(log.size() - 4), "\r\n\r\n");
  EXPECT_EQ(log.find('\x82'), 2040u);
}

TEST_F(TraceTest, RingKeepsTheLast256) {
  gDebugLogCount = 0;  // no log file: the ring still receives the messages
  for (int i = 0; i < 257; ++i) DbgMessage(std::to_string(i).c_str(), nullptr, 0);
  EXPECT_FALSE(HostExists("_DebugMessageLog"));
  EXPECT_EQ(gDbgMessages.count, 256);
  EXPECT_EQ(gDbgMessages.oldest, 1);
  EXPECT_EQ(gDbgMessages.write, 1);
  EXPECT_STREQ(gDbgMessages.entries[0].text, "256");
  EXPECT_STREQ(gDbgMessages.entries[1].text, "1");
  DbgMessageFree();
  EXPECT_EQ(gDbgMessages.count, 0);
  EXPECT_EQ(gDbgMessages.entries[1].text, nullptr);
}

TEST_F(TraceTest, RotatesOldLogsOnTheFirstWrite) {
  for (const char* name : {"DB0101_000000.txt", "DB0102_000000.txt", "DB0103_000000.txt",
                           "DB0104_000000.txt", "DB0105_000000.txt", "notes.txt"})
    PutHost(std::string("_DebugMessageLog/") + name, "old");
  gDebugLogCount = 3;
  DbgMessage("first", nullptr, 0);
  EXPECT_EQ(LogFiles(), (std::set<std::string>{"DB0104_000000.txt", "DB0105_000000.txt",
                                               "DB0102_030405.txt", "notes.txt"}));
  PutHost("_DebugMessageLog/DB0106_000000.txt", "old");
  DbgMessage("second", nullptr, 0);  // once per run
  EXPECT_TRUE(HostExists("_DebugMessageLog/DB0106_000000.txt"));
  EXPECT_EQ(CoreBoxCount(), 0);  // the folder was there
}

TEST_F(TraceTest, AnEmptyFirstTextStillHasItsLine) {
  gScriptContext.scene = -1;
  DbgMessage("", "detail", 0);
  DbgMessage("", nullptr, 0);
  EXPECT_EQ(Log(), "\r\ndetail\r\n\r\n\r\n\r\n");
}

TEST_F(TraceTest, ANegativeLogCountDeletesOnlyTheLogsThatExist) {
  // #DEBUG_MESSAGE_LOG is not limited by the configuration reader.
  for (int32_t old : {0, 2}) {
    std::filesystem::remove_all(Host("_DebugMessageLog"));
    if (old > 0) {
      PutHost("_DebugMessageLog/DB0101_000000.txt", "old");
      PutHost("_DebugMessageLog/DB0101_000001.txt", "old");
    }
    DbgMessageInit();
    gDebugLogCount = -1;
    DbgMessage("x", nullptr, 0);
    EXPECT_EQ(LogFiles(), (std::set<std::string>{"DB0102_030405.txt"})) << old;
    DbgMessageFree();
  }
}

TEST_F(TraceTest, LogsOfDecemberSortAfterJanuary) {
  for (const char* name : {"DB1230_000000.txt", "DB1231_000000.txt", "DB0101_000000.txt"})
    PutHost(std::string("_DebugMessageLog/") + name, "old");
  std::strcpy(gDbgLogPath, "C:\\GAME\\_DebugMessageLog\\DB0102_000000.txt");
  gDebugLogCount = 2;
  DbgMessage("x", nullptr, 0);
  EXPECT_EQ(LogFiles(), (std::set<std::string>{"DB1231_000000.txt", "DB0102_000000.txt"}));
}

TEST_F(TraceTest, NamesTheLogFromTheLocalTime) {
  DbgMessageNameLog();
  std::string path = gDbgLogPath;
  ASSERT_EQ(path.size(), std::string("C:\\GAME\\_DebugMessageLog\\DB0101_000000.txt").size());
  EXPECT_EQ(path.substr(0, 27), "C:\\GAME\\_DebugMessageLog\\DB");
  EXPECT_EQ(path.substr(path.size() - 4), ".txt");
  EXPECT_EQ(path[31], '_');
}

// Two runs that start at the same moment (every headless run starts at the virtual clock's same
// time) write two logs: the second takes the next second whose log is not there yet, and the
// first log keeps only its own run's entries.
TEST_F(TraceTest, TwoRunsStartedAtTheSameMomentDoNotMixTheirLogs) {
  PlatLocalTime before;
  PlatGetLocalTime(&before);
  PlatLocalTime start{};
  start.year = 2024, start.month = 3, start.day = 9, start.hour = 23, start.minute = 59;
  start.second = 59;
  PlatClockSetLocalTime(start);
  DbgMessageNameLog();
  const std::string first = gDbgLogPath;
  EXPECT_EQ(first, "C:\\GAME\\_DebugMessageLog\\DB0309_235959.txt");
  DbgMessage("run one", nullptr, 0);
  PlatClockSetLocalTime(start);
  DbgMessageNameLog();
  EXPECT_EQ(std::string(gDbgLogPath), "C:\\GAME\\_DebugMessageLog\\DB0309_000000.txt")
      << "the next second, taken round the day";
  DbgMessage("run two", nullptr, 0);
  EXPECT_EQ(GetHost("_DebugMessageLog/DB0309_235959.txt"), "Seen0012(00345)\r\nrun one\r\n\r\n");
  EXPECT_EQ(GetHost("_DebugMessageLog/DB0309_000000.txt"), "Seen0012(00345)\r\nrun two\r\n\r\n");
  PlatClockSetLocalTime(before);
}

}  // namespace
