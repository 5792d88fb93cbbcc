/*
 * Turns an effect number into moving progress values and decides when they have arrived.
 * WipePrepareFamily stores the family and the starting values in gWipeWork, WipeStartFamilyTimers
 * arms counters from those values, WipeAdvanceFamily steps them and copies them back, and
 * WipeFamilyEnded reports the end or starts a second phase. They have to run in that order, since
 * each one reads what the one before it left. The prepare functions write just the fields their
 * family needs; others, such as the targets of arriving halves, have to be zero beforehand.
 */
#include "graphics/wipe/wipe_families.h"
#include "graphics/maskbank.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "core/config/graphics.h"
#include "core/services/math.h"
#include "graphics/bank.h"
#include "graphics/wipe/wipe.h"
#include "graphics/wipe/wipe_masks.h"

namespace {

// v, or the even number above it.
int32_t Even(int32_t v) { return v + (v & 1); }

// Every counter runs one unit at a time on the game clock toward its target.
void Arm(TimedCounter* c, int32_t from, int32_t to, int32_t span, int32_t ms,
         int32_t mode = kTmrOneShot) {
  // Many callers pass a span one larger than the distance, such as 256 for 0 to 255, while slides,
  // halves and quarters pass the distance itself.
  TmrInit(c, span, 1, from, ms, to, 0, mode, kTmrClockGame);
}
void Step(TimedCounter* c, int32_t* value) {
  TmrStep(c);
  *value = c->current;
}
// This tests for equality, so a counter whose start equals its target counts as arrived from the
// beginning. The end tests have to allow for such counters.
bool AtTarget(const TimedCounter& c) { return c.current == c.target; }

WipeParams& P() { return gWipeParams; }
WipeWork& W() { return gWipeWork; }

// The last digit of the strip numbers: 2, 3 and 4 run two sets toward or away from the middle.
bool SplitStrips(int32_t effect) { return effect % 10 >= 2; }

// ---- masks ----

enum class Invert { Never, SubNotZero, Unless0Or2, Always };
// Tells BuildPatternMask how to read p2 and p3: not as sizes (Whole), as the size of the mask
// itself (Stripes and Tile kinds, Square100), or as pattern arguments (Cells kinds).
enum class Size { Whole, Stripes31, Tile63, Square100, Tile101, Tile102, Cells180, Cells181 };
struct MaskEffect {
  int32_t effect;
  int32_t pattern;
  Invert invert;
  Size size;
};
// A row here is also what makes its number a mask wipe, because WipeFamilyOf searches this table.
// The first match wins, so a number belongs in one row.
constexpr MaskEffect kMaskEffects[] = {
    {4, 0, Invert::Never, Size::Whole},
    {5, 5, Invert::Never, Size::Whole},
    {10, 11, Invert::Unless0Or2, Size::Whole},
    {25, 12, Invert::SubNotZero, Size::Whole},
    {27, 13, Invert::SubNotZero, Size::Whole},
    {30, 2, Invert::Never, Size::Whole},
    {31, 9, Invert::Never, Size::Stripes31},
    {40, 4, Invert::SubNotZero, Size::Whole},
    {45, 18, Invert::SubNotZero, Size::Whole},
    {61, 6, Invert::SubNotZero, Size::Whole},
    {62, 7, Invert::SubNotZero, Size::Whole},
    {63, 1, Invert::SubNotZero, Size::Tile63},
    {64, 12, Invert::SubNotZero, Size::Tile63},
    {65, 13, Invert::SubNotZero, Size::Tile63},
    {100, 11, Invert::Unless0Or2, Size::Square100},
    {101, 9, Invert::Never, Size::Tile101},
    {102, 15, Invert::Unless0Or2, Size::Tile102},
    {110, 14, Invert::Never, Size::Whole},
    {111, 14, Invert::Always, Size::Whole},
    {120, 8, Invert::Unless0Or2, Size::Whole},
    {130, 10, Invert::Unless0Or2, Size::Whole},
    {140, 17, Invert::SubNotZero, Size::Whole},
    {150, 1, Invert::SubNotZero, Size::Whole},
    {180, 16, Invert::Never, Size::Cells180},
    {181, 16, Invert::Never, Size::Cells181},
};

const MaskEffect* FindMaskEffect(int32_t effect) {
  for (const MaskEffect& m : kMaskEffects)
    if (m.effect == effect) return &m;
  return nullptr;
}

// Gives 0 or 1. Under Unless0Or2, sub-kinds 1 and 3 invert while 0 and 2 do not.
int32_t InvertFor(Invert rule, int32_t sub) {
  switch (rule) {
    case Invert::SubNotZero:
      return sub != 0;
    case Invert::Unless0Or2:
      return sub != 0 && sub != 2;
    case Invert::Always:
      return 1;
    default:
      return 0;
  }
}

void BuildPatternMask(const MaskEffect& m) {
  const WipeParams& p = P();
  // The mask covers the whole picture and p1 to p3 go to the pattern unchanged unless the size
  // kind below replaces some of them.
  int32_t w = p.width, h = p.height, a1 = p.p1, a2 = p.p2, a3 = p.p3;
  switch (m.size) {
    case Size::Stripes31: {
      // The stripe size is limited and then made even: 0 gives 2, 5 gives 6 and 100 gives 64.
      // Sub-kind 0 applies it to the width, others to the height.
      const int32_t n = Even(WipeParamOr(p.p2, 2, 64));
      p.sub == 0 ? w = n : h = n;
      break;
    }
    case Size::Tile63:
      w = Even(WipeParamOr(p.p2, 32, 64)), h = Even(WipeParamOr(p.p3, 32, 64));
      break;
    case Size::Square100:
      w = h = Even(WipeParamOr(p.p2, 8, 64));
      break;
    case Size::Tile101:
      w = Even(WipeParamOr(p.p2, 1, 64)), h = Even(WipeParamOr(p.p3, 1, 64));
      break;
    case Size::Tile102:
      w = WipeParamOr(p.p2, 32, 64), h = WipeParamOr(p.p3, 32, 64);
      break;
    case Size::Cells180:
      // The cell sizes come from p2 and p3 but travel as the first two pattern arguments, because
      // p1 is already taken by the soft edge in PrepareMask.
      a1 = WipeParamOr(p.p2, 24, 64), a2 = WipeParamOr(p.p3, 24, 64);
      break;
    case Size::Cells181:
      // One argument takes the size from p2 and the other the picture's full extent: a nonzero
      // sub-kind with p2 = 8 and height 480 passes 8 and 480.
      if (p.sub != 0)
        a1 = WipeParamOr(p.p2, 1, 64), a2 = p.height;
      else
        a1 = p.width, a2 = WipeParamOr(p.p2, 1, 64);
      break;
    case Size::Whole:
      break;
  }
  WipeMaskPattern(&gWipeMask, m.pattern, w, h, p.destX, p.destY, p.sub, a1, a2, a3);
}

// Falls back to the cross-fade's values: level 0 toward 255.
void PrepareCrossFade() {
  // Replacing the family, which was already set to the mask kind, makes arming, stepping and the
  // end test use the level counter. The effect number stays as it was.
  W().family = kWipeCrossFade;
  W().level = 0;
}

void PrepareMask() {
  const WipeParams& p = P();
  WipeWork& w = W();
  if (p.effect == 900 || p.effect == 901) {
    // Without a #MASK name there is no mask to wipe through: the transition is a cross-fade
    // over its duration.
    if (p.p2 < 0 || p.p2 >= kMaskCount || gMaskNames[p.p2][0] == '\0') return PrepareCrossFade();
    w.maskInvert = p.sub != 0;
    WipeSoftEdge(p.p1);
    // Effect 900 places the mask at the destination point; 901 takes the position from p3 and p4.
    const bool fixed = p.effect == 900;
    MaskLoadInto(&gWipeMask, fixed ? p.destX : p.p3, fixed ? p.destY : p.p4, gMaskNames[p.p2]);
  } else if (p.effect == 54) {
    // The sense is the reverse of 900 and 901: here sub-kind 0 is the inverted one.
    w.maskInvert = p.sub == 0;
    WipeSoftEdge(p.p1);
    const int32_t bank = p.srcBank;
    // A bank number outside the table yields a null picture of size 0 instead of an index past the
    // end of gBankTable.
    const GrpBank* b = bank >= 0 && bank < kGrpBankCount ? &gBankTable[bank] : nullptr;
    WipeMaskFromBank(&gWipeMask, p.destX, p.destY, b ? b->pixels.data : nullptr, b ? b->width : 0,
                     b ? b->height : 0, p.destX, p.destY, p.dx2, p.dy2);
  } else {
    // The lookup can't return null here: besides 54, 900 and 901, WipeFamilyOf gives the mask
    // family just to numbers found in this table.
    const MaskEffect& m = *FindMaskEffect(p.effect);
    w.maskInvert = InvertFor(m.invert, p.sub);
    WipeSoftEdge(p.p1);
    BuildPatternMask(m);
  }
  // The mask counter is later armed from maskLevel, so the starting value has to be in place by
  // now.
  w.maskLevel = w.maskStart;
}

// ---- slides, halves, quarters ----

bool Vertical() { return P().sub == 0 || P().sub == 1; }

// The offset is the new picture's distance from its final place and runs to 0. It comes from
// above, below, the left or the right for sub-kinds 0, 1, 2 and the rest. The other axis keeps
// offset and span untouched.
void PrepareSlide() {
  const WipeParams& p = P();
  WipeWork& w = W();
  switch (p.sub) {
    case 0:
      w.offsetY = -p.height, w.spanY = p.height;
      break;
    case 1:
      w.offsetY = p.height, w.spanY = p.height;
      break;
    case 2:
      w.offsetX = -p.width, w.spanX = p.width;
      break;
    default:
      w.offsetX = p.width, w.spanX = p.width;
      break;
  }
}

void PrepareHalves() {
  const WipeParams& p = P();
  WipeWork& w = W();
  const bool arrive = p.effect % 2 == 0;
  const int32_t size = p.sub != 0 ? p.width : p.height;
  (p.sub != 0 ? w.spanX : w.spanY) = size;
  int32_t& first = p.sub != 0 ? w.halfX1 : w.halfY1;
  int32_t& second = p.sub != 0 ? w.halfX2 : w.halfY2;
  // Arriving halves start one full size away on either side and head for 0; leaving halves start
  // at 0 and head for those places.
  if (arrive) {
    first = -size, second = size;
  } else {
    w.halfTarget1 = -size, w.halfTarget2 = size;
  }
  // Effects 38 and 39 move two whole pictures at partial opacity, so they return before a band
  // mask is built.
  if (p.effect >= 38) {
    w.level = 160;
    return;
  }
  // Two sets of bands: the mask's 255 bands show the first set, its 0 bands the second.
  const int32_t sub = p.effect <= 35 ? p.sub : (p.sub == 0 ? 1 : 0);
  WipeMaskPattern(&gWipeMask, 3, p.width, p.height, p.destX, p.destY, sub, p.p1, p.p2, p.p3);
  w.maskLevel = 0;
}

void PrepareQuarters() {
  const WipeParams& p = P();
  const bool splitX = p.sub != 0;
  const int32_t size = splitX ? p.width : p.height;
  // The halves add up to the full size even when it is odd: 481 rows give a = 240 and b = 241, so
  // the parts cover rows 0 to 239 and 240 to 480.
  const int32_t a = size / 2, b = (size + 1) / 2;
  const bool outer = p.effect == 112 || p.effect == 115 || p.effect == 116 || p.effect == 118;
  // Start and target offsets of parts 0 to 3 (0, 1 the new picture; 2, 3 the old).
  const int32_t starts[4] = {outer ? -a : a, outer ? b : -b, 0, 0};
  // An old part leaves in the direction in which the new part on the same half arrives. With a =
  // 240 and outer set, part 0 runs from -240 to 0 while part 2 runs from 0 to 240, so they stay
  // 240 apart.
  const int32_t targets[4] = {0, 0, outer ? a : -a, outer ? -b : b};
  for (int32_t i = 0; i < 4; ++i) {
    WipeQuarter& q = W().quarters[i];
    const bool firstHalf = i % 2 == 0;
    q.x1 = p.dx1, q.y1 = p.dy1, q.x2 = p.dx2, q.y2 = p.dy2;
    if (splitX)
      (firstHalf ? q.x2 : q.x1) = p.dx1 + a - (firstHalf ? 1 : 0);
    else
      (firstHalf ? q.y2 : q.y1) = p.dy1 + a - (firstHalf ? 1 : 0);
    q.ux1 = q.x1, q.uy1 = q.y1, q.ux2 = q.x2, q.uy2 = q.y2;
    // Each part's span equals its own travel, and all four get the same duration, so unequal
    // halves move at slightly different speeds.
    q.span = firstHalf ? a : b;
    q.offset = starts[i];
    q.target = targets[i];
  }
}

// ---- zooms ----

void ZoomSpans(int32_t* spanX, int32_t* spanY) {
  const WipeParams& p = P();
  // For these sub-kinds opposite edges meet in the middle, so each one travels half the extent;
  // for the others an edge may cross all of it.
  const bool half = p.sub == 0 || p.sub == 5 || p.sub == 6;
  *spanX = half ? p.width / 2 : p.width;
  *spanY = half ? p.height / 2 : p.height;
}

// The point, centre line or edge the rectangle grows from or shrinks to.
void ZoomAnchor(int32_t sub, int32_t out[4]) {
  const WipeParams& p = P();
  // The spans are read from the work data, so ZoomSpans has to run first.
  const int32_t sx = W().spanX, sy = W().spanY, r = p.dx1 + p.width - 1, b = p.dy1 + p.height - 1;
  int32_t a[4];
  switch (sub) {
    case 0:
      // Columns 0 to 639 give sx = 320 and a centre from 319 to 320. An odd width leaves three
      // columns: 0 to 4 gives sx = 2 and a centre from 1 to 3.
      a[0] = p.dx1 + sx - 1, a[1] = p.dy1 + sy - 1, a[2] = p.dx2 - sx + 1, a[3] = p.dy2 - sy + 1;
      break;
    case 1:
      a[0] = a[2] = p.dx1, a[1] = a[3] = p.dy1;
      break;
    case 2:
      a[0] = a[2] = r, a[1] = a[3] = p.dy1;
      break;
    case 3:
      a[0] = a[2] = p.dx1, a[1] = a[3] = b;
      break;
    case 4:
      a[0] = a[2] = r, a[1] = a[3] = b;
      break;
    case 5:
      a[0] = p.dx1, a[1] = p.dy1 + sy - 1, a[2] = p.dx2, a[3] = p.dy2 - sy + 1;
      break;
    case 6:
      a[0] = p.dx1 + sx - 1, a[1] = p.dy1, a[2] = p.dx2 - sx + 1, a[3] = p.dy2;
      break;
    case 7:
      a[0] = p.dx1, a[1] = p.dy1, a[2] = p.dx2, a[3] = p.dy1;
      break;
    case 8:
      a[0] = p.dx1, a[1] = p.dy2, a[2] = p.dx2, a[3] = p.dy2;
      break;
    case 9:
      a[0] = p.dx1, a[1] = p.dy1, a[2] = p.dx1, a[3] = p.dy2;
      break;
    default:
      a[0] = p.dx2, a[1] = p.dy1, a[2] = p.dx2, a[3] = p.dy2;
      break;
  }
  std::copy(a, a + 4, out);
}

// Also starts the second phase of effect 162, where it overwrites the shrunken rectangle with the
// anchor and aims at the whole destination again.
void ZoomGrow() {
  const WipeParams& p = P();
  WipeWork& w = W();
  ZoomAnchor(p.sub, w.cur);
  w.goal[0] = p.dx1, w.goal[1] = p.dy1, w.goal[2] = p.dx2, w.goal[3] = p.dy2;
}

void PrepareZoom() {
  const WipeParams& p = P();
  WipeWork& w = W();
  ZoomSpans(&w.spanX, &w.spanY);
  // Effect 162 shrinks and then grows, so each phase gets half of the time.
  w.edgeTime = p.effect == 162 ? p.time / 2 : p.time;
  w.saved[0] = p.dx1, w.saved[1] = p.dy1, w.saved[2] = p.dx2, w.saved[3] = p.dy2;
  if (p.effect == 160 || p.effect == 163) {
    ZoomGrow();
    w.level = 0;
    return;
  }
  // Shrinking: sub-kinds 5 and 6 move only their two edges toward the centre of sub-kind 0.
  std::copy(w.saved, w.saved + 4, w.cur);
  ZoomAnchor(p.sub == 5 || p.sub == 6 ? 0 : p.sub, w.goal);
  // Starting at 319 keeps the clamped opacity at 255 for the first 64 of 320 units; effect 161
  // starts fading at once.
  w.level = p.effect == 161 ? 255 : 319;
}

void ArmZoomEdges() {
  WipeWork& w = W();
  // Edges are stored as x1, y1, x2, y2, so even indexes take the horizontal span. All four are
  // armed, though WipeAdvanceFamily steps just those chosen by WipeZoomEdges.
  for (int32_t e = 0; e < 4; ++e)
    Arm(&w.edgeCounters[e], w.cur[e], w.goal[e], e % 2 == 0 ? w.spanX : w.spanY, w.edgeTime);
}

// ---- ripples, tiles, strips ----

bool RippleTwoPhase() { return P().effect == 170 || P().effect == 171; }

void PrepareRipple() {
  const WipeParams& p = P();
  WipeWork& w = W();
  // Values above the limit fall back to a middle size instead of the limit: 64 stays 64, but 65
  // becomes 16. The wave count below does the same with 32.
  w.stripSize = p.p1 <= 0 ? 1 : p.p1 > 64 ? 16 : p.p1;
  const int32_t waves = p.p2 <= 0 ? 1 : p.p2 > 64 ? 32 : p.p2;
  // Not positive means 800; other values are held between 300 and 5000.
  w.period = p.p3 <= 0 ? 800 : p.p3 <= 300 ? 300 : std::min(p.p3, 5000);
  const int32_t count = CeilDiv(p.sub == 0 ? p.width : p.height, w.stripSize);
  // Freeing first keeps an array of another length from being paired with the new count.
  WipeIntArrayFree(0);
  gWipeIntArrays[0].count = count;
  // The waves are spread evenly over the strips: 2 waves on 640 strips give 184320 / 640 = 288. A
  // picture without extent gives 0 instead of a division by zero.
  w.waveStep = count > 0 ? waves * 92160 / count : 0;
  const bool calming = p.effect == 170 || p.effect == 171 || p.effect == 195 || p.effect == 197;
  // ArmRipple moves the damping to the opposite end, so these starts and its targets have to be
  // changed together.
  w.damping = calming ? 4000 : 600;
  w.level = RippleTwoPhase() ? 511 : calming ? 383 : 0;
}

void ArmRipple() {
  const WipeParams& p = P();
  WipeWork& w = W();
  const int32_t d = p.time;
  // The angle wraps around for as long as the transition runs and takes no part in the end test;
  // the time counter decides that.
  Arm(&w.angleCounter, w.angle, 359, 360, w.period, kTmrWrap);
  if (RippleTwoPhase()) {
    Arm(&w.timeCounter, 0, d / 2, d / 2 + 1, d / 2);
    Arm(&w.dampingCounter, w.damping, 600, 3401, d / 2);
    Arm(&w.levelCounter, w.level, 0, 512, d / 2);
  } else if (p.effect == 194 || p.effect == 196) {
    Arm(&w.timeCounter, 0, d, d + 1, d);
    Arm(&w.dampingCounter, w.damping, 4000, 3401, d);
    // The picture is fully there after half the duration, while the wave goes on: 1001 ms gives a
    // fade of 501 ms.
    Arm(&w.levelCounter, w.level, 255, 256, d - d / 2);
  } else {
    Arm(&w.timeCounter, 0, d, d + 1, d);
    Arm(&w.dampingCounter, w.damping, 600, 3401, d);
    Arm(&w.levelCounter, w.level, 0, 384, d);
  }
}

void PrepareTiles() {
  const WipeParams& p = P();
  WipeWork& w = W();
  if (p.p1 == 0 && p.p2 == 0) {
    w.tileW = w.tileH = 16;
  } else {
    // Zero stays zero when the other side is given; negative values and 1 to 3 become 16, and
    // anything above 64 becomes 64.
    const auto side = [](int32_t v) { return v == 0 ? 0 : v < 4 ? 16 : std::min(v, 64); };
    w.tileW = side(p.p1);
    w.tileH = side(p.p2);
  }
  // Finds the smallest n for which three times the sum of squares 1 to n reaches the spread. A 640
  // by 480 picture has spread 163840, giving n = 55 (54 reaches 161865, 55 reaches 170940); with
  // p3 set the spread is 20480 and n = 27.
  int64_t spread = int64_t{std::max(p.width, p.height)} * 256;
  if (p.p3 != 0) spread /= 8;
  int64_t sum = 0;
  int32_t n = 0;
  while (3 * sum < spread) ++n, sum += int64_t{n} * n;
  w.tileSteps = n;
  const bool gather = p.effect == 190;
  // Effect 190 counts the steps down to 0 and 191 counts them up from 0. The level of 191 starts
  // at 510, so it stays at 255 or more for the first half.
  w.tileStep = gather ? n : 0;
  w.level = gather ? 0 : 510;
}

// The largest strip spread taken, so the travel and its span stay within int32.
constexpr int32_t kWipeMaxSpread = 1 << 24;

void PrepareStrips() {
  const WipeParams& p = P();
  WipeWork& w = W();
  w.stripSize = p.p1 <= 0 ? 1 : std::min(p.p1, 64);
  const bool columns = Vertical();
  int32_t length = columns ? p.height : p.width;
  // Columns run over the width and rows over the height; a partly filled last strip counts, so 650
  // pixels at size 64 give 11 strips.
  const int32_t n = CeilDiv(columns ? p.width : p.height, w.stripSize);
  WipeIntArrayAlloc(0, n);
  if (SplitStrips(p.effect)) length = (length + 1) / 2;
  // Without p2 the delays spread over four strip lengths; split strips have already had their
  // length halved, rounding up.
  const int32_t d = p.p2 <= 0 ? 4 * length : std::min(p.p2, kWipeMaxSpread);
  int32_t* delay = gWipeIntArrays[0].data;
  // If there is no array, the count of 0 skips the loops below, and the travel still runs its
  // course.
  const int32_t count = delay ? gWipeIntArrays[0].count : 0;
  if (p.p3 == 0) {
    // The cast to unsigned keeps the remainder from being negative, so the delays stay within 0 to
    // d - 1.
    const auto next = [] { return static_cast<uint32_t>(MathRandom(2)); };
    int32_t t = d > 0 ? int32_t(next() % uint32_t(d)) : 0;
    for (int32_t i = 0; i < count; ++i) {
      // Each delay follows the previous one by d / 6 up to almost two thirds of d, so neighbours
      // rarely start together: d = 1920 adds 320 to 1279. The sum stays below 2 * d, so one
      // subtraction brings it back into range.
      t += (d / 2 > 0 ? int32_t(next() % uint32_t(d / 2)) : 0) + d / 6;
      if (t >= d) t -= d;
      delay[i] = t;
    }
  } else {
    // Delays rise evenly, with eight fraction bits: d = 1920 and 40 strips give a step of 12288,
    // so 48 per strip and 1872 for the last. The 64-bit product is needed because d * 256 can
    // reach 2^32.
    const int64_t step = int64_t{d} * 256 / std::max(count, 1);
    const bool forward = p.sub == 0 || p.sub == 2;
    for (int32_t i = 0; i < count; ++i)
      delay[forward ? i : count - 1 - i] = int32_t((i * step) >> 8);
    if (p.p3 != 1 && count > 3) {
      // Interleaved: the odd-numbered strips run in the opposite order.
      const int32_t m = count & ~1;
      // With 8 strips this swaps 1 with 7 and 3 with 5; the even-numbered strips keep their
      // delays.
      for (int32_t k = 0; k < count / 4; ++k) std::swap(delay[1 + 2 * k], delay[m - 1 - 2 * k]);
    }
  }
  // Delays stay below d, so even the latest strip has its full length left to travel. Effects 230
  // to 234 start at that end and run back to 0.
  w.travelLength = d + length;
  w.travel = p.effect >= 230 && p.effect <= 234 ? w.travelLength : 0;
}

void ArmStrips() {
  WipeWork& w = W();
  const bool leaving = P().effect >= 230 && P().effect <= 234;
  Arm(&w.travelCounter, w.travel, leaving ? 0 : w.travelLength, w.travelLength + 1, P().time);
}

}  // namespace

