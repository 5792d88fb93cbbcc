/*
 * Answers time, random and geometry requests with fixed results. A timer is at its target on the
 * first step and an interpolation is at its end value at once, so nothing that waits on them is
 * delayed.
 */
#include "core/math.h"
int32_t TmrGetClock(int32_t) { return 0; }
void TmrInit(TimedCounter* c, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { *c = {}; }
int32_t TmrStep(TimedCounter*) { return kTmrAtTarget; }
int32_t MathLerpTime(int32_t, int32_t, int32_t, int32_t, int32_t to) { return to; }
int32_t MathRandom(int32_t) { return 0; }
int32_t MathSin(int32_t) { return 0; }
void SysGetLocalTime(int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*) {}
void SysGetLocalDateTime(SysDateTime* out) { *out = {}; }
// The four outputs are not written, so the caller must set them beforehand.
void MathRectNormalize(int32_t, int32_t, int32_t*, int32_t*, int32_t*, int32_t*) {}
int32_t MathRectClip(int32_t, int32_t, int32_t, int32_t, int32_t*, int32_t*, int32_t*, int32_t*) { return 0; }
void MathRectUnion(int32_t*, int32_t*, int32_t*, int32_t*, int32_t, int32_t, int32_t, int32_t) {}
int32_t MathClipLine(int32_t*, int32_t*, int32_t*, int32_t*, int32_t, int32_t, int32_t, int32_t) { return 0; }
int32_t MathClipBisect(int32_t, int32_t va, int32_t, int32_t, int32_t) { return va; }
// Gives the start point, whatever the step.
void MathLineStep(int32_t x1, int32_t y1, int32_t, int32_t, int32_t* x, int32_t* y, int32_t) { *x = x1; *y = y1; }
