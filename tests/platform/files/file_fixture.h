// A temporary host tree mounted as "C:\GAME" (fixed) and "Q:\" (CD-ROM) for the file tests; the
// root holds game/, cd/ and outside/.
#pragma once
#include <string>

#include "tests/platform/files/host_tree.h"

class PlatFileTest : public HostTreeTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Reads a whole file through the Windows-shaped name ("<none>" when it does not open).
  static std::string ReadAll(const char* path);
};
