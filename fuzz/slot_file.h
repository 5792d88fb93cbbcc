// Save slot files around a block for the fuzz targets, and the patches the targets' inputs make
// in a block. The container is packed with runs only (a byte repeated is one copy of the bytes
// before it, 2 to 17 bytes at a time; every other byte a literal): a stream the loader reads as any
// other, made in one pass, where the player's own compressor would take most of a target's time. A
// saved block is mostly runs of zeros.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/save_records.h"

// Where the packer stands: the next byte of the input, the next byte of the stream, the flag byte
// of the group and the items in it, and the bytes before `i` that equal the one just before it
// (that one counted).
struct FuzzPackPoint {
  size_t i = 0, at = 8, flagAt = 0, same = 0;
  int32_t bit = 8;
};

// Packs the bytes as a container (its 8-byte head of the packed and the unpacked size, then the
// stream) from `start` on in *out, which then ends with it; the room of *out stays from one call to
// the next, so a target that packs every input allocates nothing. Packing goes on from `from`,
// whose stream *out already holds; the start of every group is added to *points when asked. What
// the packer writes after a point depends only on the point and the bytes from its `i` on, so a
// target that patches a packed block packs again only from the last point before the first byte
// it changed. Left out of the coverage and the sanitizers' checks: the packer is the target's own
// code, and checked it costs more than the load it feeds.
__attribute__((no_sanitize("coverage", "address", "undefined"))) inline void FuzzPackRuns(
    const std::string& raw, size_t start, std::string* out, FuzzPackPoint from = {},
    std::vector<FuzzPackPoint>* points = nullptr) {
  // At most a flag byte for every eight literals on top of the bytes.
  out->resize(start + 8 + raw.size() + raw.size() / 8 + 1);
  auto* stream = reinterpret_cast<uint8_t*>(out->data() + start);
  const auto* in = reinterpret_cast<const uint8_t*>(raw.data());
  const size_t n = raw.size();
  FuzzPackPoint p = from;
  while (p.i < n) {
    if (p.bit == 8) {
      if (points) points->push_back(p);
      p.flagAt = p.at++;
      stream[p.flagAt] = 0;
      p.bit = 0;
    }
    size_t run = 0;
    if (p.i > 0)
      while (run < 17 && p.i + run < n && in[p.i + run] == in[p.i - 1]) ++run;
    if (run >= 2) {
      // One byte back, or 17 once the run has made 17 of its byte: the loader copies a copy from
      // 8 or more bytes back in whole words, without the byte fill.
      const uint32_t back = p.same >= 17 ? 17 : 1;
      const uint32_t word = back << 4 | static_cast<uint32_t>(run - 2);
      stream[p.at++] = static_cast<uint8_t>(word);
      stream[p.at++] = static_cast<uint8_t>(word >> 8);
      p.i += run;
      p.same += run;
    } else {
      p.same = p.i > 0 && in[p.i] == in[p.i - 1] ? p.same + 1 : 1;
      stream[p.flagAt] = static_cast<uint8_t>(stream[p.flagAt] | 1 << p.bit);
      stream[p.at++] = in[p.i++];
    }
    ++p.bit;
  }
  out->resize(start + p.at);
  ByteImage head(8);
  head.Put32(0, static_cast<int32_t>(p.at));
  head.Put32(4, static_cast<int32_t>(n));
  out->replace(start, 8, head.Bytes());
}

// The header of the slot writer for the caption "FUZZ".
inline std::string FuzzSlotHeader() {
  return save_slot::Make({.caption = "FUZZ"}, {}).substr(0, save_slot::kHeaderSize);
}

// The slot file in *out (its room reused): a 288-byte header, its packed size set to the
// container's, and the block packed (from `from` on, as FuzzPackRuns packs).
inline void FuzzSlotFile(const std::string& header, const std::string& block, std::string* out,
                         FuzzPackPoint from = {}, std::vector<FuzzPackPoint>* points = nullptr) {
  FuzzPackRuns(block, header.size(), out, from, points);
  ByteImage head(header);
  head.Put32(save_slot::kPackedSize, static_cast<int32_t>(out->size() - header.size()));
  out->replace(0, header.size(), head.Bytes());
}

// Applies the input's records to the bytes: a 32-bit offset (taken modulo the size), a 16-bit
// length and that many bytes (fewer where the input or the bytes end). Returns the lowest offset
// a record wrote at (the size when none wrote).
inline size_t FuzzPatch(std::string* bytes, const uint8_t* data, size_t size) {
  size_t lowest = bytes->size();
  for (size_t at = 0; at + 6 <= size;) {
    uint32_t offset;
    uint16_t length;
    std::memcpy(&offset, data + at, 4);
    std::memcpy(&length, data + at + 4, 2);
    at += 6;
    const size_t n = std::min<size_t>({length, size - at});
    offset %= bytes->size();
    std::memcpy(bytes->data() + offset, data + at, std::min(n, bytes->size() - offset));
    if (n > 0) lowest = std::min<size_t>(lowest, offset);
    at += n;
  }
  return lowest;
}
