// The masks of the mask wipes: 19 procedural patterns and the grey levels of a bank picture,
// drawn into a mask record (tag "QUVMASK", zero-filled, so undrawn pixels keep level 0 and appear
// last). A pixel with a higher level becomes visible earlier. Main thread only.
#pragma once
#include <cstdint>

#include "graphics/wipe/mask.h"

constexpr int32_t kWipePatternCount = 19;

// Stores the origin; for a pattern 0..18 allocates the mask (its size follows from the pattern, w
// and h and the parameters) and draws it. Patterns that depend on one axis are one row or column,
// the cell and tile patterns one period: the compositor repeats the mask from its origin. Some
// patterns read the running transition's sub-kind (gWipeParams) as well as sub.
void WipeMaskPattern(MaskBank* mask, int32_t pattern, int32_t w, int32_t h, int32_t originX,
                     int32_t originY, int32_t sub, int32_t p1, int32_t p2, int32_t p3);
// The grey levels of the rectangle (x1, y1)-(x2, y2) of a 32-bit picture (all four -1: the whole
// picture). Nothing is made without pixels or when the rectangle misses the picture.
void WipeMaskFromBank(MaskBank* mask, int32_t originX, int32_t originY, const void* pixels,
                      int32_t width, int32_t height, int32_t x1, int32_t y1, int32_t x2,
                      int32_t y2);
