/*
 * Turns an area record into what the pixel walks consume: a first-pixel pointer, counts or deltas,
 * signed byte steps and a mask tile. A call sets up the mask, clips its shape, then passes the
 * clipped first pixel to the phase step, which keeps the pattern tied to its origin however much
 * is cut off. Bottom-up storage is settled here, in the start offset and the sign of the row step.
 */
#include "effect/walk.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/services/math.h"

bool EffMaskSetup(EffMaskTile* tile, const EffArea& area) {
  const BltMaskLimits lim = BltLimitMask(area.maskShift, area.maskLevel);
  const uint8_t* mask = area.maskWidth < 1 || area.maskHeight < 1 ? nullptr : area.mask;
  // Cleared before the early returns, because the tile outlives a call and an old mask pointer
  // would otherwise still count.
  tile->data = nullptr;
  tile->col0 = tile->row0 = 0;
  if (!mask) return true;
  if (lim.level == lim.lowEnd) return false;
  if (lim.level == 255) return true;  // every mask value counts fully: the mask is ignored
  tile->data = mask;
  tile->width = area.maskWidth;
  tile->height = area.maskHeight;
  tile->originX = area.maskOriginX;
  tile->originY = area.maskOriginY;
  BltPrepareMaskValues(tile->value, area.maskInvert, lim.shift, lim.level);
  return true;
}

void EffMaskPhase(EffMaskTile* tile, int32_t x, int32_t y) {
  if (!tile->data) return;
  // The walks index the tile with these phases and wrap by single steps only, so each must start
  // inside the tile. Widening first keeps the subtraction from overflowing.
  tile->col0 = BltPhase(int64_t(x) - tile->originX, tile->width);
  tile->row0 = BltPhase(int64_t(y) - tile->originY, tile->height);
}

namespace {

// The clip rectangle after normalisation, or false when it holds no pixel of the picture.
bool EffNormalClip(int32_t width, int32_t height, int32_t* x1, int32_t* y1, int32_t* x2,
                   int32_t* y2) {
  MathRectNormalize(width, height, x1, y1, x2, y2);
  return *x1 <= *x2 && *y1 <= *y2;
}

// Byte offset of logical pixel (x, y) from the start of the picture.
ptrdiff_t EffPixelOffset(int32_t width, int32_t height, int32_t bottomUp, int32_t x, int32_t y) {
  // With a height of 10, logical row 0 is stored as row 9 when bottom-up.
  const int64_t row = bottomUp ? int64_t(height) - 1 - y : y;
  return ptrdiff_t((row * width + x) * 4);
}

}  // namespace

bool EffClipRect(const EffArea& area, EffRectWalk* walk) {
  const int32_t width = area.width, height = area.height, bottomUp = area.bottomUp;
  int32_t x1 = area.x1, y1 = area.y1, x2 = area.x2, y2 = area.y2;
  int32_t clipX1 = area.clipX1, clipY1 = area.clipY1, clipX2 = area.clipX2, clipY2 = area.clipY2;
  if (!EffNormalClip(width, height, &clipX1, &clipY1, &clipX2, &clipY2)) return false;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, clipX1);
  y1 = std::max(y1, clipY1);
  x2 = std::min(x2, clipX2);
  y2 = std::min(y2, clipY2);
  if (x1 > x2 || y1 > y2) return false;
  walk->first = static_cast<uint8_t*>(area.dst) + EffPixelOffset(width, height, bottomUp, x1, y1);
  walk->cols = x2 - x1 + 1;
  walk->rows = y2 - y1 + 1;
  walk->rowStep = ptrdiff_t(bottomUp ? -width : width) * 4;
  walk->x1 = x1;
  walk->y1 = y1;
  return true;
}

bool EffClipLine(const EffArea& area, EffLineWalk* walk) {
  const int32_t width = area.width, height = area.height, bottomUp = area.bottomUp;
  int32_t x1 = area.x1, y1 = area.y1, x2 = area.x2, y2 = area.y2;
  int32_t clipX1 = area.clipX1, clipY1 = area.clipY1, clipX2 = area.clipX2, clipY2 = area.clipY2;
  if (!EffNormalClip(width, height, &clipX1, &clipY1, &clipX2, &clipY2)) return false;
  if (!MathClipLine(&x1, &y1, &x2, &y2, clipX1, clipY1, clipX2, clipY2)) return false;
  // Both end points must lie in the clip rectangle; the walk between them then stays inside too.
  const auto inside = [&](int32_t x, int32_t y) {
    return x >= clipX1 && x <= clipX2 && y >= clipY1 && y <= clipY2;
  };
  if (!inside(x1, y1) || !inside(x2, y2)) return false;
  walk->first = static_cast<uint8_t*>(area.dst) + EffPixelOffset(width, height, bottomUp, x1, y1);
  // Deltas come from the clipped end points, so the error term starts afresh at a cut end.
  walk->dx = std::abs(x2 - x1);
  walk->dy = std::abs(y2 - y1);
  walk->sx = x2 >= x1 ? 1 : -1;
  walk->sy = y2 >= y1 ? 1 : -1;
  walk->stepX = walk->sx * 4;
  // The step signs stay logical because they also move the mask phases; only the byte step flips.
  // At width 100, one logical row down is -400 bytes when bottom-up.
  walk->stepY = ptrdiff_t(bottomUp ? -walk->sy : walk->sy) * width * 4;
  walk->x1 = x1;
  walk->y1 = y1;
  return true;
}
