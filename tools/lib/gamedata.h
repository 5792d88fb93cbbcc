// Writers of the graphics layer's data files for a game's authors and the gamedata tool: the CG
// table (a 32-byte header with the entry count at offset 16, then the 36-byte entries as one PACK
// block scrambled with the player's own table from offset 32 on) and the ARD click-area map (one
// PACK block: width and height in cells at 8 and 12, a cursor number per area code at 32, the
// cells' area codes from 288, rows top-down, one cell per 2 x 2 screen pixels).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using DataBytes = std::vector<uint8_t>;

struct DataCgEntry {
  std::string name;   // Shift-JIS, up to 31 bytes
  int32_t flagIndex;  // of the seen flag in bank Z
};

// A PACK block of the bytes, every byte a literal.
DataBytes DataPackBlock(const DataBytes& bytes);
DataBytes DataCgTable(const std::vector<DataCgEntry>& entries);
// cursors: 256 numbers, one per area code; cells: width x height codes.
DataBytes DataArdMap(int32_t width, int32_t height, const uint8_t (&cursors)[256],
                     const DataBytes& cells);
