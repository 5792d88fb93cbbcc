// The graphics records saved with the game: the names and counts of the image cache slots, the
// click-area map's name and switch, and the entries of the graphics stack. They lie in the
// SaveBlock byte for byte, so every field is fixed-width and every offset is checked; a saved
// file may hold anything in them, so their users terminate names and bound counts before use.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t kCacheNameSize = 20;  // 19 bytes and the NUL

// The name and reference count of a slot of a cache whose pictures are reloaded by name.
struct CacheName {
  char name[kCacheNameSize];
  int32_t count;  // 0: the slot is free
};
static_assert(sizeof(CacheName) == 24);

// The click-area map the game had loaded, and whether hit testing was on.
struct AreaSaved {
  char name[kCacheNameSize];
  int32_t areaSwitch;
};
static_assert(sizeof(AreaSaved) == 24);

constexpr int32_t kGrpStackSize = 128;

// One recorded graphics command: its kind (the recording command's opcode), two names and 77
// int32 parameters, of which each kind fills and replays its own.
struct GrpStkEntry {
  int32_t kind;
  char name[kCacheNameSize];   // file name, or the first part of a text
  char name2[kCacheNameSize];  // the rest of a text
  int32_t reserved0;
  int32_t srcBank;                 // source or work bank
  int32_t sx1, sy1, sx2, sy2;      // source rectangle
  int32_t dstBank;                 // destination bank (mask bank for the mask commands)
  int32_t dx1, dy1;                // destination point, or the first corner of a rectangle
  int32_t dx2, dy2;                // the second corner of a destination rectangle
  int32_t src2Bank;                // second source bank
  int32_t s2x1, s2y1, s2x2, s2y2;  // second rectangle
  int32_t reserved1[15];
  int32_t red, green, blue;  // colour (text: the three text colours)
  int32_t textSize;
  int32_t direction;  // 0..3 down, up, right, left
  int32_t reserved2;
  int32_t maskBank;  // -1: none
  int32_t maskInvert, maskShift, maskOriginX, maskOriginY, maskBias;
  int32_t mono, nega;
  int32_t reserved3[4];
  int32_t toneR, toneG, toneB;
  int32_t reserved4;
  int32_t opacity;
  int32_t copyKind;    // copy kind, paint kind or source-alpha flag
  int32_t nameReused;  // the name stands for the background last shown
  int32_t whole;       // a whole bank was copied, or a picture loaded whole and opaque
  int32_t reserved5[20];
};
static_assert(sizeof(GrpStkEntry) == 352);
static_assert(offsetof(GrpStkEntry, name) == 4);
static_assert(offsetof(GrpStkEntry, name2) == 24);
static_assert(offsetof(GrpStkEntry, srcBank) == 48);
static_assert(offsetof(GrpStkEntry, sx1) == 52);
static_assert(offsetof(GrpStkEntry, sy2) == 64);
static_assert(offsetof(GrpStkEntry, dstBank) == 68);
static_assert(offsetof(GrpStkEntry, dx1) == 72);
static_assert(offsetof(GrpStkEntry, dy2) == 84);
static_assert(offsetof(GrpStkEntry, src2Bank) == 88);
static_assert(offsetof(GrpStkEntry, s2x1) == 92);
static_assert(offsetof(GrpStkEntry, s2y2) == 104);
static_assert(offsetof(GrpStkEntry, red) == 168);
static_assert(offsetof(GrpStkEntry, textSize) == 180);
static_assert(offsetof(GrpStkEntry, direction) == 184);
static_assert(offsetof(GrpStkEntry, maskBank) == 192);
static_assert(offsetof(GrpStkEntry, maskBias) == 212);
static_assert(offsetof(GrpStkEntry, mono) == 216);
static_assert(offsetof(GrpStkEntry, nega) == 220);
static_assert(offsetof(GrpStkEntry, toneR) == 240);
static_assert(offsetof(GrpStkEntry, toneB) == 248);
static_assert(offsetof(GrpStkEntry, opacity) == 256);
static_assert(offsetof(GrpStkEntry, copyKind) == 260);
static_assert(offsetof(GrpStkEntry, nameReused) == 264);
static_assert(offsetof(GrpStkEntry, whole) == 268);
