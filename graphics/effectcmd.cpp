/*
 * Turns script commands into drawing on bank 0 or between banks. Each handler picks an argument
 * form from gCmdOverload, reads its rectangles, banks, colours and times, and stops before drawing
 * if a bank is refused or a clipped rectangle lies off the screen. Immediate commands draw a stack
 * entry and push that same entry. Timed ones fill a global effect record stamped with gGameClock
 * and start a process with ProcSet; those that need the former pixels save them in kBankEffectWork
 * before painting over them. The effect records and that work bank are shared state, so the order
 * save, paint, start matters.
 */
#include "graphics/effectcmd.h"

#include <algorithm>

#include "core/config/window.h"
#include "core/services/math.h"
#include "core/window/pacing.h"
#include "graphics/bank.h"
#include "graphics/draw.h"
#include "graphics/grpcmd.h"
#include "graphics/grpstack.h"
#include "graphics/picturecmd.h"
#include "graphics/timedfx.h"
#include "state/cmdargs.h"
#include "state/proc.h"

namespace {

// The duration of a delayed copy or flash whose overload carries no time argument (overloads 0 and
// 2).
constexpr int32_t kDefaultPhaseMs = 100;

// Adds in 64 bits, so two 32-bit values cannot overflow before MathSat32 narrows the result.
// Callers negate as int64_t for the same reason: the lowest int32_t has no 32-bit negative.
int32_t Sum(int64_t a, int64_t b) { return MathSat32(a + b); }

// Both corners are inclusive, so a width is x2 - x1 + 1. The corners may come in any order until
// Ordered has run.
struct Rect {
  int32_t x1, y1, x2, y2;
};

// Four arguments from i on as corners, converted for RECT twins.
Rect ReadRect(int32_t i) {
  Rect r{ScriptArgInt(i), ScriptArgInt(i + 1), ScriptArgInt(i + 2), ScriptArgInt(i + 3)};
  GrpRectFromSize(&r.x1, &r.y1, &r.x2, &r.y2);
  return r;
}

// Each axis is swapped on its own: (300, 10, 100, 50) becomes (100, 10, 300, 50). The stretch
// commands do not call this and pass their corners on in the script's order.
Rect Ordered(Rect r) {
  if (r.x1 > r.x2) std::swap(r.x1, r.x2);
  if (r.y1 > r.y2) std::swap(r.y1, r.y2);
  return r;
}

Rect ScreenRect() {
  Rect r;
  BankRect(kBankScreen, &r.x1, &r.y1, &r.x2, &r.y2, nullptr, nullptr);
  return r;
}

// The ordered rectangle within bank 0: the effects that keep the former pixels in bank 16 put
// them back at the rectangle's corner, so it must start on the bank. False when none of it is.
bool OnScreen(Rect* r) {
  *r = Ordered(*r);
  // The clip changes the caller's rectangle in place. On a screen starting at 0, a rectangle from
  // x -10 to 50 becomes 0 to 50, and the effect then works with the smaller one.
  const Rect s = ScreenRect();
  return MathRectClip(s.x1, s.y1, s.x2, s.y2, &r->x1, &r->y1, &r->x2, &r->y2) != 0;
}

// The colour of a colour-table number, clamped to the table.
void TableColour(int32_t n, int32_t* red, int32_t* green, int32_t* blue) {
  // A negative number takes the first entry and one past the end takes the last, so the script's
  // value never indexes outside the table.
  const ColorTableEntry& c = gColorTable[std::clamp(n, 0, kColorTableSize - 1)];
  *red = c.r;
  *green = c.g;
  *blue = c.b;
}

// Halts on an overload without an argument form: its argument list cannot be read.
bool Unknown() {
  gCmdUnhandled = 1;
  return false;
}

// The 404 and 405 forms: an optional rectangle, a colour, a count for 405, an optional time.
struct ColourForm {
  // Holds the rectangle as read; the callers clip it with OnScreen before use. The count is 0 for
  // the uncounted form.
  Rect rect;
  int32_t red, green, blue, count, duration;
};

// Overloads 2 and 3 start with a rectangle, and the odd ones end with a time. Counted overload 3
// thus has nine arguments: 0 to 3 the rectangle, 4 to 6 the colour, 7 the count, 8 the time. On
// false, nothing in f has been set.
bool ReadColourForm(ScriptState* state, bool counted, ColourForm* f) {
  static const char* const kPlain[] = {"$$$", "$$$$", "$$$$$$$", "$$$$$$$$"};
  static const char* const kCounted[] = {"$$$$", "$$$$$", "$$$$$$$$", "$$$$$$$$$"};
  // This must precede the table lookup, because the overload is used directly as its index.
  if (gCmdOverload < 0 || gCmdOverload > 3) return Unknown();
  ScriptReadCmdArgs(state, (counted ? kCounted : kPlain)[gCmdOverload]);
  const bool rect = gCmdOverload >= 2, timed = gCmdOverload % 2 == 1;
  int32_t at = 0;
  f->rect = rect ? ReadRect(0) : ScreenRect();
  if (rect) at = 4;
  f->red = ScriptArgInt(at++);
  f->green = ScriptArgInt(at++);
  f->blue = ScriptArgInt(at++);
  f->count = counted ? ScriptArgInt(at++) : 0;
  f->duration = timed ? ScriptArgMs(at) : kDefaultPhaseMs;
  return true;
}

void PaintScreen(const Rect& r, int32_t red, int32_t green, int32_t blue) {
  BankFillRect(kBankScreen, r.x1, r.y1, r.x2, r.y2, red, green, blue);
}

// Call it before PaintScreen on the same rectangle; afterwards the work bank would receive the
// flat colour instead of the former picture.
void KeepScreenRect(const Rect& r) {
  BankCutOut(kBankEffectWork, kBankScreen, r.x1, r.y1, r.x2, r.y2, 1);
}

// A source rectangle moving from one place of its bank to another, shown in a fixed rectangle of
// bank 0 by the given step; the stack keeps the move's last frame.
void StartMove(GrpMoveParams* move, int32_t step, const Rect& from, const Rect& to, int32_t src,
               const Rect& d, int32_t duration) {
  *move = GrpMoveParams{.sx1From = from.x1,
                        .sx1To = to.x1,
                        .sy1From = from.y1,
                        .sy1To = to.y1,
                        .sx2From = from.x2,
                        .sx2To = to.x2,
                        .sy2From = from.y2,
                        .sy2To = to.y2,
                        .srcBank = src,
                        .dx1From = d.x1,
                        .dx1To = d.x1,
                        .dy1From = d.y1,
                        .dy1To = d.y1,
                        .dx2From = d.x2,
                        .dx2To = d.x2,
                        .dy2From = d.y2,
                        .dy2To = d.y2,
                        .dstBank = kBankScreen,
                        .duration = duration,
                        .start = gGameClock};
  ProcSet(step, nullptr);
  GrpStkEntry e = GrpStkNewEntry(gCmdOpcode);
  e.srcBank = src;
  // The entry takes the end position of the source, not its start, so it describes the picture
  // after the move although the process has only just been started.
  e.sx1 = to.x1, e.sy1 = to.y1, e.sx2 = to.x2, e.sy2 = to.y2;
  e.dstBank = kBankScreen;
  e.dx1 = d.x1, e.dy1 = d.y1, e.dx2 = d.x2, e.dy2 = d.y2;
  GrpStkPush(e);
}

// BOXSHIFT and BOXSLIDE: two rectangles, the source bank, the direction and the time.
bool ReadShift(ScriptState* state, GrpShiftParams* p) {
  // Arguments 0 to 3 are the source, 4 its bank, 5 to 8 the destination, 9 the direction and 10
  // the time.
  ScriptReadCmdArgs(state, "$$$$$$$$$$$");
  const Rect s = Ordered(ReadRect(0)), d = Ordered(ReadRect(5));
  *p = GrpShiftParams{.sx1 = s.x1,
                      .sy1 = s.y1,
                      .sx2 = s.x2,
                      .sy2 = s.y2,
                      .srcBank = ScriptArgInt(4),
                      .dx1 = d.x1,
                      .dy1 = d.y1,
                      .dx2 = d.x2,
                      .dy2 = d.y2,
                      .dstBank = kBankScreen,
                      .duration = ScriptArgMs(10),
                      .start = gGameClock,
                      .direction = ScriptArgInt(9),
                      .tmpBank = kBankEffectWork};
  // The bank is checked after p is filled, but p is the caller's local, so a refused bank leaves
  // the global effect record untouched.
  return ScriptBank(p->srcBank);
}

// The entry of a shift or slide: the new picture's copy in the effect's last frame.
GrpStkEntry ShiftEntry(const GrpShiftParams& p) {
  GrpStkEntry e = GrpStkNewEntry(gCmdOpcode);
  e.srcBank = p.srcBank;
  e.dstBank = kBankScreen;
  e.direction = p.direction;
  // Stays unused if GrpShiftNewPart returns false; the entry then keeps its initial coordinates.
  // The distances passed are the full inclusive size: a source from x 100 to 299 gives 299 + 1 -
  // 100 = 200.
  GrpShiftPart part;
  // By the end the whole source has entered.
  if (GrpShiftNewPart(p, Sum(p.sx2, 1 - int64_t{p.sx1}), Sum(p.sy2, 1 - int64_t{p.sy1}), &part)) {
    e.sx1 = part.x1, e.sy1 = part.y1, e.sx2 = part.x2, e.sy2 = part.y2;
    e.dx1 = part.x, e.dy1 = part.y;
  }
  return e;
}

}  // namespace