int32_t WipeFamilyOf(int32_t effect) {
  switch (effect) {
    case 0:
    case 50:
      return kWipeCrossFade;
    case 1:
      return kWipeInstant;
    case 2:
      return kWipeHold;
    case 54:
    case 900:
    case 901:
      return kWipeMask;
    case 15:
    case 16:
    case 17:
    case 18:
    case 20:
    case 21:
      return kWipeSlide;
    case 170:
    case 171:
      return kWipeRipple;
    case 190:
    case 191:
      return kWipeTiles;
    default:
      break;
  }
  // The single numbers above and the ranges below share no number with the mask table, so the
  // order of these tests does not change the result.
  if (FindMaskEffect(effect)) return kWipeMask;
  if (effect >= 34 && effect <= 39) return kWipeHalves;
  if (effect >= 112 && effect <= 119) return kWipeQuarters;
  if (effect >= 160 && effect <= 164) return kWipeZoom;
  if (effect >= 185 && effect <= 187) return kWipeMosaic;
  if (effect >= 194 && effect <= 197) return kWipeRipple;
  // Accepts 200 to 204, 220 to 224, 230 to 234 and 240 to 244; the 210s are left out.
  if (effect >= 200 && effect <= 244 && effect % 10 <= 4 && effect / 10 != 21) return kWipeStrips;
  return kWipeUndefined;
}

