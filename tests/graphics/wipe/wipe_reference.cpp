/*
 * Computes, pixel by pixel and without regard to speed, the frame a transition should show, so
 * that tests can compare it with the window. RefDrawFrame builds a Frame from the two pictures,
 * the parameters, the work values, the mask and the strip delays, and Draw picks one drawing
 * method by effect number. Each method usually lays one picture down and then puts the other over
 * it through Put, which cuts, copies or blends. The order of these steps matters because a blend
 * reads what the frame already holds. The model keeps no state between frames: progress comes
 * entirely from the work values passed in.
 */
#include "tests/graphics/wipe/wipe_reference.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "core/services/math.h"
#include "effect/mosaic.h"

namespace {

// A rectangle with inclusive corners, so one pixel has x1 == x2 and a width of 1.
struct Box {
  int32_t x1, y1, x2, y2;
  bool Has(int32_t x, int32_t y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
  int32_t W() const { return x2 - x1 + 1; }
  int32_t H() const { return y2 - y1 + 1; }
  bool Empty() const { return x1 > x2 || y1 > y2; }
  Box Moved(int32_t dx, int32_t dy) const { return {x1 + dx, y1 + dy, x2 + dx, y2 + dy}; }
  // Boxes that don't meet give x1 > x2 or y1 > y2. Such a box is Empty and Each draws nothing for
  // it, but W and H mean nothing then.
  Box And(const Box& o) const {
    return {std::max(x1, o.x1), std::max(y1, o.y1), std::min(x2, o.x2), std::min(y2, o.y2)};
  }
};

using Pixel = std::optional<uint32_t>;

// Nearest-neighbour mapping of a destination offset onto a source of another size: growing takes
// the source pixel the offset falls in, shrinking the first source pixel of the offset.
int32_t Map(int32_t j, int32_t src, int32_t dst) {
  // The product is taken in 64 bits so that it can't overflow. Growing 2 to 4 gives 0, 0, 1, 1;
  // shrinking 5 to 2 gives 0 and (5 + 1) / 2 = 3. dst must be above zero.
  const int64_t n = int64_t{j} * src;
  return int32_t(src <= dst ? n / dst : (n + dst - 1) / dst);
}

// Draws one frame and is then thrown away. It holds references to the inputs and the output, so
// these must outlive it.
class Frame {
 public:
  Frame(const RefInputs& in, RefPicture* out) : in_(in), p_(*in.params), w_(*in.work), out_(*out) {
    // d_ is the whole destination and may reach past the screen; c_ is its visible part. Movement
    // is mostly measured from d_, drawing is cut to c_.
    d_ = Box{p_.dx1, p_.dy1, p_.dx2, p_.dy2};
    c_ = d_.And(Box{0, 0, kRefWidth - 1, kRefHeight - 1});
  }

  void Draw() {
    if (c_.Empty()) return;
    // Tested before the effect number: a finished transition shows the plain new picture whatever
    // its effect was.
    if (p_.done) return Each(c_, [&](int32_t x, int32_t y) { Put(x, y, New(x, y)); });
    const int32_t e = p_.effect;
    if (e == 15 || e == 16 || e == 17 || e == 18 || e == 20 || e == 21) return Slide();
    if (e >= 34 && e <= 39) return Halves();
    if (e >= 112 && e <= 119) return Quarters();
    if (e >= 160 && e <= 164) return Zoom();
    if (e >= 185 && e <= 187) return Mosaic();
    if (e == 170 || e == 171 || (e >= 194 && e <= 197)) return Ripple();
    if (e == 190 || e == 191) return Tiles();
    // Lets through 200 to 204, 220 to 224, 230 to 234 and 240 to 244. Other numbers in the range,
    // such as 207 or 214, fall through to Masked.
    if (e >= 200 && e <= 244 && e % 10 <= 4 && e / 10 != 21) return Strips();
    Masked();
  }

 private:
  template <class F>
  static void Each(const Box& b, F f) {
    for (int32_t y = b.y1; y <= b.y2; ++y)
      for (int32_t x = b.x1; x <= b.x2; ++x) f(x, y);
  }

