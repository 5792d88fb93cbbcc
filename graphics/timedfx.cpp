/*
 * Animates the timed effects from the game clock: a handler reads its global record, works out how
 * far the time has run, draws the matching state and pops itself at the end. Shift and slide share
 * DrawNewPart, which gets its rectangles from GrpShiftNewPart; fade, delayed copy and flash put
 * saved pixels back through Restore. A record must be filled, with the old pixels in any temporary
 * bank it uses, before its handler first runs.
 */
#include "graphics/timedfx.h"

#include <algorithm>
#include <cstdlib>

#include "core/config/graphics.h"
#include "core/services/math.h"
#include "core/window/display.h"
#include "core/window/pacing.h"
#include "graphics/bank.h"
#include "graphics/draw.h"
#include "state/proc.h"

GrpMoveParams gGrpStretchMove;
GrpMoveParams gGrpScroll;
GrpFadeParams gGrpFade;
GrpFadeParams gGrpDelayCopy;
GrpFlashParams gGrpFlash;
GrpShiftParams gGrpShift;
GrpShiftParams gGrpSlide;
GrpShakeState gShakeState;

namespace {

// The value between from and to at the effect's elapsed time.
struct Clock {
  int32_t start, duration, now;
  int32_t operator()(int32_t from, int32_t to) const {
    return MathLerpTime(start, now, duration, from, to);
  }
  // Uses the same interpolation as the drawing, so the last picture drawn is the one at the
  // target: 400 of 1000 ms gives 400, not yet 1000.
  bool Ended() const { return (*this)(0, duration) == duration; }
};

Clock Now(int32_t start, int32_t duration) { return Clock{start, duration, gGameClock}; }

// The temporary bank's picture back at (x, y) of the destination, opaque, optionally tinted.
void Restore(int32_t tmpBank, int32_t w, int32_t h, int32_t dstBank, int32_t x, int32_t y,
             int32_t red = 0, int32_t green = 0, int32_t blue = 0, int32_t tintLevel = 0) {
  BankComposeRect(BankComposeArgs{.x1 = 0,
                                  .y1 = 0,
                                  .x2 = w - 1,
                                  .y2 = h - 1,
                                  .srcBank = tmpBank,
                                  .x = x,
                                  .y = y,
                                  .dstBank = dstBank,
                                  .tintR = red,
                                  .tintG = green,
                                  .tintB = blue,
                                  .tintLevel = tintLevel});
}

// Length of an inclusive span in either order: 10 to 19 and 19 to 10 both give 10. The 64-bit
// difference cannot overflow.
int32_t Extent(int32_t a, int32_t b) { return MathSat32(std::abs(int64_t{b} - a) + 1); }

// Draws the new picture's part for the elapsed time; gives kx and ky.
void DrawNewPart(const GrpShiftParams& p, const Clock& at, int32_t* kx, int32_t* ky) {
  *kx = at(0, Extent(p.sx1, p.sx2));
  *ky = at(0, Extent(p.sy1, p.sy2));
  GrpShiftPart part;
  if (GrpShiftNewPart(p, *kx, *ky, &part))
    BankCopyRect(p.srcBank, part.x1, part.y1, part.x2, part.y2, p.dstBank, part.x, part.y);
}

}  // namespace

