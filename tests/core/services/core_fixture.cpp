#include "tests/core/services/core_fixture.h"

#include <cstdio>
#include <random>

#include "core/services/file.h"
#include "core/services/mem.h"
#include "platform/headless/box_host.h"
#include "platform/plat_file.h"

void CoreFileTest::SetUp() {
  std::random_device rd;
  root_ = std::filesystem::temp_directory_path() / ("marrowline_core_" + std::to_string(rd()));
  std::filesystem::create_directories(root_);
  PlatUnmountAll();
  ASSERT_TRUE(PlatMount("C:\\GAME", root_.string().c_str(), PlatDriveType::Fixed));
  for (auto& dir : gBaseDirs) std::snprintf(dir, sizeof dir, "C:\\GAME");
  MemInit();
  gMemTracking = 1;
  PlatBoxLogClear();
}

void CoreFileTest::TearDown() {
  PlatUnmountAll();
  HostTreeTest::TearDown();
}

std::string CoreBox(int32_t index) {
  const PlatBoxRecord* r = PlatBoxLogGet(index);
  return r ? std::string(r->caption) + "|" + r->text : std::string();
}

int32_t CoreBoxCount() { return PlatBoxLogCount(); }
