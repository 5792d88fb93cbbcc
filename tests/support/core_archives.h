// Fixture writers for the core's containers, made from the format tables: PAK archives, PACK
// blocks (with their own encoder, not the decoder's logic) and scrambled buffers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/bytewrite.h"  // the little-endian writers of hand-made images

using SupportBytes = std::vector<uint8_t>;

struct SupportPakFile {
  std::string name;  // stored upper-cased
  SupportBytes data;
};

// A PAK archive: int32 count, 32-byte entries (24-byte name, int32 size, int32 offset) sorted in
// the system's text order, then the data of each file in the order given.
SupportBytes SupportPakArchive(const std::vector<SupportPakFile>& files);

// A PACK block: "PACK", NUL, 3 unused bytes, int32 unpacked size, int32 stream end, then flag
// bytes (most significant first: 1 literal, 0 a word of (distance - 1) << 4 | (length - 2)).
// With literalsOnly every byte is a literal; otherwise the longest earlier match of 2 to 17
// bytes within 4,096 back is taken.
SupportBytes SupportPackBlock(const SupportBytes& data, bool literalsOnly = false);

// A copy of data scrambled with the system's table (the scramble undoes itself).
SupportBytes SupportScrambled(const SupportBytes& data);
