// The external editor started as a program with an argument vector (a recording editor writes
// what it got), and the debug settings dialog with files dropped on its fields.
#include <chrono>
#include <cstring>
#include <ostream>
#include <sstream>
#include <thread>

#include "core/config/settings.h"
#include "core/services/trace.h"
#include "debug/editor.h"
#include "resources/tool_dialog.h"
#include "tests/debug/fixture.h"

namespace {

namespace fs = std::filesystem;

class EditorTest : public DebugToolTest {
 protected:
  void SetUp() override {
    DebugToolTest::SetUp();
    fs::create_directories(root_ / "SRC");
    log_ = root_ / "editor.log";
    DbgMessageFree();
  }
  void TearDown() override {
    DbgMessageFree();
    DebugToolTest::TearDown();
  }
  // A recording editor at a path of the game folder: it writes its working folder and then each
  // argument on a line of its own, and a last line "end".
  void RecordingEditor(const fs::path& rel) {
    fs::create_directories((root_ / rel).parent_path());
    std::ofstream out(root_ / rel);
    out << "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; echo end; } >> '"
        << log_.string() << "'\n";
    out.close();
    fs::permissions(root_ / rel, fs::perms::owner_all);
  }
  // The lines the recording editors wrote, once as many runs as expected have ended (a run that
  // started wrongly would have written before the one waited for).
  std::vector<std::string> Recorded(int runs) {
    for (int i = 0; i < 1000; ++i) {
      std::vector<std::string> lines = Lines();
      if (std::count(lines.begin(), lines.end(), "end") >= runs) return lines;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Lines();
  }
  std::vector<std::string> Lines() {
    std::ifstream in(log_);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  std::string Host(const char* rel) { return (root_ / rel).string(); }
  fs::path log_;
};

struct LaunchCase {
  const char* name;
  const char* program;  // the recording editor's place in the game folder
  const char* setting;
  const char* file;
  std::vector<std::string> args;  // "@" stands for the file's host path
};
void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }

class EditorLaunch : public EditorTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(EditorLaunch, StartsTheProgramWithItsArgumentsInItsFolder) {
  const LaunchCase& c = GetParam();
  RecordingEditor(c.program);
  EditerProc(c.setting, c.file, 340);
  std::vector<std::string> lines = Recorded(1);
  std::string file = Host("SRC") + "/" + (std::strrchr(c.file, '\\') + 1);
  std::vector<std::string> want{fs::canonical(root_ / fs::path(c.program).parent_path()).string()};
  for (const std::string& a : c.args) {
    std::string w = a;
    if (size_t at = w.find('@'); at != std::string::npos) w.replace(at, 1, file);
    want.push_back(w);
  }
  want.push_back("end");
  EXPECT_EQ(lines, want);
}

INSTANTIATE_TEST_SUITE_P(Editors, EditorLaunch,
                         ::testing::Values(LaunchCase{"hidemaru_line_then_file",
                                                      "TOOLS/hidemaru.exe",
                                                      "C:\\GAME\\Tools\\hidemaru.exe",
                                                      "C:\\GAME\\SRC\\Seen0012.org",
                                                      {"/j340", "@"}},
                                           LaunchCase{"miw_file_plus_line",
                                                      "TOOLS/MIW.EXE",
                                                      "c:\\game\\tools\\miw.exe",
                                                      "C:\\GAME\\SRC\\Seen0012.org",
                                                      {"@+340"}},
                                           LaunchCase{"wzeditor_file_then_line",
                                                      "TOOLS/WzEditor.exe",
                                                      "C:\\GAME\\TOOLS\\WZEDITOR.EXE",
                                                      "C:\\GAME\\SRC\\Seen0012.org",
                                                      {"@", "/J340"}},
                                           LaunchCase{"wzedit32_file_only",
                                                      "TOOLS/wzedit32.exe",
                                                      "C:\\GAME\\TOOLS\\wzedit32.exe",
                                                      "C:\\GAME\\SRC\\Seen0012.org",
                                                      {"@"}},
                                           LaunchCase{"other_program_no_arguments",
                                                      "TOOLS/other.exe",
                                                      "C:\\GAME\\TOOLS\\other.exe",
                                                      "C:\\GAME\\SRC\\Seen0012.org",
                                                      {}},
                                           // A host's program needs no extension.
                                           LaunchCase{"program_without_extension",
                                                      "TOOLS/gedit",
                                                      "C:\\GAME\\TOOLS\\gedit",
                                                      "C:\\GAME\\SRC\\Seen0012.org",
                                                      {}},
                                           // Blanks, quotes and a semicolon reach the editor
                                           // untouched: no shell reads them.
                                           LaunchCase{"blanks_and_quotes_stay_one_argument",
                                                      "my tools/hidemaru.exe",
                                                      "C:\\GAME\\my tools\\hidemaru.exe",
                                                      "C:\\GAME\\SRC\\a b;'c$(x).org",
                                                      {"/j340", "@"}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SilentCase {
  const char* name;
  const char* setting;
  int32_t debugMode;
};
void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.name; }

class EditorSilent : public EditorTest, public ::testing::WithParamInterface<SilentCase> {};

// Each of these starts nothing and shows no box; a known launch after it is the only run seen.
TEST_P(EditorSilent, StartsNothing) {
  const SilentCase& c = GetParam();
  RecordingEditor("TOOLS/hidemaru.exe");
  RecordingEditor("TOOLS/other");
  gDebugMode = c.debugMode;
  EditerProc(c.setting, "C:\\GAME\\SRC\\Seen0001.org", 1);
  gDebugMode = 1;
  RecordingEditor("TOOLS/wzedit32.exe");
  EditerProc("C:\\GAME\\TOOLS\\wzedit32.exe", "C:\\GAME\\SRC\\Seen0001.org", 1);
  std::vector<std::string> lines = Recorded(1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "end"), 1);
  EXPECT_EQ(lines.size(), 3u);
  EXPECT_EQ(PlatBoxLogCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, EditorSilent,
    ::testing::Values(SilentCase{"outside_debug_mode", "C:\\GAME\\TOOLS\\hidemaru.exe", 0},
                      SilentCase{"empty", "", 1}, SilentCase{"no_folder", "hidemaru.exe", 1},
                      SilentCase{"missing_program", "C:\\GAME\\TOOLS\\absent.exe", 1},
                      SilentCase{"vc_plus_plus_lower_case_finds_no_window", "vc++", 1},
                      SilentCase{"mifes_finds_no_window", "Mifes", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// What cannot start says so, once in the debug messages (naming the setting with its host
// path) and in one line on the error stream; outside debug mode nothing is said.
struct FailCase {
  const char* name;
  const char* setting;
  const char* shown;  // the debug message's detail; "@" stands for the game folder's host path
};
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class EditorFails : public EditorTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(EditorFails, SaysSoInTheDebugMessagesAndOnTheErrorStream) {
  const FailCase& c = GetParam();
  ::testing::internal::CaptureStderr();
  EditerProc(c.setting, "C:\\GAME\\SRC\\Seen0001.org", 1);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  ASSERT_EQ(gDbgMessages.count, 1);
  std::string shown = c.shown;
  if (size_t at = shown.find('@'); at != std::string::npos) shown.replace(at, 1, root_.string());
  EXPECT_EQ(std::string(gDbgMessages.entries[0].detail), shown);
  EXPECT_EQ(PlatBoxLogCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, EditorFails,
                         ::testing::Values(FailCase{"no_path", "gedit", "gedit"},
                                           FailCase{"missing_program", "C:\\GAME\\TOOLS\\absent",
                                                    "C:\\GAME\\TOOLS\\absent (@/TOOLS/absent)"},
                                           FailCase{"not_a_program", "C:\\GAME\\SRC",
                                                    "C:\\GAME\\SRC (@/SRC)"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A game folder given by a relative path: the editor in the game folder starts, and it gets the
// source's absolute host path, which it opens whatever its own working folder.
TEST_F(EditorTest, AGameFolderGivenRelativeGivesTheEditorAnAbsolutePath) {
  RecordingEditor("TOOLS/hidemaru.exe");
  const fs::path before = fs::current_path();
  fs::current_path(root_.parent_path());
  PlatUnmountAll();
  const bool mounted =
      PlatMount("C:\\GAME", root_.filename().string().c_str(), PlatDriveType::Fixed);
  fs::current_path(before);
  ASSERT_TRUE(mounted);
  EditerProc("C:\\GAME\\TOOLS\\hidemaru.exe", "C:\\GAME\\SRC\\Seen0012.org", 7);
  std::vector<std::string> lines = Recorded(1);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "/j7");
  EXPECT_EQ(lines[2], Host("SRC") + "/Seen0012.org");
  EXPECT_TRUE(fs::path(lines[2]).is_absolute());
}

TEST(EditorKnown, MatchesTheProgramFileWithoutCase) {
  EXPECT_EQ(DbgEditorKnown("C:\\Tools\\hidemaru.exe"), DbgEditorKind::Hidemaru);
  EXPECT_EQ(DbgEditorKnown("c:\\tools\\miw.exe"), DbgEditorKind::Miw);
  EXPECT_EQ(DbgEditorKnown("/usr/local/bin/WzEdit32.exe"), DbgEditorKind::WzEdit32);
  EXPECT_EQ(DbgEditorKnown("C:\\HIDEMARU.EXE\\x.exe"), DbgEditorKind::None);
  EXPECT_EQ(DbgEditorKnown("hidemaru.exe"), DbgEditorKind::None);
  // A trail byte 0x5C of a two-byte character is no separator: "表" is 0x95 0x5C.
  EXPECT_EQ(DbgEditorKnown("C:\\\x95\x5cmiw.exe"), DbgEditorKind::None);
}

class SettingsDialog : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    std::strcpy(gDbgOrgFolder, "C:\\OLD");
    std::strcpy(gDbgEditorPath, "C:\\OLD\\MIW.EXE");
  }
};

TEST_F(SettingsDialog, DroppedFilesAndTypedTextReachTheSettingsOnOk) {
  const int32_t d = kResDlgDbgSettings;
  Queue(d, PlatDlgVerb::Drop, 1257, 0, 0, "/home/author/src");
  Queue(d, PlatDlgVerb::Type, 1258, 0, 0, "C:\\EDIT\\HIDEMARU.EXE");
  // Neither the close box nor Escape ends it.
  Queue(d, PlatDlgVerb::Close, 0);
  Queue(d, PlatDlgVerb::Escape, 0);
  Queue(d, PlatDlgVerb::Click, 1252);
  DbgSettingsDialog();
  ASSERT_EQ(PlatHostDialogLogCount(), 1);
  EXPECT_EQ(PlatHostDialogLogGet(0)->result, 1);
  EXPECT_STREQ(gDbgOrgFolder, "/home/author/src");
  EXPECT_STREQ(gDbgEditorPath, "C:\\EDIT\\HIDEMARU.EXE");
}

// The input file's drop and type events answer the dialog.
TEST_F(SettingsDialog, AnsweredFromTheInputFile) {
  int32_t bad = -1;
  ASSERT_TRUE(
      PlatRunnerLoadInput("0 dialog@201 drop 1258 /opt/ed itor/miw.exe\n"
                          "0 dialog@201 type 1257 C:\\SRC\n"
                          "0 dialog@201 click 1252\n",
                          &bad))
      << bad;
  DbgSettingsDialog();
  EXPECT_STREQ(gDbgEditorPath, "/opt/ed itor/miw.exe");
  EXPECT_STREQ(gDbgOrgFolder, "C:\\SRC");
}

// A link dropped on the editor field stores the path of the program it leads to.
TEST_F(SettingsDialog, ALinkDroppedOnTheEditorFieldStoresItsTarget) {
  RecordingEditor("TOOLS/hidemaru.exe");
  fs::create_symlink(root_ / "TOOLS/hidemaru.exe", root_ / "editor link");
  Queue(kResDlgDbgSettings, PlatDlgVerb::Drop, 1258, 0, 0, (root_ / "editor link").string());
  Queue(kResDlgDbgSettings, PlatDlgVerb::Drop, 1257, 0, 0, (root_ / "editor link").string());
  Queue(kResDlgDbgSettings, PlatDlgVerb::Click, 1252);
  DbgSettingsDialog();
  EXPECT_EQ(std::string(gDbgEditorPath), fs::canonical(root_ / "TOOLS/hidemaru.exe").string());
  // The folder field takes the dropped path as it is.
  EXPECT_EQ(std::string(gDbgOrgFolder), (root_ / "editor link").string());
}

TEST_F(SettingsDialog, ShowsTheSettingsAndKeepsThemWithinTheirFields) {
  const int32_t d = kResDlgDbgSettings;
  std::string longPath = "/" + std::string(400, 'a');
  Queue(d, PlatDlgVerb::Drop, 1258, 0, 0, longPath);
  Queue(d, PlatDlgVerb::Click, 1252);
  DbgSettingsDialog();
  EXPECT_STREQ(gDbgOrgFolder, "C:\\OLD");
  EXPECT_EQ(std::strlen(gDbgEditorPath), 259u);
  EXPECT_EQ(std::string(gDbgEditorPath), longPath.substr(0, 259));
}

}  // namespace
