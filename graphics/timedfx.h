// The timed bank effects: the wait processes 1000 to 1007 that animate the stretch-move, fade,
// delayed-copy, flash, scroll, shift and slide commands into bank 0 and shake or zoom the shown
// screen. Each handler draws its effect's state for the current game-clock time, computed from a
// start and a duration (never by counting frames), and when the time is over frees its temporary
// bank and pops the PROC stack. The records are run-time state, not saved. Main thread only.
#pragma once
#include <cstdint>

// Process codes of the timed effects.
constexpr int32_t ProcGrpStretchMove = 1000;
constexpr int32_t ProcGrpFade = 1001;
constexpr int32_t ProcGrpDelayCopy = 1002;
constexpr int32_t ProcGrpFlash = 1003;
constexpr int32_t ProcGrpScroll = 1004;
constexpr int32_t ProcGrpShift = 1005;
constexpr int32_t ProcGrpSlide = 1006;
constexpr int32_t ProcGrpShake = 1007;

// A rectangle moving between two positions (stretch move 1000, scroll 1004).
struct GrpMoveParams {
  int32_t sx1From, sx1To, sy1From, sy1To, sx2From, sx2To, sy2From, sy2To;
  int32_t srcBank;
  int32_t dx1From, dx1To, dy1From, dy1To, dx2From, dx2To, dy2From, dy2To;
  int32_t dstBank;
  int32_t duration;  // ms
  int32_t start;     // game clock
};

// A rectangle of bank 0 and a colour (fade 1001, delayed copy 1002); the temporary bank holds
// the rectangle's former pixels at its (0, 0).
struct GrpFadeParams {
  int32_t x1, y1, x2, y2;
  int32_t red, green, blue;
  int32_t dstBank;
  int32_t tmpBank;
  int32_t duration;
  int32_t start;
};

struct GrpFlashParams {
  int32_t x1, y1, x2, y2;
  int32_t red, green, blue;
  int32_t flashesLeft;
  int32_t dstBank;
  int32_t tmpBank;
  int32_t phaseDuration;
  int32_t phaseStart;
  int32_t phaseFlag;  // 0: the next phase end shows the picture again, 1: it paints the colour
};

// A new picture pushing the old one out (shift 1005) or sliding over it (slide 1006).
struct GrpShiftParams {
  int32_t sx1, sy1, sx2, sy2;
  int32_t srcBank;
  int32_t dx1, dy1, dx2, dy2;
  int32_t dstBank;
  int32_t duration;
  int32_t start;
  int32_t direction;  // the edge the new picture enters from: 0 top, 1 bottom, 2 left, else right
  int32_t tmpBank;    // shift only
};

// The running screen shake: #SHAKE (mode 0) or #SHAKEZOOM (1), its table, step and step start.
struct GrpShakeState {
  int32_t mode;
  int32_t table;
  int32_t step;
  int32_t start;  // game clock
};

extern GrpMoveParams gGrpStretchMove;
extern GrpMoveParams gGrpScroll;
extern GrpFadeParams gGrpFade;
extern GrpFadeParams gGrpDelayCopy;
extern GrpFlashParams gGrpFlash;
extern GrpShiftParams gGrpShift;
extern GrpShiftParams gGrpSlide;
extern GrpShakeState gShakeState;

// The part of the new picture that a shift or slide shows after kx columns and ky rows have
// entered: the source rectangle to copy and where it lands. False when no part shows yet.
struct GrpShiftPart {
  int32_t x1, y1, x2, y2;
  int32_t x, y;
};
bool GrpShiftNewPart(const GrpShiftParams& p, int32_t kx, int32_t ky, GrpShiftPart* part);

void GrpStretchMoveProc();
void GrpFadeProc();
void GrpDelayCopyProc();
void GrpFlashProc();
void GrpScrollProc();
void GrpShiftProc();
void GrpSlideProc();
void GrpShakeProc();
