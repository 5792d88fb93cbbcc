// The one contiguous block of all savable game state. A save point copies it whole and save
// files store it byte for byte, so every member sits at a fixed offset. The interpreter's own
// members, the sound records, the message windows' states, the text-input boxes, the graphic
// objects and the graphics stack and cache names are typed here; the other members of the
// graphics layer are reserved byte ranges that their owners give typed views.
#pragma once
#include <cstddef>
#include <cstdint>
#include "core/services/math.h"
#include "state/proc.h"
#include "state/saved/graphics.h"
#include "state/saved/message.h"
#include "state/saved/object.h"
#include "state/saved/sound.h"

constexpr int32_t kSaveBlockSize = 379576;
constexpr int32_t kVarBankSize = 2000;  // integers per bank
constexpr int32_t kVarStrCount = 2000;  // S variables
constexpr int32_t kVarStrPackSize = 12128;
constexpr int32_t kCallStackSize = 256;
constexpr int32_t kCodeSampleSize = 32;
constexpr int32_t kScriptTimerCount = 256;
// Scene numbers: what a context names and the read flags index.
constexpr int32_t kSeenCount = 10000;

// Save-point types: what took the point (stored with the snapshot). 2 to 6 are taken
// automatically and may be switched off.
constexpr int32_t kSavePointCommand = 0;   // the SAVEPOINT command
constexpr int32_t kSavePointDataSave = 1;  // a DATASAVE command, before it writes its slot
constexpr int32_t kSavePointChoice = 2;
constexpr int32_t kSavePointText = 3;
constexpr int32_t kSavePointPrint = 4;
constexpr int32_t kSavePointWait = 5;   // the click and page waits of the message module
constexpr int32_t kSavePointScene = 6;  // a scene change

// One frame of the CALL stack: 14 int32.
struct CallFrame {
  int32_t scene;
  int32_t offset;                   // resume offset in that scene
  int32_t line;                     // source line at the call
  uint8_t sample[kCodeSampleSize];  // code bytes at the resume offset
  int32_t kind;                     // -1 dummy, 0 GOSUB, 1 FARCALL
  int32_t targetScene;
  int32_t targetOffset;
};
static_assert(sizeof(CallFrame) == 56);

struct CallStack {
  int32_t count;  // 0..256
  CallFrame frames[kCallStackSize];
};
static_assert(sizeof(CallStack) == 4 + 256 * 56);

// The interpreter's saved position.
struct ScriptContext {
  int32_t scene;   // current scene (1..9999 runnable), -1 none
  int32_t offset;  // resume offset from the code base
  uint8_t sample[kCodeSampleSize];
  int32_t loadedScene;  // the scene whose code is in memory, -1 none
  CallStack calls;
  int32_t window;  // current message window 0..63
  int32_t line;    // current source line
};
static_assert(sizeof(ScriptContext) == 14392);
static_assert(offsetof(ScriptContext, calls) == 44);
static_assert(offsetof(ScriptContext, window) == 14384);

// The live play settings, int32 fields named after the keys that give their first values.
struct PlaySettings {
  int32_t mouseMove;
  int32_t mouseDisp;
  int32_t syscomUse;
  int32_t syscomModes[32];
  int32_t graphicDispMode;  // read as the graphics refresh mode
  int32_t ctrlUse;
  int32_t messageKeyWaitUse;
  int32_t messageKeyWaitTime;
  int32_t returnCursorDisp;
  int32_t wipeWindowClose;
  int32_t grpcomWindowClose;
  int32_t selWindowClose;
  int32_t selWindowClear;
  int32_t selMouseSet;
  int32_t selFlushUse;
  int32_t selWaitUse;
  int32_t windowMoveUse;
  int32_t windowClearUse;
  int32_t windowMsgbkUse;
  int32_t windowMsgbkBackup;
  int32_t keywaitRCursor;
  int32_t keywaitPCursor;
  int32_t selCursor;
  int32_t mouseCursor;
};
static_assert(sizeof(PlaySettings) == 220);
// The fields the choices, the skip modes, the window boxes and the backlog read.
static_assert(offsetof(PlaySettings, ctrlUse) == 144);
static_assert(offsetof(PlaySettings, selWindowClose) == 168);
static_assert(offsetof(PlaySettings, selWindowClear) == 172);
static_assert(offsetof(PlaySettings, selMouseSet) == 176);
static_assert(offsetof(PlaySettings, selFlushUse) == 180);
static_assert(offsetof(PlaySettings, selWaitUse) == 184);
static_assert(offsetof(PlaySettings, windowMoveUse) == 188);
static_assert(offsetof(PlaySettings, windowMsgbkBackup) == 200);
static_assert(offsetof(PlaySettings, selCursor) == 212);

