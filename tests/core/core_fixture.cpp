/*
 * Gives a core test a randomly named host folder, mounted as C:\GAME so that game paths reach real
 * files, and turns box log records into strings. SetUp creates the folder before mounting it, and
 * TearDown unmounts before deleting.
 */
#include "tests/core/core_fixture.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "core/file.h"
#include "core/mem.h"
#include "platform/headless/box_host.h"
#include "platform/plat_file.h"

void CoreFileTest::SetUp() {
  std::random_device rd;
  root_ = std::filesystem::temp_directory_path() / ("marrowline_core_" + std::to_string(rd()));
  std::filesystem::create_directories(root_);
  PlatUnmountAll();
  // A failed mount ends SetUp here, before the base folders are set.
  ASSERT_TRUE(PlatMount("C:\\GAME", root_.string().c_str(), PlatDriveType::Fixed));
  for (auto& dir : gBaseDirs) std::snprintf(dir, sizeof dir, "C:\\GAME");
  MemInit();
  gMemTracking = 1;
  PlatBoxLogClear();
}

void CoreFileTest::TearDown() {
  PlatUnmountAll();
  // With an error code, remove_all does not throw out of TearDown when the file system refuses a
  // deletion.
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

void CoreFileTest::PutHost(const std::string& rel, const std::string& content) const {
  std::filesystem::create_directories(Host(rel).parent_path());
  std::ofstream(Host(rel), std::ios::binary) << content;
}

std::string CoreFileTest::GetHost(const std::string& rel) const {
  std::ifstream in(Host(rel), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string CoreBox(int32_t index) {
  const PlatBoxRecord* r = PlatBoxLogGet(index);
  return r ? std::string(r->caption) + "|" + r->text : std::string();
}

int32_t CoreBoxCount() { return PlatBoxLogCount(); }
