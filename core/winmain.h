// The process entry of the game: start-up, single instance, screen-saver switches, the main
// window, then the message loop until the quit message.
#pragma once
#include <cstdint>

// commandLine: the game's command line without the program name (for example "/SEEN0100").
// Returns 0 when the program ends before the message loop, else the quit message's exit code.
int32_t WinMain(const char* commandLine);
