// Shared by the graphics targets: the target's game folder (tests/support/fuzz_folder.h), the
// blit tables and a 64 x 48 screen, made once a process, so the largest banks an input may ask
// for stay small.
#pragma once
#include "blit/tables.h"
#include "graphics/bank.h"
#include "tests/support/fuzz_folder.h"

inline void FuzzScreenSetUp() {
  static bool ready = [] {
    FuzzFolderSetUp();
    BltBuildTables();
    gGrpScreenWidth = 64;
    gGrpScreenHeight = 48;
    return true;
  }();
  (void)ready;
}