void GrpCmdXchg(ScriptContext*, ScriptState* state) {
  GrpStkEntry e = GrpStkNewEntry(gCmdOpcode);
  if (gCmdOverload == 0) {
    ScriptReadCmdArgs(state, "$$");
    e.srcBank = ScriptArgInt(0);
    e.dstBank = ScriptArgInt(1);
    // The short form exchanges the whole area of the source bank, and the same call also supplies
    // the destination point.
    BankRect(e.srcBank, &e.sx1, &e.sy1, &e.sx2, &e.sy2, &e.dx1, &e.dy1);
  } else if (gCmdOverload == 1) {
    ScriptReadCmdArgs(state, "$$$$$$$$");
    const Rect r = ReadRect(0);
    e.sx1 = r.x1, e.sy1 = r.y1, e.sx2 = r.x2, e.sy2 = r.y2;
    e.srcBank = ScriptArgInt(4);
    e.dx1 = ScriptArgInt(5);
    e.dy1 = ScriptArgInt(6);
    e.dstBank = ScriptArgInt(7);
  } else {
    Unknown();
    return;
  }
  // Both banks must pass before anything is drawn or pushed, so a refused command leaves no entry
  // behind.
  if (!ScriptBank(e.srcBank) || !ScriptBank(e.dstBank)) return;
  GrpStkDrawEntry(e);
  GrpStkPush(e);
}

