// The main of every test program: it fills the hooks and the interpreter's tables in, as the
// player's main does first, then runs the tests.
#include <gtest/gtest.h>

#include "life/install.h"

int main(int argc, char** argv) {
  LifeInstall();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
