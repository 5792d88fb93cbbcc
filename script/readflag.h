// Read flags, one bit per read-flag marker of every scene, which tell whether the player has seen
// a piece of text; the read-flag file "read.sav" that keeps them; and the global-variable file
// save999.sav that keeps banks G and Z and the 702 names. Both files outlive every saved game and
// restart: the system's release writes them, its initialisation reads them back.
#pragma once
#include <bit>
#include <cstdint>
#include "core/services/mem.h"
#include "script/seen.h"

static_assert(std::endian::native == std::endian::little, "saved records are little-endian");

struct ReadFlagEntry {
  MemBlock bits;       // tag "QUV_READ_FLAG"; none when the scene has no markers
  MemBlock backup;     // tag "QUV_READ_FLAG_", the debugger's copy
  MemBlock lineTable;  // tag "QUV_READ_FLAG", one int32 per marker (debugger)
  int32_t bitCount;
  int32_t byteCount;
  int32_t setCount;  // filled on request
};

constexpr int32_t kReadHeaderSize = 152;
constexpr int32_t kReadRecordsAt = kReadHeaderSize + kSeenCount * 4;  // 40152
constexpr int32_t kGlobalsSize = 39168;
constexpr int32_t kGlobalsNamesAt = 16000;
constexpr int32_t kGlobalsSlot = 999;

// The read-flag file's header.
struct ReadFileHeader {
  int32_t headerSize;  // 152
  int32_t version;     // 10002
  SysDateTime written;
  char caption[128];
};
static_assert(sizeof(ReadFileHeader) == kReadHeaderSize);

extern ReadFlagEntry gReadFlags[kSeenCount];

void ReadInitFlags();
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
void ReadLoadOffsets();
void ReadFreeOffsets();
// The scene's marker count (0 for a missing scene, another compile version or a count the scene
// cannot hold); with a handle the line table is also loaded into that block.
int32_t ReadGetSceneTable(MemHandle* handle, void** pointer, int32_t scene);

// The files; each writer returns 1 when the file is in place (or nothing needed writing).
int32_t ReadSaveFlagFile();
void ReadLoadFlagFile();
int32_t SaveWriteGlobals();
void SaveReadGlobals();
