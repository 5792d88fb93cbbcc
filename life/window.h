// The main window: its procedure, the order in which everything is brought up at its creation
// and torn down at its destruction, the message loop that runs one frame pass whenever the queue
// is empty, and the per-frame input and step.
#pragma once
#include <cstdint>

#include "core/window/window.h"
#include "platform/plat_window.h"

int32_t WinMainProc(const PlatMsg& msg);
void WinOnCreate();
// The teardown; the count of the files of the game its end could not write (0 when it ran
// before).
int32_t WinOnDestroy();
void WinOnClose();
// The part of the creation that brings up the display and the configuration.
void SysInitAfterCreate();
// The part of the destruction that saves settings and releases the game: the count of the files
// (settings, global variables, read flags) that could not be written, said together in one box on
// the desktop.
int32_t SysExitCleanup();
void SysFrameInput();
void SysFrameStep();
// One pass of the frame loop (what the message loop runs when the queue is empty).
void WinFramePass();
// The message loop; returns the exit code of the quit message.
int32_t WinMessageLoop();
// Reports movement of the pointer in screen-saver mode (the first call only records).
int32_t WinScrSaverMouseMoved(int32_t clientX, int32_t clientY);
// Clears the window state before a main window is created (start-up).
void WinResetState();
