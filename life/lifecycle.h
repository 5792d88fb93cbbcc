// The first frame and the game state's lifecycle: the system initialisation that brings the
// state of the interpreter, graphics, message windows and sound into being, its release, the
// restart, and the shut-down at the end of the window's destruction. Each room initialises and
// releases its own records; these call the rooms' pieces in the system's order.
#pragma once
#include <cstdint>

// 1 between a system initialisation and its release; a release without one writes nothing.
extern int32_t gSysInitDone;

void SysFirstFrame();
void SysInit();
void SysRelease();
void SysRestart(int32_t scene, int32_t entry, const char* text, const char* detail, int32_t alert);
void SysShutdown();
