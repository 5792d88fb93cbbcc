// The debug tools' tests: the headless backend with a game folder of the test's own mounted as
// C:\GAME, debug mode on, and the dialog and box logs empty.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/config/system.h"
#include "platform/headless/box_host.h"
#include "platform/plat_dialog_host.h"
#include "platform/plat_file.h"
#include "platform/plat_runner.h"
#include "platform/plat_window.h"

class DebugToolTest : public ::testing::Test {
 protected:
  // The ASSERT returns from SetUp on a failed mount, leaving gDebugMode unset. Old mounts are
  // dropped first so that C:\GAME can only mean this test's folder.
  void SetUp() override {
    PlatWindowStartup(PlatBackend::Headless);
    PlatRunnerReset();
    PlatBoxLogClear();
    PlatHostDialogLogClear();
    const char* name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string clean;
    // Names of parameterised tests contain a slash, which would split the folder name:
    // StartsNothing/empty becomes StartsNothing_empty.
    for (const char* p = name; *p; ++p)
      clean += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    // The random number keeps two processes running the same test out of each other's folder.
    root_ = std::filesystem::temp_directory_path() /
            ("marrowline_debug_" + clean + "_" + std::to_string(std::random_device{}()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    PlatUnmountAll();
    ASSERT_TRUE(PlatMount("C:\\GAME", root_.string().c_str(), PlatDriveType::Fixed));
    gDebugMode = 1;
  }
  // The folder is deleted last, once nothing is mounted on it any more.
  void TearDown() override {
    gDebugMode = 0;
    PlatWindowShutdown();
    PlatUnmountAll();
    std::filesystem::remove_all(root_);
  }
  void Write(const std::filesystem::path& rel, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories((root_ / rel).parent_path());
    std::ofstream out(root_ / rel, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // Actions are stored for the dialog with this resource id, so queue them, in the order wanted,
  // before the call that opens it.
  static void Queue(int32_t dialog, PlatDlgVerb verb, int32_t id, int32_t a = 0, int32_t b = 0,
                    const std::string& text = {}) {
    PlatHostQueueDialogAction(PlatDlgAction{dialog, verb, id, a, b, text});
  }
  // Host path of the folder the game sees as C:\GAME; created by SetUp and deleted with its
  // contents by TearDown.
  std::filesystem::path root_;
};
