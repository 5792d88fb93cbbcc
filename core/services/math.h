// Arithmetic and timing: timed counters, time interpolation, the system's random generator,
// the integer sine, local time, inclusive rectangles and line clipping. Integer-only.
#pragma once
#include <cstdint>

// Clock kinds of TmrGetClock and TimedCounter: 1 frame clock, 2 thread clock, others game clock.
constexpr int32_t kTmrClockFrame = 1;
constexpr int32_t kTmrClockThread = 2;
constexpr int32_t kTmrClockGame = 3;

// TmrStep results. Callers treat kTmrAtTarget and kTmrFinished alike as "finished".
constexpr int32_t kTmrAtTarget = 0;
constexpr int32_t kTmrNoUnit = 1;
constexpr int32_t kTmrFinished = 16;
constexpr int32_t kTmrMoved = 256;

// Counter modes (only the low byte of the mode field counts).
constexpr int32_t kTmrOneShot = 0;
constexpr int32_t kTmrWrap = 1;
constexpr int32_t kTmrBounce = 2;

// A fade or ramp toward a target over a duration. Part of saved state: 14 int32 in this order.
struct TimedCounter {
  int32_t span;  // units the duration covers
  int32_t step;  // value change per unit
  int32_t target;
  int32_t current;
  int32_t previous;      // current before the last step
  int32_t msPerUnit256;  // milliseconds per unit x 256
  int32_t maxUnits;      // most units one step may apply
  int32_t mode;          // low byte: 0 one-shot, 1 wrap, 2 bounce
  int32_t end1;          // the initial target
  int32_t end2;
  int32_t lastClock;  // last clock reading
  int32_t duration;   // milliseconds
  int32_t remainder;  // elapsed ms x 256 not yet spent on a whole unit
  int32_t clockKind;
};
static_assert(sizeof(TimedCounter) == 56);

// A local date-time as stored in save headers: 8 uint16 fields, 16 bytes.
struct SysDateTime {
  uint16_t year;
  uint16_t month;
  uint16_t dayOfWeek;  // 0 = Sunday
  uint16_t day;
  uint16_t hour;
  uint16_t minute;
  uint16_t second;
  uint16_t ms;
};
static_assert(sizeof(SysDateTime) == 16);

int32_t TmrGetClock(int32_t clockKind);
void TmrInit(TimedCounter* counter, int32_t span, int32_t step, int32_t current, int32_t durationMs,
             int32_t target, int32_t end2, int32_t mode, int32_t clockKind);
int32_t TmrStep(TimedCounter* counter);
// Milliseconds on the counter's clock until TmrStep would move it: 0 when it would move now, -1
// when it never moves by itself (a one-shot counter at its target).
int32_t TmrMsToNextStep(const TimedCounter* counter);

int32_t MathLerpTime(int32_t start, int32_t now, int32_t duration, int32_t from, int32_t to);
// Mode 0 seeds from the local time, 1 reseeds, 2 draws, other modes return the last value.
int32_t MathRandom(int32_t mode);
// 128 x 255 x sin(degrees) from the system's table; -32640..32640.
int32_t MathSin(int32_t degrees);
// Any output may be null.
void SysGetLocalTime(int32_t* year, int32_t* month, int32_t* day, int32_t* dayOfWeek, int32_t* hour,
                     int32_t* minute, int32_t* second, int32_t* ms);
void SysGetLocalDateTime(SysDateTime* out);

// A sum or product computed in 64 bits, held to the int32 range (positions and corners from
// outside data: far outside stays far outside, without wrapping round).
inline int32_t MathSat32(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

// Inclusive rectangles; (-1, -1, -1, -1) stands for "no rectangle" / "the whole surface".
void MathRectNormalize(int32_t width, int32_t height, int32_t* x1, int32_t* y1, int32_t* x2,
                       int32_t* y2);
int32_t MathRectClip(int32_t clipX1, int32_t clipY1, int32_t clipX2, int32_t clipY2, int32_t* x1,
                     int32_t* y1, int32_t* x2, int32_t* y2);
void MathRectUnion(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2, int32_t bx1, int32_t by1,
                   int32_t bx2, int32_t by2);
// 1 with the clipped end points, 0 when nothing of the segment lies inside.
int32_t MathClipLine(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2, int32_t left, int32_t top,
                     int32_t right, int32_t bottom);
int32_t MathClipBisect(int32_t ua, int32_t va, int32_t ub, int32_t vb, int32_t target);
void MathLineStep(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t* x, int32_t* y,
                  int32_t steps);
