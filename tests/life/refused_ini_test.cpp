// A run whose Gameexe.ini could not be read plays on the built-in settings (or on those read
// before the line the reader stopped at), and leaves the settings file as the last good run wrote
// it: written from those settings, it would keep their screen mode and the rest after the author
// mends the file. A run that read its Gameexe.ini writes the file.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/core/window/win_fixture.h"

namespace {

struct RefusedIniCase {
  const char* name;
  const char* added;  // bytes after the good Gameexe.ini; null: no Gameexe.ini at all
  bool kept;
};

void PrintTo(const RefusedIniCase& c, std::ostream* os) { *os << c.name; }

class RefusedIniTest : public WinFixture, public ::testing::WithParamInterface<RefusedIniCase> {
 protected:
  std::string Read(const std::string& rel) const {
    std::ifstream in(folder_->HostPath() + "/" + rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

TEST_P(RefusedIniTest, LeavesTheSettingsFileAsItWas) {
  const RefusedIniCase& c = GetParam();
  // The start scene in the scene pack too, where the built-in settings look for it.
  SceneAsmOutput scene;
  ASSERT_TRUE(SceneAssemble("#Z00:\nend\n", &scene)) << scene.error;
  const std::vector<uint8_t> pack = ScenePackBuild({{1, scene.image}});
  folder_->Write("TXT/SEEN.TXT", std::string(pack.begin(), pack.end()));
  const std::string good = Read("gameexe.ini");
  if (c.added)
    folder_->Write("gameexe.ini", good + c.added);
  else
    std::filesystem::remove(folder_->HostPath() + "/gameexe.ini");
  constexpr char kLastGood[] = "the last good run's settings";
  folder_->Write("SAVEDATA/MARROWLINE.sav", kLastGood);

  PlatRunnerSetFrames(5);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(WinMain(""), 0);
  const std::string said = ::testing::internal::GetCapturedStderr();

  const std::string line = "the settings file " + folder_->HostPath() +
                           "/SAVEDATA/MARROWLINE.sav is left as it was: Gameexe.ini was not "
                           "read, so the settings of this run are not kept\n";
  const size_t at = said.find(line);
  if (c.kept) {
    EXPECT_EQ(Read("SAVEDATA/MARROWLINE.sav"), kLastGood);
    ASSERT_NE(at, std::string::npos) << said;
    EXPECT_EQ(said.find(line, at + 1), std::string::npos) << "said twice:\n" << said;
  } else {
    EXPECT_EQ(Read("SAVEDATA/MARROWLINE.sav").size(), sizeof(SysSaveBlock));
    EXPECT_EQ(at, std::string::npos) << said;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedIniTest,
    ::testing::Values(RefusedIniCase{"ReadToItsEnd", "", false},
                      RefusedIniCase{"NoGameexeIni", nullptr, true},
                      RefusedIniCase{"ALineTheReaderCannotMakeOut",
                                     "#WINDOW.000.MOJI_SIZE=big\r\n#INIT_SCREENMODE=1\r\n", true},
                      RefusedIniCase{"AQuoteNotClosed", "#CAPTION=\"abc\r\n", true}),
    [](const ::testing::TestParamInfo<RefusedIniCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