struct SaveBlock {
  char title[128];
  int32_t clocks[10];  // game, frame, thread clocks, their previous values, pacing
  int32_t pointType;   // type of the save point that made the snapshot
  int32_t autoSavePoints;
  int32_t choiceSnapshotUse;
  int32_t directDisplay;
  int32_t vars[6][kVarBankSize];  // banks A..F
  int32_t store;
  char strPack[kVarStrPackSize];
  ProcState proc;
  ProcStack procStack;
  ScriptContext context;
  GrpObject grpObjects[kObjCount];
  CacheName anmNames[256];
  CacheName imgCacheNames[256];
  SpdtName spdtNames[kSpdtSlotCount];
  SpdtPlayer spdtPlayers[kSpdtPlayerCount];
  AreaSaved area;
  int32_t editFocus;  // the box that had the focus when the game was saved, -1 none
  EditBox editBoxes[kEditBoxCount];
  int32_t grpKeepCount;
  int32_t reserved1;
  SndRequestSet bgmRequests;
  int32_t bgmOnCd;  // 0 BGM from a file, 1 from CD-DA
  CdPausedRequest cdPaused;
  int32_t reserved2;
  SndRequestSet pcmRequests[kPcmLineCount];
  SndRequestSet seRequests;
  SndRequestSet koeRequests;
  MovResume movResume;
  MwState mwState[kMwWindowCount];
  GrpStkEntry grpStack[kGrpStackSize];
  int32_t grpStackCount;
  int32_t textInstant;
  int32_t msgSkipLock;
  int32_t msgTextRead;
  int32_t scriptTimers[2][kScriptTimerCount];
  TimedCounter scriptCounters[2][kScriptTimerCount];
  PlaySettings play;
  int32_t cgAutoMark;
  char lastBgName[20];
  int32_t grpTakeScreen;
};
static_assert(offsetof(SaveBlock, clocks) == 128);
static_assert(offsetof(SaveBlock, pointType) == 168);
static_assert(offsetof(SaveBlock, directDisplay) == 180);
static_assert(offsetof(SaveBlock, vars) == 184);
static_assert(offsetof(SaveBlock, store) == 48184);
static_assert(offsetof(SaveBlock, strPack) == 48188);
static_assert(offsetof(SaveBlock, proc) == 60316);
static_assert(offsetof(SaveBlock, procStack) == 60392);
static_assert(offsetof(SaveBlock, context) == 62572);
static_assert(offsetof(SaveBlock, grpObjects) == 76964);
static_assert(offsetof(SaveBlock, anmNames) == 167076);
static_assert(offsetof(SaveBlock, imgCacheNames) == 173220);
static_assert(offsetof(SaveBlock, spdtNames) == 179364);
static_assert(offsetof(SaveBlock, spdtPlayers) == 186532);
static_assert(offsetof(SaveBlock, area) == 247972);
static_assert(offsetof(SaveBlock, editFocus) == 247996);
static_assert(offsetof(SaveBlock, editBoxes) == 248000);
static_assert(offsetof(SaveBlock, grpKeepCount) == 249344);
static_assert(offsetof(SaveBlock, bgmRequests) == 249352);
static_assert(offsetof(SaveBlock, bgmOnCd) == 250488);
static_assert(offsetof(SaveBlock, cdPaused) == 250492);
static_assert(offsetof(SaveBlock, pcmRequests) == 250536);
static_assert(offsetof(SaveBlock, seRequests) == 268712);
static_assert(offsetof(SaveBlock, koeRequests) == 269848);
static_assert(offsetof(SaveBlock, movResume) == 270984);
static_assert(offsetof(SaveBlock, mwState) == 271024);
static_assert(offsetof(SaveBlock, grpStack) == 303536);
static_assert(offsetof(SaveBlock, grpStackCount) == 348592);
static_assert(offsetof(SaveBlock, textInstant) == 348596);
static_assert(offsetof(SaveBlock, msgSkipLock) == 348600);
static_assert(offsetof(SaveBlock, msgTextRead) == 348604);
static_assert(offsetof(SaveBlock, scriptTimers) == 348608);
static_assert(offsetof(SaveBlock, scriptCounters) == 350656);
static_assert(offsetof(SaveBlock, play) == 379328);
static_assert(offsetof(SaveBlock, cgAutoMark) == 379548);
static_assert(offsetof(SaveBlock, lastBgName) == 379552);
static_assert(offsetof(SaveBlock, grpTakeScreen) == 379572);
static_assert(sizeof(SaveBlock) == kSaveBlockSize);

extern SaveBlock gSaveBlock;

// The interpreter's members, used in place.
inline int32_t& gStore = gSaveBlock.store;
inline ProcState& gProc = gSaveBlock.proc;
inline ProcStack& gProcStack = gSaveBlock.procStack;
inline ScriptContext& gScriptContext = gSaveBlock.context;
inline PlaySettings& gPlaySettings = gSaveBlock.play;
inline int32_t& gGrpRefreshMode = gSaveBlock.play.graphicDispMode;
inline int32_t& gGrpStackCount = gSaveBlock.grpStackCount;
inline int32_t& gMsgTextRead = gSaveBlock.msgTextRead;
inline int32_t& gAutoSavePoints = gSaveBlock.autoSavePoints;
inline int32_t& gCgAutoMark = gSaveBlock.cgAutoMark;
inline char* const gLastBgName = gSaveBlock.lastBgName;

// The block's live settings take their Gameexe.ini values (a system initialisation): the play
// settings field by field, the switches of text, skip, graphics and save points, the background
// name and the save title.
void SaveInitPlaySettings();
// The save title is the one Gameexe.ini gives (TITLE=).
void SaveInitTitle();
