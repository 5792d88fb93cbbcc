// Stand-ins for the parts of the graphics layer that are not built yet: the graphics command
// module, the graphics stack, the click areas, mask banks and mask files, the CG table, the timed
// bank effects and shakes, graphic objects, serial-PDT players and particles. No object, player or
// particle exists, no mask file loads, every graphics wait ends at once.
#pragma once
#include <cstdint>

#include "core/services/mem.h"
#include "graphics/mask.h"
struct ScriptContext;
struct ScriptState;

// The screen-capture switch of the graphics commands: while it is on, windows change at once.
extern int32_t gGrpTakeScreen;

// The current shake step: picture offset in screen pixels, zoom -255..255 (0 none) and its centre.
extern int32_t gShakeX, gShakeY;
extern int32_t gShakeZoom, gShakeZoomX, gShakeZoomY;

extern int32_t gGrpFrameSwitch;
extern int32_t gAreaCode;
void AreaHitTest();

// The name of the background picture last shown (emptied by copies that replace the screen).
extern char gBgName[20];

// The four 8-bit mask pictures: none is loaded.
extern MaskBank gMaskBanks[kMaskBankCount];

// Loads a mask file into a mask record (no mask file can be read: the record stays as it was).
void MaskLoadInto(MaskBank* record, int32_t param1, int32_t param2, const char* name);
// At a transition's end: the prepared objects replace the shown ones, the serial-PDT players of
// bank 1 move to bank 0 (none exists).
void ObjHandOver();
void SpdtEndWipe();

// Graphic objects, serial-PDT players and particles: none exists.
void ObjStepAll(int32_t instance);
void ObjComputeAll(int32_t instance, int32_t lowest, int32_t top, int32_t keepMode);
void ObjDrawLayer(int32_t instance, int32_t layer, int32_t lowest, int32_t top, int32_t keepMode);
void ObjCommitAll(int32_t instance, int32_t lowest, int32_t top, int32_t keepMode);
int32_t ObjAnyShown();
void SpdtStepPlayers();
void SpdtDrawBank(int32_t bank, int32_t mark);
void PartStepAll();
int32_t PartAnyActive();
void PartComputeAll();
void PartDrawAll();
void PartCommitAll();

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

// The switches and services the system commands reach: the click-area map (none is loaded: a load
// finds no file but turns the area switch on) and the CG table (none is loaded unless a caller
// stands one in). Calls that do nothing else are written to a call record, so a caller can see what
// was asked.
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
// reloaded.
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
void MaskInitBanks();
void MaskFreeBanks();