  // The old screen's pixel (x, y).
  Pixel Old(int32_t x, int32_t y) const {
    // A position outside the picture has no pixel, and Put skips it, so the frame keeps what it
    // had there.
    if (x < 0 || y < 0 || x >= kRefWidth || y >= kRefHeight) return std::nullopt;
    return (*in_.oldScreen)[size_t(y) * kRefWidth + x];
  }
  // The work bank of the new picture at (bx, by).
  Pixel NewBank(int32_t bx, int32_t by) const {
    // Work bank coordinates: (0, 0) is the first pixel of the source rectangle, not of the screen.
    if (bx < 0 || by < 0 || bx >= kRefWidth || by >= kRefHeight) return std::nullopt;
    return (*in_.newBank)[size_t(by) * kRefWidth + bx];
  }
  // The new picture in place: its first pixel on the destination's corner.
  Pixel New(int32_t x, int32_t y) const { return NewBank(x - p_.dx1, y - p_.dy1); }

  void Put(int32_t x, int32_t y, Pixel s, int32_t a = 255) {
    // Zero or negative alpha leaves the pixel alone.
    if (!s || !c_.Has(x, y) || a <= 0) return;
    uint32_t& d = out_[size_t(y) * kRefWidth + x];
    // A full copy also takes the source's top byte, while a blend keeps the one in the frame.
    d = a >= 255 ? *s : RefBlend(d, *s, a);
  }
  // Into any screen pixel (the stretches and mosaics that are not cut to the update area).
  void PutScreen(int32_t x, int32_t y, Pixel s, int32_t a = 255) {
    if (!s || x < 0 || y < 0 || x >= kRefWidth || y >= kRefHeight || a <= 0) return;
    uint32_t& d = out_[size_t(y) * kRefWidth + x];
    d = a >= 255 ? *s : RefBlend(d, *s, a);
  }

  // The coverage the mask gives a pixel (255 without a mask).
  int32_t Coverage(int32_t x, int32_t y, int32_t invert) const {
    const MaskBank& m = *in_.mask;
    // Without a mask the effect runs on the level alone.
    if (!m.data || m.width < 1 || m.height < 1) return 255;
    const int32_t shift = std::min(w_.maskShift & 0xFF, 8);
    // The level moves between two ends: at 255 every pixel is fully covered, and at -(255 <<
    // shift) even a mask value of 255 gives 0.
    const int32_t level = std::clamp(w_.maskLevel, -(255 << shift), 255);
    if (level == 255) return 255;
    // The second modulo keeps the index positive to the left of and above the mask's origin: x = 0
    // with origin 3 and width 4 gives (-3 + 4) % 4 = 1.
    const int32_t mx = ((x - m.param1) % m.width + m.width) % m.width;
    const int32_t my = ((y - m.param2) % m.height + m.height) % m.height;
    int32_t v = m.data[size_t(my) * m.width + mx];
    if (invert) v = 255 - v;
    // The shift narrows the soft edge. With shift 2 and level -400, mask value 100 gives 0, 120
    // gives 80 and 164 is already 255.
    return std::clamp((v << shift) + level, 0, 255);
  }

  // Source rectangle s of a picture stretched into destination rectangle r (corners ordered).
  template <class Src>
  void Stretch(Src src, Box s, Box r, int32_t a, bool cut) {
    // The corners are put in order first because W and H below must be positive for Map.
    if (s.x1 > s.x2) std::swap(s.x1, s.x2);
    if (s.y1 > s.y2) std::swap(s.y1, s.y2);
    if (r.x1 > r.x2) std::swap(r.x1, r.x2);
    if (r.y1 > r.y2) std::swap(r.y1, r.y2);
    Each(r, [&](int32_t x, int32_t y) {
      const Pixel v = src(s.x1 + Map(x - r.x1, s.W(), r.W()), s.y1 + Map(y - r.y1, s.H(), r.H()));
      // Uncut stretches may write outside the destination, up to the edges of the screen.
      cut ? Put(x, y, v, a) : PutScreen(x, y, v, a);
    });
  }
  Box NewSource() const {
    // The corners are inclusive, so this spans spanW + 1 columns and spanH + 1 rows.
    return {p_.originX, p_.originY, p_.originX + p_.spanW, p_.originY + p_.spanH};
  }
  auto OldFn() const {
    // Wraps a picture as a function so that Stretch can read either one; it holds this and is only
    // good while the Frame exists.
    return [this](int32_t x, int32_t y) { return Old(x, y); };
  }
  auto NewFn() const {
    return [this](int32_t x, int32_t y) { return NewBank(x, y); };
  }

