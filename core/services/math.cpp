// Arithmetic and timing. All arithmetic that the system lets wrap is done in uint32_t.
#include "core/services/math.h"

#include <algorithm>
#include <cstdlib>

#include "core/window/pacing.h"
#include "platform/plat_sys.h"

namespace {

// 255 x sin k degrees for k = 0..90 (88 and 89 hold 255).
constexpr uint8_t kSinTable[91] = {
    0,   4,   8,   13,  17,  22,  26,  31,  35,  39,  44,  48,  53,  57,  61,  65,  70,  74,  78,
    83,  87,  91,  95,  99,  103, 107, 111, 115, 119, 123, 127, 131, 135, 138, 142, 146, 149, 153,
    156, 160, 163, 167, 170, 173, 177, 180, 183, 186, 189, 192, 195, 198, 200, 203, 206, 208, 211,
    213, 216, 218, 220, 223, 225, 227, 229, 231, 232, 234, 236, 238, 239, 241, 242, 243, 245, 246,
    247, 248, 249, 250, 251, 251, 252, 253, 253, 254, 254, 254, 255, 255, 255};

// The result `s` is carried from call to call by every mode of MathRandom. The counters `a` to `e`
// and `lastClock` serve mode 2 alone, which reloads them from the frame clock whenever that clock
// has changed.
struct RandomState {
  int32_t s;
  int32_t lastClock;
  int32_t a, b, c, d, e;
};
RandomState gRandom;

// Keeps the low 32 bits, so 2147483648 becomes -2147483648 instead of overflowing a signed type.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

// Moves value toward target by delta; returns 1 when it went beyond the target (value then
// unchanged, the caller decides where it lands).
int32_t MoveToward(int32_t* value, int32_t target, int32_t delta) {
  // Computed in 64 bits so the comparison sees the true position even near the ends of the int32_t
  // range. Landing exactly on the target is not beyond it: 9 plus 1 toward 10 stores 10 and
  // returns 0. A value already at its target takes the upward branch, so a positive delta then
  // reports 1.
  int64_t next = target < *value ? int64_t{*value} - delta : int64_t{*value} + delta;
  bool beyond = target < *value ? next < target : next > target;
  if (beyond) return 1;
  *value = Wrap(next);
  return 0;
}

// A target that matches neither end is returned unchanged, so the caller keeps its course.
int32_t OtherEndpoint(const TimedCounter* c) {
  if (c->target == c->end1) return c->end2;
  if (c->target == c->end2) return c->end1;
  return c->target;
}

// The value that mixes the local time into the random state.
uint32_t RandomTimeSeed() {
  int32_t hour = 0, minute = 0, second = 0, ms = 0;
  SysGetLocalTime(nullptr, nullptr, nullptr, nullptr, &hour, &minute, &second, &ms);
  // At 10:20:30.500 this gives 500 % 33 = 5, then 5 + 10 + 20 + 30 + 500 = 565.
  return static_cast<uint32_t>(ms % 33 + hour + minute + second + ms);
}

// The shift rounds toward minus infinity, also below zero: -3 and 0 give -2. MathClipBisect relies
// on this one-sided rounding to notice that it has stalled.
int32_t Midpoint(int32_t a, int32_t b) { return static_cast<int32_t>((int64_t{a} + b) >> 1); }

void Order(int32_t* a, int32_t* b) {
  if (*a > *b) std::swap(*a, *b);
}

enum : int32_t { kOutLeft = 1, kOutRight = 2, kOutTop = 4, kOutBottom = 8 };

// The edges themselves count as inside. A point beyond a corner carries two bits, for instance 5
// for left and top, and 0 means within the rectangle.
int32_t OutCode(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  int32_t code = 0;
  if (x < left)
    code |= kOutLeft;
  else if (x > right)
    code |= kOutRight;
  if (y < top)
    code |= kOutTop;
  else if (y > bottom)
    code |= kOutBottom;
  return code;
}

// The v where the segment meets u = target, bisecting from the end whose u is the smaller.
int32_t BisectFromLower(int32_t ua, int32_t va, int32_t ub, int32_t vb, int32_t target) {
  // MathClipBisect raises its first end when the midpoint is too low, so u must not fall from the
  // first end to the second.
  if (ua <= ub) return MathClipBisect(ua, va, ub, vb, target);
  return MathClipBisect(ub, vb, ua, va, target);
}

// Moves (x, y) onto the rectangle edge where the segment toward (ox, oy) enters it; 0 when
// neither edge test gives a point on the rectangle.
int32_t ClipEnd(int32_t* x, int32_t* y, int32_t code, int32_t ox, int32_t oy, int32_t left,
                int32_t top, int32_t right, int32_t bottom) {
  // A point beyond a corner tries the side edge first and falls through when the crossing misses
  // the rectangle. With a rectangle 0..10 on both axes and a segment from (-5, -5) to (15, 5), the
  // left edge gives y = -3, which is outside; the top edge then gives (5, 0).
  if (code & (kOutLeft | kOutRight)) {
    int32_t edge = (code & kOutLeft) ? left : right;
    int32_t v = BisectFromLower(*x, *y, ox, oy, edge);
    if (v >= top && v <= bottom) {
      *x = edge;
      *y = v;
      return 1;
    }
  }
  if (code & (kOutTop | kOutBottom)) {
    int32_t edge = (code & kOutTop) ? top : bottom;
    int32_t u = BisectFromLower(*y, *x, oy, ox, edge);
    if (u >= left && u <= right) {
      *x = u;
      *y = edge;
      return 1;
    }
  }
  return 0;
}

}  // namespace