// Bit e stands for edge e in the order x1, y1, x2, y2: 0xA selects the two horizontal edges, 0x5
// the two vertical ones. Stepping and the end test both use this, so they agree on which edges
// count.
int32_t WipeZoomEdges(int32_t sub) {
  if (sub >= 0 && sub <= 4) return 0xF;
  if (sub == 5 || sub == 7 || sub == 8) return 0xA;
  return 0x5;
}

void WipePrepareFamily() {
  WipeWork& w = W();
  w.family = WipeFamilyOf(P().effect);
  switch (w.family) {
    case kWipeCrossFade:
    case kWipeUndefined:
      w.level = 0;
      break;
    case kWipeMask:
      PrepareMask();
      break;
    case kWipeSlide:
      PrepareSlide();
      break;
    case kWipeHalves:
      PrepareHalves();
      break;
    case kWipeQuarters:
      PrepareQuarters();
      break;
    case kWipeZoom:
      PrepareZoom();
      break;
    case kWipeMosaic:
      w.mosaicLevel = P().effect == 185 ? 180 : 90;
      // Effect 186 begins at 319, which keeps the old picture opaque at first; 187 has a fixed 255
      // and no level counter.
      w.level = P().effect == 185 ? 0 : P().effect == 186 ? 319 : 255;
      break;
    case kWipeRipple:
      PrepareRipple();
      break;
    case kWipeTiles:
      PrepareTiles();
      break;
    case kWipeStrips:
      PrepareStrips();
      break;
    default:  // instant and hold: nothing moves before the armed frame
      break;
  }
}

