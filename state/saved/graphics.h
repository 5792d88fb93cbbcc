// The graphics records saved with the game: the display object record, the names and counts of the
// image cache slots, the click-area map's name and switch, the entries of the graphics stack, and
// the serial-PDT cache names and players. They lie in the SaveBlock byte for byte, so every field
// is fixed-width and every offset is checked; a saved file may hold anything in them, so their
// users terminate names and bound counts before use.
#pragma once
#include <cstddef>
#include <cstdint>

// Where and how a picture is drawn over the banks (display objects). It is stored inside saved
// records, so its layout is fixed at 100 bytes; the mask is a 32-bit field written 0 there, and
// the mask picture itself is handed to the drawing.
struct DispObj {
  int32_t part;  // the ChrSprite slot drawn from a kind 2 picture when the caller asks for -1
  int32_t x, y;
  int32_t blendMode;  // 0..3
  uint32_t mask;      // always 0 in a record; the mask picture is passed to DispObjDraw
  uint8_t maskShift;
  uint8_t pad0[3];
  int32_t maskLevel;
  int32_t maskWidth, maskHeight;
  int32_t maskOriginX, maskOriginY;
  int32_t maskInvert;
  uint8_t mono;
  uint8_t nega;
  uint8_t tintR, tintG, tintB;
  uint8_t tintLevel;
  uint8_t pad1[2];
  int32_t toneR, toneG, toneB;
  int32_t brightness;
  uint8_t opacity;  // 0 not drawn, 255 opaque
  uint8_t pad2[3];
  int32_t shown;
  int32_t drawnX1, drawnY1, drawnX2, drawnY2;  // -1 in all four: none
  int32_t changeCounter;

  bool operator==(const DispObj&) const = default;
};
static_assert(sizeof(DispObj) == 100);
static_assert(offsetof(DispObj, mask) == 16);
static_assert(offsetof(DispObj, maskShift) == 20);
static_assert(offsetof(DispObj, maskLevel) == 24);
static_assert(offsetof(DispObj, maskInvert) == 44);
static_assert(offsetof(DispObj, mono) == 48);
static_assert(offsetof(DispObj, tintLevel) == 53);
static_assert(offsetof(DispObj, toneR) == 56);
static_assert(offsetof(DispObj, brightness) == 68);
static_assert(offsetof(DispObj, opacity) == 72);
static_assert(offsetof(DispObj, shown) == 76);
static_assert(offsetof(DispObj, drawnX1) == 80);
static_assert(offsetof(DispObj, changeCounter) == 96);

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

constexpr int32_t kSpdtSlotCount = 256;
constexpr int32_t kSpdtPlayerCount = 32;
constexpr int32_t kSpdtFrameMax = 64;

// The name record of a serial-PDT frame-picture cache slot.
struct SpdtName {
  int32_t expandMode;  // 0 the picture is kept as read, 1 expanded to pixels at load
  char name[kCacheNameSize];
  int32_t refCount;  // 0: the slot is free
};
static_assert(sizeof(SpdtName) == 28);
static_assert(offsetof(SpdtName, name) == 4);
static_assert(offsetof(SpdtName, refCount) == 24);

// One frame of a serial-PDT player: its picture's cache slot (-1: loaded when drawn), how long it
// is shown, and the picture's name.
struct SpdtFrame {
  int32_t slot;
  int32_t wait;  // ms
  char name[kCacheNameSize];
};
static_assert(sizeof(SpdtFrame) == 28);

// A serial-PDT player: a series of whole pictures drawn into a bank one after the other, at a
// point, stretched into a rectangle, or one picture scrolled through a rectangle.
struct SpdtPlayer {
  int32_t mode;  // 0 free, 1 frames once, 2 loop, 3 stretched once, 4 loop, 5 scroll once, 6 loop
  int32_t paused;
  int32_t hidden;     // prepared, not yet shown: left out of all transition handling
  int32_t keep;       // a bank-0 player without it is dropped at the end of the next transition
  int32_t transient;  // the next picture command clears keep
  int32_t bank;
  int32_t x1, y1, x2, y2;  // destination
  int32_t unused[4];
  int32_t startX, startY, endX, endY;  // scroll points in the picture
  int32_t curX, curY;                  // the scroll point now
  int32_t spanX, spanY;                // |start - end| + 1
  int32_t width, height;               // frame 0's picture at set-up
  int32_t period;                      // ms of one scroll
  SpdtFrame frames[kSpdtFrameMax];
  int32_t count;
  int32_t current;
  int32_t end;
  int32_t lastAdvance;  // game clock; -1 not started
  int32_t lastDrawn;    // frame; -1 none
  int32_t lastX, lastY;
};
static_assert(sizeof(SpdtPlayer) == 1920);
static_assert(offsetof(SpdtPlayer, bank) == 20);
static_assert(offsetof(SpdtPlayer, x1) == 24);
static_assert(offsetof(SpdtPlayer, startX) == 56);
static_assert(offsetof(SpdtPlayer, curX) == 72);
static_assert(offsetof(SpdtPlayer, spanX) == 80);
static_assert(offsetof(SpdtPlayer, width) == 88);
static_assert(offsetof(SpdtPlayer, period) == 96);
static_assert(offsetof(SpdtPlayer, frames) == 100);
static_assert(offsetof(SpdtPlayer, count) == 1892);
static_assert(offsetof(SpdtPlayer, lastAdvance) == 1904);
static_assert(offsetof(SpdtPlayer, lastX) == 1912);
