// The transition families: which family each effect number belongs to, how the start prepares
// each family's progress values and mask, which counters the armed frame starts, which of them
// every frame steps, and when the family reaches its end or its second phase.
#pragma once
#include <cstdint>

constexpr int32_t kWipeUndefined = 0;  // a number no family has: a short cross-fade
constexpr int32_t kWipeCrossFade = 1;  // 0, 50
constexpr int32_t kWipeInstant = 2;    // 1
constexpr int32_t kWipeHold = 3;       // 2: the new picture, then a wait
constexpr int32_t kWipeMask = 4;       // procedural masks, 54, 900, 901
constexpr int32_t kWipeSlide = 5;      // 15-18, 20, 21
constexpr int32_t kWipeHalves = 6;     // 34-39
constexpr int32_t kWipeQuarters = 7;   // 112-119
constexpr int32_t kWipeZoom = 8;       // 160-164
constexpr int32_t kWipeMosaic = 9;     // 185-187
constexpr int32_t kWipeRipple = 10;    // 170, 171, 194-197
constexpr int32_t kWipeTiles = 11;     // 190, 191
constexpr int32_t kWipeStrips = 12;    // 200-204, 220-224, 230-234, 240-244

// The undefined cross-fade's length, whatever the duration asked for.
constexpr int32_t kWipeUndefinedMs = 500;

int32_t WipeFamilyOf(int32_t effect);
// Zoom edges a sub-kind moves: bit 0 x1, bit 1 y1, bit 2 x2, bit 3 y2.
int32_t WipeZoomEdges(int32_t sub);

// The start's preparation of the progress values and the mask (gWipeWork, gWipeMask).
void WipePrepareFamily();
// The armed frame: the family's counters start from the prepared values.
void WipeStartFamilyTimers();
// Every running frame: the family's moving counters step.
void WipeAdvanceFamily();
// 1 when the end is reached; a family with a second phase starts it instead and gives 0.
int32_t WipeFamilyEnded();