bool GrpShiftNewPart(const GrpShiftParams& p, int32_t kx, int32_t ky, GrpShiftPart* part) {
  const int64_t ws = Extent(p.sx1, p.sx2), hs = Extent(p.sy1, p.sy2);
  const int64_t wd = Extent(p.dx1, p.dx2), hd = Extent(p.dy1, p.dy2);
  // What can show is limited by what has entered, the destination and the source. Both must be
  // positive, so a vertical move also waits for its first column.
  const int64_t f = std::min({wd, int64_t{kx}, ws}), g = std::min({hd, int64_t{ky}, hs});
  if (f <= 0 || g <= 0) return false;
  const int64_t sx1 = p.sx1, sy1 = p.sy1, sx2 = p.sx2, sy2 = p.sy2, dx1 = p.dx1, dy1 = p.dy1;
  int64_t r[6];
  switch (p.direction) {
    case 0:
      // With source rows 0 to 99, ky 30 and a destination 100 high, rows 70 to 99 land at dy1: the
      // picture's lower edge comes in first.
      r[0] = sx1, r[1] = sy2 - ky + 1, r[2] = sx1 + wd - 1, r[3] = sy2 - ky + g;
      r[4] = dx1, r[5] = dy1;
      break;
    case 1:
      r[0] = sx1, r[1] = sy1 + ky - g, r[2] = sx1 + wd - 1, r[3] = sy1 + ky - 1;
      r[4] = dx1, r[5] = dy1 + hd - g;
      break;
    case 2:
      r[0] = sx2 - kx + 1, r[1] = sy1, r[2] = sx2 - kx + f, r[3] = sy1 + hd - 1;
      r[4] = dx1, r[5] = dy1;
      break;
    default:
      r[0] = sx1 + kx - f, r[1] = sy1, r[2] = sx1 + kx - 1, r[3] = sy1 + hd - 1;
      r[4] = dx1 + wd - f, r[5] = dy1;
      break;
  }
  *part = {MathSat32(r[0]), MathSat32(r[1]), MathSat32(r[2]),
           MathSat32(r[3]), MathSat32(r[4]), MathSat32(r[5])};
  return true;
}

void GrpStretchMoveProc() {
  const GrpMoveParams& p = gGrpStretchMove;
  const Clock at = Now(p.start, p.duration);
  const bool ended = at.Ended();
  BankStretch(at(p.sx1From, p.sx1To), at(p.sy1From, p.sy1To), at(p.sx2From, p.sx2To),
              at(p.sy2From, p.sy2To), p.srcBank, at(p.dx1From, p.dx1To), at(p.dy1From, p.dy1To),
              at(p.dx2From, p.dx2To), at(p.dy2From, p.dy2To), p.dstBank, 255, 0);
  if (ended) ProcPop();
}

void GrpFadeProc() {
  const GrpFadeParams& p = gGrpFade;
  const Clock at = Now(p.start, p.duration);
  const bool ended = at.Ended();
  // Each call tints the saved pixels afresh, not the last result, so the tint does not build up.
  Restore(p.tmpBank, p.x2 - p.x1 + 1, p.y2 - p.y1 + 1, p.dstBank, p.x1, p.y1, p.red, p.green,
          p.blue, at(0, 255));
  if (!ended) return;
  BankFree(p.tmpBank);
  ProcPop();
}

void GrpDelayCopyProc() {
  const GrpFadeParams& p = gGrpDelayCopy;
  if (!Now(p.start, p.duration).Ended()) return;
  Restore(p.tmpBank, p.x2 - p.x1 + 1, p.y2 - p.y1 + 1, p.dstBank, p.x1, p.y1);
  BankFree(p.tmpBank);
  ProcPop();
}

void GrpFlashProc() {
  GrpFlashParams& p = gGrpFlash;
  // The next phase is timed from the current clock, so a late call lengthens the effect instead of
  // skipping a phase.
  if (!Now(p.phaseStart, p.phaseDuration).Ended()) return;
  if (p.phaseFlag == 1) {
    BankFillRect(p.dstBank, p.x1, p.y1, p.x2, p.y2, p.red, p.green, p.blue);
    p.phaseStart = gGameClock;
    p.phaseFlag = 0;
    return;
  }
  Restore(p.tmpBank, p.x2 - p.x1 + 1, p.y2 - p.y1 + 1, p.dstBank, p.x1, p.y1);
  p.phaseFlag = 1;
  // A flash counts once the picture is back: from phaseFlag 1 and flashesLeft 2, the phase ends
  // give colour, picture, colour, picture.
  if (--p.flashesLeft > 0) {
    p.phaseStart = gGameClock;
    return;
  }
  BankFree(p.tmpBank);
  ProcPop();
}

