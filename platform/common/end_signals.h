// The end signals inside the platform: the pipe their handler writes a byte into, so that a loop
// sleeping on its file descriptors (the desktop's toolkit) wakes and looks.
#pragma once

// The pipe's end to read from; -1 before PlatEndSignalsCatch or when no pipe could be made.
int EndSignalWakeFd();
// Takes the bytes waiting in the pipe.
void EndSignalDrain();
// The signal's name ("SIGTERM"), "a signal" for one that is no end signal.
const char* EndSignalName(int sig);
