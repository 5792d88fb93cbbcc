// A test fixture base over a temporary host folder: files below it are put, read and checked by
// paths relative to it, and TearDown removes it. The derived fixture creates root_ and mounts it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class HostTreeTest : public ::testing::Test {
 protected:
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  std::filesystem::path Host(const std::string& rel) const { return root_ / rel; }
  void PutHost(const std::string& rel, const std::string& content) const {
    std::filesystem::create_directories(Host(rel).parent_path());
    std::ofstream(Host(rel), std::ios::binary) << content;
  }
  std::string GetHost(const std::string& rel) const {
    std::ifstream in(Host(rel), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool HostExists(const std::string& rel) const { return std::filesystem::exists(Host(rel)); }
  void MakeHostDir(const std::string& rel) const { std::filesystem::create_directories(Host(rel)); }

  std::filesystem::path root_;
};
