#include "graphics/object/particle.h"

#include "graphics/image.h"
#include "message/input.h"

PartGroup gPartGroups[kPartGroups];

namespace {

bool ValidGroup(int32_t group) { return group >= 0 && group < kPartGroups; }

int32_t Rand(uint32_t range) {
  return static_cast<int32_t>(static_cast<uint32_t>(MathRandom(2)) % range);
}

bool Active(const PartGroup& g) { return g.sprite.data.handle != nullptr; }

// A new fall: shown, a new sway, a random x and fall time; the first fall of a particle starts
// at a random height above the screen, every later one at -40. The fall counter runs from the
// start height to the fall's length, so the first shown position lies twice as high.
void BeginFall(Particle* p, bool randomHeight) {
  p->current.shown = 1;
  p->swayDivisor = kPartSwayDivisor;
  p->swayPeriod = 3000 + Rand(1000);
  TmrInit(&p->sway, 360, 1, Rand(360), p->swayPeriod, 360, 0, kTmrWrap, kTmrClockGame);
  p->startX = p->endX = Rand(kPartScreenWidth);
  p->endY = kPartEndY;
  p->startY = randomHeight ? -Rand(kPartStartRange) + kPartStartY : kPartStartY;
  p->fallTime = 2000 + Rand(2000);
  const int32_t length = kPartEndY - p->startY;
  TmrInit(&p->fall, length, 1, p->startY, p->fallTime, length, 0, kTmrOneShot, kTmrClockGame);
}

template <class Each>
void ForEachActive(Each each) {
  for (PartGroup& g : gPartGroups) {
    if (!Active(g)) continue;
    const int32_t n = g.count < 0 ? 0 : g.count > kPartMax ? kPartMax : g.count;
    for (int32_t i = 0; i < n; ++i) each(g, g.particles[i]);
  }
}

}  // namespace

void PartResetGroup(int32_t group) {
  if (!ValidGroup(group)) return;
  PartGroup& g = gPartGroups[group];
  g.sprite.data = MemBlock{};  // forgotten, not freed
  for (Particle& p : g.particles) DispObjInit(&p.current, 0, 0, 0, 0, nullptr);
}

void PartInitGroups() {
  for (int32_t i = 0; i < kPartGroups; ++i) PartResetGroup(i);
}

void PartFreeGroups() {
  for (int32_t i = 0; i < kPartGroups; ++i) PartStop(i);
}

void PartStop(int32_t group) {
  if (ValidGroup(group)) ImgFree(&gPartGroups[group].sprite);
}

void PartStart(int32_t group, const char* name, int32_t count) {
  if (!ValidGroup(group)) return;
  PartStop(group);
  PartResetGroup(group);
  PartGroup& g = gPartGroups[group];
  if (name) ImgLoad(&g.sprite, name);
  g.count = count < 0 ? 0 : count > kPartMax ? kPartMax : count;
  for (int32_t i = 0; i < g.count; ++i) PartSpawn(&g.particles[i]);
}

void PartSpawn(Particle* p) { BeginFall(p, true); }

void PartStepParticle(Particle* p) {
  TmrStep(&p->fall);
  MathLineStep(p->startX, p->startY, p->endX, p->endY, &p->current.x, &p->current.y,
               p->fall.current);
  if (p->fall.current == p->fall.target) BeginFall(p, false);  // keeps this frame's position
  TmrStep(&p->sway);
  const int32_t divisor = p->swayDivisor != 0 ? p->swayDivisor : kPartSwayDivisor;
  p->current.x += MathSin(p->sway.current) / divisor;
}

void PartStepAll() {
  ForEachActive([](PartGroup&, Particle& p) { PartStepParticle(&p); });
}

void PartComputeAll() {
  ForEachActive([](PartGroup& g, Particle& p) {
    if (p.current.shown && p.current.opacity != 0) DispObjCalcRect(&g.sprite, &p.current, -1, 0, 0);
    if (!gCtrlSkip) DispObjMarkChanged(&p.current, &p.previous, nullptr, nullptr);
  });
}

void PartCommitAll() {
  ForEachActive(
      [](PartGroup&, Particle& p) { DispObjCommit(&p.previous, &p.current, nullptr, nullptr); });
}

void PartDrawAll() {
  if (gCtrlSkip) return;
  ForEachActive([](PartGroup& g, Particle& p) { DispObjDraw(&g.sprite, &p.current, 1, -1, 0, 0); });
}

int32_t PartAnyActive() {
  if (gCtrlSkip) return 0;
  for (const PartGroup& g : gPartGroups)
    if (Active(g)) return 1;
  return 0;
}
