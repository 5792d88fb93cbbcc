// Bounded reading of the loaded scene's code area. A scene file is outside input: every reader
// of statements, arguments and expressions fetches bytes through these helpers, which give 0x00
// (the end-of-code byte) for any position outside the area, so a missing quote, bracket or
// terminator ends in the run loop's end-of-scene error instead of reading past the block.
#pragma once
#include <cstdint>

struct CodeArea {
  const uint8_t* begin;
  const uint8_t* end;
};
extern CodeArea gCodeArea;

// Sets the area the readers may see (the run loop and the loader set it to the scene's code).
void CodeSetArea(const uint8_t* begin, int32_t length);

inline bool CodeInside(const uint8_t* p) {
  const auto a = reinterpret_cast<uintptr_t>(p);
  return a >= reinterpret_cast<uintptr_t>(gCodeArea.begin) &&
         a < reinterpret_cast<uintptr_t>(gCodeArea.end);
}
inline uint8_t CodeByte(const uint8_t* p) { return CodeInside(p) ? *p : 0; }
// A little-endian int32 of the code; bytes outside the area read as 0.
inline int32_t CodeInt32(const uint8_t* p) {
  const uint32_t v =
      static_cast<uint32_t>(CodeByte(p)) | static_cast<uint32_t>(CodeByte(p + 1)) << 8 |
      static_cast<uint32_t>(CodeByte(p + 2)) << 16 | static_cast<uint32_t>(CodeByte(p + 3)) << 24;
  return static_cast<int32_t>(v);
}
inline int32_t CodeInt16(const uint8_t* p) {
  return static_cast<int16_t>(static_cast<uint16_t>(CodeByte(p) | CodeByte(p + 1) << 8));
}
