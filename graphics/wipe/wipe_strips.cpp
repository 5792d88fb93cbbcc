/*
 * Draws one frame of the wipes that cut a picture into strips or tiles. The entry functions take
 * the area from gDrawClip and use the effect number to decide whether the old or the new picture
 * moves, then hand both to a worker that paints them. The workers cut that area to
 * WipeDestination() and draw nothing when no overlap is left. Travel, angle, level, tile step and
 * strip delays are only read here, from gWipeWork and gWipeIntArrays, so they must be set before
 * the draw.
 */
#include "graphics/wipe/wipe_strips.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/services/math.h"
#include "effect/paint.h"
#include "graphics/dispobj.h"
#include "graphics/wipe/wipe.h"

namespace {

// The same picture seen from a corner moved by (dx, dy): each part keeps its place.
WipePicture Shifted(const WipePicture& p, int32_t dx, int32_t dy) {
  return WipePicture{p.bank, p.sx + dx, p.sy + dy};
}

// A rectangle built from its extent along the strips' travel and across it.
DirtyRect Strip(bool columns, int32_t along1, int32_t along2, int32_t across1, int32_t across2) {
  return columns ? DirtyRect{across1, along1, across2, along2}
                 : DirtyRect{along1, across1, along2, across2};
}

}  // namespace

// Strip i starts once travel reaches its delay. A reveal uncovers the moving picture in place, a
// slide carries it in over the still one, and a push drives the still one out ahead of it.
void WipeDrawStripSet(const WipePicture& moving, const WipePicture& still, const DirtyRect& k,
                      int32_t kind, int32_t alternate, int32_t direction) {
  DirtyRect c;
  if (!WipeIntersect(k, WipeDestination(), &c)) return;
  // A push paints both pictures strip by strip, so it needs no background, but strips that have
  // not started must then draw the still picture themselves.
  if (kind != kStripPush) WipeCopy(still, k.x1, k.y1, c);
  const WipeIntArray& delays = gWipeIntArrays[0];
  const int32_t count = delays.data ? delays.count : 0;
  const int32_t size = std::max(gWipeWork.stripSize, 1), travel = gWipeWork.travel;
  for (int32_t i = 0; i < count; ++i) {
    int32_t dir = direction;
    if (alternate && (i & 1)) dir = dir == 0 ? 1 : dir == 1 ? 0 : dir == 2 ? 3 : 2;
    const bool columns = dir == 0 || dir == 1;
    const bool fromStart = dir == 0 || dir == 2;
    const int32_t lo = columns ? c.y1 : c.x1, hi = columns ? c.y2 : c.x2;
    // Strips are counted from the edge of the clipped area, not of k, and the last one is cut at
    // the far edge.
    const int32_t crossLo = (columns ? c.x1 : c.y1) + i * size;
    const int32_t crossHi = std::min(crossLo + size - 1, columns ? c.x2 : c.y2);
    if (crossLo > crossHi) continue;
    const int32_t anchor = columns ? k.y1 : k.x1, length = hi - lo + 1;
    // The picture placed with its anchor pixel at this position along the travel.
    const auto place = [&](const WipePicture& p, int32_t along, int32_t a1, int32_t a2) {
      WipeCopy(p, columns ? k.x1 : along, columns ? along : k.y1,
               Strip(columns, a1, a2, crossLo, crossHi));
    };
    // The leading edge is inclusive: with lo 0, hi 99, travel 10 and delay 4 it is 6 from the
    // start side or 93 from the end side, so 7 lines have entered.
    const int32_t e = fromStart ? lo + travel - delays.data[i] : hi - travel + delays.data[i];
    const bool started = fromStart ? e >= lo : e <= hi;
    if (!started) {
      if (kind == kStripPush) place(still, anchor, lo, hi);
      continue;
    }
    if (fromStart) {
      const int32_t edge = std::min(e, hi), entered = edge - lo + 1;
      if (kind == kStripReveal) {
        place(moving, anchor, lo, edge);
        continue;
      }
      // The picture's far end enters first: with 7 of 100 lines in, it sits at anchor - 93 and
      // shows its last 7 lines, while a pushed picture begins at anchor + 7.
      place(moving, anchor + entered - length, lo, edge);
      if (kind == kStripPush && edge + 1 <= hi) place(still, anchor + entered, edge + 1, hi);
    } else {
      const int32_t edge = std::max(e, lo);
      if (kind == kStripReveal) {
        place(moving, anchor, edge, hi);
        continue;
      }
      place(moving, edge, edge, hi);
      if (kind == kStripPush && edge - 1 >= lo)
        place(still, anchor - (hi - edge + 1), lo, edge - 1);
    }
  }
}