void GrpCmdStretch(ScriptContext*, ScriptState* state) {
  if (gCmdOverload != 0 && gCmdOverload != 1) {
    Unknown();
    return;
  }
  ScriptReadCmdArgs(state, gCmdOverload == 0 ? "$$$$$$$$$$" : "$$$$$$$$$$$");
  GrpStkEntry e = GrpStkNewEntry(gCmdOpcode);
  const Rect s = ReadRect(0), d = ReadRect(5);
  e.sx1 = s.x1, e.sy1 = s.y1, e.sx2 = s.x2, e.sy2 = s.y2;
  e.srcBank = ScriptArgInt(4);
  e.dx1 = d.x1, e.dy1 = d.y1, e.dx2 = d.x2, e.dy2 = d.y2;
  e.dstBank = ScriptArgInt(9);
  // Overload 0 has no opacity argument and keeps the value set by GrpStkNewEntry.
  if (gCmdOverload == 1) e.opacity = ScriptArgInt(10);
  e.copyKind = GrpCmdBaseKind(gCmdOpcode) == kGrpStkBoxStretchMask ? 1 : 0;  // the source's alpha
  if (!ScriptBank(e.srcBank) || !ScriptBank(e.dstBank)) return;
  GrpStkDrawEntry(e);
  GrpStkPush(e);
}

