// How a headless run ends: by its frame count, or, without one, once its scripted input is used up
// and the game waits for what only input can end, through the game's own shut-down (the settings
// file, the global-variable file and the read-flag file written) with a line that says where and
// what for and an exit code of its own; a wait that ends by time goes on. An end signal ends it
// the same orderly way.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>

#include "platform/plat_runner.h"
#include "tests/core/window/win_fixture.h"

namespace {

struct EndCase {
  const char* name;
  const char* scene;  // assembler text of scene 1
  const char* input;
  int32_t frames;  // the frame limit, 0 none
  int32_t exitCode;
  const char* said;   // in the line on the error stream ("" none)
  int32_t minFrames;  // frames run at least
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

// A page of text with its key wait on line 12, then line 14 to the end of the script.
constexpr char kPage[] =
    "#Z00:\nset G[0] = 7\nflag\nline 12\ntext \"a\"\ncmd 0 3 210 0\n"
    "line 14\nset G[0] = 8\nend\n";
// A wait of three seconds before the page.
constexpr char kTimedPage[] =
    "#Z00:\nflag\nline 5\ncmd 1 4 100 0 (3000)\nline 12\ntext \"a\"\n"
    "cmd 0 3 210 0\nline 14\nend\n";
// A choice of two items, the second read on line 21.
constexpr char kChoice[] =
    "#Z00:\nflag\ncmd 0 2 0 0\nbytes 7b\nline 10\ntext \"A\"\nline 20\n"
    "text \"B\"\nline 21\nbytes 7d\nline 30\nend\n";

// The same choice after a wait of 160 ms, once the start-up's frames are over.
constexpr char kLateChoice[] =
    "#Z00:\nflag\ncmd 1 4 100 0 (160)\ncmd 0 2 0 0\nbytes 7b\nline 10\ntext \"A\"\nline 20\n"
    "text \"B\"\nline 21\nbytes 7d\nline 30\nend\n";

class EndFixture : public WinFixture {
 protected:
  void TearDown() override {
    PlatEndSignalsRelease();
    WinFixture::TearDown();
  }
  // The game folder with scene 1 from assembler text; fading, window 63 fades in when it opens.
  void WriteGame(const char* source, bool fading = false) {
    SceneAsmOutput scene;
    ASSERT_TRUE(SceneAssemble(source, &scene)) << scene.error;
    folder_->Write("TXT/SEEN0001.TXT", std::string(scene.image.begin(), scene.image.end()));
    GameexeWriter ini;  // window 63, where choices show by default, may show them
    ini.FoldName("TXT", "TXT", 0, "SEEN.TXT")
        .Int("#SEEN_START", 1)
        .Int("#WINDOW.063.SELCOM_USE", 1);
    if (fading) ini.Int("#WINDOW.063.ANM_MOD", 1);
    folder_->WriteGameexe(ini);
  }
  // Runs the game along the input; what the error stream said.
  std::string Play(const std::string& input, int32_t* rc) {
    int32_t bad = 0;
    EXPECT_TRUE(PlatRunnerLoadInput(input.c_str(), &bad)) << bad;
    ::testing::internal::CaptureStderr();
    *rc = WinMain("");
    return ::testing::internal::GetCapturedStderr();
  }
  // The game's own shut-down wrote its files.
  void ExpectSaved() {
    const std::string saves = folder_->HostPath() + "/SAVEDATA/";
    for (const char* file : {"MARROWLINE.sav", "save999.sav", "read.sav"})
      EXPECT_TRUE(std::filesystem::exists(saves + file)) << file;
  }
};

class EndTest : public EndFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndTest, ARunWithoutInputLeftEndsWhereOnlyInputCouldGoOn) {
  const EndCase& c = GetParam();
  WriteGame(c.scene);
  PlatRunnerSetFrames(c.frames);
  int32_t bad = 0;
  ASSERT_TRUE(PlatRunnerLoadInput(c.input, &bad)) << bad;
  ::testing::internal::CaptureStderr();
  const int32_t rc = WinMain("");
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(rc, c.exitCode);
  if (*c.said)
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
  else
    EXPECT_EQ(said.find("input is used up"), std::string::npos) << said;
  EXPECT_GE(PlatRunnerFramesDone(), c.minFrames);
  ExpectSaved();
}

// The frame the end line names is one after which the wait takes input: a key given at the next
// frame goes to it. A choice whose window fades in first (some 30 frames, the window's own
// process) is named once the fade is over and the choice has taken a frame, not when the choice
// begins; the answer given the frame after the line is taken, and the script ends behind it.
TEST_F(EndFixture, TheWaitIsNamedWhenInputCanFirstGoOn) {
  for (const bool fading : {false, true}) {
    StartOver();
    WriteGame(kLateChoice, fading);
    int32_t rc = 0;
    const std::string said = Play("", &rc);
    EXPECT_EQ(rc, kPlatExitInputOver);
    const size_t at = said.find("marrowline: frame ");
    ASSERT_NE(at, std::string::npos) << said;
    ASSERT_NE(said.find("line 21 waits for a choice"), std::string::npos) << said;
    const int32_t frame = std::stoi(said.substr(at + 18));
    if (fading) {
      EXPECT_GE(frame, (160 + 500) / 16) << said;  // the wait, then the window's fade of 500 ms
    }
    StartOver();
    WriteGame(kLateChoice, fading);
    const int32_t next = frame + 1;
    const std::string keys = std::to_string(next) + " key down down\n" + std::to_string(next + 1) +
                             " key up down\n" + std::to_string(next + 2) + " key down enter\n" +
                             std::to_string(next + 3) + " key up enter\n";
    const std::string answered = Play(keys, &rc);
    EXPECT_NE(answered.find("line 30 waits for the window to be closed"), std::string::npos)
        << (fading ? "fading: " : "") << answered;
  }
}

// A signal that comes mid-game (here once frame 5 is on the screen) ends the run at the window
// layer's next look at the queue, through the same shut-down as a run ended by its frame count:
// the same three files, the global variables alike, and 128 and the signal's number as the exit
// code. Without it the run would go on for ever.
TEST_F(EndFixture, AnEndSignalMidGameEndsTheRunAsItsFrameCountWould) {
  constexpr char kLoop[] = "#Z00:\nset G[0] = 7\nflag\nloop:\ncmd 1 4 100 0 (1000)\ngoto @loop\n";
  std::map<std::string, std::string> files[2];
  for (int32_t run = 0; run < 2; ++run) {
    if (run > 0) {
      StartOver();
    }
    WriteGame(kLoop);
    const std::string shot = folder_->HostPath() + "/frame5.png";
    ASSERT_TRUE(PlatRunnerAddShot(5, shot.c_str()));
    std::thread signaller;
    if (run == 0) {
      PlatRunnerSetFrames(20);
    } else {
      PlatEndSignalsCatch();
      signaller = std::thread([shot] {
        for (int32_t i = 0; i < 3000 && !std::filesystem::exists(shot); ++i)
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::raise(SIGTERM);
      });
    }
    ::testing::internal::CaptureStderr();
    const int32_t rc = WinMain("");
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (signaller.joinable()) signaller.join();
    EXPECT_EQ(rc, run == 0 ? 0 : 128 + SIGTERM) << said;
    if (run == 1) {
      EXPECT_NE(said.find("SIGTERM (signal 15): the game ends (exit code 143)"), std::string::npos)
          << said;
    }
    ExpectSaved();
    for (const char* file : {"MARROWLINE.sav", "save999.sav", "read.sav"}) {
      std::ifstream in(folder_->HostPath() + "/SAVEDATA/" + file, std::ios::binary);
      files[run][file].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  // The settings and the read flags carry the moment they were written; the rest is alike.
  for (const auto& [file, bytes] : files[0]) EXPECT_EQ(bytes.size(), files[1][file].size()) << file;
  EXPECT_EQ(files[0]["save999.sav"], files[1]["save999.sav"]);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, EndTest,
    ::testing::Values(
        EndCase{"KeyWaitWithoutInput", kPage, "", 0, kPlatExitInputOver,
                ": scene 1 line 12 waits for a key or click after the text, and the scripted "
                "input is used up: the run ends (exit code 3)",
                1},
        EndCase{"EndedScriptAfterTheInput", kPage, "30 click 320 240\n", 0, kPlatExitInputOver,
                "frame 31: scene 1 line 14 waits for the window to be closed", 31},
        EndCase{"HaltedScriptSaysWhy", "#Z00:\nflag\nline 3\nset A[0] =\n", "", 0,
                kPlatExitInputOver,
                "scene 1 line 3 waits for the window to be closed (the script stopped: the "
                "assignment is cut short: no value can be read after its operator), and the "
                "scripted input is used up",
                1},
        EndCase{"TimedWaitGoesOn", kTimedPage, "", 0, kPlatExitInputOver,
                "scene 1 line 12 waits for a key or click after the text", 3000 / 16},
        EndCase{"Choice", kChoice, "", 0, kPlatExitInputOver, "line 21 waits for a choice", 1},
        EndCase{"FrameLimitRunsOn", kPage, "", 50, 0, "", 50}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

}  // namespace
