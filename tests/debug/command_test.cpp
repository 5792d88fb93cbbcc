// The script's debug modules 254 and 255.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "blit/tables.h"
#include "core/config/settings.h"
#include "core/services/trace.h"
#include "debug/command.h"
#include "graphics/bank.h"
#include "platform/headless/box_host.h"
#include "tests/script/module_fixture.h"
#include "tests/support/gameexe_writer.h"

namespace {

// Scripts built here run with gDebugMode at 1 against a game folder that lives for one test. Tests
// that dump pictures use bank 3 as the filled bank, which is why TearDown frees that one by
// number; a test filling another bank has to free it itself.
class DbgCommand : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    folder_ = std::make_unique<IniGameFolder>();
    PlatBoxLogClear();
    gDebugMode = 1;
  }
  void TearDown() override {
    BankFree(3);
    folder_.reset();
    // What the main window's destruction and the shut-down free: the colour tables the message
    // windows were set up with and the reports the script made.
    BltFreeTables();
    DbgMessageFree();
    ModuleTest::TearDown();
  }
  // Hides ModuleTest::Cmd and fixes the module at 255, so a test of another module must call the
  // base version by its qualified name, as the one for 254 does.
  static std::string Cmd(int32_t op, int32_t form, const std::string& args = "") {
    return ModuleTest::Cmd(255, op, form, args);
  }
  // Gives an empty string both for a file that does not exist and for one without content, so an
  // empty result means only that no picture data was written.
  std::string Dumped(const std::string& name) const {
    std::ifstream in(folder_->HostPath() + "/_DebugBankSave/" + name, std::ios::binary);
    if (!in.good()) return "";
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::unique_ptr<IniGameFolder> folder_;
};

TEST_F(DbgCommand, OutsideDebugModeEveryOpConsumesItsArgumentsAndStoresZero) {
  gDebugMode = 0;
  // All six ops run in one script, so an argument left unread by one would be met by the reader
  // before the next command. A[1] is the target of the number input, whose initial value is 4; it
  // must still be 0 afterwards.
  const std::string lines = Cmd(1, 1, "(\"ask\")") + "\n" + Cmd(2, 0, "(5)") + "\n" + Cmd(21, 0) +
                            "\n" + Cmd(31, 2, "(\"n\", A[1], 4, 0, 9)") + "\n" +
                            Cmd(100, 1, "(\"x.bmp\", 0)") + "\n" + Cmd(20, 0);
  EXPECT_EQ(StoreAfter(lines), 0);
  EXPECT_EQ(PlatBoxLogCount(), 0);
  EXPECT_EQ(Var(0, 1), 0);
}

TEST_F(DbgCommand, BoxesAnswerTheStoreRegister) {
  // The answer has to be queued before the script runs, because the box is answered while the
  // command executes. OK stores 0 and, for the second box, No stores 1, so zero is the agreeing
  // answer.
  PlatBoxQueueAnswer(kPlatBoxOk);
  EXPECT_EQ(StoreAfter(Cmd(1, 1, "(\"go?\")")), 0);
  ASSERT_EQ(PlatBoxLogCount(), 1);
  EXPECT_STREQ(PlatBoxLogGet(0)->caption, "DEBUG_MESSAGEBOX_OKCANCEL");
  EXPECT_STREQ(PlatBoxLogGet(0)->text, "go?");
  PlatBoxQueueAnswer(kPlatBoxNo);
  EXPECT_EQ(StoreAfter(Cmd(2, 0, "(42)")), 1);
  EXPECT_STREQ(PlatBoxLogGet(1)->text, "42");
  // A missing text shows no box and answers as Cancel would.
  EXPECT_EQ(StoreAfter(Cmd(1, 1, "(S[9])")), 1);
  // Still the two boxes from above: the third command added none, and no answer was queued for it.
  EXPECT_EQ(PlatBoxLogCount(), 2);
}

TEST_F(DbgCommand, QueriesAndTraceMessages) {
  gDbgDebugFlag = 1;
  EXPECT_EQ(StoreAfter(Cmd(20, 0)), 1);
  EXPECT_EQ(StoreAfter(Cmd(21, 0)), 1);
  gDbgDebugFlag = 0;
  RunLines(Cmd(10, 1, "(\"hello\")"));
  // Points into the message list and owns nothing, so it must not be used after DbgMessageFree.
  // The loop runs to the end and keeps the last match; an entry's text may be null, hence the test
  // before the comparison.
  const DbgMessageEntry* found = nullptr;
  for (int32_t i = 0; i < gDbgMessages.count; ++i)
    if (gDbgMessages.entries[i].text &&
        std::string(gDbgMessages.entries[i].text) == "DEBUG_MESSAGE")
      found = &gDbgMessages.entries[i];
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->detail, "hello");
}

