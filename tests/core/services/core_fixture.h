// A temporary host folder mounted as the game folder "C:\GAME", with every base folder there;
// the box log is cleared and memory tracking is on.
#pragma once
#include <string>

#include "tests/platform/files/host_tree.h"

class CoreFileTest : public HostTreeTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// The i-th message box shown since the test began, as "caption|text" ("" when none).
std::string CoreBox(int32_t index);
int32_t CoreBoxCount();
