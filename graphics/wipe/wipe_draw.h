// The transition frame: within the current update rectangle the old picture (work bank 26, in
// screen coordinates) and the new picture (work bank 27, the source rectangle from its top-left)
// are mixed inside the destination rectangle from the running transition's progress values, into
// gDrawTarget. The composer calls WipeDrawFrame at the transition's object layer. Main thread.
#pragma once
#include <cstdint>

#include "core/window/display.h"
#include "graphics/bank.h"

void WipeDrawFrame();
// Keeps the composer's earlier pass from redrawing the cells the frame covers.
void WipeUnmarkRect();

// What the frame renderers share.

// A picture placed by its source pixel (sx, sy): "at (x, y)" puts that pixel on (x, y).
struct WipePicture {
  const GrpBank* bank;
  int32_t sx, sy;
};
// The new picture: bank 27 from its origin.
WipePicture WipeNewPicture();
// The old picture seen from the corner of k: bank 26 at (k.x1, k.y1) (screen coordinates).
WipePicture WipeOldPicture(const DirtyRect& k);
// The destination rectangle.
DirtyRect WipeDestination();
// The overlap of a and b (no corner is reordered); false when they do not overlap.
bool WipeIntersect(const DirtyRect& a, const DirtyRect& b, DirtyRect* out);
// Copies the picture at (x, y) into the draw target, clipped to the rectangle.
void WipeCopy(const WipePicture& picture, int32_t x, int32_t y, const DirtyRect& clip,
              int32_t opacity = 255);
