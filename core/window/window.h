// The main window's state every floor reads: the window itself, whether the picture changed
// this frame, the pointer in client and game coordinates and the wheel turns. The program's life
// (life/window.h) runs the window's procedure and frame loop that keep them.
#pragma once
#include <cstdint>

#include "platform/plat_window.h"

inline PlatWindow gMainWnd;
inline int32_t gWindowDirty;                   // the picture or the window changed this frame
inline int32_t gMouseClientX, gMouseClientY;   // client coordinates
inline int32_t gMouseX, gMouseY;               // game coordinates
inline int32_t gWheelForward, gWheelBackward;  // wheel turns this frame
inline int32_t gWinLoopRunning;                // set when the message loop starts
inline int32_t gWinFirstFrameDone;             // set after the first frame's system start
