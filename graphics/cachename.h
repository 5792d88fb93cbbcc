// The name tables of the caches whose pictures are shared by name and loaded again by name after
// a load (the image cache, the animation slots). A slot is in use while its count is not 0; names
// compare regardless of ASCII letter case. Main thread only.
#pragma once
#include <cstdint>

#include "state/saved/graphics.h"

// The first slot in use whose name equals the given one, with its count raised by 1; -1 when
// none. Every stored name compared is upper-cased; the caller's text is never changed.
int32_t CacheNameFind(CacheName* names, int32_t slots, const char* name);
int32_t CacheNameFreeSlot(const CacheName* names, int32_t slots);

// Where a load goes: with share 1 a slot already holding the name (shared, its count raised);
// else the given slot, or the first free one for -1. The slot is -1 when none is free or the
// given one is out of range.
struct CacheNamePick {
  int32_t slot;
  bool shared;
  bool upper;  // a lookup compared the name with a slot in use: it is stored upper-cased
};
CacheNamePick CacheNamePickSlot(CacheName* names, int32_t slots, int32_t slot, const char* name,
                                int32_t share);
// After a shared load: the slot holds the name, counted once.
void CacheNameHold(CacheName* slot, const char* name, const CacheNamePick& pick);
// Count minus 1; true when the slot's contents are to be freed (at 0 or below, or force 1).
bool CacheNameDrop(CacheName* slot, int32_t force);
// Every slot with a count is loaded again, unshared, by its stored name.
void CacheNameReload(CacheName* names, int32_t slots,
                     int32_t (*load)(int32_t slot, const char* name, int32_t share));
