#include "tests/support/fuzz_folder.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/services/file.h"
#include "core/services/mem.h"
#include "life/startup.h"
#include "platform/plat_file.h"

namespace {
std::filesystem::path gRoot;
}

void FuzzFolderSetUp() {
  if (!gRoot.empty()) return;
  gRoot = std::filesystem::temp_directory_path() / "marrowline_fuzz_folder";
  std::filesystem::create_directories(gRoot / "SAVEDATA");
  PlatUnmountAll();
  PlatMount("C:\\GAME", gRoot.string().c_str(), PlatDriveType::Fixed);
  for (auto& dir : gBaseDirs) std::strcpy(dir, "C:\\GAME");
  std::strcpy(gBaseName, "GAME");
  MemInit();
}

void FuzzFolderPutSave(const char* name, const uint8_t* data, size_t size) {
  std::ofstream(gRoot / "SAVEDATA" / name, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void FuzzFolderPut(const char* folder, const char* name, const uint8_t* data, size_t size) {
  std::filesystem::create_directories(gRoot / folder);
  std::ofstream(gRoot / folder / name, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
