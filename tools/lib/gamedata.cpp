/*
 * Builds a CG table and a click-area map in memory, each as a fixed-layout body wrapped by
 * DataPackBlock in a literal-only PACK block; just the table's block is then scrambled.
 */
#include "tools/lib/gamedata.h"

#include <algorithm>
#include <cstring>

#include "core/services/pak.h"
#include "tools/lib/bytewrite.h"

DataBytes DataPackBlock(const DataBytes& bytes) {
  DataBytes out = {'P', 'A', 'C', 'K', 0, 0, 0, 0};
  BytesPutU32(&out, 8, static_cast<uint32_t>(bytes.size()));
  BytesPutU32(&out, 12, 0);
  for (size_t i = 0; i < bytes.size(); i += 8) {
    const size_t n = std::min<size_t>(8, bytes.size() - i);
    // A short last group sets flags just for the bytes it has: 3 bytes left give 0xFF << 5, cut to
    // 0xE0.
    out.push_back(static_cast<uint8_t>(0xFF << (8 - n)));  // flags read from the top bit
    out.insert(out.end(), bytes.begin() + i, bytes.begin() + i + n);
  }
  BytesPutU32(&out, 12, static_cast<uint32_t>(out.size()));
  return out;
}

DataBytes DataCgTable(const std::vector<DataCgEntry>& entries) {
  DataBytes body;
  for (const DataCgEntry& e : entries) {
    uint8_t entry[36] = {};
    // Copying at most 31 bytes into the zeroed entry keeps byte 31 zero, so a longer name is cut
    // but still ends in a zero.
    std::memcpy(entry, e.name.data(), std::min<size_t>(e.name.size(), 31));
    std::memcpy(entry + 32, &e.flagIndex, 4);
    body.insert(body.end(), entry, entry + 36);
  }
  DataBytes out(32, 0);
  BytesPutU32(&out, 16, static_cast<uint32_t>(entries.size()));
  DataBytes pack = DataPackBlock(body);
  PackXorScramble(pack.data(), static_cast<int32_t>(pack.size()));
  out.insert(out.end(), pack.begin(), pack.end());
  return out;
}

DataBytes DataArdMap(int32_t width, int32_t height, const uint8_t (&cursors)[256],
                     const DataBytes& cells) {
  DataBytes map(288, 0);
  BytesPutU32(&map, 8, static_cast<uint32_t>(width));
  BytesPutU32(&map, 12, static_cast<uint32_t>(height));
  std::memcpy(map.data() + 32, cursors, 256);
  BytesAppend(&map, cells);
  return DataPackBlock(map);
}
