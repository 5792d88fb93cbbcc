// The message backlog: every window's live page is committed at a page clear into a ring of 100
// stored pages per window; browsing redraws all 64 windows from the chosen page (geometry, every
// logged character, the speaker name and the faces).
#pragma once
#include <cstdint>

#include "core/services/mem.h"
#include "message/backpage.h"

constexpr int32_t kBackRingPages = 100;
constexpr int32_t kBackMaxCount = kBackRingPages - 1;  // the slot at the ring index is the live one
constexpr int32_t kBackPageTextSize = 2048;
constexpr uint8_t kBackLogText = 254;    // colour-table entries of the text while browsing
constexpr uint8_t kBackLogShadow = 255;  //

extern MemBlock gBackRings[64];  // 100 BackPage each ("QUV_MESS_BACK")
extern int32_t gBackRingIndex;   // the slot the next stored page goes to
extern int32_t gBackCount;       // pages that can be browsed, at most 99
// Debug mode: the text of the pages last drawn, and the largest scene and line among them.
extern char gBackPageText[kBackPageTextSize];
extern int32_t gBackPageScene, gBackPageLine;

// Makes the 64 rings (taking back the blocks the last release kept) with no page stored.
void BackInit();
// Frees every stored page's blocks; the rings' blocks are kept, out of the memory table, for the
// next BackInit.
void BackFree();
// Gives the kept rings' blocks back to the system (at the end of the program).
void BackFreeRooms();
// Advance 1 commits the live pages (a page clear); advance 0 copies them into the slot at the ring
// index without advancing (entering the backlog).
void BackStorePage(int32_t advance);
// Draws all 64 windows from a page: pagesBack 0 without fromRing the live pages, else the ring
// slot pagesBack before the ring index; logColours draws text in colours 254 and 255.
void BackShowPage(int32_t pagesBack, int32_t fromRing, int32_t logColours);
// The ring slot pagesBack before the ring index, 0..99 for any pagesBack.
int32_t BackRingSlot(int32_t pagesBack);
// Page `slot` of window n's ring, null when the ring is missing or the numbers are out of range.
BackPage* BackRingPage(int32_t n, int32_t slot);
