// The CG table: the file read from the scene-data folder (header count, scrambled PACK body),
// lookups and flags in bank Z regardless of letter case, the seen count and percentage, the
// debug notes of marking, the picture loads that mark what they show, and tables that are damaged.
#include <cstring>
#include <string>

#include "core/config/graphics.h"
#include "core/config/system.h"
#include "core/services/pak.h"
#include "core/services/trace.h"
#include "graphics/cgtable.h"
#include "graphics/image.h"
#include "graphics/texts.h"
#include "state/saveblock.h"
#include "state/var.h"
#include "tests/support/graphics_files.h"
#include "tests/support/graphics_fixture.h"

namespace {

class CgTableTest : public GrpTest {
 protected:
  void SetUp() override {
    GrpTest::SetUp();
    CgInitTable();
    gDebugMode = 0;
    std::strcpy(gIniCgTableFileName, "CGTABLE.DAT");
    std::memset(gVarZ, 0, sizeof gVarZ);
    DbgMessageFree();
    DbgMessageInit();
  }
  void TearDown() override {
    CgFreeTable();
    gIniCgTableFileName[0] = '\0';
    DbgMessageFree();
    GrpTest::TearDown();
  }
  void PutTable(const SupportBytes& file) const {
    PutFile("DAT/CGTABLE.DAT", PicBytes(file.begin(), file.end()));
  }
  static std::vector<SupportCgEntry> Four() {
    return {{"BG01", 100}, {"ev01", 101}, {"EV02", 102}, {"EV03", 1999}};
  }
  // The texts and details of the messages logged, "text|detail" each.
  static std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (int32_t i = 0; i < gDbgMessages.count; ++i) {
      const DbgMessageEntry& e = gDbgMessages.entries[(gDbgMessages.oldest + i) % kDbgMessageCount];
      out.push_back(std::string(e.text ? e.text : "") + "|" + (e.detail ? e.detail : ""));
    }
    return out;
  }
};

TEST_F(CgTableTest, FlagsCountsAndThePercentage) {
  PutTable(SupportCgTableFile(Four()));
  CgLoadTable();
  ASSERT_NE(gCgTable.entries, nullptr);
  EXPECT_EQ(CgGetCount(), 4);
  EXPECT_EQ(CgLookup("EV01"), 101);  // stored in lower case, upper-cased at load
  EXPECT_EQ(CgLookup("bg01"), 100);
  EXPECT_EQ(CgLookup("EV04"), -1);
  EXPECT_EQ(CgGetSeenPercent(), 0);
  EXPECT_EQ(CgMarkSeen("Ev03", 1), 1999);
  EXPECT_EQ(gVarZ[1999], 1);
  EXPECT_EQ(CgGetSeenPercent(), 25);
  CgMarkSeen("bg01", 7);
  CgMarkSeen("ev02", 1);
  EXPECT_EQ(CgCountSeen(), 3);
  EXPECT_EQ(CgGetSeenPercent(), 75);  // trunc(300 / 4)
  int32_t value = 0, index = 0;
  EXPECT_EQ(CgIsSeen("BG01", &value), 1);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(CgIsSeen("NONE", &value), 0);
  EXPECT_EQ(CgFindIndex("ev02", &index), 1);
  EXPECT_EQ(index, 102);
  EXPECT_EQ(CgFindIndex("NONE", &index), 0);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(CgMarkSeen("NONE", 1), -1);
  CgMarkSeen("EV02", 0);
  EXPECT_EQ(gVarZ[102], 0);
  CgSetAll(1);
  EXPECT_EQ(CgGetSeenPercent(), 100);
  CgSetAll(0);
  EXPECT_EQ(CgCountSeen(), 0);
  // A name is compared whole: a longer one is not cut to match.
  EXPECT_EQ(CgLookup("BG01X"), -1);
}

TEST_F(CgTableTest, NoTableCountsNothingAndShowsAllSeen) {
  struct Case {
    const char* name;
    bool file;
  };
  for (const Case c : {Case{"", true}, Case{"MISSING.DAT", false}}) {
    std::strcpy(gIniCgTableFileName, c.name);
    if (c.file) PutTable(SupportCgTableFile(Four()));
    CgLoadTable();
    EXPECT_EQ(gCgTable.entries, nullptr) << c.name;
    EXPECT_EQ(CgGetCount(), 0);
    EXPECT_EQ(CgGetSeenPercent(), 100);
    EXPECT_EQ(CgMarkSeen("BG01", 1), -1);
    CgSetAll(1);
    EXPECT_EQ(gVarZ[100], 0);
    int32_t v = 5;
    EXPECT_EQ(CgIsSeen("BG01", &v), 0);
  }
}

TEST_F(CgTableTest, DebugModeNotesTheFirstAndTheLaterMarks) {
  PutTable(SupportCgTableFile(Four()));
  gDebugMode = 1;
  CgLoadTable();
  CgMarkSeen("ev01", 1);
  CgMarkSeen("EV01", 1);
  CgMarkSeen("EV01", 0);  // clearing logs nothing
  const std::vector<std::string> expected = {std::string(kTxtCgFirstSeen) + "|ev01 : Z[0101]",
                                             std::string(kTxtCgAlreadySeen) + "|EV01 : Z[0101]"};
  EXPECT_EQ(Messages(), expected);
  EXPECT_EQ(gVarZ[101], 0);
}

