// The transitions that move the picture in many pieces: strips entering one after another with
// their delays (reveal in place, slide or push), ripples whose strips sway on a travelling sine
// wave, and tiles that gather from or scatter to a spread grid. They draw into gDrawTarget within
// the update rectangle k, each piece one clipped copy. Main thread only.
#pragma once
#include <cstdint>

#include "core/window/display.h"
#include "graphics/wipe/wipe_draw.h"

// Strip kinds.
constexpr int32_t kStripReveal = 200;
constexpr int32_t kStripSlide = 220;
constexpr int32_t kStripPush = 240;

void WipeDrawStrips();
// One set of strips: direction 0 from the top, 1 from the bottom (columns), 2 from the left, 3 or
// any other from the right (rows); alternate turns every odd strip the other way.
void WipeDrawStripSet(const WipePicture& moving, const WipePicture& still, const DirtyRect& k,
                      int32_t kind, int32_t alternate, int32_t direction);
void WipeDrawRipple();
// The strips sway by the wave (columns for sub 0, rows otherwise) over the still picture or black.
void WipeDrawRippleStrips(const WipePicture& rippling, const WipePicture& still, const DirtyRect& k,
                          int32_t alternate, int32_t sub, int32_t overBlack);
// The divisor of the ripple's displacement for a damping value: at least 100.
int32_t WipeRippleDivisor(int32_t damping);
void WipeDrawTiles();
void WipeDrawTileGrid(const WipePicture& moving, const WipePicture& still, const DirtyRect& k,
                      int32_t fade);
