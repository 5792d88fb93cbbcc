// Serial-PDT animations: a numbered series of whole pictures (G00 or PDT files) drawn into a
// graphic bank one after the other, at a point, stretched into a rectangle, or, with a single
// picture, as a window scrolling across it with wrap-around. The 256-slot frame-picture cache
// (names and counts saved with the game, pictures kept as read or expanded), the 32 players
// (saved with the game), their stepping on the game clock, their drawing into the banks, their
// part in screen transitions, the wait process 4000 and the replay of the graphics-stack kinds
// 2000 to 2002. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/services/mem.h"
#include "state/saveblock.h"

inline SpdtName* const gSpdtNames = gSaveBlock.spdtNames;
inline SpdtPlayer* const gSpdtPlayers = gSaveBlock.spdtPlayers;
constexpr int32_t kSpdtNamesAt = offsetof(SaveBlock, spdtNames);
constexpr int32_t kSpdtPlayersAt = offsetof(SaveBlock, spdtPlayers);

// The picture of a cache slot (not saved).
struct SpdtImage {
  int32_t source;  // 0 G00, 1 PDT
  int32_t width, height;
  int32_t alpha;   // G00: 1 for a type-2 picture; PDT: the mask offset (non-zero: a mask)
  MemBlock block;  // expanded pixels, or the file as read
  int32_t size;    // bytes of the file as read
};
extern SpdtImage gSpdtImages[kSpdtSlotCount];
// Per player: 0 nothing to draw, 1 the current frame must be drawn, 2 drawn in this frame.
extern int32_t gSpdtRedraw[kSpdtPlayerCount];

constexpr int32_t kSpdtKept = 0;      // the picture stays as read
constexpr int32_t kSpdtExpanded = 1;  // expanded to pixels at load
constexpr int32_t kSpdtEither = 2;    // a share of either form; a new load keeps it as read

// Cache.
void SpdtClearCache();
void SpdtClearSlot(int32_t slot);
void SpdtFreeCache();
void SpdtRelease(int32_t slot, int32_t force);
// The slot holding the name in that form, its count raised; -1 when none. The caller's text is
// left as it is.
int32_t SpdtFind(const char* name, int32_t expand);
int32_t SpdtFindFree();
// Loads a picture into a slot (-1: the first free one); with share an existing slot of the name
// is taken instead. The slot, or -1 after the file box.
int32_t SpdtLoad(int32_t slot, const char* name, int32_t expand, int32_t share);
void SpdtReloadCache();
// 0 free or invalid; 2 kept as read (sizes given); 1 expanded (pixels given too).
int32_t SpdtGetImage(int32_t slot, const uint8_t** pixels, int32_t* width, int32_t* height,
                     int32_t* alpha);
// A kept slot's picture decoded into a new block the caller frees; 0 when it cannot be.
int32_t SpdtExpandTemp(int32_t slot, MemBlock* out);

// Players.
void SpdtClearPlayers();
void SpdtClearPlayer(int32_t player);
void SpdtFreePlayers();
void SpdtFreePlayer(int32_t player);
void SpdtSetup(int32_t player, int32_t bank, int32_t mode, int32_t paused, int32_t hidden,
               int32_t redraw, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t startX,
               int32_t startY, int32_t endX, int32_t endY, int32_t count, int32_t start,
               int32_t period);
void SpdtSetFrame(int32_t player, int32_t frame, int32_t slot, const char* name, int32_t wait);
void SpdtSetCount(int32_t player, int32_t count);
void SpdtSetPause(int32_t player, int32_t paused);
void SpdtSetPauseAll(int32_t paused);
void SpdtMarkTransient(int32_t player);
void SpdtFinish(int32_t player, int32_t endFrame);
void SpdtStop(int32_t player);
int32_t SpdtIsPlaying(int32_t player);
int32_t SpdtAnyPlaying();
// Process 4000: waits while the player plays.
constexpr int32_t ProcSpdtWait = 4000;
void SpdtWaitProc(int32_t player);
void SpdtStepPlayers();
void SpdtDrawBank(int32_t bank, int32_t mark);
void SpdtDraw(int32_t player, int32_t mark, int32_t useLast);
void SpdtDrawScroll(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t sourceX,
                    int32_t sourceY, const uint8_t* pixels, int32_t width, int32_t height,
                    int32_t alpha, int32_t bank, int32_t mark);
void SpdtPushStack(int32_t player);
void SpdtMarkRedraw();
void SpdtDropScreenKeep(int32_t all);
void SpdtEndWipe();
// Copies of one cache slot's name record and one player (the debugger's viewer); false outside
// the tables.
bool SpdtReadName(int32_t slot, SpdtName* out);
bool SpdtReadPlayer(int32_t player, SpdtPlayer* out);
void SpdtReplayEntry(const char* name, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t bank,
                     int32_t dx1, int32_t dy1, int32_t dx2, int32_t dy2, int32_t kind);
