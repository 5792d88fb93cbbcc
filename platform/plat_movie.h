// Movies: a file's pictures decoded as the clock passes them (the virtual clock headless) and
// its sound mixed into the sound device's output (when the device is open). ffmpeg's libraries
// read whatever container and codecs they know (AVI, MPEG and more); decoding is bit-exact, so a
// headless run shows the same pictures on every machine.
#pragma once

#include <cstdint>

struct PlatMovieFile;
using PlatMovie = PlatMovieFile*;

// Opens a movie (a path of plat_file.h) with a video stream, stopped at its start. Null when it
// cannot be read.
PlatMovie PlatMovieOpen(const char* path);
void PlatMovieClose(PlatMovie movie);
// Plays from the present place; false at the end (rewind first).
bool PlatMoviePlay(PlatMovie movie);
// Stops where it is.
void PlatMovieHalt(PlatMovie movie);
// Back to the start (playing on when it played).
bool PlatMovieRewind(PlatMovie movie);
// True while it plays and its last picture's time has not passed.
bool PlatMovieIsPlaying(PlatMovie movie);
// The picture due now, scaled to width x height (nearest pixel), BGRA with alpha 255, rows
// top-down, stride width x 4; valid until the next call. Null before the first picture.
const uint8_t* PlatMovieFrame(PlatMovie movie, int32_t width, int32_t height);
