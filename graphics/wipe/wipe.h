// Screen transitions: the running transition's parameters, its work data with the timed counters
// the renderers read, the two int arrays, the mask work record and the work banks 26 and 27.
// WipeSetParams fills the parameters and sets process 80; the frame runner then steps the
// transition through processes 80 to 83 (start, first composed frame, counters armed, running)
// and the end sequence copies the new picture into the destination bank. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/config/graphics.h"
#include "core/services/math.h"
#include "core/services/mem.h"
#include "graphics/wipe/mask.h"

// Process codes of a transition: started, its first frame composed, its counters armed, running.
constexpr int32_t ProcWipeStart = 80;
constexpr int32_t ProcWipePrepare = 81;
constexpr int32_t ProcWipeArm = 82;
constexpr int32_t ProcWipeRun = 83;

// The running transition's parameters, all int32 in this order; the first 17 fields have the
// order of a SelConfig preset.
struct WipeParams {
  int32_t effect;  // effect number
  int32_t sub;     // sub-kind: direction, anchor or variant
  int32_t p1, p2, p3, p4, p5;
  int32_t duration;        // ms
  int32_t layer;           // object layer limit 0..5
  int32_t form;            // preset layout slot, unused here
  int32_t x1, y1, x2, y2;  // source rectangle in the source bank, ordered, inclusive
  int32_t destX, destY;    // where (x1, y1) lands in the destination bank
  int32_t rate;            // preset layout slot, unused here
  int32_t srcBank;
  int32_t originX, originY;  // pixel of bank 27 that lands on (destX, destY): always (0, 0)
  int32_t spanW, spanH;      // x2 - x1, y2 - y1
  int32_t dstBank;
  int32_t dx1, dy1, dx2, dy2;  // destination rectangle
  int32_t width, height;       // x2 - x1 + 1, y2 - y1 + 1
  int32_t layerLimit;          // copy of layer, read by the composer
  int32_t time;                // copy of duration, read by every timer
  int32_t done;                // 1 once the end is reached (or the transition ends at once)
};
static_assert(sizeof(WipeParams) == 32 * 4);
static_assert(offsetof(WipeParams, effect) == offsetof(SelConfig, effect));
static_assert(offsetof(WipeParams, sub) == offsetof(SelConfig, subKind));
static_assert(offsetof(WipeParams, p1) == offsetof(SelConfig, p));
static_assert(offsetof(WipeParams, duration) == offsetof(SelConfig, duration));
static_assert(offsetof(WipeParams, layer) == offsetof(SelConfig, layerLimit));
static_assert(offsetof(WipeParams, form) == offsetof(SelConfig, form));
static_assert(offsetof(WipeParams, x1) == offsetof(SelConfig, x1));
static_assert(offsetof(WipeParams, destX) == offsetof(SelConfig, dx));
static_assert(offsetof(WipeParams, rate) == offsetof(SelConfig, rate));
static_assert(offsetof(WipeParams, srcBank) == sizeof(SelConfig));

// One of the four moving parts of the quarter transitions.
struct WipeQuarter {
  int32_t x1, y1, x2, y2;      // the part's rectangle
  int32_t ux1, uy1, ux2, uy2;  // its unmoved copy, the part's clip
  int32_t span;
  int32_t target;
  int32_t offset;  // current offset along the split axis
  TimedCounter counter;
};

// The running transition's progress values. Each moving value has its own counter on the game
// clock; WipeAdvance copies the counter's value into the progress value after each step.
struct WipeWork {
  int32_t family;  // the kind of transition being run (wipe_families.h)

  int32_t level;  // blend level of the moving picture
  TimedCounter levelCounter;

  int32_t maskLevel, maskShift, maskInvert;  // handed to the compositor with the mask
  int32_t maskStart, maskSpan, maskTarget;
  TimedCounter maskCounter;

  int32_t timeValue;  // elapsed time of effect 2 and the ripples
  TimedCounter timeCounter;

  int32_t offsetX, offsetY, spanX, spanY;  // slides (spans also for halves and zooms)
  TimedCounter offsetXCounter, offsetYCounter;

  int32_t halfX1, halfX2, halfY1, halfY2;  // offsets of the two sets of the halves
  int32_t halfTarget1, halfTarget2;
  TimedCounter halfX1Counter, halfX2Counter, halfY1Counter, halfY2Counter;

  WipeQuarter quarters[4];

  int32_t cur[4];    // zooms: the moving rectangle x1, y1, x2, y2
  int32_t goal[4];   // where it moves to
  int32_t saved[4];  // the destination rectangle at the start
  int32_t edgeTime;
  TimedCounter edgeCounters[4];

  int32_t stripSize, waveStep, period, angle, damping;  // ripples (stripSize also strips)
  TimedCounter angleCounter, dampingCounter;

  int32_t mosaicLevel;
  TimedCounter mosaicCounter;

  int32_t tileW, tileH, tileStep, tileSteps;
  TimedCounter tileCounter;

  int32_t travel;        // strips: travel position
  int32_t travelLength;  // the spread and the strip length: where the travel ends
  TimedCounter travelCounter;

  int32_t phase;  // 0 first phase, 1 second (zoom 162, ripples 170/171, mosaic 187)
};

// The transition int arrays: slot 0 holds the strip delays (the ripples keep their strip count
// there without an array); slot 1 is never used.
struct WipeIntArray {
  MemHandle handle;
  int32_t* data;
  int32_t count;
};
constexpr int32_t kWipeIntArrayCount = 2;

extern WipeParams gWipeParams;
extern WipeWork gWipeWork;
extern WipeIntArray gWipeIntArrays[kWipeIntArrayCount];
// The transition's mask; param1 and param2 are the destination point of mask pixel (0, 0).
extern MaskBank gWipeMask;
// Set by the picture commands when the background asked for is already shown.
extern int32_t gWipeSameBg;

SelConfig* WipeSelGet(int32_t n, SelConfig* record);
void WipeSelGetRect(int32_t n, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2, int32_t* destX,
                    int32_t* destY, int32_t* rate);
void WipeSetParams(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t srcBank, int32_t destX,
                   int32_t destY, int32_t dstBank, int32_t duration, int32_t effect, int32_t sub,
                   int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5, int32_t layer);
void WipeInitWork();
void WipeFreeWork();
void WipeStart();
void WipeStartTimers();
void WipeAdvance();
void WipeCheckEnd();
// The frame steps of processes 80, 81 and 83 (82's is WipeStartTimers): each composes the frame
// (GrpComposeFrame with force 1), 80 and 81 before they go on, 83 between its step and its end
// test.
void WipeStepStart();
void WipeStepPrepare();
void WipeStepRun();
void WipeSoftEdge(int32_t s);
void WipeIntArrayAlloc(int32_t slot, int32_t count);
void WipeIntArrayFree(int32_t slot);

// a / b rounded up, for a >= 0; 0 when b is not positive.
inline int32_t CeilDiv(int32_t a, int32_t b) { return b > 0 ? (a + b - 1) / b : 0; }
// A size parameter of a transition: the fallback when it is not positive, else at most `most`.
inline int32_t WipeParamOr(int32_t v, int32_t fallback, int32_t most) {
  return v <= 0 ? fallback : v < most ? v : most;
}
