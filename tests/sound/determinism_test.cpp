// The program's sound is the same on every run: two copies started at once (each with its own
// streaming, polling and volume threads, and without locks shared between processes) and a third
// started alone, each on a fresh copy of the same game folder, write byte-identical captures.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "tests/support/build_folder.h"
#include "tests/support/sound_capture.h"
#include "tests/support/sound_writers.h"
#include "tools/lib/sceneasm.h"

namespace {

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SoundRuns, TwoRunsAtOnceAndOneAloneWriteTheSameSound) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("marrowline_sound_same_" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir / "game" / "BGM");
  std::filesystem::create_directories(dir / "game" / "TXT");
  NwaSpec music;
  for (int32_t i = 0; i < 44100; ++i)
    music.samples.push_back(static_cast<int16_t>((i * 37 % 4000) - 2000));
  NwaFile nwa = NwaWrite(music);
  std::ofstream(dir / "game" / "BGM" / "THEME.NWA", std::ios::binary)
      .write(reinterpret_cast<const char*>(nwa.bytes.data()),
             static_cast<std::streamsize>(nwa.bytes.size()));
  SceneAsmOutput scene;
  ASSERT_TRUE(SceneAssemble("#Z00:\ncmd 1 20 0 0 (\"TITLE\")\nend\n", &scene)) << scene.error;
  std::ofstream(dir / "game" / "TXT" / "SEEN0001.TXT", std::ios::binary)
      .write(reinterpret_cast<const char*>(scene.image.data()),
             static_cast<std::streamsize>(scene.image.size()));
  std::ofstream(dir / "game" / "GAMEEXE.INI", std::ios::binary)
      << "#CAPTION=\"MUSIC\"\r\n#FOLDNAME.TXT=\"TXT\"=0:\"SEEN.TXT\"\r\n#SEEN_START=1\r\n"
         "#DSTRACK=0-0-0=\"THEME\"=\"TITLE\"\r\n";
  // A run leaves its settings file behind, so each run gets a folder of its own.
  for (const char* copy : {"a", "b", "c"})
    std::filesystem::copy(dir / "game", dir / copy, std::filesystem::copy_options::recursive);
  auto command = [&](const std::string& out) {
    return (SupportBuildFolder() / "marrowline").string() +
           " --headless --frames 150 --step-ms 13 --audio-out " + (dir / (out + ".wav")).string() +
           " " + (dir / out).string() + " >/dev/null 2>&1";
  };
  int both = std::system(("(" + command("a") + ") & (" + command("b") + ") & wait").c_str());
  ASSERT_TRUE(WIFEXITED(both));
  ASSERT_EQ(std::system(command("c").c_str()), 0);
  std::string a = ReadAll(dir / "a.wav"), b = ReadAll(dir / "b.wav"), c = ReadAll(dir / "c.wav");
  Captured heard = ReadCapture((dir / "c.wav").string());
  ASSERT_TRUE(heard.ok);
  int32_t loud = 0;
  for (size_t i = 0; i + 1 < heard.data.size(); i += 2) loud += heard.data[i] | heard.data[i + 1];
  EXPECT_GT(loud, 0);  // the music is in it
  EXPECT_EQ(a.size(), c.size());
  EXPECT_TRUE(a == c);
  EXPECT_TRUE(b == c);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
