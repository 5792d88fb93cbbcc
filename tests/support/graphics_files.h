// Fixture writers for the graphics layer's data files, made from the format tables: the CG table
// (a 32-byte header with the entry count at 16, then the 36-byte entries as one PACK block
// scrambled with the system's table, byte 0 of the table at file offset 32) and the ARD
// click-area map (one PACK block: width and height in cells at 8 and 12, 256 cursor numbers at
// 32, the cells' area codes at 288).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/core_archives.h"

struct SupportCgEntry {
  std::string name;  // up to 31 bytes are stored, NUL-padded to 32
  int32_t flagIndex;
};

// The entries' unpacked bytes.
SupportBytes SupportCgEntries(const std::vector<SupportCgEntry>& entries);
// A whole table file around a body: the header count as given, the body's bytes packed and
// scrambled (literalsOnly as SupportPackBlock takes it).
SupportBytes SupportCgTableFile(int32_t headerCount, const SupportBytes& unpacked,
                                bool literalsOnly = false);
// The usual table: the header counts the entries.
SupportBytes SupportCgTableFile(const std::vector<SupportCgEntry>& entries);

// The unpacked map: width x height cells (row by row), the cursor of each area code (missing
// ones 0).
SupportBytes SupportArdMap(int32_t width, int32_t height, const std::vector<uint8_t>& cursors,
                           const std::vector<uint8_t>& cells);
// The map as an ARD file.
SupportBytes SupportArdFile(const SupportBytes& unpacked, bool literalsOnly = false);
