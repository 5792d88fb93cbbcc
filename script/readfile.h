// The read flags' files and sizes: the read-flag file "read.sav" that keeps the read flags
// (state/readflag.h), the scenes' read-flag line tables they are sized from, and the
// global-variable file save999.sav that keeps banks G and Z and the 702 names. Both files outlive
// every saved game and restart: the system's release writes them, its initialisation reads them
// back.
#pragma once
#include <bit>
#include <cstdint>
#include "core/services/math.h"
#include "core/services/mem.h"
#include "state/saveblock.h"

static_assert(std::endian::native == std::endian::little, "saved records are little-endian");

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

void ReadInitFlags();
void ReadLoadOffsets();
// The scene's marker count (0 for a missing scene, another compile version or a count the scene
// cannot hold); with a handle the line table is also loaded into that block.
int32_t ReadGetSceneTable(MemHandle* handle, void** pointer, int32_t scene);

// The files; each writer returns 1 when the file is in place (or nothing needed writing).
int32_t ReadSaveFlagFile();
void ReadLoadFlagFile();
int32_t SaveWriteGlobals();
void SaveReadGlobals();
