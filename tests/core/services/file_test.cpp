// Paths and file access on a mounted temporary game folder.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>

#include "core/services/file.h"
#include "core/services/mem.h"
#include "platform/common/files/file_limit.h"
#include "platform/plat_sys.h"
#include "platform/plat_thread.h"
#include "tests/core/services/core_fixture.h"

namespace {

using FileTest = CoreFileTest;

TEST_F(FileTest, MakePathJoinsTheParts) {
  std::strcpy(gBaseDirs[5], "C:\\GAME\\DATA5");
  struct Case {
    const char* name;
    int32_t base, kind;
    const char* expected;  // null: nothing written
  };
  const Case cases[] = {
      {"a.g00", 5, 13, "C:\\GAME\\DATA5\\G00\\a.g00"},
      {"a.g00", 5, -1, "C:\\GAME\\DATA5\\a.g00"},
      {"a.g00", -1, 13, "G00\\a.g00"},
      {"a.g00", -1, -1, "a.g00"},
      {nullptr, 5, 13, "C:\\GAME\\DATA5\\G00"},
      {nullptr, 0, -1, "C:\\GAME"},
      {nullptr, -1, 13, "G00"},
      {nullptr, -1, -1, nullptr},
      {"x", 0, 2, "C:\\GAME\\\\x"},  // an empty folder name: two backslashes
      {"x", 9, -1, ""},              // indexes outside the tables are refused
      {"x", 0, 33, ""},
  };
  for (const Case& c : cases) {
    char out[kFilePathSize] = "untouched";
    int32_t r = FileMakePath(c.name, c.base, c.kind, out);
    EXPECT_STREQ(out, c.expected ? c.expected : "untouched") << c.base << " " << c.kind;
    EXPECT_EQ(r, c.expected && *c.expected ? 1 : 0);
  }
  // A path that would not fit in 260 bytes is refused, never written past the buffer.
  std::string longName(250, 'n');
  char out[kFilePathSize];
  EXPECT_EQ(FileMakePath(longName.c_str(), 5, 13, out), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(FileExists(longName.c_str(), 5, 13), 0);
}

TEST_F(FileTest, FolderNamesOfTheKinds) {
  EXPECT_STREQ(gFolderNames[13], "G00");
  EXPECT_STREQ(gFolderNames[15], "DEBUG");
  EXPECT_STREQ(gFolderNames[23], "TXT");
  EXPECT_STREQ(gFolderNames[30], "SAVEDATA");
  EXPECT_STREQ(gFolderNames[32], "MOV");
  EXPECT_STREQ(gFolderNames[4], "");
}

TEST_F(FileTest, ExistsTellsFilesFromFolders) {
  PutHost("G00/bg.g00", "x");
  EXPECT_EQ(FileExists("BG.G00", 0, 13), 1);
  EXPECT_EQ(FileExists(nullptr, 0, 13), 2);
  EXPECT_EQ(FileExists("none.g00", 0, 13), 0);
  EXPECT_EQ(FileExists("*.g00", 0, 13), 0);  // a name is no pattern
  EXPECT_EQ(FileExists("..\\x", 0, 13), 0);
  EXPECT_EQ(FileExistsOnDrive(2, "GAME\\G00\\bg.g00"), 1);
  EXPECT_EQ(FileExistsOnDrive(3, "GAME"), 0);
  EXPECT_EQ(FileExistsOnDrive(40, "x"), 0);
}

TEST_F(FileTest, ReadWholeFiles) {
  PutHost("data.bin", "hello");
  PutHost("empty.bin", "");
  MemHandle h = nullptr;
  char* p = nullptr;
  EXPECT_EQ(FileRead("data.bin", &h, &p, "TAG", 0, -1), 5);
  EXPECT_EQ(std::string(p, 5), "hello");
  EXPECT_EQ(MemOsSize(h), 5 + kFileSpare);
  EXPECT_EQ(p[5 + kFileSpare - 1], 0);
  EXPECT_STREQ(gMemCheckTable.records[0].tag, "TAG");
  MemFree(&h, &p);
  EXPECT_EQ(FileRead("empty.bin", &h, &p, "TAG", 0, -1), 0);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(FileRead("missing.bin", &h, &p, "TAG", 0, -1), -1);
  EXPECT_EQ(FileRead(nullptr, &h, &p, "TAG", 0, -1), 0);
  // Into the caller's block: a block too small for the file is never overrun.
  ASSERT_TRUE(MemAlloc(&h, &p, 4, "SMALL"));
  std::memset(p, '#', 4);
  EXPECT_EQ(FileRead("data.bin", &h, &p, "TAG", 0, -1), -1);
  EXPECT_EQ(p[0], '#');
  MemFree(&h, &p);
  ASSERT_TRUE(MemAlloc(&h, &p, 5, "EXACT"));
  EXPECT_EQ(FileRead("data.bin", &h, &p, "TAG", 0, -1), 5);
  EXPECT_EQ(std::string(p, 5), "hello");
  MemFree(&h, &p);
}

TEST_F(FileTest, ReadsLargeFilesInChunks) {
  std::string big(1300000, 0);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 >> 3);
  PutHost("big.bin", big);
  MemHandle h = nullptr;
  char* p = nullptr;
  ASSERT_EQ(FileRead("big.bin", &h, &p, "BIG", 0, -1), 1300000);
  EXPECT_EQ(std::string(p, big.size()), big);
  MemFree(&h, &p);
}

TEST_F(FileTest, ReadPartRoundsToFourKilobytes) {
  std::string data(10000, 0);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i);
  PutHost("part.bin", data);
  struct Case {
    int32_t offset, length, expected;
  };
  const Case cases[] = {
      {100, 1000, 3996}, {0, 4096, 8192}, {0, 1, 4096},
      {9000, 500, 1000}, {0, -1, 10000},  {20000, 10, 0},  // past the end: nothing to read
  };
  for (const Case& c : cases) {
    MemHandle h = nullptr;
    char* p = nullptr;
    ASSERT_EQ(FileReadPart("part.bin", &h, &p, "PART", c.offset, c.length, 0, -1), c.expected)
        << c.offset;
    if (c.expected > 0) {
      EXPECT_EQ(std::string(p, static_cast<size_t>(c.expected)), data.substr(c.offset, c.expected));
    }
    MemFree(&h, &p);
  }
  MemHandle h = nullptr;
  char* p = nullptr;
  EXPECT_EQ(FileReadPart("part.bin", &h, &p, "PART", -5, 10, 0, -1), -1);
  EXPECT_EQ(FileReadPart("missing.bin", &h, &p, "PART", 0, 10, 0, -1), -1);
  // The caller's block: the rounding never writes past it.
  ASSERT_TRUE(MemAlloc(&h, &p, 300, "CALLER"));
  EXPECT_EQ(FileReadPart("part.bin", &h, &p, "PART", 0, 300, 0, -1), 300);
  EXPECT_EQ(static_cast<uint8_t>(p[299]), 299 & 255);
  MemFree(&h, &p);
  // On an open handle, which stays open.
  FileHandle f = FileOpenRead("part.bin", 0, -1);
  ASSERT_NE(f, kFileInvalid);
  EXPECT_EQ(FileReadHandle(f, &h, &p, "H", 8000, 100), 192);  // 8,000 + 192 ends on 8,192
  MemFree(&h, &p);
  EXPECT_EQ(FileReadHandle(f, &h, &p, "H", 0, 10), 4096);
  MemFree(&h, &p);
  FileClose(f);
  EXPECT_EQ(FileReadHandle(kFileInvalid, &h, &p, "H", 0, 10), -1);
  // A length far past the end of the file allocates by what the file holds, not by the length.
  ASSERT_EQ(FileReadPart("part.bin", &h, &p, "PART", 9000, 0x3FFF0000, 0, -1), 1000);
  EXPECT_LE(MemOsSize(h), 8192 + kFileSpare);
  MemFree(&h, &p);
  EXPECT_EQ(FileOpenRead(nullptr, 0, -1), kFileInvalid);
}

