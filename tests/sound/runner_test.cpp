// The program end to end: a game folder whose first scene starts a piece of music, run headless
// with its sound captured; the capture holds the music.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "tests/support/build_folder.h"
#include "tests/support/sound_capture.h"
#include "tests/support/sound_writers.h"
#include "tools/lib/sceneasm.h"

namespace {

class SoundRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("marrowline_sound_run_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_ / "game");
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  void Put(const std::string& rel, const std::string& bytes) const {
    std::filesystem::create_directories((dir_ / "game" / rel).parent_path());
    std::ofstream(dir_ / "game" / rel, std::ios::binary) << bytes;
  }
  // Runs the program (built beside the tests) on the game folder; its exit code.
  int Run(const std::string& args) const {
    std::string cmd = (SupportBuildFolder() / "marrowline").string() + " --headless " + args + " " +
                      (dir_ / "game").string() + " >" + (dir_ / "log").string() + " 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  std::filesystem::path dir_;
};

TEST_F(SoundRunnerTest, AScenesMusicIsWrittenToTheAudioOutput) {
  NwaSpec music;
  for (int32_t i = 0; i < 22050; ++i)
    music.samples.push_back(static_cast<int16_t>((i / 2 % 16 + 1) * 64 * (i & 1 ? -1 : 1)));
  NwaFile nwa = NwaWrite(music);
  ASSERT_EQ(nwa.decoded, music.samples);
  Put("BGM/THEME.NWA", std::string(nwa.bytes.begin(), nwa.bytes.end()));
  SceneAsmOutput scene;
  ASSERT_TRUE(SceneAssemble("#Z00:\ncmd 1 20 0 0 (\"TITLE\")\nend\n", &scene)) << scene.error;
  Put("TXT/SEEN0001.TXT", std::string(scene.image.begin(), scene.image.end()));
  Put("GAMEEXE.INI",
      "#CAPTION=\"MUSIC\"\r\n#FOLDNAME.TXT=\"TXT\"=0:\"SEEN.TXT\"\r\n#SEEN_START=1\r\n"
      "#DSTRACK=0-0-0=\"THEME\"=\"TITLE\"\r\n");
  const std::string out = (dir_ / "out.wav").string();
  ASSERT_EQ(Run("--frames 120 --audio-out " + out), 0) << std::ifstream(dir_ / "log").rdbuf();
  Captured c = ReadCapture(out);
  ASSERT_TRUE(c.ok);
  ASSERT_EQ(c.format.channels, 2);
  ASSERT_EQ(c.format.bits, 16);
  const int32_t frames = static_cast<int32_t>(c.data.size() / 4);
  ASSERT_GT(frames, c.format.rate);  // more than a second of sound
  // The music begins where the sound begins and repeats its half second over and over.
  int32_t first = 0;
  while (first < frames && CapturedSample(c, first, 0) == 0) ++first;
  ASSERT_LT(first, frames - c.format.rate);
  const int32_t units = static_cast<int32_t>(music.samples.size());
  for (int32_t f = first; f < frames; ++f)
    for (int32_t ch = 0; ch < 2; ++ch)
      ASSERT_EQ(CapturedSample(c, f, ch), music.samples[(2 * (f - first) + ch) % units]) << f;
}

}  // namespace
