// PAK lookups (loose files first, the named archive, the base name's archive), PACK blocks and
// the scramble routine, with hostile directories and headers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/services/pak.h"
#include "life/startup.h"
#include "tests/core/services/core_fixture.h"
#include "tests/support/core_archives.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }
std::string S(const Bytes& b) { return std::string(b.begin(), b.end()); }

class PakTest : public CoreFileTest {
 protected:
  void SetUp() override {
    CoreFileTest::SetUp();
    PakInit();
    std::strcpy(gBaseName, "GAME");
  }
  void TearDown() override {
    PakClose();
    CoreFileTest::TearDown();
  }
  void PutArchive(const std::string& rel, const Bytes& bytes) { PutHost(rel, S(bytes)); }
  // Reads a file through the lookup; "<0>" when it gives 0.
  std::string Read(const char* archive, const char* name) {
    MemHandle h = nullptr;
    char* p = nullptr;
    int32_t n = PakReadFile(archive, name, &h, &p, 5, 13);
    if (n <= 0) {
      EXPECT_EQ(h, nullptr);
      return "<0>";
    }
    std::string out(p, static_cast<size_t>(n));
    // Only the entry's bytes: whatever the block holds past them is zero.
    for (int32_t i = n; i < MemOsSize(h); ++i) EXPECT_EQ(p[i], 0) << name << " byte " << i;
    MemFree(&h, &p);
    return out;
  }
};

TEST(PakFind, HalvingSearch) {
  PakEntry abc[3] = {{"A", 0, 0}, {"B", 0, 0}, {"C", 0, 0}};
  EXPECT_EQ(PakFind(abc, "A", 3), 0);
  EXPECT_EQ(PakFind(abc, "B", 3), 1);
  EXPECT_EQ(PakFind(abc, "C", 3), 2);
  for (const char* absent : {"AA", "D", "", "0"}) EXPECT_EQ(PakFind(abc, absent, 3), -1) << absent;
  EXPECT_EQ(PakFind(abc, "A", 1), 0);
  EXPECT_EQ(PakFind(abc, "B", 1), -1);
  EXPECT_EQ(PakFind(abc, "A", 0), -1);
  EXPECT_EQ(PakFind(nullptr, "A", 3), -1);
  // Two-byte names sort before Latin letters and digits.
  PakEntry mixed[3] = {{"\x82\xa0.G00", 0, 0}, {"1.G00", 0, 0}, {"A.G00", 0, 0}};
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(PakFind(mixed, mixed[i].name, 3), i);
}

TEST_F(PakTest, LooseFileWinsOverTheArchive) {
  PutHost("G00/bg.g00", "loose");
  PutArchive("data.pak", SupportPakArchive({{"bg.g00", B("packed")}}));
  EXPECT_EQ(Read("data.pak", "bg.g00"), "loose");
  EXPECT_STREQ(gPakDir.archive, "");  // not opened
  EXPECT_EQ(Read(nullptr, "none.g00"), "<0>");
}

TEST_F(PakTest, ReadsEntriesOfTheNamedArchive) {
  PutArchive("data.pak", SupportPakArchive({{"one.g00", B("first entry")},
                                            {"\x82\xa0.g00", B("kana")},
                                            {"two.g00", B("2nd")},
                                            {"empty.g00", {}}}));
  EXPECT_EQ(Read("data.pak", "ONE.G00"), "first entry");
  EXPECT_EQ(Read("data.pak", "two.g00"), "2nd");
  EXPECT_EQ(Read("data.pak", "\x82\xa0.g00"), "kana");
  EXPECT_EQ(Read("data.pak", "empty.g00"), "<0>");
  EXPECT_EQ(Read("data.pak", "three.g00"), "<0>");
  EXPECT_STREQ(gPakDir.archive, "data.pak");
  EXPECT_EQ(gPakDir.count, 4);
  EXPECT_EQ(PakFileExists("data.pak", "two.g00", 5, 13), 1);
  EXPECT_EQ(PakFileExists("data.pak", "zzz.g00", 5, 13), 0);
  EXPECT_EQ(PakFileExists(nullptr, "two.g00", 5, 13), 0);
  MakeHostDir("G00/one.g00");  // a folder is no loose file
  EXPECT_EQ(PakFileExists("data.pak", "one.g00", 5, 13), 1);
}

