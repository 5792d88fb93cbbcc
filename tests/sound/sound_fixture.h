// A temporary host folder mounted as the game folder "C:\GAME" with every base folder there,
// memory tracking on and the box log cleared; files are put by their game path.
#pragma once
#include <string>

#include "tests/platform/host_tree.h"
#include "tests/support/sound_writers.h"

class SoundFileTest : public HostTreeTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes the bytes at a path relative to the game folder ("BGM/A.NWA").
  void Put(const std::string& rel, const SoundBytes& bytes) const;
  // The game path of a file relative to the game folder ("C:\GAME\BGM\A.NWA").
  static std::string GamePath(const std::string& rel);
};
