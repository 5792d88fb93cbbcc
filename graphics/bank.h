// The 32 graphic banks: off-screen 32-bit pictures, bank 0 being the screen image. The table, the
// size rules, lazy allocation, the BANKPUSH / BANKPOP / BANKRECOVER save and restore, and the
// whole-bank operations (duplicate, cut-out, swap). Main thread only.
#pragma once
#include <cstdint>

#include "core/services/mem.h"
#include "state/saveblock.h"

struct GrpBank {
  int32_t width;  // 0 when empty
  int32_t height;
  MemBlock pixels;  // width x height pixels B, G, R, A, rows top-down; tag "QUV_BANK"
  int32_t savedWidth;
  int32_t savedHeight;
  MemBlock savedPixels;  // the BANKPUSH copy (null when an empty bank was pushed)
  int32_t pushed;
};

constexpr int32_t kGrpBankCount = 32;
constexpr int32_t kGrpPushBankCount = 16;  // BANKPUSH, BANKPOP and BANKRECOVER serve banks 0..15
// Whether the drawing commands of a script may name the bank: those BANKPUSH serves, 0..15.
inline bool ScriptBank(int32_t bank) { return bank >= 0 && bank < kGrpPushBankCount; }
// Banks the system itself uses.
constexpr int32_t kBankScreen = 0;
constexpr int32_t kBankNext = 1;  // the next picture, source of screen transitions
constexpr int32_t kBankEffectWork = 16;
constexpr int32_t kBankWipeOld = 26;
constexpr int32_t kBankWipeNew = 27;
constexpr int32_t kBankFadeOld = 30;  // the old screen during the fade-in after a load
constexpr int32_t kBankKeep = 31;     // the GRPKEEP copy of the screen
// The largest side a picture or bank may have; larger sizes from a file are unreadable.
constexpr int32_t kGrpMaxSide = 16384;

extern GrpBank gBankTable[kGrpBankCount];
extern int32_t gGrpScreenWidth, gGrpScreenHeight;
extern int32_t gScreenBankChanged;  // something drew into or replaced bank 0
extern int32_t gFullRedraw;         // bank 0 was replaced as a whole: redraw the whole screen
inline int32_t& gGrpKeepCount = gSaveBlock.grpKeepCount;

void BankInitTable();
void BankFreeTable();
// Frees the picture and the saved copy; width, height and pushed become 0.
void BankFree(int32_t bank);
// BankFree, the picture's room kept (outside the memory table) for the bank's next picture of its
// size, in place of the room the bank kept before.
void BankFreeKeepRoom(int32_t bank);
// Gives the kept rooms back to the system (at the end of the program).
void BankFreeRooms();
// Frees only the current picture (width and height 0); a BANKPUSH copy stays.
void BankFreePicture(int32_t bank);
// Gives the bank a zeroed buffer of the size unless it has one of that size already; 1 when it
// made a new one.
int32_t BankEnsureSize(int32_t bank, int32_t width, int32_t height, int32_t limit);
// The bank with a buffer (a zeroed screen-size one when it had none); null outside 0..31.
GrpBank* BankUse(int32_t bank);
void BankPush(int32_t bank, int32_t keep);
void BankPushAll(int32_t keep, int32_t bankKept);
int32_t BankPop(int32_t bank);
void BankPopAll();
int32_t BankRecover(int32_t bank);
void BankRecoverAll();
int32_t BankAnyPushed();
void BankDropSaved();
void BankFreeScriptBanks();
void BankDuplicate(int32_t destination, int32_t source, int32_t copy);
void BankCutOut(int32_t destination, int32_t source, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                int32_t copy);
void BankSwap(int32_t a, int32_t b);

// The same operations on bank records outside the table (the private scratch pictures).
void BankPictureFree(GrpBank* bank);
// Gives the record a zeroed buffer of the size; 0 when it cannot (the record is then empty).
int32_t BankPictureAlloc(GrpBank* bank, int32_t width, int32_t height);
// The source's pixels from (x, y) on, copied to the top-left of a picture as far as both reach.
void BankPictureCopyIn(GrpBank* picture, const GrpBank& source, int32_t x, int32_t y);
// Replaces the destination's picture by the clipped rectangle of the source (copied when asked);
// the two may be one record. 0 when the rectangle lies outside the source.
int32_t BankPictureCutOut(GrpBank* destination, const GrpBank& source, int32_t x1, int32_t y1,
                          int32_t x2, int32_t y2, int32_t copy);
