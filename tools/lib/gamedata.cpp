#include "tools/lib/gamedata.h"

#include <algorithm>
#include <cstring>

#include "core/services/pak.h"

namespace {

void Put32(DataBytes* out, size_t at, uint32_t v) {
  if (out->size() < at + 4) out->resize(at + 4);
  for (int32_t i = 0; i < 4; ++i) (*out)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

DataBytes DataPackBlock(const DataBytes& bytes) {
  DataBytes out = {'P', 'A', 'C', 'K', 0, 0, 0, 0};
  Put32(&out, 8, static_cast<uint32_t>(bytes.size()));
  Put32(&out, 12, 0);
  for (size_t i = 0; i < bytes.size(); i += 8) {
    const size_t n = std::min<size_t>(8, bytes.size() - i);
    out.push_back(static_cast<uint8_t>(0xFF << (8 - n)));  // flags read from the top bit
    out.insert(out.end(), bytes.begin() + i, bytes.begin() + i + n);
  }
  Put32(&out, 12, static_cast<uint32_t>(out.size()));
  return out;
}

DataBytes DataCgTable(const std::vector<DataCgEntry>& entries) {
  DataBytes body;
  for (const DataCgEntry& e : entries) {
    uint8_t entry[36] = {};
    std::memcpy(entry, e.name.data(), std::min<size_t>(e.name.size(), 31));
    std::memcpy(entry + 32, &e.flagIndex, 4);
    body.insert(body.end(), entry, entry + 36);
  }
  DataBytes out(32, 0);
  Put32(&out, 16, static_cast<uint32_t>(entries.size()));
  DataBytes pack = DataPackBlock(body);
  PackXorScramble(pack.data(), static_cast<int32_t>(pack.size()));
  out.insert(out.end(), pack.begin(), pack.end());
  return out;
}

DataBytes DataArdMap(int32_t width, int32_t height, const uint8_t (&cursors)[256],
                     const DataBytes& cells) {
  DataBytes map(288, 0);
  Put32(&map, 8, static_cast<uint32_t>(width));
  Put32(&map, 12, static_cast<uint32_t>(height));
  std::memcpy(map.data() + 32, cursors, 256);
  map.insert(map.end(), cells.begin(), cells.end());
  return DataPackBlock(map);
}