void WipeStartFamilyTimers() {
  const WipeParams& p = P();
  WipeWork& w = W();
  const int32_t d = p.time;
  switch (w.family) {
    case kWipeCrossFade:
      Arm(&w.levelCounter, w.level, 255, 256, d);
      break;
    case kWipeUndefined:
      // Undefined numbers fade over a fixed time, whatever duration was asked for.
      Arm(&w.levelCounter, w.level, 255, 256, kWipeUndefinedMs);
      break;
    case kWipeHold:
      Arm(&w.timeCounter, 0, d, d + 1, d);
      break;
    case kWipeMask:
      Arm(&w.maskCounter, w.maskLevel, w.maskTarget, w.maskSpan, d);
      break;
    case kWipeSlide:
      // Both axes are armed, but the resting one merely goes from 0 to 0.
      Arm(&w.offsetYCounter, w.offsetY, 0, w.spanY, d);
      Arm(&w.offsetXCounter, w.offsetX, 0, w.spanX, d);
      break;
    case kWipeHalves:
      Arm(&w.halfY1Counter, w.halfY1, w.halfTarget1, w.spanY, d);
      Arm(&w.halfX1Counter, w.halfX1, w.halfTarget1, w.spanX, d);
      Arm(&w.halfY2Counter, w.halfY2, w.halfTarget2, w.spanY, d);
      Arm(&w.halfX2Counter, w.halfX2, w.halfTarget2, w.spanX, d);
      break;
    case kWipeQuarters:
      for (WipeQuarter& q : w.quarters) Arm(&q.counter, q.offset, q.target, q.span, d);
      break;
    case kWipeZoom:
      ArmZoomEdges();
      if (p.effect == 160 || p.effect == 163)
        Arm(&w.levelCounter, w.level, 255, 256, p.effect == 160 ? d : d - d / 4);
      else
        Arm(&w.levelCounter, w.level, 0, w.level + 1, d);
      break;
    case kWipeMosaic:
      if (p.effect == 185) {
        Arm(&w.mosaicCounter, w.mosaicLevel, 90, 91, d);
        Arm(&w.levelCounter, w.level, 255, 256, d);
      } else if (p.effect == 186) {
        Arm(&w.mosaicCounter, w.mosaicLevel, 180, 91, d);
        Arm(&w.levelCounter, w.level, 0, 320, d);
      } else {
        // The other half of the duration belongs to the second phase, armed in WipeFamilyEnded.
        Arm(&w.mosaicCounter, w.mosaicLevel, 180, 91, d / 2);
      }
      break;
    case kWipeRipple:
      ArmRipple();
      break;
    case kWipeTiles:
      if (p.effect == 190) {
        Arm(&w.tileCounter, w.tileStep, 0, w.tileSteps + 1, d);
        Arm(&w.levelCounter, w.level, 255, 256, d / 2);
      } else {
        Arm(&w.tileCounter, w.tileStep, w.tileSteps, w.tileSteps + 1, d);
        Arm(&w.levelCounter, w.level, 0, 511, d);
      }
      break;
    case kWipeStrips:
      ArmStrips();
      break;
    default:  // instant: no counter
      break;
  }
}