TEST_F(FileTest, WritesAndReportsShortWrites) {
  EXPECT_EQ(FileWrite("w.txt", "abcdef", 6, 0, -1), 1);
  EXPECT_EQ(GetHost("w.txt"), "abcdef");
  EXPECT_EQ(FileWriteAt("w.txt", "XY", 2, 2, 0, -1), 1);
  EXPECT_EQ(FileWriteAt("w.txt", "!", -1, 1, 0, -1), 1);
  EXPECT_EQ(GetHost("w.txt"), "abXYef!");
  EXPECT_EQ(FileWriteAt("new.txt", "n", 0, 1, 0, -1), 1);  // created when missing
  EXPECT_EQ(GetHost("new.txt"), "n");
  EXPECT_EQ(FileWrite("w.txt", nullptr, 0, 0, -1), 1);
  EXPECT_EQ(GetHost("w.txt"), "");
  EXPECT_EQ(FileWrite(nullptr, "a", 1, 0, -1), 0);
  EXPECT_EQ(FileWrite("NOFOLDER\\a.txt", "a", 1, 0, -1), 0);
  EXPECT_EQ(FileWriteAt("w.txt", "a", -7, 1, 0, -1), 0);
  // A full disk: fewer bytes stored than asked is a failure.
  PlatFileSetWriteLimit(3);
  EXPECT_EQ(FileWrite("full.txt", "abcdef", 6, 0, -1), 0);
  EXPECT_EQ(FileAppendText("more", "full.txt", 0, -1, 0), 0);
  PlatFileSetWriteLimit(-1);
}