// Starts the counter on its way to `target`, which also becomes its first end. Equal ends force
// one-shot mode, since there is nothing to wrap or bounce between. `previous` starts one below
// `current`, so the two differ before the first step.
void TmrInit(TimedCounter* c, int32_t span, int32_t step, int32_t current, int32_t durationMs,
             int32_t target, int32_t end2, int32_t mode, int32_t clockKind) {
  c->span = span;
  c->step = step;
  c->current = current;
  c->previous = Wrap(int64_t{current} - 1);
  c->duration = durationMs;
  c->clockKind = clockKind;
  c->target = target;
  c->end1 = target;
  c->end2 = end2;
  c->lastClock = TmrGetClock(clockKind);
  c->remainder = 0;
  // A span of 0 counts as 1, so nothing divides by zero.
  uint32_t units = span == 0 ? 1u : static_cast<uint32_t>(span);
  // One step may cover at most a quarter of the span, so a long pause does not make the value leap
  // the whole way.
  c->maxUnits = static_cast<int32_t>(std::max(units / 4, 1u));
  // The rate is held in 1/256 ms to keep fractions: a span of 100 over 1000 ms gives 256000 / 100
  // = 2560, or 10 ms per unit.
  uint32_t perUnit = static_cast<uint32_t>(durationMs) * 256u / units;
  c->msPerUnit256 = static_cast<int32_t>(std::max(perUnit, 1u));
  // The mode is a byte of its field: the other three bytes (from a stored block) are left alone.
  const int32_t modeByte = target == end2 ? kTmrOneShot : (mode & 0xFF);
  c->mode = static_cast<int32_t>((static_cast<uint32_t>(c->mode) & ~0xFFu) |
                                 static_cast<uint32_t>(modeByte));
}