void WipeAdvanceFamily() {
  const WipeParams& p = P();
  WipeWork& w = W();
  switch (w.family) {
    case kWipeCrossFade:
    case kWipeUndefined:
      Step(&w.levelCounter, &w.level);
      break;
    case kWipeHold:
      Step(&w.timeCounter, &w.timeValue);
      break;
    case kWipeMask:
      Step(&w.maskCounter, &w.maskLevel);
      break;
    case kWipeSlide:
      // Just the moving axis is stepped, the same one that the end test looks at.
      if (Vertical())
        Step(&w.offsetYCounter, &w.offsetY);
      else
        Step(&w.offsetXCounter, &w.offsetX);
      break;
    case kWipeHalves:
      if (p.sub != 0) {
        Step(&w.halfX1Counter, &w.halfX1);
        Step(&w.halfX2Counter, &w.halfX2);
      } else {
        Step(&w.halfY1Counter, &w.halfY1);
        Step(&w.halfY2Counter, &w.halfY2);
      }
      break;
    case kWipeQuarters:
      for (WipeQuarter& q : w.quarters) Step(&q.counter, &q.offset);
      break;
    case kWipeZoom: {
      Step(&w.levelCounter, &w.level);
      const int32_t edges = WipeZoomEdges(p.sub);
      for (int32_t e = 0; e < 4; ++e)
        if (edges & (1 << e)) Step(&w.edgeCounters[e], &w.cur[e]);
      break;
    }
    case kWipeMosaic:
      Step(&w.mosaicCounter, &w.mosaicLevel);
      if (p.effect != 187) Step(&w.levelCounter, &w.level);
      break;
    case kWipeRipple:
      Step(&w.timeCounter, &w.timeValue);
      Step(&w.angleCounter, &w.angle);
      Step(&w.dampingCounter, &w.damping);
      Step(&w.levelCounter, &w.level);
      break;
    case kWipeTiles:
      Step(&w.tileCounter, &w.tileStep);
      Step(&w.levelCounter, &w.level);
      break;
    case kWipeStrips:
      Step(&w.travelCounter, &w.travel);
      break;
    default:
      break;
  }
}

