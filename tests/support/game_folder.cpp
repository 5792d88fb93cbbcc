/*
 * Makes uniquely named temporary folders and mounts one as the game folder for a fixture's
 * lifetime.
 */
#include "tests/support/game_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "core/services/file.h"
#include "core/services/mem.h"
#include "platform/headless/box_host.h"
#include "platform/plat_file.h"

std::filesystem::path SupportNewTempFolder(const std::string& tag) {
  std::random_device rd;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (;;) {
    std::filesystem::path candidate = base / ("marrowline_" + tag + "_" + std::to_string(rd()));
    // False means the name is already taken, so another number is drawn; other failures throw.
    if (std::filesystem::create_directory(candidate)) return candidate;
  }
}

SupportTempFolder::~SupportTempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void SupportMountGameFolder(const std::filesystem::path& host) {
  PlatUnmountAll();
  // A failed assertion returns from this function, leaving the base folders as they were.
  ASSERT_TRUE(PlatMount("C:\\GAME", host.string().c_str(), PlatDriveType::Fixed)) << host;
  for (auto& dir : gBaseDirs) std::snprintf(dir, sizeof dir, "C:\\GAME");
}

void GameFolderTest::SetUp() {
  root_ = SupportNewTempFolder("game");
  SupportMountGameFolder(root_);
  MemInit();
  gMemTracking = 1;
  PlatBoxLogClear();
}

// The mount is dropped before the base fixture's tear-down, so it does not outlive its folder.
void GameFolderTest::TearDown() {
  PlatUnmountAll();
  HostTreeTest::TearDown();
}
