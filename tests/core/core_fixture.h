// A temporary host folder mounted as the game folder "C:\GAME", with every base folder there;
// the box log is cleared and memory tracking is on.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class CoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path Host(const std::string& rel) const { return root_ / rel; }
  void PutHost(const std::string& rel, const std::string& content) const;
  std::string GetHost(const std::string& rel) const;
  bool HostExists(const std::string& rel) const { return std::filesystem::exists(Host(rel)); }
  void MakeHostDir(const std::string& rel) const { std::filesystem::create_directories(Host(rel)); }

  std::filesystem::path root_;
};

// The i-th message box shown since the test began, as "caption|text" ("" when none).
std::string CoreBox(int32_t index);
int32_t CoreBoxCount();