TEST_F(CgTableTest, TheCheckNamesAMissingFile) {
  // The name is the one the settings give; it is written only when the table is not there.
  std::strcpy(gIniCgTableFileName, "EVLIST.DAT");
  char name[kFilePathSize] = "untouched";
  EXPECT_EQ(CgCheckFile(name), 0);
  EXPECT_STREQ(name, "EVLIST.DAT");
  EXPECT_EQ(CgCheckFile(nullptr), 0);
  // A folder of that name is no table: named like a missing file, told apart without a name.
  MakeHostDir("DAT/EVLIST.DAT");
  std::strcpy(name, "untouched");
  EXPECT_EQ(CgCheckFile(nullptr), 2);
  EXPECT_EQ(CgCheckFile(name), 0);
  EXPECT_STREQ(name, "EVLIST.DAT");
  std::strcpy(gIniCgTableFileName, "CGTABLE.DAT");
  std::strcpy(name, "untouched");
  // In debug mode the table is read only when the check finds it.
  gDebugMode = 1;
  CgLoadTable();
  EXPECT_EQ(CgGetCount(), 0);
  PutTable(SupportCgTableFile(Four()));
  EXPECT_EQ(CgCheckFile(name), 1);
  CgLoadTable();
  EXPECT_EQ(CgGetCount(), 4);
  gIniCgTableFileName[0] = '\0';
  EXPECT_EQ(CgCheckFile(name), 2);
  EXPECT_STREQ(name, "untouched");  // neither a present table nor no setting names anything
}

TEST_F(CgTableTest, PicturesMarkWhatTheyLoadWhileAutoMarkIsOn) {
  PutTable(SupportCgTableFile(Four()));
  CgLoadTable();
  PutFile("G00/EV02.G00", PicWriteG00Type0(SupportPicture(4, 4, 9)));
  gCgAutoMark = 0;
  BankLoadImage(3, "ev02");
  EXPECT_EQ(gVarZ[102], 0);
  gCgAutoMark = 1;
  BankLoadImage(3, "ev02");
  EXPECT_EQ(gVarZ[102], 1);
  gCgAutoMark = 0;
}

// A table by hand from the format table: a literal-only PACK block of two entries.
TEST_F(CgTableTest, AHandMadeTableIsRead) {
  SupportBytes body;
  for (const char* name : {"AB", "CD"}) {
    uint8_t entry[36] = {};
    std::memcpy(entry, name, 2);
    entry[32] = name[0] == 'A' ? 7 : 8;
    body.insert(body.end(), entry, entry + 36);
  }
  SupportBytes pack = {'P', 'A', 'C', 'K', 0, 0, 0, 0, 72, 0, 0, 0, 0, 0, 0, 0};
  for (size_t i = 0; i < body.size(); i += 8) {
    pack.push_back(0xFF);
    pack.insert(pack.end(), body.begin() + i, body.begin() + std::min(body.size(), i + 8));
  }
  BytesPutU32(&pack, 12, static_cast<uint32_t>(pack.size()));
  PackXorScramble(pack.data(), static_cast<int32_t>(pack.size()));
  SupportBytes file(32, 0);
  file[16] = 2;
  file.insert(file.end(), pack.begin(), pack.end());
  PutTable(file);
  CgLoadTable();
  EXPECT_EQ(CgLookup("ab"), 7);
  EXPECT_EQ(CgLookup("cd"), 8);
}

// Tables that are damaged: no table, or only the entries the block really holds.
TEST_F(CgTableTest, DamagedTablesAreReadOnlyAsFarAsTheyHold) {
  const SupportBytes two = SupportCgEntries({{"AA", 1}, {"BB", 2}});
  SupportBytes unterminated = SupportCgEntries({{"AA", 1}});
  std::memset(unterminated.data(), 'Q', 32);  // a name without its NUL
  struct Case {
    const char* what;
    SupportBytes file;
    int32_t count;    // CgGetCount
    int32_t held;     // usable entries
    int32_t percent;  // with no flag set
  };
  SupportBytes shortFile = SupportCgTableFile(2, two);
  shortFile.resize(31);
  SupportBytes broken = SupportCgTableFile(2, two);
  broken.resize(40);  // the PACK block cannot hold its stream
  const Case cases[] = {
      {"header counts more", SupportCgTableFile(50, two), 50, 2, 0},
      {"header counts fewer", SupportCgTableFile(1, two), 1, 1, 0},
      {"negative count", SupportCgTableFile(-3, two), -3, 0, 0},
      {"half an entry", SupportCgTableFile(2, SupportBytes(two.begin(), two.end() - 10)), 2, 1, 0},
      {"shorter than its header", shortFile, 0, 0, 100},
      {"body does not unpack", broken, 2, 0, 0},
      {"name without NUL", SupportCgTableFile(1, unterminated), 1, 1, 0},
  };
  for (const Case& c : cases) {
    CgFreeTable();
    std::memset(gVarZ, 0, sizeof gVarZ);
    PutTable(c.file);
    CgLoadTable();
    EXPECT_EQ(CgGetCount(), c.count) << c.what;
    EXPECT_EQ(gCgTable.held, c.held) << c.what;
    EXPECT_EQ(CgGetSeenPercent(), c.percent) << c.what;
    CgSetAll(1);  // touches only entries that exist
  }
  EXPECT_EQ(CgLookup(std::string(31, 'Q').c_str()), 1);
}

}  // namespace
