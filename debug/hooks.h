// What the debug tools ask of the program's life, which fills it in where a program starts
// (life/hooks.cpp); an empty one is skipped.
#pragma once
#include <cstdint>

// Restarts the game from a scene and entry (the debug menu's restart, its scene selection and
// the F1 key), saying so with the text, its detail and, if asked, the alert sound.
inline void (*gDbgRestart)(int32_t scene, int32_t entry, const char* text, const char* detail,
                           int32_t alert) = nullptr;
