/*
 * Finds, counts and reloads names in a slot table the caller owns. A load first asks
 * CacheNamePickSlot where to go: a shared pick is already counted, while for another the caller
 * passes the same pick to CacheNameHold once the slot is filled. CacheNameDrop takes one count
 * back.
 */
#include "graphics/cachename.h"

#include <cstdint>

#include "core/services/sjis.h"

namespace {

bool AnyInUse(const CacheName* names, int32_t slots) {
  for (int32_t i = 0; i < slots; ++i)
    if (names[i].count != 0) return true;
  return false;
}

}  // namespace

int32_t CacheNameFind(CacheName* names, int32_t slots, const char* name) {
  if (!name) return -1;
  // A name longer than a slot holds can equal no stored name, but the stored names it is
  // compared with are upper-cased all the same.
  const bool fits = StrSize(name) <= kCacheNameSize;
  char wanted[kCacheNameSize];
  StrCopyLimit(wanted, name, sizeof wanted);
  StrChangeCase(wanted, 1);
  for (int32_t i = 0; i < slots; ++i) {
    CacheName& slot = names[i];
    if (slot.count == 0) continue;
    // The field may come from a saved game without its terminator, which the string calls below
    // need.
    slot.name[kCacheNameSize - 1] = '\0';
    StrChangeCase(slot.name, 1);
    if (!fits || StrCompare(slot.name, wanted) != 0) continue;
    if (slot.count < INT32_MAX) ++slot.count;  // a count from a saved game may be anything
    return i;
  }
  return -1;
}

int32_t CacheNameFreeSlot(const CacheName* names, int32_t slots) {
  for (int32_t i = 0; i < slots; ++i)
    if (names[i].count == 0) return i;
  return -1;
}

CacheNamePick CacheNamePickSlot(CacheName* names, int32_t slots, int32_t slot, const char* name,
                                int32_t share) {
  CacheNamePick pick{-1, false, false};
  if (share == 1) {
    const int32_t found = CacheNameFind(names, slots, name);
    if (found >= 0) return CacheNamePick{found, true, false};
    pick.upper = AnyInUse(names, slots);
  }
  if (slot == -1) slot = CacheNameFreeSlot(names, slots);
  // Drops a given number outside the table as well as the -1 of a full one, leaving pick.slot at
  // -1.
  if (slot >= 0 && slot < slots) pick.slot = slot;
  return pick;
}

void CacheNameHold(CacheName* slot, const char* name, const CacheNamePick& pick) {
  slot->count = 1;
  StrCopyLimit(slot->name, name, kCacheNameSize);
  if (pick.upper) StrChangeCase(slot->name, 1);
}

bool CacheNameDrop(CacheName* slot, int32_t force) {
  // The guard keeps a count already at INT32_MIN from overflowing. A count of 3 becomes 2 and the
  // contents stay; 1 becomes 0 and they go.
  if (slot->count > INT32_MIN) --slot->count;
  return slot->count <= 0 || force == 1;
}

void CacheNameReload(CacheName* names, int32_t slots,
                     int32_t (*load)(int32_t slot, const char* name, int32_t share)) {
  for (int32_t i = 0; i < slots; ++i) {
    CacheName& slot = names[i];
    if (slot.count == 0) continue;
    slot.name[kCacheNameSize - 1] = '\0';
    char name[kCacheNameSize];
    // A copy is passed because load may write to this very slot while it still reads the name.
    StrCopyLimit(name, slot.name, sizeof name);
    // With sharing on, the lookup would find the name in this same slot and load nothing.
    load(i, name, 0);
  }
}
