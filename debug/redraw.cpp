/*
 * Blends a faint, flat blue over the back buffer with one call to the shared paint effect.
 */
#include "debug/redraw.h"

#include "core/window/display.h"
#include "effect/paint.h"

void DbgFillScreen() {
  // The rectangle is fixed at 640 by 480 pixels, while the buffer's size and the clip are read
  // afresh at each call, so a smaller clip limits the tint.
  EffPaintRect(EffPaintParams{.area = EffArea{.dst = gBackBuffer,
                                              .width = gScreenWidth,
                                              .height = gScreenHeight,
                                              .x1 = 0,
                                              .y1 = 0,
                                              .x2 = 639,
                                              .y2 = 479,
                                              .clipX1 = gScreenClip.x1,
                                              .clipY1 = gScreenClip.y1,
                                              .clipX2 = gScreenClip.x2,
                                              .clipY2 = gScreenClip.y2},
                              .red = 32,
                              .green = 64,
                              .blue = 200,
                              .alpha = 16});
}
