/*
 * Composes one frame of the running transition into gDrawTarget. WipeDrawFrame cuts the update
 * rectangle to the destination, shows just the new picture once done is set, and otherwise picks a
 * renderer by the effect's family. The renderers here read gWipeParams and gWipeWork without
 * changing them, so drawing again before the counters step gives the same picture. Where one
 * picture covers or blends over the other, the lower one has to be drawn first. Rectangles include
 * both corners, and the old picture is addressed in screen coordinates while the new one counts
 * from its origin.
 */
#include "graphics/wipe/wipe_draw.h"

#include <algorithm>
#include <cstdint>

#include "blit/compose.h"
#include "effect/mosaic.h"
#include "effect/stretch.h"
#include "graphics/dispmap.h"
#include "graphics/dispobj.h"
#include "graphics/wipe/wipe.h"
#include "graphics/wipe/wipe_families.h"
#include "graphics/wipe/wipe_strips.h"

namespace {

const GrpBank& OldBank() { return gBankTable[kBankWipeOld]; }

// Some levels start above 255 so that a picture stays opaque for a while before it fades: from 319
// down to 0, the first 64 steps all give 255.
int32_t Opacity(int32_t level) { return std::clamp(level, 0, 255); }

DirtyRect Moved(const DirtyRect& r, int32_t dx, int32_t dy) {
  return DirtyRect{r.x1 + dx, r.y1 + dy, r.x2 + dx, r.y2 + dy};
}

// The whole new picture: its source rectangle in bank 27.
DirtyRect NewSource() {
  // spanW and spanH are one less than the width and height, so the sum is the last pixel itself: a
  // 640 wide picture at origin 0 covers columns 0 to 639.
  const WipeParams& p = gWipeParams;
  return DirtyRect{p.originX, p.originY, p.originX + p.spanW, p.originY + p.spanH};
}

// The part of the new picture that lies under a rectangle of the destination.
DirtyRect NewUnder(const DirtyRect& r) {
  // The destination's corner corresponds to the origin: with dx1 = 100 and origin 0, destination
  // column 150 reads bank column 50.
  const WipeParams& p = gWipeParams;
  return Moved(r, p.originX - p.dx1, p.originY - p.dy1);
}

// The new picture placed so its source top-left lands on (x, y).
void NewAt(int32_t x, int32_t y, const DirtyRect& clip, int32_t opacity = 255) {
  WipeCopy(WipeNewPicture(), x, y, clip, opacity);
}

// The old picture in place, or moved by (dx, dy).
void OldAt(int32_t dx, int32_t dy, const DirtyRect& clip) {
  WipeCopy(WipePicture{&OldBank(), 0, 0}, dx, dy, clip);
}

void Stretch(const GrpBank& bank, const DirtyRect& s, const DirtyRect& d, int32_t opacity = 255) {
  // The two rectangles alone set the scale and no clip is passed, so cutting d squeezes the whole
  // of s into what is left instead of cropping it.
  EffStretch(gDrawTarget.pixels, gDrawTarget.width, gDrawTarget.height, d.x1, d.y1, d.x2, d.y2,
             bank.pixels.data, bank.width, bank.height, s.x1, s.y1, s.x2, s.y2, opacity, 0);
}

void Mosaic(const GrpBank& bank, const DirtyRect& s, int32_t opacity) {
  const WipeParams& p = gWipeParams;
  EffMosaic(gDrawTarget.pixels, gDrawTarget.width, gDrawTarget.height, p.dx1, p.dy1,
            bank.pixels.data, bank.width, bank.height, s.x1, s.y1, s.x2, s.y2,
            gWipeWork.mosaicLevel & 0xFF, opacity);
}

BltParams Onto(const WipePicture& picture, int32_t x, int32_t y, const DirtyRect& clip) {
  const GrpBank& b = *picture.bank;
  return DrawOnto(b.pixels.data, b.width, b.height, picture.sx, picture.sy, x, y, clip);
}

// A picture composed through the transition's mask (none when the mask has no pixels).
void Masked(const WipePicture& picture, int32_t x, int32_t y, const DirtyRect& clip, int32_t invert,
            int32_t opacity) {
  const WipeWork& w = gWipeWork;
  BltParams p = Onto(picture, x, y, clip);
  p.mask = gWipeMask.data;
  p.maskShift = w.maskShift;
  p.maskLevel = w.maskLevel;
  p.maskWidth = gWipeMask.width;
  p.maskHeight = gWipeMask.height;
  p.maskOriginX = gWipeMask.param1;
  p.maskOriginY = gWipeMask.param2;
  p.maskInvert = invert;
  // The opacity is masked, not clamped, so callers have to pass 0 to 255: 256 would come out as 0.
  p.opacity = opacity & 0xFF;
  BltCompose(p);
}

// Cross-fades, the mask wipes and every number without a renderer of its own.
void DrawMasked(const DirtyRect& c) {
  const WipeParams& p = gWipeParams;
  OldAt(0, 0, c);
  Masked(WipeNewPicture(), p.dx1, p.dy1, c, gWipeWork.maskInvert, gWipeWork.level);
}

// The new picture's rectangle n and the old one's rectangle o lie edge to edge and move together,
// so they share no pixel. In effect 20 the old picture stands still while the new one covers it;
// in 21 the new one stands still and is uncovered. Effects 16, 17 and 18 squeeze the old, the new
// or both into their visible remainder.
void DrawSlide(const DirtyRect& c) {
  const WipeParams& p = gWipeParams;
  const WipeWork& w = gWipeWork;
  const DirtyRect d = WipeDestination();
  const int32_t ox = w.offsetX, oy = w.offsetY;
  const DirtyRect n = Moved(d, ox, oy);
  // The old picture sits on the side the new one is heading for. With sub 0 and height 480, oy
  // runs from -480 to 0, so o starts in place and ends 480 lower.
  const DirtyRect o = p.sub == 0   ? Moved(d, ox, oy + p.height)
                      : p.sub == 1 ? Moved(d, ox, oy - p.height)
                      : p.sub == 2 ? Moved(d, ox + p.width, oy)
                                   : Moved(d, ox - p.width, oy);
  const bool squeezeOld = p.effect == 16 || p.effect == 18;
  const bool squeezeNew = p.effect == 17 || p.effect == 18;
  DirtyRect r;
  if (WipeIntersect(o, c, &r)) {
    if (squeezeOld)
      Stretch(OldBank(), d, r);
    else if (p.effect == 20)
      OldAt(0, 0, r);
    else
      OldAt(o.x1 - d.x1, o.y1 - d.y1, r);
  }
  if (WipeIntersect(n, c, &r)) {
    if (squeezeNew)
      Stretch(gBankTable[kBankWipeNew], NewSource(), r);
    else if (p.effect == 21)
      NewAt(p.dx1, p.dy1, r);
    else
      NewAt(n.x1, n.y1, r);
  }
}

// Even effects bring the new picture in over the resting old one; odd effects carry the old one
// away from the resting new one. Effects 38 and 39 get no band mask from PrepareHalves, just a
// level of 160.
void DrawHalves(const DirtyRect& c) {
  const WipeParams& p = gWipeParams;
  const WipeWork& w = gWipeWork;
  const bool across = p.sub != 0;
  const int32_t offsets[2][2] = {{across ? w.halfX1 : 0, across ? 0 : w.halfY1},
                                 {across ? w.halfX2 : 0, across ? 0 : w.halfY2}};
  const bool arriving = p.effect % 2 == 0;
  if (arriving)
    OldAt(0, 0, c);
  else
    NewAt(p.dx1, p.dy1, c);
  // The mask stays in place while the two sets of bands carry their picture through it.
  const WipePicture moving = arriving ? WipeNewPicture() : WipePicture{&OldBank(), p.dx1, p.dy1};
  // The set number doubles as the invert flag, so the two sets show through opposite parts of the
  // mask.
  for (int32_t set = 0; set < 2; ++set) {
    const int32_t hx = offsets[set][0], hy = offsets[set][1];
    DirtyRect r;
    if (WipeIntersect(Moved(WipeDestination(), hx, hy), c, &r))
      Masked(moving, p.dx1 + hx, p.dy1 + hy, r, set, w.level);
  }
}

void DrawQuarters(const DirtyRect& c) {
  const WipeParams& p = gWipeParams;
  const WipeWork& w = gWipeWork;
  const bool splitX = p.sub != 0;
  const int32_t e = p.effect;
  // These flags decide whether the picture's content travels. The area a part covers follows its
  // offset either way, so a still picture is wiped over or uncovered in place.
  const bool oldMoves = e == 113 || e == 115 || e == 116 || e == 117 || e == 119;
  const bool newMoves = e != 113 && e != 115;
  const auto shift = [&](const WipeQuarter& q, int32_t* dx, int32_t* dy) {
    *dx = splitX ? q.offset : 0;
    *dy = splitX ? 0 : q.offset;
  };
  // A part's moved rectangle, cut to the update rectangle and to its own place.
  const auto area = [&](const WipeQuarter& q, DirtyRect* out) {
    // With height 480, part 0 covers rows 0 to 239; at offset -100 it moves to -100 to 139 and is
    // cut to 0 to 139. In effect 116 part 2 then has offset 140 and keeps rows 140 to 239, so the
    // two fill the half without overlapping.
    int32_t dx, dy;
    shift(q, &dx, &dy);
    DirtyRect r;
    return WipeIntersect(Moved(DirtyRect{q.x1, q.y1, q.x2, q.y2}, dx, dy), c, &r) &&
           WipeIntersect(r, DirtyRect{q.ux1, q.uy1, q.ux2, q.uy2}, out);
  };
  // A span from the moved outer edge of the first part to that of the second, across the given
  // extent, cut to the update rectangle (the two parts together fill the destination).
  const auto span = [&](const WipeQuarter& a, const WipeQuarter& b, int32_t lo, int32_t hi,
                        DirtyRect* out) {
    // The span may be empty: with height 480, offsets 240 and -240 give rows 240 to 239, which
    // WipeIntersect rejects, so nothing is stretched.
    const DirtyRect s = splitX ? DirtyRect{a.x1 + a.offset, lo, b.x2 + b.offset, hi}
                               : DirtyRect{lo, a.y1 + a.offset, hi, b.y2 + b.offset};
    DirtyRect r;
    return WipeIntersect(s, c, &r) && WipeIntersect(r, WipeDestination(), out);
  };
  DirtyRect r;
  if (e == 118) {
    if (span(w.quarters[2], w.quarters[3], splitX ? c.y1 : c.x1, splitX ? c.y2 : c.x2, &r))
      Stretch(OldBank(), c, r);
  } else {
    for (int32_t i = 2; i < 4; ++i) {
      const WipeQuarter& q = w.quarters[i];
      if (!area(q, &r)) continue;
      int32_t dx = 0, dy = 0;
      if (oldMoves) shift(q, &dx, &dy);
      OldAt(dx, dy, r);
    }
  }
  if (e == 119) {
    if (span(w.quarters[0], w.quarters[1], splitX ? p.dy1 : p.dx1, splitX ? p.dy2 : p.dx2, &r))
      Stretch(gBankTable[kBankWipeNew], NewSource(), r);
    return;
  }
  for (int32_t i = 0; i < 2; ++i) {
    const WipeQuarter& q = w.quarters[i];
    if (!area(q, &r)) continue;
    int32_t dx = 0, dy = 0;
    if (newMoves) shift(q, &dx, &dy);
    NewAt(p.dx1 + dx, p.dy1 + dy, r);
  }
}

void DrawZoom(const DirtyRect& c) {
  const WipeParams& p = gWipeParams;
  const WipeWork& w = gWipeWork;
  // In effects 160 and 161 this is the rectangle drawn to. In 162 to 164 it is the part read from,
  // so a smaller rectangle means a stronger magnification.
  const DirtyRect z{w.cur[0], w.cur[1], w.cur[2], w.cur[3]};
  const bool plain = p.p1 == 0 && (p.effect == 160 || p.effect == 161);
  const int32_t a = plain ? 255 : Opacity(w.level);
  const GrpBank& newBank = gBankTable[kBankWipeNew];
  switch (p.effect) {
    case 160:
      OldAt(0, 0, c);
      Stretch(newBank, NewSource(), z, a);
      break;
    case 161:
      if (p.p1 == 0) {
        // Only the new picture's part outside the shrinking rectangle is drawn.
        const int32_t sx1 = w.saved[0], sy1 = w.saved[1], sx2 = w.saved[2], sy2 = w.saved[3];
        // The pieces include the rectangle's own outline, which the stretch below draws over. A
        // blended old picture needs the new one beneath it everywhere, hence the full copy in the
        // other branch.
        const DirtyRect pieces[4] = {{sx1, sy1, sx2, z.y1},
                                     {sx1, z.y2, sx2, sy2},
                                     {sx1, z.y1 + 1, z.x1, z.y2 - 1},
                                     {z.x2, z.y1 + 1, sx2, z.y2 - 1}};
        for (const DirtyRect& piece : pieces) {
          DirtyRect r;
          if (WipeIntersect(piece, c, &r)) NewAt(p.dx1, p.dy1, r);
        }
      } else {
        NewAt(p.dx1, p.dy1, c);
      }
      Stretch(OldBank(), WipeDestination(), z, a);
      break;
    case 162:
      // Either stretch fills the whole of c opaquely, so no picture is needed underneath.
      if (w.phase == 0)
        Stretch(OldBank(), z, c);
      else
        Stretch(newBank, NewUnder(z), c);
      break;
    case 163:
      OldAt(0, 0, c);
      Stretch(newBank, NewUnder(z), c, a);
      break;
    default:  // 164
      NewAt(p.dx1, p.dy1, c);
      Stretch(OldBank(), z, c, a);
      break;
  }
}

void DrawMosaic(const DirtyRect& c) {
  const WipeParams& p = gWipeParams;
  const WipeWork& w = gWipeWork;
  const GrpBank& newBank = gBankTable[kBankWipeNew];
  switch (p.effect) {
    case 185:
      OldAt(0, 0, c);
      Mosaic(newBank, NewSource(), Opacity(w.level));
      break;
    case 186:
      NewAt(p.dx1, p.dy1, c);
      Mosaic(OldBank(), WipeDestination(), Opacity(w.level));
      break;
    default:  // 187: the old picture breaks up, then the new one forms
      if (w.phase == 0)
        Mosaic(OldBank(), WipeDestination(), 255);
      else
        Mosaic(newBank, NewSource(), 255);
      break;
  }
}

}  // namespace

