// How the program runs, settled at start-up before any window exists (life/startup.h): the run
// mode (normal, screen saver, preview), the command line, the program's base name, the window
// class name and title, the registry key, the screen-saver settings and the system's version.
#pragma once
#include <cstdint>

#include "core/services/file.h"
#include "platform/plat_sys.h"

constexpr int32_t kRunNormal = 0;
constexpr int32_t kRunSaver = 1;
constexpr int32_t kRunPreview = 2;

inline int32_t gRunMode;
inline const char* gCommandLine = "";  // as passed to WinMain, without the program name
inline char gBaseName[kFilePathSize];
inline char gClassName[kFilePathSize];
inline char gWindowTitle[kFilePathSize];
inline char gRegKeyPath[kFilePathSize];
inline int32_t gScrSaverSpeed = 2;   // 0 very poor .. 4 very smooth; registry "SPECK"
inline int32_t gScrSaverFullScreen;  // 0 centred on the desktop, 1 full screen; "SCRWIN"
inline int32_t gPreviewParent;       // run mode 2: the preview parent's window number
inline PlatOsVersion gOsVersion;     // shown by the developer tools