// A whole-file read pauses 1 ms after each full chunk and after the rest; a part read pauses only
// after full chunks. On the headless clock the pauses are what moves time on while a script
// loads many files in one frame. A read made under a lock that a worker takes (a channel's
// refill) pauses nowhere: the worker due in the pause would wait for the lock for good.
TEST_F(FileTest, WholeReadsPauseAfterTheRest) {
  PutHost("small.bin", std::string(100, 'x'));
  PutHost("big.bin", std::string(kFileChunk + 10, 'y'));
  struct Case {
    const char* name;
    bool part, underWorkerLock;
    uint32_t pause;
  } cases[] = {{"small.bin", false, false, 1}, {"big.bin", false, false, 2},
               {"small.bin", true, false, 0},  {"big.bin", true, false, 1},
               {"small.bin", false, true, 0},  {"big.bin", false, true, 0},
               {"big.bin", true, true, 0}};
  PlatWorkerMutex lock;
  for (const Case& c : cases) {
    MemHandle h = nullptr;
    char* p = nullptr;
    std::unique_lock hold(lock, std::defer_lock);
    if (c.underWorkerLock) hold.lock();
    uint32_t before = PlatTickMs();
    int32_t got = c.part ? FileReadPart(c.name, &h, &p, "T", 0, -1, 0, -1)
                         : FileRead(c.name, &h, &p, "T", 0, -1);
    EXPECT_GT(got, 0);
    EXPECT_EQ(PlatTickMs() - before, c.pause)
        << c.name << (c.part ? " part" : "") << (c.underWorkerLock ? " under a worker lock" : "");
    MemFree(&h, &p);
  }
}

// Replacing a file leaves the old one whole when a write fails, and no temporary file.
TEST_F(FileTest, WriteReplaceKeepsTheOldFileOnFailure) {
  PutHost("r.bin", "old");
  EXPECT_EQ(FileWriteReplace("r.bin", "newer", 5, 0, -1), 1);
  EXPECT_EQ(GetHost("r.bin"), "newer");
  PlatFileSetWriteLimit(2);
  EXPECT_EQ(FileWriteReplace("r.bin", "longer", 6, 0, -1), 0);
  PlatFileSetWriteLimit(-1);
  EXPECT_EQ(GetHost("r.bin"), "newer");
  EXPECT_FALSE(HostExists("r.bin_new"));
  // Every byte written, but the flush or the close reports the failure: still a failure.
  PlatFileSetFinishFailure(true);
  EXPECT_EQ(FileWriteReplace("r.bin", "latest", 6, 0, -1), 0);
  PlatFileSetFinishFailure(false);
  EXPECT_EQ(GetHost("r.bin"), "newer");
  EXPECT_FALSE(HostExists("r.bin_new"));
  EXPECT_EQ(FileWriteReplace("NOFOLDER\\r.bin", "x", 1, 0, -1), 0);
}