WipePicture WipeNewPicture() {
  return WipePicture{&gBankTable[kBankWipeNew], gWipeParams.originX, gWipeParams.originY};
}

// Using k's own corner as the source pixel means that drawing at (k.x1, k.y1) leaves the picture
// where it was; any other point shifts it by the difference.
WipePicture WipeOldPicture(const DirtyRect& k) {
  return WipePicture{&gBankTable[kBankWipeOld], k.x1, k.y1};
}

DirtyRect WipeDestination() {
  const WipeParams& p = gWipeParams;
  return DirtyRect{p.dx1, p.dy1, p.dx2, p.dy2};
}

bool WipeIntersect(const DirtyRect& a, const DirtyRect& b, DirtyRect* out) {
  *out = DirtyRect{std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2),
                   std::min(a.y2, b.y2)};
  // Corners are inclusive, so 0 to 9 and 9 to 20 overlap in one pixel. The output is written even
  // when the result is false and must not be drawn then.
  return out->x1 <= out->x2 && out->y1 <= out->y2;
}

void WipeCopy(const WipePicture& picture, int32_t x, int32_t y, const DirtyRect& clip,
              int32_t opacity) {
  BltParams p = Onto(picture, x, y, clip);
  p.opacity = opacity;
  BltCopy(BltCopyOf(p));
}