void GrpScrollProc() {
  const GrpMoveParams& p = gGrpScroll;
  const Clock at = Now(p.start, p.duration);
  const bool ended = at.Ended();
  BankCopyRect(p.srcBank, at(p.sx1From, p.sx1To), at(p.sy1From, p.sy1To), at(p.sx2From, p.sx2To),
               at(p.sy2From, p.sy2To), p.dstBank, at(p.dx1From, p.dx1To), at(p.dy1From, p.dy1To));
  if (ended) ProcPop();
}

void GrpShiftProc() {
  const GrpShiftParams& p = gGrpShift;
  const Clock at = Now(p.start, p.duration);
  const bool ended = at.Ended();
  int32_t kx, ky;
  DrawNewPart(p, at, &kx, &ky);
  const int32_t wd = Extent(p.dx1, p.dx2), hd = Extent(p.dy1, p.dy2);
  // A source larger than the destination lets kx or ky pass its extent, hence the cap. At the full
  // extent the old picture is wholly pushed out.
  const int32_t jx = std::min(kx, wd), jy = std::min(ky, hd);
  // The old picture, pushed along by what has entered.
  if (jx > 0 && jx < wd && jy > 0 && jy < hd) {
    // Copies from the temporary bank because the new part has already overwritten the destination.
    // For direction 0 with 30 of 100 rows entered, saved rows 0 to 69 land at dy1 + 30.
    switch (p.direction) {
      case 0:
        BankCopyRect(p.tmpBank, 0, 0, wd - 1, hd - jy - 1, p.dstBank, p.dx1, p.dy1 + jy);
        break;
      case 1:
        BankCopyRect(p.tmpBank, 0, jy, wd - 1, hd - 1, p.dstBank, p.dx1, p.dy1);
        break;
      case 2:
        BankCopyRect(p.tmpBank, 0, 0, wd - jx - 1, hd - 1, p.dstBank, p.dx1 + jx, p.dy1);
        break;
      default:
        BankCopyRect(p.tmpBank, jx, 0, wd - 1, hd - 1, p.dstBank, p.dx1, p.dy1);
        break;
    }
  }
  if (!ended) return;
  BankFree(p.tmpBank);
  ProcPop();
}

void GrpSlideProc() {
  const GrpShiftParams& p = gGrpSlide;
  const Clock at = Now(p.start, p.duration);
  const bool ended = at.Ended();
  int32_t kx, ky;
  // The old picture stays in place and is covered, so no temporary bank is needed.
  DrawNewPart(p, at, &kx, &ky);
  if (ended) ProcPop();
}

void GrpShakeProc() {
  GrpShakeState& s = gShakeState;
  const int32_t table = std::clamp(s.table, 0, kShakeCount - 1);
  const bool zoom = s.mode == 1;
  const int32_t count = std::clamp(
      zoom ? gShakeZoomConfigs[table].count : gShakeConfigs[table].count, 0, kShakeStepMax);
  auto wait = [&](int32_t step) {
    return zoom ? gShakeZoomConfigs[table].steps[step].time : gShakeConfigs[table].steps[step].time;
  };
  const auto now = static_cast<uint32_t>(gGameClock);
  // Unsigned subtraction keeps the elapsed time right when the clock wraps. A wait of 50 ends at
  // 51, and one call advances one step at most.
  if (s.step >= 0 && s.step < count &&
      now - static_cast<uint32_t>(s.start) > static_cast<uint32_t>(wait(s.step))) {
    ++s.step;
    s.start = gGameClock;
  }
  if (s.step >= 0 && s.step < count) {
    if (zoom) {
      gShakeZoom = gShakeZoomConfigs[table].steps[s.step].zoom;
      gShakeZoomX = gGrpScreenWidth >> 1;
      gShakeZoomY = gGrpScreenHeight >> 1;
    } else {
      gShakeX = gShakeConfigs[table].steps[s.step].x;
      gShakeY = gShakeConfigs[table].steps[s.step].y;
    }
    return;
  }
  // Reached when the steps have run out, or at once for an empty table; the shake globals must not
  // keep their last values.
  if (zoom)
    gShakeZoom = gShakeZoomX = gShakeZoomY = 0;
  else
    gShakeX = gShakeY = 0;
  ProcPop();
}
