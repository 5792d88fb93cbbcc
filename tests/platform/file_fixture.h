// A temporary host tree mounted as "C:\GAME" (fixed) and "Q:\" (CD-ROM) for the file tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class PlatFileTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Host paths below the temporary root (UTF-8).
  std::filesystem::path Host(const std::string& rel) const { return root_ / rel; }
  void PutHost(const std::string& rel, const std::string& content) const;
  std::string GetHost(const std::string& rel) const;
  bool HostExists(const std::string& rel) const { return std::filesystem::exists(Host(rel)); }
  // Reads a whole file through the Windows-shaped name ("<none>" when it does not open).
  static std::string ReadAll(const char* path);

  std::filesystem::path root_;  // holds game/, cd/ and outside/
};
