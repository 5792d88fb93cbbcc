// How a headless run ends: by its frame count, or, without one, once its scripted input is used up
// and the game waits for what only input can end, through the game's own shut-down (the settings
// file, the global-variable file and the read-flag file written) with a line that says where and
// what for and an exit code of its own; a wait that ends by time goes on.
#include <filesystem>
#include <string>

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

class EndTest : public WinFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndTest, ARunWithoutInputLeftEndsWhereOnlyInputCouldGoOn) {
  const EndCase& c = GetParam();
  SceneAsmOutput scene;
  ASSERT_TRUE(SceneAssemble(c.scene, &scene)) << scene.error;
  folder_->Write("TXT/SEEN0001.TXT", std::string(scene.image.begin(), scene.image.end()));
  GameexeWriter ini;  // window 63, where choices show by default, may show them
  ini.FoldName("TXT", "TXT", 0, "SEEN.TXT").Int("#SEEN_START", 1).Int("#WINDOW.063.SELCOM_USE", 1);
  folder_->WriteGameexe(ini);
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
  // The game's own shut-down wrote its files.
  const std::string saves = folder_->HostPath() + "/SAVEDATA/";
  for (const char* file : {"MARROWLINE.sav", "save999.sav", "read.sav"})
    EXPECT_TRUE(std::filesystem::exists(saves + file)) << file;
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
        EndCase{"TimedWaitGoesOn", kTimedPage, "", 0, kPlatExitInputOver,
                "scene 1 line 12 waits for a key or click after the text", 3000 / 16},
        EndCase{"Choice", kChoice, "", 0, kPlatExitInputOver, "line 21 waits for a choice", 1},
        EndCase{"FrameLimitRunsOn", kPage, "", 50, 0, "", 50}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

}  // namespace
