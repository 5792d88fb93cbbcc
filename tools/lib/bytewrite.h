// The writers' growing byte images: little-endian integers appended at the end or put at an
// offset, the image growing to hold them.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/services/bytes.h"

inline void BytesAppendU16(std::vector<uint8_t>* out, uint32_t v) {
  out->resize(out->size() + 2);
  WriteU16(out->data() + out->size() - 2, v);
}

inline void BytesAppendU32(std::vector<uint8_t>* out, uint32_t v) {
  out->resize(out->size() + 4);
  WriteU32(out->data() + out->size() - 4, v);
}

// The bytes of more after the image's end. (Grown first and then copied into: the optimised
// build's bounds checks take an insert at the end of an image of known size for a write past it.)
inline void BytesAppend(std::vector<uint8_t>* out, const std::vector<uint8_t>& more) {
  const size_t at = out->size();
  out->resize(at + more.size());
  std::copy(more.begin(), more.end(), out->begin() + static_cast<std::ptrdiff_t>(at));
}

inline void BytesPutU32(std::vector<uint8_t>* out, size_t at, uint32_t v) {
  if (out->size() < at + 4) out->resize(at + 4);
  WriteU32(out->data() + at, v);
}
