#include "graphics/object/particle.h"

#include <algorithm>

#include "graphics/dispmap.h"
#include "graphics/image.h"
#include "state/runstate.h"

PartGroup gPartGroups[kPartGroups];

namespace {

// Where each particle of a group of plain sprites would draw. The composition draws every
// particle in every update rectangle, and a full layer of 1,024 particles marks about 500 of
// them a frame: the particles a rectangle can show are found in this list, kept in order of their
// top edges, instead of testing them all. Made again at the first drawing after a particle may
// have moved.
struct DrawEntry {
  int32_t y, x, width, height;
  int32_t order;  // group x kPartMax + the particle's place in the group: the drawing order
};
struct DrawList {
  bool stale;
  int32_t count;
  int32_t tallest;  // the greatest height among the entries
  DrawEntry entries[kPartGroups * kPartMax];
};
DrawList gDrawList;

// Whether the Ctrl skip was on at the last compute pass: its start and its end are marked once.
bool gSkipAtCompute;

void Moved() { gDrawList.stale = true; }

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

// The particles every pass walks: the first count of each active group.
int32_t Walked(const PartGroup& g) {
  if (!Active(g)) return 0;
  return g.count < 0 ? 0 : g.count > kPartMax ? kPartMax : g.count;
}

template <class Each>
void ForEachActive(Each each) {
  for (PartGroup& g : gPartGroups) {
    const int32_t n = Walked(g);
    for (int32_t i = 0; i < n; ++i) each(g, g.particles[i]);
  }
}

void MarkDrawn(const DispObj& d) { DispMapMarkRect(d.drawnX1, d.drawnY1, d.drawnX2, d.drawnY2); }

// Only the particles that draw something, of plain sprites: a multi-part sprite is left to
// DispObjDraw, whose parts are each tested.
void MakeDrawList() {
  DrawList& l = gDrawList;
  l.count = l.tallest = 0;
  for (int32_t k = 0; k < kPartGroups; ++k) {
    const PartGroup& g = gPartGroups[k];
    if (g.sprite.kind == kImgParts) continue;
    for (int32_t i = 0; i < Walked(g); ++i) {
      const DispObj& d = g.particles[i].current;
      if (!d.shown || d.opacity == 0) continue;
      l.entries[l.count++] = DrawEntry{d.y, d.x, g.sprite.width, g.sprite.height, k * kPartMax + i};
      l.tallest = std::max(l.tallest, g.sprite.height);
    }
  }
  std::sort(l.entries, l.entries + l.count,
            [](const DrawEntry& a, const DrawEntry& b) { return a.y < b.y; });
  l.stale = false;
}

// The drawing order of the listed particles that can touch the update rectangle, in order; their
// count.
int32_t ParticlesInClip(int32_t* hits) {
  const DrawList& l = gDrawList;
  const int64_t lowestTop = int64_t{gDrawClip.y1} - l.tallest + 1;
  const DrawEntry* e =
      std::lower_bound(l.entries, l.entries + l.count, lowestTop,
                       [](const DrawEntry& entry, int64_t top) { return entry.y < top; });
  int32_t n = 0;
  for (; e != l.entries + l.count && e->y <= gDrawClip.y2; ++e)
    if (DrawClipMeets(e->x, e->y, e->width, e->height)) hits[n++] = e->order;
  std::sort(hits, hits + n);
  return n;
}

}  // namespace

void PartResetGroup(int32_t group) {
  if (!ValidGroup(group)) return;
  PartGroup& g = gPartGroups[group];
  g.sprite.data = MemBlock{};  // forgotten, not freed
  for (Particle& p : g.particles) DispObjInit(&p.current, 0, 0, 0, 0, nullptr);
  Moved();
}

void PartInitGroups() {
  for (int32_t i = 0; i < kPartGroups; ++i) PartResetGroup(i);
  gSkipAtCompute = false;
}

void PartFreeGroups() {
  for (int32_t i = 0; i < kPartGroups; ++i) PartStop(i);
}

void PartStop(int32_t group) {
  if (!ValidGroup(group)) return;
  ImgFree(&gPartGroups[group].sprite);
  Moved();
}

void PartStart(int32_t group, const char* name, int32_t count) {
  if (!ValidGroup(group)) return;
  PartGroup& g = gPartGroups[group];
  const int32_t walked = Walked(g);
  PartStop(group);
  PartResetGroup(group);
  if (name) ImgLoad(&g.sprite, name);
  g.count = count < 0 ? 0 : count > kPartMax ? kPartMax : count;
  for (int32_t i = 0; i < g.count; ++i) PartSpawn(&g.particles[i]);
  // No later pass walks the particles the restart dropped: where they were drawn is redrawn now.
  for (int32_t i = Walked(g); i < walked; ++i) MarkDrawn(g.particles[i].previous);
}

void PartSpawn(Particle* p) {
  BeginFall(p, true);
  Moved();
}

void PartStepParticle(Particle* p) {
  Moved();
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
  // While the Ctrl skip lasts nothing is marked: where the particles were drawn is redrawn once
  // as it starts, and where they are is drawn once as it ends.
  const bool skipping = gCtrlSkip != 0, turned = skipping != gSkipAtCompute;
  gSkipAtCompute = skipping;
  Moved();
  ForEachActive([&](PartGroup& g, Particle& p) {
    if (p.current.shown && p.current.opacity != 0) DispObjCalcRect(&g.sprite, &p.current, -1, 0, 0);
    if (turned) {
      MarkDrawn(p.previous);
      MarkDrawn(p.current);
    } else if (!skipping) {
      DispObjMarkChanged(&p.current, &p.previous, nullptr, nullptr);
    }
  });
}

void PartCommitAll() {
  ForEachActive(
      [](PartGroup&, Particle& p) { DispObjCommit(&p.previous, &p.current, nullptr, nullptr); });
}

void PartDrawAll() {
  if (gCtrlSkip) return;
  if (gDrawList.stale) MakeDrawList();
  int32_t hits[kPartGroups * kPartMax];
  const int32_t n = ParticlesInClip(hits);
  int32_t h = 0;
  for (int32_t k = 0; k < kPartGroups; ++k) {
    PartGroup& g = gPartGroups[k];
    if (g.sprite.kind == kImgParts) {
      for (int32_t i = 0; i < Walked(g); ++i)
        DispObjDraw(&g.sprite, &g.particles[i].current, 1, -1, 0, 0);
      continue;
    }
    for (; h < n && hits[h] / kPartMax == k; ++h)
      DispObjDraw(&g.sprite, &g.particles[hits[h] % kPartMax].current, 1, -1, 0, 0);
  }
}

int32_t PartAnyActive() {
  if (gCtrlSkip) return 0;
  for (const PartGroup& g : gPartGroups)
    if (Active(g)) return 1;
  return 0;
}
