/*
 * Keeps loaded pictures by slot: the picture sits in gImgCache, its name and count at the same
 * index in the saved block. ImgCacheLoad shares or fills a slot, and ImgCacheRelease gives it
 * back. Whether a slot can be measured or drawn depends on its data handle, not its name, since a
 * restored name may have no picture yet.
 */
#include "graphics/imgcache.h"

#include <cstdint>

#include "graphics/cachename.h"
#include "graphics/image.h"

GrpImage gImgCache[kImgCacheSlots];

namespace {

bool InRange(int32_t slot) { return slot >= 0 && slot < kImgCacheSlots; }

bool HoldsImage(int32_t slot) { return InRange(slot) && gImgCache[slot].data.handle != nullptr; }

}  // namespace

void ImgCacheClearSlot(int32_t slot) {
  if (!InRange(slot)) return;
  gImgCacheNames[slot] = CacheName{};
  // Only the handle is dropped here, so a picture still loaded must go through ImgFree first.
  gImgCache[slot].data = MemBlock{};
}

void ImgCacheClear() {
  for (int32_t i = 0; i < kImgCacheSlots; ++i) ImgCacheClearSlot(i);
}

void ImgCacheFree() {
  for (int32_t i = 0; i < kImgCacheSlots; ++i) ImgCacheRelease(i, 1);
}

int32_t ImgCacheFind(const char* name) {
  return CacheNameFind(gImgCacheNames, kImgCacheSlots, name);
}

int32_t ImgCacheFreeSlot() { return CacheNameFreeSlot(gImgCacheNames, kImgCacheSlots); }

int32_t ImgCacheLoad(int32_t slot, const char* name, int32_t share) {
  const CacheNamePick pick = CacheNamePickSlot(gImgCacheNames, kImgCacheSlots, slot, name, share);
  if (pick.shared || pick.slot < 0) return pick.slot;
  slot = pick.slot;
  ImgFree(&gImgCache[slot]);
  // ImgLoad returns nothing and can leave the image untouched, so it has to start empty: a null
  // handle afterwards means the load failed.
  gImgCache[slot] = GrpImage{};
  ImgLoad(&gImgCache[slot], name);
  if (!HoldsImage(slot)) {
    // A reload keeps the slot named and counted: the objects holding it release it later.
    if (share == 1) ImgCacheRelease(slot, 1);
    return -1;
  }
  if (share == 1) CacheNameHold(&gImgCacheNames[slot], name, pick);
  return slot;
}

// With a count of 2, an unforced call leaves 1 and keeps the picture; the next one frees it.
void ImgCacheRelease(int32_t slot, int32_t force) {
  if (!InRange(slot) || !CacheNameDrop(&gImgCacheNames[slot], force)) return;
  ImgFree(&gImgCache[slot]);
  ImgCacheClearSlot(slot);
}

void ImgCacheReload() { CacheNameReload(gImgCacheNames, kImgCacheSlots, ImgCacheLoad); }

void ImgCacheCalcRect(int32_t slot, const DispObj* d, DispPartRects* list) {
  if (!HoldsImage(slot) || !d || !list) return;
  DispObjCalcPartRect(&gImgCache[slot], d, list, 0, -1, 0, 0);
  list->count = 1;
}

void ImgCacheDraw(int32_t slot, const DispObj* d) {
  if (!d || !d->shown || d->opacity == 0 || !HoldsImage(slot)) return;
  DispObjDraw(&gImgCache[slot], d, 0, -1, 0, 0);
}
