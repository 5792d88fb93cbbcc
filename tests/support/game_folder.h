// Temporary host folders for the tests, and the game folder set up in one: a fresh folder mounted
// as "C:\GAME", the only mount, with every base folder there.
#pragma once
#include <filesystem>
#include <string>

#include "tests/platform/files/host_tree.h"

// A new folder under the system's temporary folder, "marrowline_<tag>_<number>", made here: no
// test running at the same time (another entry of the same program, another checkout's tests) is
// given it.
std::filesystem::path SupportNewTempFolder(const std::string& tag);

// A temporary folder (SupportNewTempFolder) removed with all it holds when destroyed.
class SupportTempFolder {
 public:
  explicit SupportTempFolder(const std::string& tag) : path_(SupportNewTempFolder(tag)) {}
  ~SupportTempFolder();
  SupportTempFolder(const SupportTempFolder&) = delete;
  SupportTempFolder& operator=(const SupportTempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  // A file in it, as a host path.
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Mounts a host folder as the game folder "C:\GAME" after every other mount is removed, and makes
// it every base folder. A failed mount fails the test.
void SupportMountGameFolder(const std::filesystem::path& host);

// A fixture base over a fresh temporary game folder (files are put and read by paths relative to
// it, see HostTreeTest): memory tracking on over a new check table and the box log cleared. The
// tear-down unmounts it and removes the folder.
class GameFolderTest : public HostTreeTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};