TEST_F(DbgCommand, NumberInputIsClampedToItsRange) {
  // No dialog action is queued, so what gets stored is the initial value pulled into the range 0
  // to 10: 25 becomes 10, -3 becomes 0 and 4 stays.
  const struct {
    int32_t initial;
    int32_t stored;
  } cases[] = {{25, 10}, {-3, 0}, {4, 4}};
  for (const auto& c : cases) {
    RunLines(Cmd(31, 2, "(\"n\", A[1], " + std::to_string(c.initial) + ", 0, 10)"));
    EXPECT_EQ(Var(0, 1), c.stored) << c.initial;
  }
  // Form 1 passes no range. The initial 20000 then comes back as 16383, the upper limit that
  // applies by default.
  RunLines(Cmd(31, 1, "(\"n\", A[2], 20000)"));
  EXPECT_EQ(Var(0, 2), 16383);
}

TEST_F(DbgCommand, NumberedDumpsCountOnAndNamesAreLowerCaseBmp) {
  // The running number is a global that outlives a test; without this reset the expected names
  // shot0000 to shot0002 would depend on which tests ran before.
  gDbgBankSaveCount = 0;
  BankEnsureSize(3, 3, 2, kGrpBankCount);
  uint8_t* p = static_cast<uint8_t*>(gBankTable[3].pixels.data);
  // Each byte encodes its place as ten times the pixel index plus the channel, so a byte read back
  // tells which pixel and channel it came from: 31 is green of pixel 3.
  for (int32_t i = 0; i < 6; ++i) {
    p[i * 4 + 0] = static_cast<uint8_t>(10 * i);  // blue
    p[i * 4 + 1] = static_cast<uint8_t>(10 * i + 1);
    p[i * 4 + 2] = static_cast<uint8_t>(10 * i + 2);
    p[i * 4 + 3] = 255;
  }
  PlatBoxQueueAnswer(kPlatBoxOk);
  // Op 101 puts a four-digit number before the extension and counts on; op 100 uses the name
  // without a number. Both lower-case the name, and .PNG gives way to .bmp.
  RunLines(Cmd(101, 1, "(\"shot.bmp\", 3)") + "\n" + Cmd(101, 1, "(\"shot.bmp\", 3)") + "\n" +
           Cmd(101, 1, "(\"shot.bmp\", 3)") + "\n" + Cmd(100, 1, "(\"Title.PNG\", 3)"));
  EXPECT_EQ(PlatBoxLogCount(), 1) << "the folder note, once, when the folder was made";
  // The note names the folder as the game knows it and as the author finds it on the host.
  EXPECT_NE(std::string(PlatBoxLogGet(0)->text)
                .find("C:\\GAME\\_DebugBankSave (" + folder_->HostPath() + "/_DebugBankSave)"),
            std::string::npos)
      << PlatBoxLogGet(0)->text;
  for (const char* name : {"shot0000.bmp", "shot0001.bmp", "shot0002.bmp", "title.bmp"})
    EXPECT_FALSE(Dumped(name).empty()) << name;
  // The picture read back: 24-bit, bottom-up, rows padded to four bytes.
  const std::string bmp = Dumped("title.bmp");
  // 54 bytes of headers, then two rows: three pixels of three bytes make 9, padded to 12 each.
  ASSERT_EQ(bmp.size(), 54u + 2 * 12);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  const uint8_t* px = reinterpret_cast<const uint8_t*>(bmp.data()) + 54;
  EXPECT_EQ(px[0], 30);  // the first stored row is the picture's last: pixel (0, 1) = index 3
  EXPECT_EQ(px[1], 31);
  EXPECT_EQ(px[2], 32);
  EXPECT_EQ(px[12], 0);  // then row 0
}

// Covers a parent step, a forward slash, a drive colon and a name that merely begins with two
// dots; each is refused before any file is touched, since DbgBankSaveName only builds the name.
TEST_F(DbgCommand, DumpNamesThatLeaveTheFolderAreRefused) {
  BankEnsureSize(3, 2, 2, kGrpBankCount);
  const char* names[] = {"..\\evil.bmp", "a/b.bmp", "c:x.bmp", "..x.bmp"};
  for (const char* name : names) {
    char out[kFilePathSize];
    EXPECT_EQ(DbgBankSaveName(name, 0, out, sizeof out), 0) << name;
  }
  // Compared with its value before the run, not with zero, because this test does not reset the
  // global counter.
  const int32_t before = gDbgBankSaveCount;
  RunLines(Cmd(101, 1, "(\"..\\\\up.bmp\", 3)"));
  EXPECT_EQ(gDbgBankSaveCount, before) << "a refused name takes no number";
  char out[kFilePathSize];
  // Only the last extension is replaced: the inner dot of Shot.Old.PNG survives.
  ASSERT_EQ(DbgBankSaveName("Shot.Old.PNG", 0, out, sizeof out), 1);
  EXPECT_STREQ(out, "shot.old.bmp");
}

