/*
 * Finds the running program's folder through Linux's /proc/self/exe link.
 */
#include "tests/support/build_folder.h"

std::filesystem::path SupportBuildFolder() {
  std::error_code ec;
  // With an error code passed, a failed read yields an empty path instead of throwing.
  return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}