// Turns the clock time since the last step into whole units and moves `current` by `step` for
// each. Any mode other than wrap and bounce runs as one-shot. A one-shot that lands exactly on its
// target reports kTmrMoved and then kTmrAtTarget on the next call; kTmrFinished comes only from an
// overshoot or a duration of 0 or below.
int32_t TmrStep(TimedCounter* c) {
  int32_t now = TmrGetClock(c->clockKind);
  c->previous = c->current;
  int32_t mode = c->mode & 0xFF;
  bool oneShot = mode != kTmrWrap && mode != kTmrBounce;
  if (oneShot) {
    if (c->current == c->target) return kTmrAtTarget;
    if (c->duration <= 0) {
      c->current = c->target;
      return kTmrFinished;
    }
  }
  // Counters come back from saved games: a zero rate or cap must not divide by zero or stall.
  uint32_t perUnit = std::max(static_cast<uint32_t>(c->msPerUnit256), 1u);
  uint32_t maxUnits = c->maxUnits > 0 ? static_cast<uint32_t>(c->maxUnits) : 1u;
  // The unsigned difference stays right when the clock wraps past its largest value.
  uint32_t elapsed = (static_cast<uint32_t>(now) - static_cast<uint32_t>(c->lastClock)) * 256u +
                     static_cast<uint32_t>(c->remainder);
  uint32_t units = std::min(elapsed / perUnit, maxUnits);
  // Returns before `lastClock` is touched, so intervals shorter than a unit add up over several
  // calls instead of being lost.
  if (units == 0) return kTmrNoUnit;
  // With 2560 per unit, 35 ms is 8960: three units, and 1280 (5 ms) is carried to the next step.
  // Whole units above the cap are dropped, not caught up later.
  c->remainder = static_cast<int32_t>(elapsed % perUnit);
  c->lastClock = now;
  int32_t delta = static_cast<int32_t>(static_cast<uint32_t>(c->step) * units);
  if (oneShot) {
    if (MoveToward(&c->current, c->target, delta)) {
      c->current = c->target;
      return kTmrFinished;
    }
    return kTmrMoved;
  }
  if (mode == kTmrWrap) {
    // An overshoot lands on the other end without carrying the excess: from 9 toward 10 with a
    // delta of 3, ends 0 and 10, the value becomes 0. The target stays the same, so the travel
    // repeats in one direction.
    if (MoveToward(&c->current, c->target, delta)) c->current = OtherEndpoint(c);
    return kTmrMoved;
  }
  // The turn happens on the step after arrival, and an overshoot is held at the end, so each end
  // reached is a value the caller gets to see.
  if (c->current == c->target) c->target = OtherEndpoint(c);
  if (MoveToward(&c->current, c->target, delta)) c->current = c->target;
  return kTmrMoved;
}

// Tells how long a caller can wait before TmrStep has a unit to apply, without changing the
// counter: -1 when a one-shot is at rest on its target, 0 when a step is due now.
int32_t TmrMsToNextStep(const TimedCounter* c) {
  const int32_t mode = c->mode & 0xFF;
  if (mode != kTmrWrap && mode != kTmrBounce) {
    if (c->current == c->target) return -1;
    if (c->duration <= 0) return 0;
  }
  // The same unsigned arithmetic as TmrStep, so the answer is the step's own.
  const uint32_t perUnit = std::max(static_cast<uint32_t>(c->msPerUnit256), 1u);
  const uint32_t now = static_cast<uint32_t>(TmrGetClock(c->clockKind));
  const uint32_t elapsed =
      (now - static_cast<uint32_t>(c->lastClock)) * 256u + static_cast<uint32_t>(c->remainder);
  if (elapsed >= perUnit) return 0;
  // Rounds up, as waiting a fraction too short would find no unit ready: 160 left of 2560 gives
  // (160 + 255) / 256 = 1 ms.
  return static_cast<int32_t>((perUnit - elapsed + 255u) / 256u);
}