TEST_F(DbgCommand, AnEmptyBankWritesNothingButMakesTheFolderAndTakesItsNumber) {
  gDbgBankSaveCount = 0;
  PlatBoxQueueAnswer(kPlatBoxOk);
  // Bank 7 was never given a size and 40 lies outside the table. The first two dumps use the
  // unnumbered op, so only the third moves the counter, from 0 to 1.
  RunLines(Cmd(100, 1, "(\"none.bmp\", 7)") + "\n" + Cmd(100, 1, "(\"out.bmp\", 40)") + "\n" +
           Cmd(101, 1, "(\"gap.bmp\", 7)"));
  EXPECT_TRUE(Dumped("none.bmp").empty());
  EXPECT_TRUE(Dumped("out.bmp").empty());
  EXPECT_TRUE(Dumped("gap0000.bmp").empty());
  EXPECT_EQ(PlatBoxLogCount(), 1) << "the folder is made by the first dump, bank or no bank";
  EXPECT_TRUE(std::filesystem::is_directory(folder_->HostPath() + "/_DebugBankSave"));
  EXPECT_EQ(gDbgBankSaveCount, 1) << "the numbered form takes its number before the bank test";
}

// A dump that writes nothing says so, in the debug message window and in one line on the error
// stream, and a refused name takes no running number.
struct DumpFailure {
  // Serves as the test's name suffix in the instantiation below, so it must be unique and hold
  // only letters, digits and underscores.
  const char* what;
  int32_t op;  // 100 as named, 101 numbered; bank form
  std::string args;
  const char* said;  // the start of the report
  int32_t numbers;   // running numbers taken
};
// Found by GoogleTest through argument-dependent lookup; without it a failing case would be
// printed as raw bytes.
void PrintTo(const DumpFailure& c, std::ostream* os) { *os << c.what; }

class DbgDumpFails : public DbgCommand, public ::testing::WithParamInterface<DumpFailure> {};

TEST_P(DbgDumpFails, SaysSoAndWritesNothing) {
  const DumpFailure& c = GetParam();
  // Bank 3 holds a picture, so the cases that name it can fail only through their file name, while
  // those naming 7 or 40 fail through the bank.
  BankEnsureSize(3, 2, 2, kGrpBankCount);
  gDbgBankSaveCount = 0;
  PlatBoxQueueAnswer(kPlatBoxOk);
  // Empties the list so that the count below sees only what this one command reports.
  DbgMessageFree();
  ::testing::internal::CaptureStderr();
  RunLines(Cmd(c.op, 1, c.args));
  const std::string err = ::testing::internal::GetCapturedStderr();
  // One line of the error stream says it (a box shown on the way has lines of its own).
  std::istringstream lines(err);
  int32_t told = 0;
  // rfind with position 0 matches only at the start of the line, so text further along in another
  // line is not counted.
  for (std::string l; std::getline(lines, l);)
    told += l.rfind(std::string("marrowline: ") + c.said, 0) == 0 ? 1 : 0;
  EXPECT_EQ(told, 1) << err;
  int32_t said = 0;
  for (int32_t i = 0; i < gDbgMessages.count; ++i)
    said += std::string(gDbgMessages.entries[i].text).rfind(c.said, 0) == 0 ? 1 : 0;
  EXPECT_EQ(said, 1);
  EXPECT_EQ(gDbgBankSaveCount, c.numbers);
  const std::filesystem::path folder = folder_->HostPath() + "/_DebugBankSave";
  // Some failures come before the folder is made and others after it, so both a missing and an
  // empty folder pass.
  EXPECT_TRUE(!std::filesystem::exists(folder) || std::filesystem::is_empty(folder));
}

// The long names overrun at different stages: 300 characters by themselves, 240 once the folder
// stands in front, 257 when the number is added. A tab passes the name check and fails later,
// hence "failed" instead of "refused". Only the empty bank takes a number, being the one case with
// op 101 and an accepted name.
INSTANTIATE_TEST_SUITE_P(
    Dumps, DbgDumpFails,
    ::testing::Values(
        DumpFailure{"name_leaving_the_folder", 101, "(\"..\\\\up.bmp\", 3)", "picture dump refused",
                    0},
        DumpFailure{"name_longer_than_a_path", 100, "(\"" + std::string(300, 'a') + "\", 3)",
                    "picture dump refused", 0},
        DumpFailure{"path_longer_than_a_path", 101, "(\"" + std::string(240, 'b') + "\", 3)",
                    "picture dump refused", 0},
        DumpFailure{"no_room_for_the_number", 101, "(\"" + std::string(257, 'c') + "\", 3)",
                    "picture dump refused", 0},
        DumpFailure{"name_with_a_tab", 100, "(\"a\tb.bmp\", 3)", "picture dump failed", 0},
        DumpFailure{"empty_bank", 101, "(\"gap.bmp\", 7)", "picture dump nothing written", 1},
        DumpFailure{"bank_outside_the_table", 100, "(\"out.bmp\", 40)",
                    "picture dump nothing written", 0}),
    [](const auto& info) { return std::string(info.param.what); });

// Op 0 must neither count as unhandled nor stop the script; op 1 of the same module halts it.
TEST_F(DbgCommand, ModuleTwoFiftyFourKnowsOnlyItsNoOp) {
  RunLines(ModuleTest::Cmd(254, 0, 0));
  EXPECT_EQ(gCmdUnhandled, 0);
  RunLines(ModuleTest::Cmd(254, 1, 0));
  EXPECT_TRUE(Halted());
}

}  // namespace
