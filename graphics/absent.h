// Stand-ins for the graphics layer while it is not built: no shake runs.
#pragma once
#include <cstdint>

// The current shake step: picture offset in screen pixels, zoom -255..255 (0 none) and its centre.
extern int32_t gShakeX, gShakeY;
extern int32_t gShakeZoom, gShakeZoomX, gShakeZoomY;

// What the interpreter reads and calls: 32 banks (bank 0 is the screen image), the composition,
// the dirty-cell map, the click areas and the graphics waits. With no graphics layer nothing is
// drawn and every graphics wait ends at once.
#include "core/services/mem.h"
struct ScriptContext;
struct ScriptState;

struct GrpBank {
  int32_t width;  // 0 when empty
  int32_t height;
  MemBlock pixels;  // tag "QUV_BANK"
  int32_t savedWidth;
  int32_t savedHeight;
  MemBlock savedPixels;
  int32_t pushed;
};
constexpr int32_t kGrpBankCount = 32;
extern GrpBank gBankTable[kGrpBankCount];
extern int32_t gGrpScreenWidth, gGrpScreenHeight;
extern int32_t gScreenBankChanged;  // a statement drew into bank 0
extern int32_t gGrpFrameSwitch;
extern int32_t gDrawMode;
extern int32_t gAreaCode;
extern uint8_t* gGrpLastShown;

void GrpComposeFrame(int32_t force);
void DispMapMarkRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void DispMapFullScreen();
void AreaHitTest();
// Banks are plain memory, so these two really allocate and free.
void BankEnsureSize(int32_t bank, int32_t width, int32_t height, int32_t bankLimit);
void BankFree(int32_t bank);
void SpdtStepPlayers();
void WipeStart();
void WipeStartTimers();
void WipeAdvance();
void WipeCheckEnd();
void GrpStretchMoveProc();
void GrpFadeProc();
void GrpDelayCopyProc();
void GrpFlashProc();
void GrpScrollProc();
void GrpShiftProc();
void GrpSlideProc();
void GrpShakeProc();
void ObjAnmWaitProc(int32_t a0, int32_t a1);
void SpdtWaitProc(int32_t a0);

// The switches and services the system commands reach: the full-redraw request, the click-area
// map (none is loaded: a load finds no file but turns the area switch on) and the CG table
// (none is loaded unless a caller stands one in). Calls that do nothing else are written to a
// call record, so a caller can see what was asked.
extern int32_t gFullRedraw;
extern int32_t gAreaSwitch;  // hit testing on
int32_t AreaLoad(const char* name);

struct CgEntry {
  char name[32];      // upper case, NUL-terminated
  int32_t flagIndex;  // of the seen flag in bank Z
};
static_assert(sizeof(CgEntry) == 36);
struct CgTable {
  const CgEntry* entries;  // null: no table
  int32_t held;            // entries the table block holds
  int32_t count;           // entry count of the table file's header
};
extern CgTable gCgTable;
int32_t CgGetCount();
int32_t CgCountSeen();
int32_t CgGetSeenPercent();
int32_t CgFindIndex(const char* name, int32_t* index);
int32_t CgIsSeen(const char* name, int32_t* value);
int32_t CgMarkSeen(const char* name, int32_t value);
void CgSetAll(int32_t value);

constexpr int32_t kGrpAbsentCallsSize = 1024;
extern char gGrpAbsentCalls[kGrpAbsentCallsSize];  // "Name(a) Name(b) ..."

// Module handlers: no opcode is known.
void GrpCmdStack(ScriptContext* context, ScriptState* state);
void GrpCmdRefresh(ScriptContext* context, ScriptState* state);
void GrpCmdGrp(ScriptContext* context, ScriptState* state);
void SpdtCmd(ScriptContext* context, ScriptState* state);
void PartCmd(ScriptContext* context, ScriptState* state);
void ObjCmdDelete(ScriptContext* context, ScriptState* state, int32_t variant);
void ObjCmdAnm(ScriptContext* context, ScriptState* state, int32_t variant);
void ObjCmdAttr(ScriptContext* context, ScriptState* state, int32_t variant);

// What the system's start-up, initialisation, release and loading call: nothing is allocated or
// reloaded; no bank is pushed.
void DispMapAlloc();
void DispMapFree();
void CgInitTable();
void CgLoadTable();
void CgFreeTable();
// 0 missing, 1 present, 2 not set; the name copied out when missing.
int32_t CgCheckFile(char* outName);
int32_t MaskCheckFile(int32_t n, char* outName);
void ObjInitAll();
void ObjFreeAll();
void AnmClearSlots();
void AnmFreeSlots();
void AnmReloadSlots();
void ImgCacheClear();
void ImgCacheFree();
void ImgCacheReload();
void SpdtClearCache();
void SpdtFreeCache();
void SpdtReloadCache();
void SpdtClearPlayers();
void SpdtFreePlayers();
void SpdtMarkRedraw();
void AreaReset();
void AreaFree();
void AreaReload();
void PartInitGroups();
void PartFreeGroups();
void GrpStkInit();
void GrpStkReplay();
void WipeInitWork();
void WipeFreeWork();
void BankInitTable();
void BankFreeTable();
void MaskInitBanks();
void MaskFreeBanks();
// 1 while a bank holds a pushed copy.
int32_t BankAnyPushed();