int32_t MathLerpTime(int32_t start, int32_t now, int32_t duration, int32_t from, int32_t to) {
  uint32_t elapsed = static_cast<uint32_t>(now) - static_cast<uint32_t>(start);
  uint32_t span = static_cast<uint32_t>(duration);
  // Also covers a duration of 0, which would otherwise divide by zero, and a `now` before `start`,
  // whose unsigned difference is huge.
  if (elapsed >= span) return to;
  if (from <= to) {
    // From 10 to 20 over 200 ms, 50 ms in: 10 * 50 / 200 = 2, giving 12. The falling branch
    // mirrors this, 20 to 10 giving 18, because the difference must be positive in unsigned
    // arithmetic.
    uint32_t part = (static_cast<uint32_t>(to) - static_cast<uint32_t>(from)) * elapsed / span;
    return static_cast<int32_t>(std::min<int64_t>(int64_t{from} + part, to));
  }
  uint32_t part = (static_cast<uint32_t>(from) - static_cast<uint32_t>(to)) * elapsed / span;
  return static_cast<int32_t>(std::max<int64_t>(int64_t{from} - part, to));
}

// Modes 0 and 1 stir in the local time, mode 2 the frame clock, and any other mode returns the
// last value again. The result spans the whole int32_t range and can be negative, so a caller
// reducing it with % must allow for that.
int32_t MathRandom(int32_t mode) {
  RandomState& r = gRandom;
  auto u = [](int32_t v) { return static_cast<uint32_t>(v); };
  if (mode == 0) {
    // Only the lowest byte of the old state survives, moved to the top.
    r.s = static_cast<int32_t>((u(r.s) << 24) + RandomTimeSeed() * 16843009u);
  } else if (mode == 1) {
    r.s = static_cast<int32_t>((RandomTimeSeed() + u(r.s)) * 256u);
  } else if (mode == 2) {
    int32_t c = TmrGetClock(kTmrClockFrame);
    // The frame clock can stand still between calls, so a repeated reading advances the counters
    // instead, which keeps the state changing within one frame.
    if (c != r.lastClock) {
      r.lastClock = c;
      r.b = c & 0xFFF;
      r.a = c & 0xFFFF;
      r.d = r.e = c & 0xF;
      r.c = c & 0xFF;
      int32_t half = static_cast<int32_t>(u(r.s) + u(c & 0xFFFF)) >> 1;
      r.s = static_cast<int32_t>(3u * u(half) + u(c & 0xFFF));
    } else {
      r.a = static_cast<int32_t>(u(r.a) + 10000u);
      r.b = static_cast<int32_t>(u(r.b) + 1000u);
      r.c = static_cast<int32_t>(u(r.c) + 100u);
      r.d = static_cast<int32_t>(u(r.d) + 1u);
      r.e = static_cast<int32_t>(u(r.e) + 1u);
      uint32_t sum = u(r.a) + u(r.b) + u(r.c) + u(r.d) + u(r.e);
      int32_t x = static_cast<int32_t>(u(r.s) + sum);
      // `d` rises by one per call, so the two mixes alternate while the clock stands still. The
      // shifts act on the signed value and keep its sign.
      uint32_t mixed = (r.d & 1) ? u(x >> 2) * 3u : u(x >> 1) * 11u;
      r.s = static_cast<int32_t>(mixed + sum);
      // The limits are checked after the counters were used, so an excess value still enters this
      // result and the reload shows in the next one.
      if (r.d > 100) r.d = c & 0xF;
      if (r.e > 100) r.e = c & 0xF;
      if (r.c > 1000) r.c = c & 0xFF;
      if (r.b > 10000) r.b = c & 0xFFF;
      if (r.a > 100000) r.a = c & 0xFFFF;
    }
  }
  return r.s;
}

// Takes degrees and returns the sine scaled to 255 * 128 = 32640. Angles above 360 fold into
// 1..360, so 361 reads as 1 and 720 as 360.
int32_t MathSin(int32_t a) {
  if (a > 360) a = (a - 1) % 360 + 1;
  if (a < 0) a = a % 360 + 360;  // outside the domain: read as the same angle within 0..359
  // The table holds a quarter turn; the rest is mirrored. For 200, b is 20 and the entry 87, so
  // the result is -(87 * 128) = -11136.
  int32_t b = a <= 180 ? a : a - 180;
  int32_t index = b <= 90 ? b : 180 - b;
  int32_t v = kSinTable[index] * 128;
  return a > 180 ? -v : v;
}

