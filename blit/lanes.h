// Which form of the pixel loops runs: one pixel at a time, or several pixels per instruction with
// the processor's vector unit (SSE2, four pixels; AVX2, eight pixels). Every form gives the same
// bytes as the lookup tables. The form is chosen once from the processor's features and may be
// changed afterwards (to one the processor has) to compare the forms with each other.
#pragma once
#include <cstdint>

constexpr int32_t kBltLanesPixel = 0;  // one pixel at a time
constexpr int32_t kBltLanesSse2 = 1;   // four pixels per vector
constexpr int32_t kBltLanesAvx2 = 2;   // eight pixels per vector
constexpr int32_t kBltLanesCount = 3;

// The form in use; starts as BltLanesBest().
extern int32_t gBltLanes;

// Whether this processor can run the given form.
bool BltLanesAvailable(int32_t lanes);
// The widest form this processor can run.
int32_t BltLanesBest();
// Switches to the given form; false (and no change) when the processor cannot run it.
bool BltSetLanes(int32_t lanes);
// The form's name for messages: "pixel", "sse2" or "avx2".
const char* BltLanesName(int32_t lanes);
