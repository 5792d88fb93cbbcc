/*
 * Builds CG table and click-area files in memory from plain values. The unpacked bytes are made
 * first and then wrapped by a separate function, so a test can alter the body or give a header
 * count that disagrees with it.
 */
#include "tests/support/graphics_files.h"

#include <algorithm>
#include <cstring>

SupportBytes SupportCgEntries(const std::vector<SupportCgEntry>& entries) {
  SupportBytes out;
  for (const SupportCgEntry& e : entries) {
    uint8_t name[32] = {};
    // At most 31 bytes are copied into the zeroed buffer, so a longer name is cut and still ends
    // in a NUL.
    std::memcpy(name, e.name.data(), std::min<size_t>(e.name.size(), 31));
    out.insert(out.end(), name, name + 32);
    BytesAppendU32(&out, static_cast<uint32_t>(e.flagIndex));
  }
  return out;
}

SupportBytes SupportCgTableFile(int32_t headerCount, const SupportBytes& unpacked,
                                bool literalsOnly) {
  SupportBytes out(32, 0xA5);  // the header's other fields are never read
  BytesPutU32(&out, 16, static_cast<uint32_t>(headerCount));
  // Packing comes first, then scrambling of the packed block alone; the header stays unscrambled.
  SupportBytes body = SupportScrambled(SupportPackBlock(unpacked, literalsOnly));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

SupportBytes SupportCgTableFile(const std::vector<SupportCgEntry>& entries) {
  return SupportCgTableFile(static_cast<int32_t>(entries.size()), SupportCgEntries(entries));
}

SupportBytes SupportArdMap(int32_t width, int32_t height, const std::vector<uint8_t>& cursors,
                           const std::vector<uint8_t>& cells) {
  // 32 header bytes plus 256 cursor bytes make 288, where the cells begin. The number of cells is
  // not checked against width x height.
  SupportBytes out(288, 0);
  BytesPutU32(&out, 8, static_cast<uint32_t>(width));
  BytesPutU32(&out, 12, static_cast<uint32_t>(height));
  std::copy_n(cursors.begin(), std::min<size_t>(cursors.size(), 256), out.begin() + 32);
  BytesAppend(&out, cells);
  return out;
}

SupportBytes SupportArdFile(const SupportBytes& unpacked, bool literalsOnly) {
  return SupportPackBlock(unpacked, literalsOnly);
}