  void Masked() {
    Each(c_, [&](int32_t x, int32_t y) { Put(x, y, Old(x, y)); });
    Each(c_, [&](int32_t x, int32_t y) {
      // Mask and level multiply: coverage 200 at level 128 blends with 200 x 128 / 255 = 100. Only
      // the level's low byte counts.
      Put(x, y, New(x, y), Coverage(x, y, w_.maskInvert) * (w_.level & 0xFF) / 255);
    });
  }

  void Slide() {
    const int32_t e = p_.effect, ox = w_.offsetX, oy = w_.offsetY;
    const Box n = d_.Moved(ox, oy);
    // The old picture sits directly beside the new one, below, above, right or left of it for sub
    // 0 to 3, so the pair moves as one sheet. At sub 2 with width 640 and offset -480 the new
    // picture shows 160 columns and the old one follows from there.
    const Box o = p_.sub == 0   ? d_.Moved(ox, oy + p_.height)
                  : p_.sub == 1 ? d_.Moved(ox, oy - p_.height)
                  : p_.sub == 2 ? d_.Moved(ox + p_.width, oy)
                                : d_.Moved(ox - p_.width, oy);
    const Box ro = o.And(c_), rn = n.And(c_);
    if (!ro.Empty()) {
      // Effects 16 and 18 squeeze the whole old picture into the part still visible. Effect 20
      // leaves it where it is, and the others carry it along with the box.
      if (e == 16 || e == 18)
        Stretch(OldFn(), d_, ro, 255, true);
      else
        Each(ro, [&](int32_t x, int32_t y) {
          Put(x, y, e == 20 ? Old(x, y) : Old(x - o.x1 + d_.x1, y - o.y1 + d_.y1));
        });
    }
    if (!rn.Empty()) {
      // The same choice for the new picture: 17 and 18 stretch it to the visible part, 21 uncovers
      // it in place, the others move it.
      if (e == 17 || e == 18)
        Stretch(NewFn(), NewSource(), rn, 255, true);
      else
        Each(rn, [&](int32_t x, int32_t y) {
          Put(x, y, e == 21 ? New(x, y) : NewBank(x - n.x1, y - n.y1));
        });
    }
  }

  void Halves() {
    // Even effects bring the new picture in over the old one; odd ones take the old picture away
    // from the new one.
    const bool across = p_.sub != 0, arriving = p_.effect % 2 == 0;
    Each(c_, [&](int32_t x, int32_t y) { Put(x, y, arriving ? Old(x, y) : New(x, y)); });
    for (int32_t set = 0; set < 2; ++set) {
      const int32_t off =
          set == 0 ? (across ? w_.halfX1 : w_.halfY1) : (across ? w_.halfX2 : w_.halfY2);
      const int32_t hx = across ? off : 0, hy = across ? 0 : off;
      Each(d_.Moved(hx, hy).And(c_), [&](int32_t x, int32_t y) {
        // The second set uses the inverted mask, so the two sets share the mask between them: a
        // value of 255 belongs to the first and 0 to the second. The mask is read at the screen
        // position and does not travel with the picture.
        const int32_t a = Coverage(x, y, set) * (w_.level & 0xFF) / 255;
        Put(x, y, arriving ? New(x - hx, y - hy) : Old(x - hx, y - hy), a);
      });
    }
  }

