// Movies: an AVI or MPEG movie played in a rectangle of the game screen, in a child area of the
// main window that the window's own painting leaves alone, so the movie is not composed into the
// banks. It can loop and be waited for (processes 120 and 2008), and is remembered with the saved
// game so that a looping one starts again after a load. When a movie ends without being closed,
// the frame runner copies its last picture into the screen bank before closing it.
#pragma once
#include <cstdint>
#include <mutex>

#include "core/services/mem.h"
#include "platform/plat_movie.h"
#include "platform/plat_window.h"

// Kinds.
constexpr int32_t kMovAvi = 0;
constexpr int32_t kMovMpeg = 1;
constexpr int32_t kMovNone = -1;
// Modes.
constexpr int32_t kMovModeNotReady = 524;
constexpr int32_t kMovModeStopped = 525;
constexpr int32_t kMovModePlaying = 526;

struct MovState {
  PlatMovie movie;      // the open file, null none
  PlatWindow parent;    // the window holding the child area; 0 none
  int32_t windowShown;  // the child area shows the movie (from the play on)
  int32_t kind;
  int32_t x1, y1, x2, y2;  // client coordinates, normalised and clipped to the client area
  int32_t width, height;   // x2 - x1 + 1, y2 - y1 + 1; 0 when nothing lies inside
  int32_t loop;            // play again from the start at the end
  int32_t closeAtEnd;
  int32_t lastPoll;  // thread clock of the last poll
};

extern MovState gMov;
extern int32_t gMovDevice;   // 1 while a movie is open, -1 none
extern int32_t gMovPlaying;  // 1 from a successful play until it is seen stopped
// Serialises the movie's start, end and poll (main thread).
extern std::mutex gMovLock;

void MovInit();
// Stops and closes the movie (under its lock) at window destruction.
void MovTerm();
// Opens the movie file in a child area of parent over the rectangle; kind kMovAvi or kMovMpeg.
void MovOpen(const char* path, PlatWindow parent, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
             int32_t kind);
void MovClose();
void MovHalt();
int32_t MovGetMode();
// Under the lock: halts and closes any movie, opens the path (kind by its extension, "AVI" or
// "MPG") and plays it.
void MovStart(const char* path, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t loop,
              int32_t closeAtEnd);
void MovEnd(int32_t close);
// Under the lock, with a movie open: at most once per interval of the thread clock a stopped movie
// loops, closes or is marked not playing; every call shows the picture due now.
void MovPoll(int32_t intervalMs);
// The child area's picture in a new 32-bit block (tag "AVI_GRP_GET", alpha 255) with its
// rectangle and size in bytes; nothing without a movie or child area.
void MovCaptureFrame(MemBlock* block, uint8_t** pixels, int32_t* x1, int32_t* y1, int32_t* x2,
                     int32_t* y2, int32_t* size);
// Finds name.avi, else name.mpg, in the movie folder and plays it; a movie that plays is
// remembered for a loaded game.
void MovPlay(const char* name, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t loop);
// 1 while open and playing; a looping movie asked this ends after its present pass.
int32_t MovIsPlaying();
int32_t MovIsOpen();
// MovEnd, and the remembered movie is forgotten.
void MovStop(int32_t close);
