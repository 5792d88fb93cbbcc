// The demo game's pictures and its tune, drawn by code: a title screen, three backgrounds, a
// character sprite, the message window's frame, the name window's frame, the key-wait cursor and
// the mouse pointer, a lantern's animation cells and a snowflake, and a short looping melody. Every
// call draws the same pixels and samples each time, so the demo build (tools/demogen) and the
// demo's test (which compares the player's screenshots with these pictures) see one and the same
// art.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/lib/anmwrite.h"
#include "tools/lib/picwrite.h"

constexpr int32_t kDemoScreenWidth = 640;
constexpr int32_t kDemoScreenHeight = 480;

// Screen-sized opaque pictures.
PicImage DemoTitle();
PicImage DemoHills();  // hills at dawn
PicImage DemoLake();   // a lake under a day sky
PicImage DemoNight();  // pines under the stars

// The character: a screen-sized picture, transparent but for the figure (straight alpha), and
// the rectangle that holds every pixel of the figure.
PicImage DemoCharacter();
PicRegion DemoCharacterRegion();

// The message window's frame (laid out for frame type 1: 112 x 80, borders of 16) and the name
// window's frame (type 4: 112 x 34, borders of 8). Each is an ornamental line along the outer
// edge with a transparent inside, so a cut piece repeated along an edge draws the same line.
PicImage DemoWindowFrame();
PicImage DemoNameFrame();
// How far the line of each frame reaches in from its outer edge; the rest of the border is
// transparent and the window's back is meant to reach that far (the frames' AREA values).
constexpr int32_t kDemoWindowFrameLine = 6;
constexpr int32_t kDemoNameFrameLine = 5;

// The key-wait cursor: 8 frames of 16 x 16 side by side, a small arrow that bobs.
PicImage DemoKeyCursor();

// The mouse pointer: a strip of 32 x 32 cells from (8, 8) on, an arrow whose fill glows and dims,
// with the hotspot marker cell at (8, 48) marking the arrow's tip.
constexpr int32_t kDemoMouseCursorFrames = 4;
PicImage DemoMouseCursor();

// The lantern: an opaque picture of 4 cells of 32 x 48 side by side, a flame that flickers, cut
// by the ANM animation DemoLanternAnm (each cell held 120 ms, looping through the four).
constexpr int32_t kDemoLanternCells = 4;
constexpr int32_t kDemoLanternWidth = 32;
constexpr int32_t kDemoLanternHeight = 48;
constexpr int32_t kDemoLanternHold = 120;
PicImage DemoLantern();
PicAnm DemoLanternAnm();
// A snowflake: 4 x 4 opaque pixels of one colour found in no other picture of the demo.
constexpr uint32_t kDemoFlakeColour = 0xFAFBFD;
PicImage DemoFlake();

// The tune: 16-bit stereo samples at the rate, interleaved, whole bars so it loops cleanly.
std::vector<int16_t> DemoTune(int32_t rate);

// Screen-sized pictures of two other kinds games ship, for the decoding benchmarks: a photo-like
// one (smooth gradients with fine noise in every pixel, as a scanned or rendered background) and
// a flat one (large areas of one colour, as a user-interface picture). With alpha, the photo's
// fades across the picture and the flat one's is opaque areas beside transparent ones.
PicImage DemoPhoto(bool alpha);
PicImage DemoFlat(bool alpha);
