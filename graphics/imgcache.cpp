#include "graphics/imgcache.h"

#include <cstdint>

#include "core/services/sjis.h"
#include "graphics/image.h"

GrpImage gImgCache[kImgCacheSlots];

namespace {

bool InRange(int32_t slot) { return slot >= 0 && slot < kImgCacheSlots; }

bool HoldsImage(int32_t slot) { return InRange(slot) && gImgCache[slot].data.handle != nullptr; }

bool AnyInUse() {
  for (int32_t i = 0; i < kImgCacheSlots; ++i)
    if (gImgCacheNames[i].count != 0) return true;
  return false;
}

}  // namespace

void ImgCacheClearSlot(int32_t slot) {
  if (!InRange(slot)) return;
  gImgCacheNames[slot] = CacheName{};
  gImgCache[slot].data = MemBlock{};
}

void ImgCacheClear() {
  for (int32_t i = 0; i < kImgCacheSlots; ++i) ImgCacheClearSlot(i);
}

void ImgCacheFree() {
  for (int32_t i = 0; i < kImgCacheSlots; ++i) ImgCacheRelease(i, 1);
}

int32_t ImgCacheFind(const char* name) {
  if (!name) return -1;
  // A name longer than a slot holds can equal no stored name, but the stored names it is
  // compared with are upper-cased all the same.
  const bool fits = StrSize(name) <= kCacheNameSize;
  char wanted[kCacheNameSize];
  StrCopyLimit(wanted, name, sizeof wanted);
  StrChangeCase(wanted, 1);
  for (int32_t i = 0; i < kImgCacheSlots; ++i) {
    CacheName& slot = gImgCacheNames[i];
    if (slot.count == 0) continue;
    slot.name[kCacheNameSize - 1] = '\0';
    StrChangeCase(slot.name, 1);
    if (!fits || StrCompare(slot.name, wanted) != 0) continue;
    if (slot.count < INT32_MAX) ++slot.count;  // a count from a saved game may be anything
    return i;
  }
  return -1;
}

int32_t ImgCacheFreeSlot() {
  for (int32_t i = 0; i < kImgCacheSlots; ++i)
    if (gImgCacheNames[i].count == 0) return i;
  return -1;
}

int32_t ImgCacheLoad(int32_t slot, const char* name, int32_t share) {
  // A lookup that compared the name with a slot in use upper-cased it, and so it is stored.
  bool upper = false;
  if (share == 1) {
    const int32_t found = ImgCacheFind(name);
    if (found >= 0) return found;
    upper = AnyInUse();
  }
  if (slot == -1) slot = ImgCacheFreeSlot();
  if (!InRange(slot)) return -1;
  ImgFree(&gImgCache[slot]);
  gImgCache[slot] = GrpImage{};
  ImgLoad(&gImgCache[slot], name);
  if (!HoldsImage(slot)) {
    // A reload keeps the slot named and counted: the objects holding it release it later.
    if (share == 1) ImgCacheRelease(slot, 1);
    return -1;
  }
  if (share == 1) {
    gImgCacheNames[slot].count = 1;
    StrCopyLimit(gImgCacheNames[slot].name, name, kCacheNameSize);
    if (upper) StrChangeCase(gImgCacheNames[slot].name, 1);
  }
  return slot;
}

void ImgCacheRelease(int32_t slot, int32_t force) {
  if (!InRange(slot)) return;
  int32_t& count = gImgCacheNames[slot].count;
  if (count > INT32_MIN) --count;
  if (count > 0 && force != 1) return;
  ImgFree(&gImgCache[slot]);
  ImgCacheClearSlot(slot);
}

void ImgCacheReload() {
  for (int32_t i = 0; i < kImgCacheSlots; ++i) {
    CacheName& slot = gImgCacheNames[i];
    if (slot.count == 0) continue;
    slot.name[kCacheNameSize - 1] = '\0';
    char name[kCacheNameSize];
    StrCopyLimit(name, slot.name, sizeof name);
    ImgCacheLoad(i, name, 0);
  }
}

void ImgCacheCalcRect(int32_t slot, const DispObj* d, DispPartRects* list) {
  if (!HoldsImage(slot) || !d || !list) return;
  DispObjCalcPartRect(&gImgCache[slot], d, list, 0, -1, 0, 0);
  list->count = 1;
}

void ImgCacheDraw(int32_t slot, const DispObj* d) {
  if (!d || !d->shown || d->opacity == 0 || !HoldsImage(slot)) return;
  DispObjDraw(&gImgCache[slot], d, 0, -1, 0, 0);
}
