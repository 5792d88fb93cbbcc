#include "tests/sound/sound_fixture.h"

#include <cstdio>
#include <random>

#include "core/services/file.h"
#include "core/services/mem.h"
#include "platform/headless/box_host.h"
#include "platform/plat_file.h"

void SoundFileTest::SetUp() {
  std::random_device rd;
  root_ = std::filesystem::temp_directory_path() / ("marrowline_sound_" + std::to_string(rd()));
  std::filesystem::create_directories(root_);
  PlatUnmountAll();
  ASSERT_TRUE(PlatMount("C:\\GAME", root_.string().c_str(), PlatDriveType::Fixed));
  for (auto& dir : gBaseDirs) std::snprintf(dir, sizeof dir, "C:\\GAME");
  MemInit();
  gMemTracking = 1;
  PlatBoxLogClear();
}

void SoundFileTest::TearDown() {
  PlatUnmountAll();
  HostTreeTest::TearDown();
}

void SoundFileTest::Put(const std::string& rel, const SoundBytes& bytes) const {
  PutHost(rel, std::string(bytes.begin(), bytes.end()));
}

std::string SoundFileTest::GamePath(const std::string& rel) {
  std::string path = "C:\\GAME\\" + rel;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}
