/*
 * Gives each test a fresh host tree with its game and cd folders mounted as C:\GAME and Q:\, then
 * clears the mounts, resets the current folder and lifts the write limit, since these outlive a
 * test.
 */
#include "tests/platform/files/file_fixture.h"

#include <stdlib.h>

#include "platform/common/files/file_limit.h"
#include "platform/plat_file.h"
#include "platform/plat_sys.h"

void PlatFileTest::SetUp() {
  char tmpl[] = "/tmp/marrowline-plat-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  root_ = tmpl;
  std::filesystem::create_directories(root_ / "game");
  std::filesystem::create_directories(root_ / "cd");
  std::filesystem::create_directories(root_ / "outside");
  PutHost("outside/secret.txt", "secret");
  // A mount left from before would make the two below fail, as a taken folder is refused.
  PlatUnmountAll();
  ASSERT_TRUE(PlatMount("C:\\GAME", Host("game").c_str(), PlatDriveType::Fixed));
  ASSERT_TRUE(PlatMount("Q:\\", Host("cd").c_str(), PlatDriveType::CdRom));
  PlatSetCurrentFolder("C:\\GAME");
}

void PlatFileTest::TearDown() {
  PlatFileSetWriteLimit(-1);
  PlatUnmountAll();
  PlatSetCurrentFolder("C:\\GAME");
  HostTreeTest::TearDown();
}

std::string PlatFileTest::ReadAll(const char* path) {
  PlatFile f = PlatFileOpen(path, PlatOpenMode::Read);
  if (f == kPlatFileNone) return "<none>";
  std::string out(static_cast<size_t>(PlatFileSize(f)), '\0');
  int32_t n = PlatFileRead(f, out.data(), static_cast<int32_t>(out.size()));
  PlatFileClose(f);
  out.resize(n < 0 ? 0 : static_cast<size_t>(n));
  return out;
}
