// The writers' growing byte images: little-endian integers appended at the end or put at an
// offset, the image growing to hold them.
#pragma once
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

inline void BytesPutU32(std::vector<uint8_t>* out, size_t at, uint32_t v) {
  if (out->size() < at + 4) out->resize(at + 4);
  WriteU32(out->data() + at, v);
}