  void Quarters() {
    const int32_t e = p_.effect;
    const bool splitX = p_.sub != 0;
    // A quarter's box moves in every case; these flags only tell whether the picture moves with it
    // or stays in place and is covered or uncovered.
    const bool oldMoves = e == 113 || e == 115 || e == 116 || e == 117 || e == 119;
    const bool newMoves = !(e == 113 || e == 115);
    const auto moved = [&](const WipeQuarter& q) {
      const Box r = Box{q.x1, q.y1, q.x2, q.y2}.Moved(splitX ? q.offset : 0, splitX ? 0 : q.offset);
      // Besides the visible area, each quarter is held inside its own limit box.
      return r.And(c_).And(Box{q.ux1, q.uy1, q.ux2, q.uy2});
    };
    // The joint area of two neighbouring quarters, from the moved start of the first to the moved
    // end of the second. Effects 118 and 119 stretch one picture over it instead of moving two
    // pieces.
    const auto span = [&](const WipeQuarter& a, const WipeQuarter& b, int32_t lo, int32_t hi) {
      const Box s = splitX ? Box{a.x1 + a.offset, lo, b.x2 + b.offset, hi}
                           : Box{lo, a.y1 + a.offset, hi, b.y2 + b.offset};
      return s.And(c_).And(d_);
    };
    if (e == 118) {
      const Box r =
          span(w_.quarters[2], w_.quarters[3], splitX ? c_.y1 : c_.x1, splitX ? c_.y2 : c_.x2);
      if (!r.Empty()) Stretch(OldFn(), c_, r, 255, true);
    } else {
      // Quarters 2 and 3 carry the old picture and are drawn first; 0 and 1 carry the new one and
      // go on top.
      for (int32_t i = 2; i < 4; ++i) {
        const WipeQuarter& q = w_.quarters[i];
        const int32_t dx = oldMoves && splitX ? q.offset : 0,
                      dy = oldMoves && !splitX ? q.offset : 0;
        Each(moved(q), [&](int32_t x, int32_t y) { Put(x, y, Old(x - dx, y - dy)); });
      }
    }
    if (e == 119) {
      const Box r =
          span(w_.quarters[0], w_.quarters[1], splitX ? d_.y1 : d_.x1, splitX ? d_.y2 : d_.x2);
      if (!r.Empty()) Stretch(NewFn(), NewSource(), r, 255, true);
      return;
    }
    for (int32_t i = 0; i < 2; ++i) {
      const WipeQuarter& q = w_.quarters[i];
      const int32_t dx = newMoves && splitX ? q.offset : 0, dy = newMoves && !splitX ? q.offset : 0;
      Each(moved(q), [&](int32_t x, int32_t y) { Put(x, y, New(x - dx, y - dy)); });
    }
  }

  void Zoom() {
    const Box z{w_.cur[0], w_.cur[1], w_.cur[2], w_.cur[3]};
    // With p1 at 0, effects 160 and 161 zoom without fading, so the level is ignored.
    const bool plain = p_.p1 == 0 && (p_.effect == 160 || p_.effect == 161);
    const int32_t a = plain ? 255 : std::clamp(w_.level, 0, 255);
    // Moves the zoom rectangle from screen to work bank coordinates: with dx1 = 200 and origin 0,
    // a left edge of 250 becomes 50.
    const Box under = z.Moved(p_.originX - p_.dx1, p_.originY - p_.dy1);
    switch (p_.effect) {
      case 160:
        Each(c_, [&](int32_t x, int32_t y) { Put(x, y, Old(x, y)); });
        Stretch(NewFn(), NewSource(), z, a, false);
        break;
      case 161: {
        const Box s{w_.saved[0], w_.saved[1], w_.saved[2], w_.saved[3]};
        Each(c_, [&](int32_t x, int32_t y) {
          // The border lines of the zoom rectangle count as outside and get the new picture first;
          // the stretch after it covers them again. With p1 at 0, only the part inside the saved
          // rectangle is refreshed.
          const bool outside = y <= z.y1 || y >= z.y2 || x <= z.x1 || x >= z.x2;
          if (p_.p1 != 0 || (outside && s.Has(x, y))) Put(x, y, New(x, y));
        });
        Stretch(OldFn(), d_, z, a, false);
        break;
      }
      case 162:
        // Both phases enlarge a part of a picture to the full area, first of the old one, then of
        // the new one.
        if (w_.phase == 0)
          Stretch(OldFn(), z, c_, 255, false);
        else
          Stretch(NewFn(), under, c_, 255, false);
        break;
      case 163:
        Each(c_, [&](int32_t x, int32_t y) { Put(x, y, Old(x, y)); });
        Stretch(NewFn(), under, c_, a, false);
        break;
      default:
        Each(c_, [&](int32_t x, int32_t y) { Put(x, y, New(x, y)); });
        Stretch(OldFn(), z, c_, a, false);
        break;
    }
  }