TEST_F(PakTest, ReadPartStaysInsideTheEntry) {
  PutArchive("data.pak",
             SupportPakArchive({{"a.bin", B("0123456789")}, {"b.bin", B("NEXT-ENTRY")}}));
  struct Case {
    int32_t offset, length;
    const char* expected;
  };
  const Case cases[] = {{2, 3, "234"}, {4, -1, "456789"}, {8, 100, "89"},
                        {10, 5, ""},   {11, 1, nullptr},  {-1, 2, nullptr}};
  for (const Case& c : cases) {
    MemHandle h = nullptr;
    char* p = nullptr;
    int32_t n = PakReadPart("data.pak", "a.bin", &h, &p, c.offset, c.length, 5, 13);
    if (!c.expected || !*c.expected) {
      EXPECT_EQ(n, 0) << c.offset;
      EXPECT_EQ(h, nullptr);
      continue;
    }
    ASSERT_EQ(n, static_cast<int32_t>(std::strlen(c.expected))) << c.offset;
    EXPECT_EQ(std::string(p, n), c.expected);
    EXPECT_EQ(p[n], 0);  // the next entry's bytes are not handed out
    MemFree(&h, &p);
  }
}

TEST_F(PakTest, FallsBackToTheBaseNamesArchive) {
  PutArchive("GAME.PAK", SupportPakArchive({{"se01.wav", B("wave")}}));
  EXPECT_EQ(Read("", "se01.wav"), "wave");  // an empty archive name counts as a name
  EXPECT_STREQ(gPakDir.archive, "GAME.pak");
  EXPECT_EQ(Read("missing.pak", "se01.wav"), "wave");
  std::strcpy(gBaseName, "OTHER");
  EXPECT_EQ(Read("missing.pak", "se01.wav"), "<0>");
  EXPECT_EQ(gPakDir.handle, nullptr);
}

TEST_F(PakTest, RefusesHostileDirectories) {
  Bytes good = SupportPakArchive({{"a.bin", B("abcd")}, {"b.bin", B("efgh")}});
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
    bool directory;  // the whole directory is refused, not only entry a
  };
  const Case cases[] = {
      {"count larger than the file", 0, 1000, true},
      {"negative count", 0, 0x80000000u, true},
      {"entry a past the end", 28, 0x10000, false},  // a's size
      {"entry a one byte past the end", 28, 9, false},
      {"entry a of negative size", 28, 0xFFFFFFFFu, false},
      {"entry a at a negative offset", 32, 0xFFFFFFF0u, false},
      {"entry a at a huge offset", 32, 0x7FFFFFF0u, false},
  };
  for (const Case& c : cases) {
    Bytes bad = good;
    BytesPutU32(&bad, c.at, c.value);
    PutArchive("bad.pak", bad);
    PakClose();
    EXPECT_EQ(Read("bad.pak", "a.bin"), "<0>") << c.what;
    EXPECT_EQ(PakFileExists("bad.pak", "a.bin", 5, 13), 0) << c.what;
    EXPECT_EQ(Read("bad.pak", "b.bin"), c.directory ? "<0>" : "efgh") << c.what;
  }
  // Entry a growing to the end of the file (over b's data) still lies inside it.
  Bytes whole = good;
  BytesPutU32(&whole, 28, 8);
  PutArchive("whole.pak", whole);
  PakClose();
  EXPECT_EQ(Read("whole.pak", "a.bin"), "abcdefgh");
  // A name without NUL: the 24th byte is forced to NUL, nothing is read past the entry.
  Bytes noNul = good;
  std::memset(noNul.data() + 4, 'A', 24);
  PutArchive("bad.pak", noNul);
  PakClose();
  EXPECT_EQ(Read("bad.pak", std::string(23, 'A').c_str()), "abcd");
  // A file too short even for the count.
  PutHost("tiny.pak", "ab");
  PakClose();
  EXPECT_EQ(Read("tiny.pak", "a.bin"), "<0>");
  EXPECT_EQ(gPakDir.handle, nullptr);
}

TEST_F(PakTest, OpenAndCloseKeepTheState) {
  PutArchive("data.pak", SupportPakArchive({{"x", B("1")}}));
  PakOpen("data.pak", 5, -1);
  EXPECT_EQ(gPakDir.count, 1);
  EXPECT_STREQ(gPakDir.entries[0].name, "X");
  PakOpen("absent.pak", 5, -1);
  EXPECT_EQ(gPakDir.handle, nullptr);
  EXPECT_STREQ(gPakDir.archive, "absent.pak");  // remembered
  PakOpen(nullptr, 5, -1);
  EXPECT_STREQ(gPakDir.archive, "");
  PakClose();
  EXPECT_EQ(gPakDir.count, 0);
}

Bytes Unpack(const Bytes& image) {
  MemHandle h = nullptr;
  uint8_t* p = nullptr;
  int32_t n = PackDecompress(image.data(), static_cast<int32_t>(image.size()), &h, &p);
  if (n == 0) return {};
  Bytes out(p, p + n);
  MemOsFree(h);
  return out;
}

