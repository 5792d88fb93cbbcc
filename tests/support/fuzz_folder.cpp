/*
 * Gives the process one temporary host folder, mounted as the game folder, and writes input files
 * into it. gRoot holds the folder's path, and its being non-empty marks the set-up as done.
 * FuzzFolderSetUp must come first: with gRoot still empty, the other functions would build paths
 * relative to the working directory.
 */
#include "tests/support/fuzz_folder.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/services/file.h"
#include "core/services/mem.h"
#include "life/startup.h"
#include "platform/plat_file.h"

namespace {

std::filesystem::path gRoot;

void RemoveRoot() {
  std::error_code ec;
  std::filesystem::remove_all(gRoot, ec);
}

void Write(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

void FuzzFolderSetUp() {
  if (!gRoot.empty()) return;
  // Named after the program, so a folder left by a run that crashed shows whose it was.
  std::error_code ec;
  // A failed read gives an empty path instead of throwing, and the name falls back to "fuzz"
  // below.
  const std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).filename();
  std::string pattern = std::filesystem::temp_directory_path() /
                        ("marrowline-" + (program.empty() ? "fuzz" : program) + "-XXXXXX");
  // mkdtemp replaces the six X's in place, so pattern then holds the real path.
  if (!mkdtemp(pattern.data())) std::abort();
  gRoot = pattern;
  // Exit handlers do not run after a crash or abort, so the folder then stays.
  std::atexit(RemoveRoot);
  std::filesystem::create_directories(gRoot / "SAVEDATA");
  PlatUnmountAll();
  PlatMount("C:\\GAME", gRoot.string().c_str(), PlatDriveType::Fixed);
  for (auto& dir : gBaseDirs) std::strcpy(dir, "C:\\GAME");
  std::strcpy(gBaseName, "GAME");
  MemInit();
}

std::string FuzzFolderHost(const char* rel) { return (gRoot / rel).string(); }

void FuzzFolderPutSave(const char* name, const uint8_t* data, size_t size) {
  Write(gRoot / "SAVEDATA" / name, data, size);
}

void FuzzFolderPut(const char* folder, const char* name, const uint8_t* data, size_t size) {
  Write(gRoot / folder / name, data, size);
}
