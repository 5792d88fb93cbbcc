// ANM32 animations: a frame animation cut out of one picture. The file holds a table of frames
// (rectangles of the picture with a draw offset and a wait), a table of sets (lists of frames)
// and a table of animations (lists of sets). The 256-slot cache shares one loaded file per name
// among the objects showing it, with reference counts; the names and counts are saved with the
// game and the files are read again by name after a load. At load every frame's rectangle is cut
// out of the picture into one part of a multi-part picture (equal rectangles share a cut).
//
// The player (an AnmPlayer and an AnmCursor in each object instance) shows the animation group by
// group: a group is a run of frames of one set of which all but the last have wait 0, drawn
// together and held for the last one's wait (0 holds 100 ms). Main thread.
//
// Files are outside input: the tables must lie within the file, the lists are held to 24 frames
// and 28 sets and end at the first number outside their table, a negative restart position counts
// as 0, a group draws at most 32 frames and every rectangle is ordered with its size checked.
#pragma once
#include <cstdint>

#include "graphics/dispobj.h"
#include "state/saveblock.h"
#include "state/saved/object.h"

constexpr int32_t kAnmSlots = 256;
constexpr char kAnmMagic[] = "ANM32";
constexpr int32_t kAnmVersion = 256;  // the int32 at offset 8
constexpr int32_t kAnmPictureOffset = 28;
constexpr int32_t kAnmPictureSize = 112;
constexpr int32_t kAnmCountsOffset = 140;  // frames, sets, animations
constexpr int32_t kAnmHeaderSize = 184;
constexpr int32_t kAnmFrameSize = 96;    // 24 int32
constexpr int32_t kAnmSetSize = 104;     // 26 int32
constexpr int32_t kAnmAnimSize = 120;    // 30 int32
constexpr int32_t kAnmSetListMax = 24;   // frames in a set
constexpr int32_t kAnmAnimListMax = 28;  // sets in an animation
// int32 indexes inside the records.
constexpr int32_t kAnmFrameX1 = 0, kAnmFrameY1 = 1, kAnmFrameX2 = 2, kAnmFrameY2 = 3;
constexpr int32_t kAnmFrameDx = 4, kAnmFrameDy = 5, kAnmFrameWait = 14, kAnmFrameCut = 16;
constexpr int32_t kAnmListCount = 1, kAnmListFirst = 2, kAnmAnimRestart = 0;
constexpr int32_t kAnmDefaultWait = 100;  // the hold of a group whose last wait is 0

// Play modes.
constexpr int32_t kAnmIdle = 0, kAnmInvalid = 1, kAnmStopped = 2, kAnmStill = 3, kAnmOnce = 4,
                  kAnmLoop = 5, kAnmOnceThenLoop = 6, kAnmLoopSet = 7, kAnmOnceRemove = 8,
                  kAnmBlink = 9, kAnmLipSync = 10;

// A loaded file: the whole file as read (its lists shortened to what is valid), pointers to its
// tables and the cut pictures (kind 2: a DataLink of one ChrSprite per cut).
struct AnmFile {
  MemBlock file;
  const uint8_t* header;
  int32_t* frames;
  int32_t* sets;
  int32_t* anims;
  int32_t frameCount, setCount, animCount;
  GrpImage cuts;
};

extern AnmFile gAnmFiles[kAnmSlots];
inline CacheName* const gAnmNames = gSaveBlock.anmNames;

void AnmClearSlots();
void AnmClearSlot(int32_t slot);
void AnmFreeSlots();
// Count minus 1; at 0 or below, or with force 1, the file and the cuts are freed and the slot
// cleared (its name too).
void AnmRelease(int32_t slot, int32_t force);
void AnmReloadSlots();
// The first slot in use whose name equals the given one regardless of ASCII letter case, with its
// count raised by 1; -1 when none. The caller's text is never changed.
int32_t AnmFind(const char* name);
// With share 1 a slot holding the name is shared, else the file is loaded into the slot (-1: the
// first free one); the slot, or -1 with the slot cleared when the file is missing or refused.
int32_t AnmLoad(int32_t slot, const char* name, int32_t share);
// 1 when the slot is loaded and the animation lies within its animation table.
int32_t AnmHasAnimation(int32_t slot, int32_t animation);

void AnmPlayerReset(AnmPlayer* player, int32_t mode);
void AnmStart(int32_t object, int32_t instance, int32_t animation, int32_t mode);
// Blink and lip-sync animations (modes 9 and 10) go to the first frame of their last group.
void AnmSeekRest(int32_t object, int32_t instance, int32_t mode);
void AnmSeekLast(int32_t slot, AnmCursor* cursor, AnmPlayer* player);
void AnmSetWait(int32_t slot, const AnmCursor* cursor, AnmPlayer* player);
void AnmStep(int32_t object, int32_t instance, int32_t slot, AnmCursor* cursor, AnmPlayer* player);
// The per-frame timing of one animation instance by the game clock.
void AnmPlayerStep(int32_t object, int32_t instance);
// How long the player's picture stays as it is (a frame-loop rest, core/window/pacing.h).
int32_t AnmPlayerRestMs(const AnmPlayer& player);

void AnmCalcRects(int32_t slot, const DispObj* d, DispPartRects* list, const AnmCursor* cursor,
                  AnmPlayer* player);
void AnmDraw(int32_t slot, const DispObj* d, const AnmCursor* cursor, AnmPlayer* player);
void AnmCalcFrameRect(int32_t slot, int32_t frame, const DispObj* d, DispPartRects* list);
void AnmDrawFrame(int32_t slot, int32_t frame, const DispObj* d);