void WipeDrawFrame() {
  const WipeParams& p = gWipeParams;
  DirtyRect c;
  if (!WipeIntersect(gDrawClip, WipeDestination(), &c)) return;
  // Some families end as soon as one of their counters arrives, so the finished picture is drawn
  // whole here instead of from the last progress values.
  if (p.done) {
    NewAt(p.dx1, p.dy1, c);
    return;
  }
  // The effect number is looked up afresh and w.family is not used. A mask wipe that fell back to
  // a cross-fade still draws correctly, because both reach DrawMasked.
  switch (WipeFamilyOf(p.effect)) {
    case kWipeStrips:
      return WipeDrawStrips();
    case kWipeRipple:
      return WipeDrawRipple();
    case kWipeTiles:
      return WipeDrawTiles();
    case kWipeSlide:
      return DrawSlide(c);
    case kWipeHalves:
      return DrawHalves(c);
    case kWipeQuarters:
      return DrawQuarters(c);
    case kWipeZoom:
      return DrawZoom(c);
    case kWipeMosaic:
      return DrawMosaic(c);
    default:
      return DrawMasked(c);
  }
}

void WipeUnmarkRect() {
  const WipeParams& p = gWipeParams;
  DispMapClearRect(p.dx1, p.dy1, p.dx2, p.dy2);
}