void WipeDrawStrips() {
  const WipeParams& p = gWipeParams;
  const DirtyRect k = gDrawClip;
  const bool leaving = p.effect >= 230 && p.effect <= 234;
  const WipePicture moving = leaving ? WipeOldPicture(k) : WipeNewPicture();
  const WipePicture still = leaving ? WipeNewPicture() : WipeOldPicture(k);
  const int32_t kind = p.effect < 220 ? kStripReveal : p.effect < 240 ? kStripSlide : kStripPush;
  const int32_t digit = p.effect % 10;
  if (digit <= 1) {
    WipeDrawStripSet(moving, still, k, kind, digit, p.sub);
    return;
  }
  // Two sets meeting in (or leaving from) the middle, each picture split where the sets are.
  const int32_t alternate = digit == 4;
  // Last digit 3 opens from the middle; the others that get here start at the outer edges.
  const bool inward = digit != 3;
  if (p.sub == 0 || p.sub == 1) {
    // The first half takes the extra lines: for rows 0 to 99, m is 50, giving 51 and 49 rows, and
    // the second half's pictures are shifted by 51 to stay aligned.
    const int32_t m = k.y1 + (k.y2 - k.y1 + 1) / 2, down = m + 1 - k.y1;
    WipeDrawStripSet(moving, still, DirtyRect{k.x1, k.y1, k.x2, m}, kind, alternate,
                     inward ? 0 : 1);
    WipeDrawStripSet(Shifted(moving, 0, down), Shifted(still, 0, down),
                     DirtyRect{k.x1, m + 1, k.x2, k.y2}, kind, alternate, inward ? 1 : 0);
  } else {
    const int32_t m = k.x1 + (k.x2 - k.x1 + 1) / 2, right = m + 1 - k.x1;
    WipeDrawStripSet(moving, still, DirtyRect{k.x1, k.y1, m, k.y2}, kind, alternate,
                     inward ? 2 : 3);
    WipeDrawStripSet(Shifted(moving, right, 0), Shifted(still, right, 0),
                     DirtyRect{m + 1, k.y1, k.x2, k.y2}, kind, alternate, inward ? 3 : 2);
  }
}

// The result divides the sine, so a larger one means a flatter wave. The factor rises in steps:
// 1600 gives 1600 - 7 * 100 = 900, and 3800 gives 3800 + 2 * 950 = 5700. The floor of 100 keeps
// the caller from dividing by zero.
int32_t WipeRippleDivisor(int32_t a) {
  const int32_t s = a / 16, q = a / 4;
  int32_t d;
  if (a <= 2200)
    d = a - 7 * s;
  else if (a <= 2400)
    d = a - 6 * s;
  else if (a <= 2600)
    d = a - 5 * s;
  else if (a <= 2800)
    d = a - 4 * s;
  else if (a <= 3000)
    d = a - 3 * s;
  else if (a <= 3200)
    d = a - 2 * s;
  else if (a <= 3400)
    d = a - s;
  else if (a <= 3600)
    d = a;
  else if (a <= 3700)
    d = a + q;
  else if (a <= 3800)
    d = a + 2 * q;
  else if (a <= 3900)
    d = a + 3 * q;
  else if (a <= 3950)
    d = 2 * a;
  else
    d = 3 * a;
  return std::max(d, 100);
}

// Each strip is displaced lengthwise by one sample of a sine wave, and the background shows where
// it has moved away. Here sub 0 alone means columns; any other value means rows.
void WipeDrawRippleStrips(const WipePicture& rippling, const WipePicture& still, const DirtyRect& k,
                          int32_t alternate, int32_t sub, int32_t overBlack) {
  DirtyRect c;
  if (!WipeIntersect(k, WipeDestination(), &c)) return;
  if (overBlack) {
    EffPaintParams black;
    black.area = DrawArea(c.x1, c.y1, c.x2, c.y2, DirtyRect{-1, -1, -1, -1});  // the whole target
    EffPaintRect(black);
  } else {
    WipeCopy(still, k.x1, k.y1, c);
  }
  const WipeWork& w = gWipeWork;
  const int32_t q = WipeRippleDivisor(w.damping);
  const int32_t opacity = std::clamp(w.level, 0, 255);
  const int32_t count = gWipeIntArrays[0].count, size = std::max(w.stripSize, 1);
  const bool columns = sub == 0;
  const int32_t reach = columns ? c.y2 - c.y1 + 1 : c.x2 - c.x1 + 1;
  // The phase is kept in 1/256 degree, so a waveStep of 2560 sets neighbouring strips 10 degrees
  // apart.
  int64_t acc = 0;
  for (int32_t i = 0; i < count; ++i, acc += w.waveStep) {
    // Angles are taken in whole turns: the wave's phase and the travelling angle both wrap.
    const int32_t degrees = int32_t(((acc >> 8) + w.angle) % 360 + 360) % 360;
    const int32_t v = MathSin(degrees) / q;
    const int32_t shift = alternate && (i & 1) ? -v : v;
    const int32_t lo = (columns ? c.x1 : c.y1) + i * size;
    const int32_t hi = std::min(lo + size - 1, columns ? c.x2 : c.y2);
    // A shift as long as the area would leave nothing visible and turn the clip rectangle below
    // inside out.
    if (lo > hi || std::abs(v) >= reach) continue;
    if (columns)
      WipeCopy(rippling, k.x1, c.y1 + shift,
               DirtyRect{lo, std::max(c.y1, c.y1 + shift), hi, std::min(c.y2, c.y2 + shift)},
               opacity);
    else
      WipeCopy(rippling, c.x1 + shift, k.y1,
               DirtyRect{std::max(c.x1, c.x1 + shift), lo, std::min(c.x2, c.x2 + shift), hi},
               opacity);
  }
}