Bytes PackImage(uint32_t unpacked, const Bytes& stream) {
  Bytes b = {'P', 'A', 'C', 'K', 0, 9, 9, 9};
  BytesAppendU32(&b, unpacked);
  BytesAppendU32(&b, static_cast<uint32_t>(16 + stream.size()));
  b.insert(b.end(), stream.begin(), stream.end());
  return b;
}

TEST(PackDecompress, HandWrittenStreams) {
  EXPECT_EQ(Unpack(PackImage(8, {0xFF, 1, 2, 3, 4, 5, 6, 7, 8})), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
  // Two literals, then the word 0x0010: 2 bytes from 2 back.
  EXPECT_EQ(Unpack(PackImage(4, {0xC0, 'a', 'b', 0x10, 0x00})), B("abab"));
  // An overlapping copy: 5 bytes from 1 back.
  EXPECT_EQ(Unpack(PackImage(6, {0x80, 'z', 0x03, 0x00})), B("zzzzzz"));
  // The stream ends before the unpacked size: the rest stays zero.
  EXPECT_EQ(Unpack(PackImage(3, {0xFF, 'a'})), (Bytes{'a', 0, 0}));
  // A copy from before the start ends the decoding.
  EXPECT_EQ(Unpack(PackImage(4, {0x80, 'a', 0x10, 0x00, 'b'})), (Bytes{'a', 0, 0, 0}));
}

TEST(PackDecompress, RefusesBadHeaders) {
  Bytes fifth = PackImage(1, {0x80, 'a'});
  fifth[4] = 'X';
  Bytes shortEnd = PackImage(8, {0xFF, 1, 2, 3, 4, 5, 6, 7, 8});
  BytesPutU32(&shortEnd, 12, 8);  // stream end before the stream starts
  const Bytes images[] = {
      fifth,
      PackImage(0, {0x80, 'a'}),
      PackImage(0xFFFFFFFFu, {0x80, 'a'}),
      PackImage(0x7FFFFFFF, {0x80, 'a'}),  // more than the stream could make
      shortEnd,
      Bytes{'P', 'A', 'C', 'K', 0},
  };
  for (const Bytes& image : images) EXPECT_TRUE(Unpack(image).empty());
  MemHandle h = nullptr;
  uint8_t* p = nullptr;
  EXPECT_EQ(PackDecompress(nullptr, 100, &h, &p), 0);
  // A stream end past the image is held to the image: nothing is read beyond it.
  Bytes longEnd = PackImage(8, {0xFF, 1, 2, 3, 4, 5, 6, 7, 8});
  BytesPutU32(&longEnd, 12, 100000);
  EXPECT_EQ(Unpack(longEnd), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(PackDecompress, RoundTripsTheWritersBlocks) {
  std::vector<Bytes> inputs = {B("a"), B("abababababababababababab"), Bytes(5000, 7), {}};
  Bytes mixed(9000);
  for (size_t i = 0; i < mixed.size(); ++i)
    mixed[i] = static_cast<uint8_t>((i % 300) < 150 ? i * 7 : i / 64);
  inputs.push_back(mixed);
  for (const Bytes& in : inputs) {
    for (bool literals : {false, true}) {
      Bytes block = SupportPackBlock(in, literals);
      if (in.empty()) {
        EXPECT_TRUE(Unpack(block).empty());  // unpacked size 0 is unusable
        continue;
      }
      EXPECT_EQ(Unpack(block), in) << in.size() << " " << literals;
    }
  }
}

TEST(PackXorScramble, UndoesItself) {
  Bytes data(700);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 13);
  Bytes once = SupportScrambled(data);
  EXPECT_NE(once, data);
  EXPECT_EQ(SupportScrambled(once), data);
  Bytes zeros(512, 0);
  EXPECT_EQ(PackXorScramble(zeros.data(), 512), 512);
  EXPECT_EQ(zeros[0], zeros[256]);  // byte 256 uses the entry of byte 0
  EXPECT_EQ(zeros[255], zeros[511]);
  int32_t distinct = 0;
  for (int i = 1; i < 256; ++i) distinct += zeros[i] != zeros[i - 1];
  EXPECT_GT(distinct, 200);
  EXPECT_EQ(PackXorScramble(zeros.data(), 0), 0);
  EXPECT_EQ(PackXorScramble(zeros.data(), -3), 0);
}

}  // namespace

namespace {

TEST_F(PakTest, AnEmptyArchiveIsADirectoryWithoutEntries) {
  PutArchive("empty.pak", SupportPakArchive({}));
  PutArchive("GAME.PAK", SupportPakArchive({{"a.bin", B("fallback")}}));
  EXPECT_EQ(Read("empty.pak", "a.bin"), "<0>");  // found the archive: no fallback
  EXPECT_STREQ(gPakDir.archive, "empty.pak");
  EXPECT_NE(gPakDir.handle, nullptr);
  EXPECT_EQ(gPakDir.count, 0);
}

}  // namespace
