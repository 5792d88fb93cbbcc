/*
 * Builds test inputs in memory for the archive and compression code: a pak archive with a name
 * table, a PACK block and scrambled bytes. Each function returns a new buffer and leaves its input
 * unchanged, so tests can combine them.
 */
#include "tests/support/core_archives.h"

#include <algorithm>
#include <cstring>

#include "core/services/pak.h"
#include "core/services/sjis.h"

SupportBytes SupportPakArchive(const std::vector<SupportPakFile>& files) {
  struct Item {
    std::string name;
    uint32_t size, offset;
  };
  std::vector<Item> items;
  // The data follows a 4-byte count and 32 bytes per entry: 24 of name, 4 of size, 4 of offset.
  uint32_t offset = 4 + 32 * static_cast<uint32_t>(files.size());
  SupportBytes out;
  BytesAppendU32(&out, static_cast<uint32_t>(files.size()));
  SupportBytes data;
  for (const SupportPakFile& f : files) {
    std::string upper = f.name;
    StrChangeCase(upper.data(), 1);
    items.push_back(
        {upper, static_cast<uint32_t>(f.data.size()), offset + static_cast<uint32_t>(data.size())});
    data.insert(data.end(), f.data.begin(), f.data.end());
  }
  // Only the table is sorted; the data keeps the caller's order, which the stored offsets already
  // describe.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return StrCompare(a.name.c_str(), b.name.c_str()) < 0;
  });
  for (const Item& it : items) {
    uint8_t name[24] = {};
    // At most 23 bytes are copied, so a zero always ends the name.
    std::memcpy(name, it.name.data(), std::min<size_t>(it.name.size(), 23));
    out.insert(out.end(), name, name + 24);
    BytesAppendU32(&out, it.size);
    BytesAppendU32(&out, it.offset);
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

SupportBytes SupportPackBlock(const SupportBytes& data, bool literalsOnly) {
  SupportBytes out = {'P', 'A', 'C', 'K', 0, 0, 0, 0};
  BytesAppendU32(&out, static_cast<uint32_t>(data.size()));
  BytesAppendU32(&out, 0);  // stream end, filled below
  size_t flagAt = 0;
  // Starting at 8 makes the first item open a flag byte.
  int used = 8;
  for (size_t p = 0; p < data.size();) {
    if (used == 8) {
      flagAt = out.size();
      out.push_back(0);
      used = 0;
    }
    size_t bestLen = 0, bestDist = 0;
    if (!literalsOnly) {
      // Lengths 2 to 17 fit four bits as length - 2, and distances 1 to 4096 fit twelve as
      // distance - 1.
      size_t maxLen = std::min<size_t>(17, data.size() - p);
      for (size_t dist = 1; dist <= std::min<size_t>(4096, p); ++dist) {
        size_t n = 0;
        while (n < maxLen && data[p - dist + n] == data[p + n]) ++n;
        if (n > bestLen) {
          bestLen = n;
          bestDist = dist;
        }
      }
    }
    if (bestLen >= 2) {
      uint32_t w = static_cast<uint32_t>((bestDist - 1) << 4 | (bestLen - 2));
      out.push_back(static_cast<uint8_t>(w));
      out.push_back(static_cast<uint8_t>(w >> 8));
      p += bestLen;
    } else {
      // A set flag marks a literal, from the top bit down; copies leave theirs clear.
      out[flagAt] |= static_cast<uint8_t>(0x80 >> used);
      out.push_back(data[p]);
      p += 1;
    }
    ++used;
  }
  BytesPutU32(&out, 12, static_cast<uint32_t>(out.size()));
  return out;
}

SupportBytes SupportScrambled(const SupportBytes& data) {
  SupportBytes out = data;
  PackXorScramble(out.data(), static_cast<int32_t>(out.size()));
  return out;
}
