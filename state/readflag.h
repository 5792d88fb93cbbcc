// Read flags, one bit per read-flag marker of every scene, which tell whether the player has seen
// a piece of text. The interpreter sizes them from the scenes and keeps them in the read-flag file
// (script/readfile.h); the text output reads and sets them, the debug tools show and change them.
#pragma once
#include <cstdint>
#include "core/services/mem.h"
#include "state/saveblock.h"

struct ReadFlagEntry {
  MemBlock bits;       // tag "QUV_READ_FLAG"; none when the scene has no markers
  MemBlock backup;     // tag "QUV_READ_FLAG_", the debugger's copy
  MemBlock lineTable;  // tag "QUV_READ_FLAG", one int32 per marker (debugger)
  int32_t bitCount;
  int32_t byteCount;
  int32_t setCount;  // filled on request
};

extern ReadFlagEntry gReadFlags[kSeenCount];

// The first scene from `scene` on whose entry holds a block or a byte count, kSeenCount when
// none does: the few entries a game fills, without visiting all 10,000.
int32_t ReadNextEntry(int32_t scene);
void ReadFreeFlags();
// 1 set, 0 clear, 2 outside the table.
int32_t ReadTestFlag(int32_t scene, int32_t n);
void ReadSetFlag(int32_t scene, int32_t n);
void ReadClearFlag(int32_t scene, int32_t n);
void ReadSetScene(int32_t scene);
void ReadClearScene(int32_t scene);
void ReadSetAll();
void ReadClearAll();
void ReadCountFlags();
void ReadBackupFlags();
void ReadRestoreFlags();
void ReadFreeBackup();
void ReadFreeOffsets();