TEST_F(FileTest, WritesOnAnOpenHandle) {
  PutHost("h.bin", "0123456789");
  FileHandle f = FileOpenRead("h.bin", 0, -1);
  ASSERT_NE(f, kFileInvalid);
  // The handle is open for reading only: the write is reported as failed, nothing changes.
  EXPECT_EQ(FileWriteHandle(f, "x", 0, 1), 0);
  EXPECT_EQ(FileWriteHandle(f, "x", -1, 1), 0);
  EXPECT_EQ(FileWriteHandle(f, nullptr, -2, 0), 1);  // nothing to write
  FileClose(f);
  EXPECT_EQ(GetHost("h.bin"), "0123456789");
  EXPECT_EQ(FileWriteHandle(kFileInvalid, "x", 0, 1), 0);
}

TEST_F(FileTest, AppendText) {
  EXPECT_EQ(FileAppendText("a", "log.txt", 0, -1, 0), 1);
  EXPECT_EQ(FileAppendText("", "log.txt", 0, -1, 0), 1);
  EXPECT_EQ(FileAppendText("bc", "log.txt", 0, -1, 0), 1);
  EXPECT_EQ(GetHost("log.txt"), "abc");
  EXPECT_EQ(FileAppendText(nullptr, "log.txt", 0, -1, 1), 1);
  EXPECT_TRUE(HostExists("log.txt"));
  EXPECT_EQ(GetHost("log.txt"), "");
}

TEST_F(FileTest, Extensions) {
  struct SetCase {
    const char* name;
    const char* ext;
    const char* expected;
  };
  const SetCase cases[] = {
      {"seen0001.txt", "org", "seen0001.org"},
      {"noext", "org", "noext.org"},
      {"a.b.c", nullptr, "a.b"},
      {"plain", nullptr, "plain"},
      {"x.", "y", "x.y"},
  };
  for (const SetCase& c : cases) {
    char buf[kFilePathSize];
    std::strcpy(buf, c.name);
    FileSetExt(buf, c.ext);
    EXPECT_STREQ(buf, c.expected);
  }
  char small[8] = "abcdef";
  FileSetExt(small, "longext", sizeof small);  // cut at the buffer, never past it
  EXPECT_STREQ(small, "abcdef.");
  EXPECT_EQ(FileCompareExt("a.b.c", "b.c"), 0);
  EXPECT_EQ(FileCompareExt("a.b.c", "c"), 1);
  EXPECT_EQ(FileCompareExt("abc", "c"), 2);
  EXPECT_EQ(FileHasNoExt("abc"), 1);
  EXPECT_EQ(FileHasNoExt("a.c"), 0);
  EXPECT_EQ(FileHasNoExt("\x83\x2e"), 1);  // a "." as second byte does not count
  EXPECT_EQ(FileHasNoExt(nullptr), -1);
}