// Corners are inclusive, and four times -1 stands for the whole area. A rectangle fully outside
// comes back with its corners crossed: 120..150 in a width of 100 becomes 120..99.
void MathRectNormalize(int32_t width, int32_t height, int32_t* x1, int32_t* y1, int32_t* x2,
                       int32_t* y2) {
  if (*x1 == -1 && *y1 == -1 && *x2 == -1 && *y2 == -1) {
    *x1 = 0;
    *y1 = 0;
    *x2 = width - 1;
    *y2 = height - 1;
    return;
  }
  Order(x1, x2);
  Order(y1, y2);
  *x1 = std::max(*x1, 0);
  *y1 = std::max(*y1, 0);
  *x2 = std::min(*x2, width - 1);
  *y2 = std::min(*y2, height - 1);
}

// Accepts both rectangles with their corners in any order. On 0 the caller's rectangle has been
// put in order but not clipped.
int32_t MathRectClip(int32_t cx1, int32_t cy1, int32_t cx2, int32_t cy2, int32_t* x1, int32_t* y1,
                     int32_t* x2, int32_t* y2) {
  Order(&cx1, &cx2);
  Order(&cy1, &cy2);
  Order(x1, x2);
  Order(y1, y2);
  // Bounds are inclusive, so rectangles sharing a single column or row still overlap.
  if (*x2 < cx1 || *x1 > cx2 || *y2 < cy1 || *y1 > cy2) return 0;
  *x1 = std::max(*x1, cx1);
  *x2 = std::min(*x2, cx2);
  *y1 = std::max(*y1, cy1);
  *y2 = std::min(*y2, cy2);
  return 1;
}

// Grows the first rectangle to cover the second. Four times -1 in the first means empty, so an
// accumulator can start that way; in the second, -1 is an ordinary coordinate.
void MathRectUnion(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2, int32_t bx1, int32_t by1,
                   int32_t bx2, int32_t by2) {
  Order(x1, x2);
  Order(y1, y2);
  Order(&bx1, &bx2);
  Order(&by1, &by2);
  if (*x1 == -1 && *y1 == -1 && *x2 == -1 && *y2 == -1) {
    *x1 = bx1;
    *y1 = by1;
    *x2 = bx2;
    *y2 = by2;
    return;
  }
  *x1 = std::min(*x1, bx1);
  *y1 = std::min(*y1, by1);
  *x2 = std::max(*x2, bx2);
  *y2 = std::max(*y2, by2);
}

// Halves the segment until the middle u meets the target, then returns the v there; needs ua <=
// ub. From (0, 0) to (10, 20) with target 3, the midpoints are (5, 10), (2, 5) and (3, 7).
// Rounding at each halving makes v approximate: the exact value is 6.
int32_t MathClipBisect(int32_t ua, int32_t va, int32_t ub, int32_t vb, int32_t target) {
  int32_t mu = Midpoint(ua, ub);
  int32_t mv = Midpoint(va, vb);
  while (mu != target) {
    if (mu < target) {
      ua = mu;
      va = mv;
    } else {
      ub = mu;
      vb = mv;
    }
    int32_t nu = Midpoint(ua, ub);
    mv = Midpoint(va, vb);
    // The midpoint rounds down and so cannot reach ub from below: between 9 and 10 it stays 9.
    // Without this exit a target equal to ub would loop forever.
    if (nu == mu) break;
    mu = nu;
  }
  return mv;
}

int32_t MathClipLine(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2, int32_t left, int32_t top,
                     int32_t right, int32_t bottom) {
  int32_t c1 = OutCode(*x1, *y1, left, top, right, bottom);
  int32_t c2 = OutCode(*x2, *y2, left, top, right, bottom);
  // Both ends lie beyond the same edge, so no part of the segment can be inside.
  if (c1 & c2) return 0;
  int32_t ax = *x1, ay = *y1, bx = *x2, by = *y2;
  // Each end is clipped against the other's original position, so the first cut does not bend the
  // line for the second. The caller's points are written only when both succeed.
  if (c1 && !ClipEnd(&ax, &ay, c1, *x2, *y2, left, top, right, bottom)) return 0;
  if (c2 && !ClipEnd(&bx, &by, c2, *x1, *y1, left, top, right, bottom)) return 0;
  *x1 = ax;
  *y1 = ay;
  *x2 = bx;
  *y2 = by;
  return 1;
}

