/*
 * Picks the vector loops matching gBltLanes; null stands for the one-pixel form.
 */
#include "effect/lanes.h"

#include "blit/lanes.h"

const EffLanesLoops* EffLanes() {
  switch (gBltLanes) {
    case kBltLanesSse2:
      return &gEffLanesSse2;
    case kBltLanesAvx2:
      return &gEffLanesAvx2;
    default:
      return nullptr;
  }
}
