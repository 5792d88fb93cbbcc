/*
 * Asks the processor which vector forms it supports and keeps the chosen form in gBltLanes.
 * BltSetLanes applies the same test as the start-up choice.
 */
#include "blit/lanes.h"

bool BltLanesAvailable(int32_t lanes) {
  switch (lanes) {
    case kBltLanesPixel:
      return true;
#if defined(__x86_64__) || defined(__i386__)
    case kBltLanesSse2:
      __builtin_cpu_init();
      return __builtin_cpu_supports("sse2");
    case kBltLanesAvx2:
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx2");
#endif
    default:
      return false;
  }
}

int32_t BltLanesBest() {
  for (int32_t lanes = kBltLanesCount - 1; lanes > kBltLanesPixel; --lanes)
    if (BltLanesAvailable(lanes)) return lanes;
  return kBltLanesPixel;
}

// Zero until this initialiser runs, so start-up code of another source file that runs earlier sees
// the pixel form.
int32_t gBltLanes = BltLanesBest();

bool BltSetLanes(int32_t lanes) {
  if (!BltLanesAvailable(lanes)) return false;
  gBltLanes = lanes;
  return true;
}

const char* BltLanesName(int32_t lanes) {
  static const char* const kNames[kBltLanesCount] = {"pixel", "sse2", "avx2"};
  return lanes >= 0 && lanes < kBltLanesCount ? kNames[lanes] : "?";
}
