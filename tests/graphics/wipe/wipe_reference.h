// A plain model of what one screen-transition frame shows, written pixel by pixel from each
// family's rule: for every pixel of the destination rectangle, which picture it takes and which
// of that picture's pixels, at which opacity. The tests compare the player's frames with it.
#pragma once
#include <cstdint>
#include <vector>

#include "graphics/wipe/wipe.h"

constexpr int32_t kRefWidth = 640, kRefHeight = 480;

// Screen-size pictures, one 0xAARRGGBB value per pixel.
using RefPicture = std::vector<uint32_t>;

struct RefInputs {
  const RefPicture* oldScreen;  // what the screen showed before the transition
  const RefPicture* newBank;    // the new picture as the work bank holds it: the source
                                // rectangle from (0, 0)
  const WipeParams* params;
  const WipeWork* work;
  const MaskBank* mask;
  const WipeIntArray* delays;
};

// The frame drawn over `frame` (which holds the previous frame): outside the destination
// rectangle nothing changes.
void RefDrawFrame(const RefInputs& in, RefPicture* frame);
// The ripple's divisor for a damping value, from the damping table.
int32_t RefRippleDivisor(int32_t damping);
// d + trunc((s - d) x a / 255) on the three colour bytes; the destination keeps its fourth byte.
uint32_t RefBlend(uint32_t d, uint32_t s, int32_t a);
