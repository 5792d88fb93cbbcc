// The build folder, where the player and the tools are built, for the tests that run them as a
// user does: the folder of the running test program, which the build puts beside them (as CTest
// hands the shell checks that folder). So a test runs the same programs from whatever folder it
// is started in.
#pragma once
#include <filesystem>

std::filesystem::path SupportBuildFolder();