void WipeDrawRipple() {
  const WipeParams& p = gWipeParams;
  const DirtyRect k = gDrawClip;
  const bool twoPhase = p.effect == 170 || p.effect == 171;
  // 170 and 171 ripple the old picture in phase 0 and the new one afterwards, over the painted
  // area instead of the other picture.
  const bool oldRipples = p.effect == 195 || p.effect == 197 || (twoPhase && gWipeWork.phase == 0);
  const WipePicture rippling = oldRipples ? WipeOldPicture(k) : WipeNewPicture();
  const WipePicture still = oldRipples ? WipeNewPicture() : WipeOldPicture(k);
  const int32_t alternate = p.effect == 171 || p.effect == 196 || p.effect == 197;
  WipeDrawRippleStrips(rippling, still, k, alternate, p.sub, twoPhase);
}

void WipeDrawTileGrid(const WipePicture& moving, const WipePicture& still, const DirtyRect& k,
                      int32_t fade) {
  DirtyRect c;
  if (!WipeIntersect(k, WipeDestination(), &c)) return;
  const WipeWork& w = gWipeWork;
  const int64_t n = std::max(w.tileStep, 0);
  // Three times the sum of the squares below n, over 256, so the gap widens ever faster: step 10
  // gives 3 * 285 / 256 = 3 pixels, step 20 gives 28.
  const int32_t gap = int32_t((3 * ((n - 1) * n * (2 * n - 1) / 6)) >> 8);
  // One axis of the grid: first source and screen position, their steps and the tile count.
  struct Layout {
    int32_t src, screen, srcStep, screenStep, size, count;
  };
  // Tiles are laid out from the middle, half the gap on either side. With extent 100, tile 30 and
  // gap 8 they start on screen at lo - 22, 16, 54 and 92, and in the source at -10. Gaps only push
  // tiles outward, so the pixels before the source's start stay clipped.
  const auto layout = [&](int32_t tile, int32_t lo, int32_t hi, int32_t source) {
    const int32_t extent = hi - lo + 1, half = extent / 2;
    if (tile == 0) return Layout{source, lo, 0, 0, extent, 1};
    const int32_t left = CeilDiv(half, tile);
    return Layout{half - tile * left + source,
                  lo + half + gap / 2 - (tile + gap) * left,
                  tile,
                  tile + gap,
                  tile,
                  left + CeilDiv(extent - half, tile)};
  };
  const Layout x = layout(w.tileW, c.x1, c.x2, moving.sx + (c.x1 - k.x1));
  const Layout y = layout(w.tileH, c.y1, c.y2, moving.sy + (c.y1 - k.y1));
  WipeCopy(still, k.x1, k.y1, c);
  // Without fade the tiles are opaque whatever the level.
  const int32_t opacity = fade == 0 || w.level > 255 ? 255 : std::max(w.level, 0);
  for (int32_t j = 0; j < y.count; ++j) {
    const int32_t top = y.screen + j * y.screenStep;
    for (int32_t i = 0; i < x.count; ++i) {
      const int32_t left = x.screen + i * x.screenStep;
      DirtyRect r;
      if (!WipeIntersect(DirtyRect{left, top, left + x.size - 1, top + y.size - 1}, c, &r))
        continue;
      WipeCopy(WipePicture{moving.bank, x.src + i * x.srcStep, y.src + j * y.srcStep}, left, top, r,
               opacity);
    }
  }
}

void WipeDrawTiles() {
  const WipeParams& p = gWipeParams;
  const DirtyRect k = gDrawClip;
  // 191 cuts up the old picture over the new one; any other effect cuts up the new picture over
  // the old.
  const bool scatter = p.effect == 191;
  const WipePicture moving = scatter ? WipeOldPicture(k) : WipeNewPicture();
  const WipePicture still = scatter ? WipeNewPicture() : WipeOldPicture(k);
  WipeDrawTileGrid(moving, still, k, p.p3);
}