  void Mosaic() {
    // The mosaic copy itself is the effect primitive's; the model decides what it copies where.
    const int32_t a = std::clamp(w_.level, 0, 255), value = w_.mosaicLevel & 0xFF;
    // Writes to the frame directly and not through Put, placed at the destination's corner.
    const auto mosaic = [&](const RefPicture& src, const Box& s, int32_t alpha) {
      EffMosaic(out_.data(), kRefWidth, kRefHeight, p_.dx1, p_.dy1, src.data(), kRefWidth,
                kRefHeight, s.x1, s.y1, s.x2, s.y2, value, alpha);
    };
    if (p_.effect == 185) {
      Each(c_, [&](int32_t x, int32_t y) { Put(x, y, Old(x, y)); });
      mosaic(*in_.newBank, NewSource(), a);
    } else if (p_.effect == 186) {
      Each(c_, [&](int32_t x, int32_t y) { Put(x, y, New(x, y)); });
      mosaic(*in_.oldScreen, d_, a);
    } else {
      // Effect 187 shows one picture at a time, fully opaque, and changes it with the phase.
      mosaic(w_.phase == 0 ? *in_.oldScreen : *in_.newBank, w_.phase == 0 ? d_ : NewSource(), 255);
    }
  }

  // A moving or still picture in its own place, seen shifted by (dx, dy).
  Pixel Natural(bool fresh, int32_t x, int32_t y) const { return fresh ? New(x, y) : Old(x, y); }

  void Ripple() {
    const int32_t e = p_.effect;
    const bool twoPhase = e == 170 || e == 171;
    // Tells which picture waves. The other lies still beneath it, except in the two-phase effects,
    // which have black there.
    const bool oldRipples = e == 195 || e == 197 || (twoPhase && w_.phase == 0);
    const bool alternate = e == 171 || e == 196 || e == 197;
    Each(c_, [&](int32_t x, int32_t y) {
      Put(x, y, twoPhase ? Pixel(0xFF000000u) : Natural(oldRipples, x, y));
    });
    const int32_t q = RefRippleDivisor(w_.damping), a = std::clamp(w_.level, 0, 255);
    const bool columns = p_.sub == 0;
    const int32_t size = std::max(w_.stripSize, 1), count = in_.delays->count;
    const int32_t reach = columns ? c_.H() : c_.W();
    Each(c_, [&](int32_t x, int32_t y) {
      const int32_t i = ((columns ? x - c_.x1 : y - c_.y1)) / size;
      // Strips beyond the prepared count are not drawn and show the picture beneath.
      if (i >= count) return;
      // waveStep counts 1/256 degrees per strip: with 2560, strip 3 is 7680 >> 8 = 30 degrees
      // ahead of strip 0.
      const int64_t phase = (int64_t{i} * w_.waveStep) >> 8;
      const int32_t v = MathSin(int32_t((phase + w_.angle) % 360)) / q;
      const int32_t shift = alternate && i % 2 == 1 ? -v : v;
      // A strip displaced by the full length or more has nothing left in the area.
      if (std::abs(v) >= reach) return;
      const int32_t along = columns ? y : x, lo = columns ? c_.y1 : c_.x1,
                    hi = columns ? c_.y2 : c_.x2;
      // Cuts off what the shift leaves open: a shift of 5 draws from lo + 5 to hi, and one of -5
      // from lo to hi - 5.
      if (along < std::max(lo, lo + shift) || along > std::min(hi, hi + shift)) return;
      Put(x, y, Natural(!oldRipples, columns ? x : x - shift, columns ? y - shift : y), a);
    });
  }