// Returns 1 at the end, but is more than a query: for effects 162, 170, 171 and 187 the first
// arrival sets phase to 1, arms new counters and returns 0. It belongs after WipeAdvanceFamily, so
// that it judges the counters just stepped.
int32_t WipeFamilyEnded() {
  const WipeParams& p = P();
  WipeWork& w = W();
  const int32_t d = p.time;
  switch (w.family) {
    case kWipeCrossFade:
    case kWipeUndefined:
      return AtTarget(w.levelCounter);
    case kWipeInstant:
      return 1;
    case kWipeHold:
      return AtTarget(w.timeCounter);
    case kWipeMask:
      return AtTarget(w.maskCounter);
    case kWipeSlide:
      return AtTarget(Vertical() ? w.offsetYCounter : w.offsetXCounter);
    case kWipeHalves:
      return p.sub != 0 ? AtTarget(w.halfX1Counter) || AtTarget(w.halfX2Counter)
                        : AtTarget(w.halfY1Counter) || AtTarget(w.halfY2Counter);
    case kWipeQuarters:
      // The first part to arrive ends the transition; the finished picture then replaces any
      // remaining offset of the others.
      return std::any_of(std::begin(w.quarters), std::end(w.quarters),
                         [](const WipeQuarter& q) { return AtTarget(q.counter); });
    case kWipeZoom: {
      const int32_t edges = WipeZoomEdges(p.sub);
      // Every selected edge has to arrive, since some have no distance to go: with sub-kind 1 the
      // left edge already lies on its target, and testing for any edge would end the zoom at once.
      for (int32_t e = 0; e < 4; ++e)
        if ((edges & (1 << e)) && !AtTarget(w.edgeCounters[e])) return 0;
      if (p.effect != 162 || w.phase == 1) return 1;
      // Second phase: the new picture grows from the anchor back to the whole rectangle.
      w.phase = 1;
      ZoomGrow();
      w.edgeTime = d / 2;
      ArmZoomEdges();
      w.level = 0;
      Arm(&w.levelCounter, 0, 255, 256, d - d / 4);
      return 0;
    }
    case kWipeMosaic:
      if (!AtTarget(w.mosaicCounter)) return 0;
      if (p.effect != 187 || w.phase == 1) return 1;
      w.phase = 1;
      w.mosaicLevel = 200;
      // The new picture starts coarser than the 180 at which the old one stopped, and runs down to
      // 70.
      Arm(&w.mosaicCounter, 200, 70, 131, d / 2);
      return 0;
    case kWipeRipple: {
      if (!AtTarget(w.timeCounter)) return 0;
      if (!RippleTwoPhase() || w.phase == 1) return 1;
      // Second phase: the new picture sways in from black while the wave calms down.
      const int32_t t = d / 2, a = w.damping, v = w.level;
      w.phase = 1;
      w.timeValue = 0;
      Arm(&w.timeCounter, 0, t, t + 1, t);
      Arm(&w.dampingCounter, a, 4000, 4001 - a, t);
      Arm(&w.levelCounter, v, 255, 256 - v, t);
      return 0;
    }
    case kWipeTiles:
      return AtTarget(w.tileCounter);
    case kWipeStrips:
      return AtTarget(w.travelCounter);
    default:
      // A family without a case counts as ended, so it can't keep the transition running forever.
      return 1;
  }
}