// Arguments 0 to 3 are the source at the start, 4 to 7 at the end, 8 its bank, 9 to 12 the fixed
// destination and 13 the time. Differing source sizes make the picture zoom while it moves.
void GrpCmdStretchMove(ScriptContext*, ScriptState* state) {
  ScriptReadCmdArgs(state, "$$$$$$$$$$$$$$");
  const Rect a = ReadRect(0), b = ReadRect(4), d = ReadRect(9);
  const int32_t src = ScriptArgInt(8);
  if (!ScriptBank(src)) return;
  StartMove(&gGrpStretchMove, ProcGrpStretchMove, a, b, src, d, ScriptArgMs(13));
}

void GrpCmdFade(ScriptContext*, ScriptState* state) {
  static const char* const kForms[] = {"$",     "$$",     "$$$",     "$$$$",
                                       "$$$$$", "$$$$$$", "$$$$$$$", "$$$$$$$$"};
  if (gCmdOverload < 0 || gCmdOverload > 7) {
    Unknown();
    return;
  }
  ScriptReadCmdArgs(state, kForms[gCmdOverload]);
  // The overload works as three bits: 4 adds a rectangle, 2 replaces the table number with red,
  // green and blue, 1 adds a time. Overload 5 is therefore a rectangle, a table number and a time,
  // six arguments.
  const bool rect = gCmdOverload >= 4, rgb = gCmdOverload % 4 >= 2, timed = gCmdOverload % 2;
  int32_t at = rect ? 4 : 0;
  Rect r = rect ? ReadRect(0) : ScreenRect();
  int32_t red, green, blue;
  if (rgb) {
    red = ScriptArgInt(at++);
    green = ScriptArgInt(at++);
    blue = ScriptArgInt(at++);
  } else {
    TableColour(ScriptArgInt(at++), &red, &green, &blue);
  }
  const int32_t duration = timed ? ScriptArgMs(at) : 0;
  if (!OnScreen(&r)) return;
  // A missing, zero or negative time paints the final colour at once. Otherwise the former pixels
  // are kept for the process to fade from.
  if (duration > 0) {
    // The values are positional and nearly all plain integers, so a swapped pair, such as the two
    // banks, would still compile.
    gGrpFade = GrpFadeParams{
        r.x1,     r.y1,      r.x2, r.y2, red, green, blue, kBankScreen, kBankEffectWork,
        duration, gGameClock};
    KeepScreenRect(r);
    ProcSet(ProcGrpFade, nullptr);
  } else {
    PaintScreen(r, red, green, blue);
  }
  // Both branches push the same entry, the rectangle filled with the final colour, because that is
  // how either one ends.
  GrpStkEntry e = GrpStkNewEntry(gCmdOpcode);
  e.dstBank = kBankScreen;
  e.dx1 = r.x1, e.dy1 = r.y1, e.dx2 = r.x2, e.dy2 = r.y2;
  e.red = red, e.green = green, e.blue = blue;
  e.copyKind = 1;  // filled
  GrpStkPush(e);
}

// The colour covers the rectangle while the former pixels wait in the work bank. They come back at
// the end, so no stack entry is pushed.
void GrpCmdDelayCopy(ScriptContext*, ScriptState* state) {
  ColourForm f;
  if (!ReadColourForm(state, false, &f) || !OnScreen(&f.rect)) return;
  const Rect& r = f.rect;
  gGrpDelayCopy = GrpFadeParams{
      r.x1,       r.y1,      r.x2, r.y2, f.red, f.green, f.blue, kBankScreen, kBankEffectWork,
      f.duration, gGameClock};
  KeepScreenRect(r);
  PaintScreen(r, f.red, f.green, f.blue);
  ProcSet(ProcGrpDelayCopy, nullptr);
}