  void Tiles() {
    const bool scatter = p_.effect == 191;
    Each(c_, [&](int32_t x, int32_t y) { Put(x, y, Natural(scatter, x, y)); });
    int64_t sum = 0;
    // The gap between tiles grows faster and faster with the step: 3 times the sum of the squares
    // below it, divided by 256. Step 8 gives 420 >> 8 = 1 and step 16 gives 3720 >> 8 = 14; step 0
    // leaves no gap.
    for (int32_t i = 0; i < w_.tileStep; ++i) sum += int64_t{i} * i;
    const int32_t g = int32_t((3 * sum) >> 8);
    struct Axis {
      int32_t srcFirst, screenFirst, srcStep, screenStep, size, count;
    };
    const auto axis = [&](int32_t tile, int32_t lo, int32_t extent, int32_t source) {
      const int32_t half = extent / 2;
      // Tile size 0 means one tile over the whole extent, which no gap can move.
      if (tile == 0) return Axis{source, lo, 0, 0, extent, 1};
      // The grid is laid out from the middle so that the tiles spread evenly to both sides. An
      // extent of 640 with tiles of 100 takes 4 on each side, from -80. At a gap of 14 the first
      // one starts at 320 + 7 - 456 = -129, and the middle gap lies on 313 to 326.
      const int32_t left = (half + tile - 1) / tile;
      return Axis{half - tile * left + source,
                  lo + half + g / 2 - (tile + g) * left,
                  tile,
                  tile + g,
                  tile,
                  left + (extent - half + tile - 1) / tile};
    };
    // The moving picture's source: the new picture from its origin, the old one from the corner.
    const Axis ax = axis(w_.tileW, c_.x1, c_.W(), scatter ? c_.x1 : p_.originX);
    const Axis ay = axis(w_.tileH, c_.y1, c_.H(), scatter ? c_.y1 : p_.originY);
    // Tiles fade only when p3 is set; a level above 255 also counts as opaque.
    const int32_t a = p_.p3 == 0 || w_.level > 255 ? 255 : std::max(w_.level, 0);
    for (int32_t j = 0; j < ay.count; ++j)
      for (int32_t i = 0; i < ax.count; ++i) {
        const int32_t left = ax.screenFirst + i * ax.screenStep,
                      top = ay.screenFirst + j * ay.screenStep;
        const int32_t sx = ax.srcFirst + i * ax.srcStep, sy = ay.srcFirst + j * ay.srcStep;
        Each(Box{left, top, left + ax.size - 1, top + ay.size - 1}.And(c_),
             [&](int32_t x, int32_t y) {
               // Border tiles reach past the picture; those positions have no pixel and leave the
               // frame as it is.
               const int32_t bx = sx + x - left, by = sy + y - top;
               Put(x, y, scatter ? Old(bx, by) : NewBank(bx, by), a);
             });
      }
  }

  // One set of strips over k; the pictures are seen shifted along the travel by the given amount.
  void StripSet(bool movingNew, const Box& k, int32_t kind, bool alternate, int32_t direction) {
    const Box c = k.And(d_).And(c_);
    if (c.Empty()) return;
    // Kinds 200 and 220 draw over a still picture, laid here first. Kind 240 pushes that picture
    // out, so its strips draw both pictures themselves.
    if (kind != 240) Each(c, [&](int32_t x, int32_t y) { Put(x, y, Natural(!movingNew, x, y)); });
    const int32_t size = std::max(w_.stripSize, 1),
                  count = in_.delays->data ? in_.delays->count : 0;
    const int32_t t = w_.travel;
    for (int32_t i = 0; i < count; ++i) {
      int32_t dir = direction;
      // Every second strip runs the opposite way: 0 and 1 change places, as do 2 and 3.
      if (alternate && i % 2 == 1) dir = dir == 0 ? 1 : dir == 1 ? 0 : dir == 2 ? 3 : 2;
      const bool columns = dir == 0 || dir == 1, fromStart = dir == 0 || dir == 2;
      const int32_t lo = columns ? c.y1 : c.x1, hi = columns ? c.y2 : c.x2, len = hi - lo + 1;
      const int32_t anchor = columns ? k.y1 : k.x1;
      const int32_t cross1 = (columns ? c.x1 : c.y1) + i * size;
      const int32_t cross2 = std::min(cross1 + size - 1, columns ? c.x2 : c.y2);
      const int32_t delay = in_.delays->data[i];
      // The front edge, itself covered. With lo = 0, travel 50 and delay 20 it is 30, so 31 lines
      // are in; from the other end with hi = 479 it is 449, again 31 lines. While the travel is
      // below the delay the strip has not started.
      const int32_t e = fromStart ? lo + t - delay : hi - t + delay;
      const bool started = fromStart ? e >= lo : e <= hi;
      const int32_t edge = fromStart ? std::min(e, hi) : std::max(e, lo);
      for (int32_t along = lo; along <= hi; ++along)
        for (int32_t cross = cross1; cross <= cross2; ++cross) {
          const int32_t x = columns ? cross : along, y = columns ? along : cross;
          // The picture drawn here, moved along the travel by `by`.
          const auto seen = [&](bool fresh, int32_t by) {
            return Natural(fresh, columns ? x : x - by, columns ? y - by : y);
          };
          if (!started) {
            if (kind == 240) Put(x, y, seen(!movingNew, 0));
            continue;
          }
          const bool in = fromStart ? along <= edge : along >= edge;
          if (kind == 200) {
            if (in) Put(x, y, seen(movingNew, 0));
          } else if (fromStart) {
            const int32_t entered = edge - lo + 1;
            if (in)
              Put(x, y, seen(movingNew, anchor + entered - len - anchor));
            else if (kind == 240)
              Put(x, y, seen(!movingNew, entered));
          } else {
            // From the other side the picture's first line leads: it lies on the edge, and the
            // pushed picture moves back by the number of lines that have entered.
            if (in)
              Put(x, y, seen(movingNew, edge - anchor));
            else if (kind == 240)
              Put(x, y, seen(!movingNew, -(hi - edge + 1)));
          }
        }
    }
  }

