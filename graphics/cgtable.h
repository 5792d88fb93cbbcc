// The CG table: the pictures that count for the player's gallery, each with the index of the flag
// in the global bank Z that is set once the player has seen it. Loaded once at start-up from the
// file #CGTABLE_FILENAME names (a 32-byte header with the entry count at offset 16, then a PACK
// block scrambled with the scene files' table, holding 36-byte entries). While gCgAutoMark is on
// every picture load marks its name. Main thread only.
#pragma once
#include <cstdint>

#include "core/services/mem.h"

struct CgEntry {
  char name[32];      // upper case, NUL-terminated
  int32_t flagIndex;  // of the seen flag in bank Z
};
static_assert(sizeof(CgEntry) == 36);

constexpr int32_t kCgHeaderSize = 32;
constexpr int32_t kCgCountOffset = 16;

struct CgTable {
  const CgEntry* entries;  // null: no table
  int32_t held;            // usable entries: the header's count, at most what the block holds
  int32_t count;           // the header's entry count, kept when the body does not unpack
  MemHandle handle;        // the unpacked block, tag "QuvCgTable"
};
extern CgTable gCgTable;
inline int32_t& gCgCount = gCgTable.count;

void CgInitTable();
void CgFreeTable();
// 2 when no file is configured; else 1 when it exists as a file, 0 when not (its name then copied
// to outName when one is given).
int32_t CgCheckFile(char* outName);
void CgLoadTable();
// The flag index of the name regardless of ASCII letter case, -1 when absent or without a table.
int32_t CgLookup(const char* name);
// Writes the name's flag; its index, or -1 when the name is not in the table.
int32_t CgMarkSeen(const char* name, int32_t value);
void CgSetAll(int32_t value);
int32_t CgIsSeen(const char* name, int32_t* value);
int32_t CgFindIndex(const char* name, int32_t* index);
int32_t CgGetCount();
int32_t CgCountSeen();
int32_t CgGetSeenPercent();
