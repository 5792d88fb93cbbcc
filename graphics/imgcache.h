// The named image cache: 256 slots, each a loaded picture with the name it was loaded from and a
// reference count, so that the graphic objects showing one picture share one copy. The names and
// counts are saved with the game; the pictures are loaded again by name after a load. Main
// thread only.
#pragma once
#include <cstdint>

#include "graphics/dispobj.h"
#include "graphics/g00.h"
#include "state/saveblock.h"

constexpr int32_t kImgCacheSlots = 256;

extern GrpImage gImgCache[kImgCacheSlots];
inline CacheName* const gImgCacheNames = gSaveBlock.imgCacheNames;

void ImgCacheClear();
void ImgCacheFree();
// Slot 0..255: name and count zeroed and the picture forgotten (not freed).
void ImgCacheClearSlot(int32_t slot);
// The first slot in use whose name equals the given one regardless of ASCII letter case, with its
// count raised by 1; -1 when none. The slot's stored name is upper-cased; the caller's text is
// never changed.
int32_t ImgCacheFind(const char* name);
int32_t ImgCacheFreeSlot();
// With share 1 a slot already holding the name is shared; else the picture is loaded into the
// slot (-1: the first free one). The slot used, or -1 when none is free or the picture stays
// empty. With share 0 the slot's name and count stay as they were, also when the load fails.
// A new name is stored as given while no slot is in use, else upper-cased as the lookup left it.
int32_t ImgCacheLoad(int32_t slot, const char* name, int32_t share);
// Count minus 1; at 0 or below, or with force 1, the picture is freed and the slot cleared.
void ImgCacheRelease(int32_t slot, int32_t force);
// After a load: every slot with a count gets its picture again by its name. A picture that can no
// longer be loaded leaves its slot empty but named and counted, so its holders stay consistent.
void ImgCacheReload();
void ImgCacheCalcRect(int32_t slot, const DispObj* d, DispPartRects* list);
void ImgCacheDraw(int32_t slot, const DispObj* d);
