// What the sound subsystem asks of the rooms above it. The program's life fills these in where a
// program starts (life/hooks.cpp); an empty one gives the answer written beside it.
#pragma once
#include <cstdint>

// The screen bank's size, the rectangle a movie may cover (the graphics layer owns the screen).
// Empty: the display's 640 x 480.
inline void (*gMovScreenSize)(int32_t* width, int32_t* height) = nullptr;
