// The graphics stack: every script command that changes a bank records itself as a GrpStkEntry
// in a 128-entry stack saved with the game, and after a load GrpStkReplay re-executes the entries
// with the bank primitives, rebuilding every bank picture without transitions or waits. While a
// bank is pushed (BANKPUSH) the stack is not edited. Also function module 30 (stack edits, the
// BANKPUSH family, refresh modes, bank queries) and module 31 (redraw now). Main thread only.
#pragma once
#include <cstdint>

#include "state/saveblock.h"

struct ScriptContext;
struct ScriptState;

// The kind of a stack entry: the opcode of the module 33 command that recorded it (the serial-PDT
// players record kinds of their own from 2000). A RECT twin records its BOX command's kind plus
// kGrpStkRect. The two nameless copies record an entry and draw nothing.
enum GrpStkKind : int32_t {
  kGrpStkNop = 0,
  kGrpStkGrpKeep = 10,
  kGrpStkBankAlloc = 15,
  kGrpStkBankFree = 16,
  kGrpStkBankBank = 17,
  kGrpStkPdtExpandMask = 20,
  kGrpStkMaskBankCopy = 21,
  kGrpStkKanji = 30,
  kGrpStkGcls = 31,
  kGrpStkPixelPut = 34,
  kGrpStkBoxPdtExpand = 50,
  kGrpStkBoxPdtExpandChr = 51,
  kGrpStkBoxWaip = 52,
  kGrpStkBoxBg = 53,
  kGrpStkBoxChr = 54,
  kGrpStkBoxBgChr = 55,
  kGrpStkBoxGrp = 56,
  kGrpStkBoxBgChrDc = 57,
  kGrpStkBoxBgChrKeep = 58,
  kGrpStkPdtExpand = 70,
  kGrpStkPdtExpandChr = 71,
  kGrpStkWaip = 72,
  kGrpStkBg = 73,
  kGrpStkChr = 74,
  kGrpStkBgChr = 75,
  kGrpStkGrp = 76,
  kGrpStkBgChrDc = 77,
  kGrpStkBgChrKeep = 78,
  kGrpStkBoxCopy = 100,
  kGrpStkBoxCopyMask = 101,
  kGrpStkBoxCopyMaskBlend = 102,
  kGrpStkBoxMaskCopy = 120,
  kGrpStkBoxMaskCopyMask = 121,
  kGrpStkBoxMaskCopyNameless = 122,
  kGrpStkBoxAntiMaskCopy = 140,
  kGrpStkBoxAntiMaskCopyMask = 141,
  kGrpStkBoxAntiMaskCopyNameless = 142,
  kGrpStkBoxEmpty = 200,
  kGrpStkBoxFill = 201,
  kGrpStkBoxMaskEmpty = 220,
  kGrpStkBoxMaskFill = 221,
  kGrpStkBoxAntiMaskEmpty = 240,
  kGrpStkBoxAntiMaskFill = 241,
  kGrpStkBoxNega = 300,  // NEGA, MONO, RGB, DARK: 300 to 303
  kGrpStkBoxDark = 303,
  kGrpStkBoxMaskNega = 320,  // their MASK forms: 320 to 323
  kGrpStkBoxMaskDark = 323,
  kGrpStkBoxAntiMaskNega = 340,  // their ANTIMASK forms: 340 to 343
  kGrpStkBoxAntiMaskDark = 343,
  kGrpStkBoxXchg = 400,
  kGrpStkBoxStretch = 401,
  kGrpStkBoxStretchMove = 402,
  kGrpStkBoxFade = 403,
  kGrpStkBoxScroll = 406,
  kGrpStkBoxShift = 407,
  kGrpStkBoxSlide = 408,
  kGrpStkBoxStretchMask = 409,
  kGrpStkRect = 1000,
  kGrpStkSerialPdtAnm = 2000,
  kGrpStkSerialPdtStretchAnm = 2001,
  kGrpStkSerialPdtScroll = 2002,
};

// The fills (EMPTY and FILL, plain, MASK and ANTIMASK) and the filters (NEGA, MONO, RGB and DARK,
// plain, MASK and ANTIMASK), by BOX kind: the module dispatches them and the replay draws them as
// families.
bool GrpStkIsFill(int32_t kind);
bool GrpStkIsFilter(int32_t kind);

inline GrpStkEntry* const gGrpStack = gSaveBlock.grpStack;
// The background a picture command last put on the whole screen (not saved): while it names the
// background shown, showing it again completes at once. Every stack edit empties it.
extern char gBgName[kCacheNameSize];

// Empties the stack and what it described: the BANKPUSH copies, the mask banks and the script
// banks 2..15 and 31 (and so the GRPKEEP mark).
void GrpStkInit();
void GrpStkPush(const GrpStkEntry& entry);
// n entries of kind kGrpStkNop (nothing to replay), names cleared.
void GrpStkPushEmpty(int32_t n);
// Removes the last n entries, clearing their names.
void GrpStkPop(int32_t n);
// Keeps the first n entries (n bounded to 0..count); those let go keep their bytes.
void GrpStkTruncate(int32_t n);
int32_t GrpStkCount();
// 1 when copying the rectangle to (x, y) with the opacity covers the whole screen opaquely.
int32_t GrpStkCoversScreen(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x, int32_t y,
                           int32_t opacity);
// Re-executes the saved entries in order (after a load, once the caches are reloaded). The saved
// count is bounded to the stack and every saved name terminated first.
void GrpStkReplay();
// Draws one entry as the replay does. The commands that record an entry draw through this too,
// so a loaded game shows exactly what they drew.
void GrpStkDrawEntry(const GrpStkEntry& entry);

// An entry with every field 0 but the mask bank (none) and the opacity (255).
GrpStkEntry GrpStkNewEntry(int32_t kind);
// A name into an entry's 20-byte field: at most 19 bytes, never half a two-byte character.
void GrpStkSetName(char* field, const char* name);

void GrpCmdStack(ScriptContext* context, ScriptState* state);
void GrpCmdRefresh(ScriptContext* context, ScriptState* state);