  void Strips() {
    const int32_t e = p_.effect, digit = e % 10;
    const bool movingNew = !(e >= 230 && e <= 234);
    // The 220s and 230s share one kind and differ in the moving picture: the new one for the 220s,
    // the old one for the 230s.
    const int32_t kind = e < 220 ? 200 : e < 240 ? 220 : 240;
    const Box k = c_;
    if (digit <= 1) return StripSet(movingNew, k, kind, digit == 1, p_.sub);
    // Last digit 2 runs both halves from the outer sides toward the middle, 3 from the middle
    // outward, and 4 like 2 with alternating strips.
    const bool inward = digit != 3, alternate = digit == 4;
    if (p_.sub == 0 || p_.sub == 1) {
      // The middle line belongs to the first half: 480 rows split into 241 and 239. Each half
      // starts again at delay 0, so both follow the same timing.
      const int32_t m = k.y1 + k.H() / 2;
      StripSet(movingNew, Box{k.x1, k.y1, k.x2, m}, kind, alternate, inward ? 0 : 1);
      StripSet(movingNew, Box{k.x1, m + 1, k.x2, k.y2}, kind, alternate, inward ? 1 : 0);
    } else {
      const int32_t m = k.x1 + k.W() / 2;
      StripSet(movingNew, Box{k.x1, k.y1, m, k.y2}, kind, alternate, inward ? 2 : 3);
      StripSet(movingNew, Box{m + 1, k.y1, k.x2, k.y2}, kind, alternate, inward ? 3 : 2);
    }
  }

  const RefInputs& in_;
  const WipeParams& p_;
  const WipeWork& w_;
  RefPicture& out_;
  Box d_{}, c_{};
};

}  // namespace

uint32_t RefBlend(uint32_t d, uint32_t s, int32_t a) {
  uint32_t r = d & 0xFF000000u;
  for (int32_t shift = 0; shift < 24; shift += 8) {
    const int32_t dc = int32_t((d >> shift) & 0xFF), sc = int32_t((s >> shift) & 0xFF);
    // Division cuts toward zero in both directions: from 100 toward 0 at alpha 128 the change is
    // -12800 / 255 = -50. With alpha from 0 to 255 the result stays between the two values, so no
    // channel spills into the next.
    r |= uint32_t(dc + (sc - dc) * a / 255) << shift;
  }
  return r;
}

int32_t RefRippleDivisor(int32_t a) {
  const struct {
    int32_t upTo, sixteenths, quarters, times;
  } table[] = {{2200, -7, 0, 1}, {2400, -6, 0, 1}, {2600, -5, 0, 1}, {2800, -4, 0, 1},
               {3000, -3, 0, 1}, {3200, -2, 0, 1}, {3400, -1, 0, 1}, {3600, 0, 0, 1},
               {3700, 0, 1, 1},  {3800, 0, 2, 1},  {3900, 0, 3, 1},  {3950, 0, 0, 2}};
  int32_t q = 3 * a;
  // The rows are in rising order and the first limit that fits is used; above 3950 the triple
  // stays. A damping of 2300 takes the 2400 row: 2300 - 6 x 143 = 1442, with 2300 / 16 cut to 143
  // first.
  for (const auto& row : table)
    if (a <= row.upTo) {
      q = row.times * a + row.sixteenths * (a / 16) + row.quarters * (a / 4);
      break;
    }
  // The lower bound keeps the caller's division away from zero.
  return std::max(q, 100);
}

// The frame must already hold the screen's pixels at full size, because those outside the drawn
// area are left as they are.
void RefDrawFrame(const RefInputs& in, RefPicture* frame) { Frame(in, frame).Draw(); }
