// Falling-sprite particles: up to eight groups of one sprite picture and up to 128 particles
// each (snow, petals). Every particle falls from above the top edge to 40 pixels below a 480-pixel
// screen at its own speed, swaying from side to side, and starts again at the top. Drawn above the
// graphic objects and below the message windows; not saved; while the player Ctrl-skips they keep
// falling but are neither marked nor drawn. Group numbers outside 0..7 make every call do nothing.
// Main thread.
#pragma once
#include <cstdint>

#include "core/services/math.h"
#include "graphics/dispobj.h"
#include "graphics/g00.h"

constexpr int32_t kPartGroups = 8;
constexpr int32_t kPartMax = 128;
constexpr int32_t kPartScreenWidth = 640;  // the range of the random x
constexpr int32_t kPartStartRange = 480;   // the range of the random start height
constexpr int32_t kPartStartY = -40;       // the start of a fall after the first
constexpr int32_t kPartEndY = 520;         // the end of every fall
constexpr int32_t kPartSwayDivisor = 800;  // MathSin / 800: at most 40 pixels either way

struct Particle {
  int32_t startX, startY;
  int32_t endX, endY;
  int32_t swayDivisor;
  int32_t swayPeriod;  // ms for one full swing
  int32_t fallTime;    // ms
  TimedCounter fall;   // pixels along the fall line
  TimedCounter sway;   // degrees
  DispObj current;
  DispObj previous;
};

struct PartGroup {
  int32_t count;  // particles in use, 0..128
  Particle particles[kPartMax];
  GrpImage sprite;  // the group is active while the sprite's handle is set
};

extern PartGroup gPartGroups[kPartGroups];

void PartInitGroups();
void PartFreeGroups();
void PartResetGroup(int32_t group);
// Stops the group, loads the sprite (none: the group stays inactive) and places min(count, 128)
// particles; a negative count places none.
void PartStart(int32_t group, const char* name, int32_t count);
void PartStop(int32_t group);
void PartSpawn(Particle* p);
void PartStepParticle(Particle* p);
void PartStepAll();
void PartComputeAll();
void PartCommitAll();
void PartDrawAll();
int32_t PartAnyActive();