TEST_F(FileTest, PlainNames) {
  struct Case {
    const char* name;
    int32_t plain;
  };
  const Case cases[] = {
      {"MAP01", 1},
      {"bg.g00", 1},
      {"", 1},
      {"a..b", 0},
      {"..", 0},
      {"a\\b", 0},
      {"a/b", 0},
      {"C:x", 0},
      {"\x95\\x.g00", 1},  // 表: its trail byte is no
                           // backslash
      {"\x95\\\\x", 0},    // 表 and then a backslash
      {"\x82", 1},         // a lone lead byte at the end
      {nullptr, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FileIsPlainName(c.name), c.plain) << (c.name != nullptr ? c.name : "null");
}

TEST_F(FileTest, CreateDirs) {
  EXPECT_EQ(FileCreateDirs("C:\\GAME\\one\\two\\file.txt"), 1);
  EXPECT_TRUE(HostExists("one/two"));
  EXPECT_FALSE(HostExists("one/two/file.txt"));
  EXPECT_EQ(FileCreateDirs("C:\\GAME\\three\\four"), 1);
  EXPECT_TRUE(HostExists("three/four"));
  // A dotted folder name in the middle no longer stops the creation.
  EXPECT_EQ(FileCreateDirs("C:\\GAME\\My.Saves\\SAVEDATA"), 1);
  EXPECT_TRUE(HostExists("My.Saves/SAVEDATA"));
  EXPECT_EQ(FileCreateDirs("C:\\GAME\\three"), 1);  // already there
  PutHost("afile", "x");
  EXPECT_EQ(FileCreateDirs("C:\\GAME\\afile"), 0);
  EXPECT_EQ(FileCreateDirs("C:\\GAME\\afile\\sub"), 0);
  EXPECT_EQ(FileCreateDirs("Z:\\nothing\\here"), 0);
}

TEST_F(FileTest, CountListAndSort) {
  PutHost("SAVEDATA/b.txt", "");
  PutHost("SAVEDATA/a.TXT", "");
  PutHost("SAVEDATA/c.dat", "");
  MakeHostDir("SAVEDATA/sub1");
  MakeHostDir("SAVEDATA/sub2");
  EXPECT_EQ(FileCountMatches(nullptr, 0, 30, "*"), 2);  // folders, without "." and ".."
  EXPECT_EQ(FileCountMatches(nullptr, 0, 30, "*.txt"), 2);
  EXPECT_EQ(FileCountMatches(nullptr, 0, 30, "*.*"), 3);
  EXPECT_EQ(FileCountMatches(nullptr, 0, 30, "*.none"), 0);
  StrList list{};
  ASSERT_EQ(FileListBuild(&list, nullptr, 0, 30, "*.txt"), 2);
  FileListSort(&list, 1);
  EXPECT_STREQ(list.items[0].text, "B.TXT");
  EXPECT_STREQ(list.items[1].text, "A.TXT");
  EXPECT_EQ(list.items[0].size, 6);
  FileListSort(&list, 0);
  EXPECT_STREQ(list.items[0].text, "A.TXT");
  FileListSort(&list, 5);
  EXPECT_STREQ(list.items[0].text, "A.TXT");
  StrListFree(&list);
  StrList none{};
  EXPECT_EQ(FileListBuild(&none, nullptr, 0, 30, "*.zip"), 0);
  EXPECT_EQ(none.handle, nullptr);
}

TEST_F(FileTest, TimesAndDelete) {
  PutHost("t.txt", "x");
  SysDateTime write{};
  EXPECT_EQ(FileGetLocalTimes("t.txt", 0, -1, nullptr, nullptr, &write), 1);
  EXPECT_GE(write.year, 2020);
  int64_t c = 0, a = 0, w = 0;
  EXPECT_EQ(FileGetTimes("t.txt", 0, -1, &c, &a, &w), 1);
  EXPECT_GT(w, 0);
  EXPECT_EQ(FileGetTimes("none.txt", 0, -1, &c, &a, &w), 0);
  EXPECT_EQ(FileGetLocalTimes(nullptr, 0, -1, &write, nullptr, nullptr), 0);
  EXPECT_EQ(FileDelete("t.txt", 0, -1), 1);
  EXPECT_FALSE(HostExists("t.txt"));
  EXPECT_EQ(FileDelete(nullptr, 0, -1), 0);

  struct TimeCase {
    SysDateTime a, b;
    int32_t expected;
  };
  const TimeCase cases[] = {
      {{2024, 1, 0, 5, 10, 0, 0, 0},
       {2024, 1, 3, 5, 10, 0, 0, 0},
       0},  // the weekday does not count
      {{2023, 12, 0, 31, 23, 59, 59, 999}, {2024, 1, 0, 1, 0, 0, 0, 0}, -1},
      {{2024, 1, 0, 1, 0, 0, 0, 1}, {2024, 1, 0, 1, 0, 0, 0, 0}, 1},
      {{2024, 2, 0, 1, 0, 0, 0, 0}, {2024, 1, 0, 30, 0, 0, 0, 0}, 1},
  };
  for (const TimeCase& t : cases) EXPECT_EQ(FileCompareTime(&t.a, &t.b), t.expected);
}

}  // namespace
