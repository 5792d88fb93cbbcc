// The core tests' fixture: a temporary game folder (tests/support/game_folder.h).
#pragma once
#include <string>

#include "tests/support/game_folder.h"

using CoreFileTest = GameFolderTest;

// The i-th message box shown since the test began, as "caption|text" ("" when none).
std::string CoreBox(int32_t index);
int32_t CoreBoxCount();