// The first flash is painted here, before the process starts, so its first phase begins with the
// colour already on the screen. As with the delayed copy, nothing is pushed.
void GrpCmdFlash(ScriptContext*, ScriptState* state) {
  ColourForm f;
  if (!ReadColourForm(state, true, &f) || !OnScreen(&f.rect)) return;
  const Rect& r = f.rect;
  gGrpFlash = GrpFlashParams{.x1 = r.x1,
                             .y1 = r.y1,
                             .x2 = r.x2,
                             .y2 = r.y2,
                             .red = f.red,
                             .green = f.green,
                             .blue = f.blue,
                             // Shown max(n, 1) times, so the count the process lowers never
                             // wraps.
                             .flashesLeft = std::max(f.count, 1),
                             .dstBank = kBankScreen,
                             .tmpBank = kBankEffectWork,
                             .phaseDuration = f.duration,
                             .phaseStart = gGameClock,
                             .phaseFlag = 0};
  KeepScreenRect(r);
  PaintScreen(r, f.red, f.green, f.blue);
  ProcSet(ProcGrpFlash, nullptr);
}

void GrpCmdScroll(ScriptContext*, ScriptState* state) {
  ScriptReadCmdArgs(state, "$$$$$$$$$$");
  // Only the destination is a rectangle; the first four arguments are two points.
  const Rect d = Ordered(ReadRect(5));
  const int32_t src = ScriptArgInt(4);
  if (!ScriptBank(src)) return;
  const int32_t fromX = ScriptArgInt(0), fromY = ScriptArgInt(1);
  const int32_t toX = ScriptArgInt(2), toY = ScriptArgInt(3);
  // These are corner differences, one less than the size, so that adding them gives inclusive
  // corners. A destination from x 100 to 299 gives w = 199, and a start at 50 ends at 249: both
  // are 200 wide and nothing is scaled.
  const int32_t w = Sum(d.x2, -int64_t{d.x1}), h = Sum(d.y2, -int64_t{d.y1});
  const Rect from{fromX, fromY, Sum(fromX, w), Sum(fromY, h)};
  const Rect to{toX, toY, Sum(toX, w), Sum(toY, h)};
  StartMove(&gGrpScroll, ProcGrpScroll, from, to, src, d, ScriptArgMs(9));
}

void GrpCmdShift(ScriptContext*, ScriptState* state) {
  GrpShiftParams p;
  if (!ReadShift(state, &p)) return;
  Rect d{p.dx1, p.dy1, p.dx2, p.dy2};
  if (!OnScreen(&d)) return;
  // The clipped destination must be written back before p is copied to gGrpShift and before
  // ShiftEntry computes the last frame, or these would disagree with the saved pixels.
  p.dx1 = d.x1, p.dy1 = d.y1, p.dx2 = d.x2, p.dy2 = d.y2;
  gGrpShift = p;
  KeepScreenRect(d);
  ProcSet(ProcGrpShift, nullptr);
  GrpStkEntry e = ShiftEntry(p);
  // Unlike a slide's entry, a shift's also records the clipped destination rectangle.
  e.s2x1 = d.x1, e.s2y1 = d.y1, e.s2x2 = d.x2, e.s2y2 = d.y2;
  GrpStkPush(e);
}

void GrpCmdSlide(ScriptContext*, ScriptState* state) {
  GrpShiftParams p;
  if (!ReadShift(state, &p)) return;
  // A slide keeps no former pixels, so it names no temporary bank, and its destination is passed
  // on without being clipped here.
  p.tmpBank = -1;
  gGrpSlide = p;
  ProcSet(ProcGrpSlide, nullptr);
  GrpStkPush(ShiftEntry(p));
}
