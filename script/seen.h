// Scenes and the scene pack: finding a scene as a single "Seen%04d.txt" file or as an entry of
// the pack, loading and checking its image, unscrambling its code area, and the context's
// position functions.
#pragma once
#include <cstdint>
#include "core/services/math.h"
#include "core/services/mem.h"
#include "state/runstate.h"
#include "state/saveblock.h"

constexpr int32_t kSeenVersion = 10002;
constexpr int32_t kSeenEntryCount = 100;
constexpr int32_t kSeenPackIndexSize = kSeenCount * 8;

// The scene file header (little-endian); the line table lies at headerSize.
struct SeenHeader {
  int32_t headerSize;                // H, at least 436
  int32_t version;                   // 10002
  int32_t flagCount;                 // C: read-flag markers = line-table entries
  int32_t codeLength;                // L
  int32_t special[2];                // offsets of the special entries -1 and -2
  int32_t entries[kSeenEntryCount];  // #Z00 .. #Z99
  int32_t savePointModes[3];         // text/PRINT/waits, choices, scene changes: 1 on, 2 off
};
static_assert(sizeof(SeenHeader) == 436);

struct SeenPackEntry {
  int32_t offset;  // of the scene's image from the start of the pack
  int32_t size;    // 0: not in the pack
};
static_assert(sizeof(SeenPackEntry) == 8);

extern uint8_t gSeenWhere[kSeenCount];  // 0 nowhere, 1 scene folder, 2 program folder
extern MemBlock gSeenPackIndex;         // tag "SEEN_PACK_HEADER"; null without a pack
extern int32_t gSeenPackPlace;          // 1: the pack lies in the program folder
extern SysDateTime gSeenFileTime;       // last-write time of the last loaded scene file

void SeenScanFiles();
void SeenMarkFile(const char* name, int32_t isFolder, int32_t mark);
// 1 when the scan found a single scene file or the scene pack file exists, else 0.
int32_t SeenAnyFound();
// No scene file at all: says where the scenes were looked for through say, which takes a text
// whose "%s" stand for game paths (PlatErrorLineFile for the line on the error stream,
// PlatErrorBox for the desktop's box).
void SeenReportNoneFound(void (*say)(const char*, const char*, const char*, const char*));
void SeenClearPackIndex();
int32_t SeenLoadPackIndex();
void SeenFreePackIndex();
// -1 scene number outside 0..9999, 0 not found, 1 single file, 2 pack entry.
int32_t SeenGetPath(int32_t scene, char* path);
// The first scene from `scene` on that SeenGetPath may find (one the scan marked or the pack index
// holds), kSeenCount when there is none: the scenes of a game without asking all 10,000.
int32_t SeenNextScene(int32_t scene);
// The scene's entry in the pack index (null without an index or for a scene outside 0..9999).
const SeenPackEntry* SeenGetPackEntry(int32_t scene);
int32_t SeenLoad(ScriptContext* context, ScriptState* state, int32_t scene, int32_t testOnly);
// Loads a scene image already in memory (the loader's checks and unscrambling), taking the block.
int32_t SeenLoadImage(ScriptContext* context, ScriptState* state, int32_t scene, MemBlock image,
                      int32_t size);
void SeenFree(ScriptContext* context, ScriptState* state);
int32_t SeenGetEntry(ScriptContext* context, ScriptState* state, int32_t entry);

void ScriptSetPos(ScriptContext* context, ScriptState* state, int32_t scene, int32_t offset);
void ScriptSetEntry(ScriptContext* context, ScriptState* state, int32_t scene, int32_t entry);
int32_t ScriptSetCodePtr(ScriptContext* context, ScriptState* state);
void ScriptStorePos(ScriptContext* context, ScriptState* state);
void ScriptInitContext(ScriptContext* context, ScriptState* state);
void ScriptFreeContext(ScriptContext* context, ScriptState* state);