// Gives the point reached after `steps` pixels from the first end, never past the second. It walks
// from the start on each call, so the caller keeps no state between steps.
void MathLineStep(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t* x, int32_t* y,
                  int32_t steps) {
  int64_t dx = std::abs(int64_t{x2} - x1);
  int64_t dy = std::abs(int64_t{y2} - y1);
  int32_t sx = x2 < x1 ? -1 : 1;
  int32_t sy = y2 < y1 ? -1 : 1;
  int64_t n = std::max(steps, 0);
  int64_t px = x1, py = y1;
  if (dx == 0 || dy == 0) {
    // Along an axis a negative count steps back behind the start (the particles' fall lines
    // start so); the line's end still bounds the count from above.
    if (dx != 0) px += sx * std::min(int64_t{steps}, dx);
    if (dy != 0) py += sy * std::min(int64_t{steps}, dy);
  } else {
    // Steps along the longer axis (y when both are as long); the error term decides the steps
    // along the shorter one.
    const bool xMajor = dx > dy;
    int64_t& major = xMajor ? px : py;
    int64_t& minor = xMajor ? py : px;
    const int64_t dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
    const int32_t sMajor = xMajor ? sx : sy, sMinor = xMajor ? sy : sx;
    // Starting half a step back, in doubled units, moves the shorter axis once the line is halfway
    // to the next pixel. From (0, 0) to (10, 4), err goes -10, -2, 6 (y moves, leaving -14), -6,
    // so three steps end at (3, 1).
    int64_t err = -dMajor;
    for (int64_t i = 0; i < std::min(n, dMajor); ++i) {
      major += sMajor;
      err += 2 * dMinor;
      if (err >= 0) {
        minor += sMinor;
        err -= 2 * dMajor;
      }
    }
  }
  *x = static_cast<int32_t>(px);
  *y = static_cast<int32_t>(py);
}

// Any kind other than frame and thread reads the game clock. The readings are only comparable
// within one kind, which is why a counter stores its own.
int32_t TmrGetClock(int32_t clockKind) {
  if (clockKind == kTmrClockFrame) return gFrameClock;
  if (clockKind == kTmrClockThread) return gThreadClock.load();
  return gGameClock;
}

// Null pointers are skipped, so a caller asks only for the parts it needs, as RandomTimeSeed does.
void SysGetLocalTime(int32_t* year, int32_t* month, int32_t* day, int32_t* dayOfWeek, int32_t* hour,
                     int32_t* minute, int32_t* second, int32_t* ms) {
  PlatLocalTime t{};
  PlatGetLocalTime(&t);
  const int32_t values[8] = {t.year, t.month, t.day, t.weekday, t.hour, t.minute, t.second, t.ms};
  int32_t* outs[8] = {year, month, day, dayOfWeek, hour, minute, second, ms};
  for (int32_t i = 0; i < 8; ++i)
    if (outs[i]) *outs[i] = values[i];
}

void SysGetLocalDateTime(SysDateTime* out) {
  int32_t v[8] = {};
  // The weekday arrives after the day here but is placed before it in SysDateTime, hence v[3]
  // ahead of v[2] below.
  SysGetLocalTime(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
  *out = SysDateTime{static_cast<uint16_t>(v[0]), static_cast<uint16_t>(v[1]),
                     static_cast<uint16_t>(v[3]), static_cast<uint16_t>(v[2]),
                     static_cast<uint16_t>(v[4]), static_cast<uint16_t>(v[5]),
                     static_cast<uint16_t>(v[6]), static_cast<uint16_t>(v[7])};
}
