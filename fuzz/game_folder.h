// A temporary game folder of this run's own, mounted as "C:\GAME" with the data base folder
// there, so runs side by side never share their files; removed when the run ends. Memory
// tracking is off.
#pragma once
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/services/file.h"
#include "core/services/mem.h"
#include "platform/plat_file.h"

inline std::string& FuzzGameFolder() {
  static std::string folder;
  return folder;
}

inline bool FuzzMountGameFolder(const char* name) {
  std::string pattern = (std::filesystem::temp_directory_path() /
                         ("marrowline-fuzz-" + std::string(name) + "-XXXXXX"));
  if (!mkdtemp(pattern.data())) std::abort();
  FuzzGameFolder() = pattern;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(FuzzGameFolder(), ec);
  });
  PlatMount("C:\\GAME", pattern.c_str(), PlatDriveType::Fixed);
  std::strcpy(gBaseDirs[kFileBaseData], "C:\\GAME");
  gMemTracking = 0;
  return true;
}
