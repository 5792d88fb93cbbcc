/*
 * Prepares what the stretched and the mosaic copy have in common: one global state, filled before
 * a pixel loop reads it, and a forward to the general copy for areas that need no scaling.
 */
#include "effect/scale.h"

#include "blit/compose.h"
#include "blit/tables.h"

EffScaleState gEffScaleState;

void EffScaleCopy(void* dst, int32_t dstWidth, int32_t dstHeight, const void* src, int32_t srcWidth,
                  int32_t srcHeight, int64_t sx, int64_t sy, int64_t x1, int64_t y1, int64_t x2,
                  int64_t y2, int32_t alpha, int32_t useSrcAlpha) {
  // The clip corners equal the destination rectangle, so the clip alone limits how much is copied.
  BltCopy({.dst = dst,
           .dstWidth = dstWidth,
           .dstHeight = dstHeight,
           .src = src,
           .srcWidth = srcWidth,
           .srcHeight = srcHeight,
           .srcX = int32_t(sx),
           .srcY = int32_t(sy),
           .useSrcAlpha = useSrcAlpha,
           .x = int32_t(x1),
           .y = int32_t(y1),
           .clipX0 = int32_t(x1),
           .clipY0 = int32_t(y1),
           .clipX1 = int32_t(x2),
           .clipY1 = int32_t(y2),
           .opacity = alpha});
}

void EffScaleSetAreas(EffScaleState* st, void* dst, int32_t dstWidth, int64_t x, int64_t y,
                      const void* src, int32_t srcWidth, int64_t sx, int64_t sy, int32_t alpha) {
  st->srcRowBytes = ptrdiff_t(srcWidth) * 4;
  st->dstRowBytes = ptrdiff_t(dstWidth) * 4;
  // Needs the row sizes set just above. With a width of 100, pixel (3, 2) starts at byte 2 x 400 +
  // 3 x 4 = 812.
  st->src = static_cast<const uint8_t*>(src) + sy * st->srcRowBytes + sx * 4;
  st->dst = static_cast<uint8_t*>(dst) + y * st->dstRowBytes + x * 4;
  st->alpha = alpha & 0xFF;
  st->alphaRow = gBlendTable[st->alpha];
}
