// PDT10 (full colour with an optional 8-bit mask) and PDT11 (256 colours) pictures: header reading
// and decoding to 32-bit pixels or to one level byte per pixel. Every decoder takes the file
// image's real length; nothing is read outside it and nothing is written outside the picture.
#pragma once
#include <cstdint>

#include "core/services/mem.h"

constexpr int32_t kPdtHeaderSize = 32;
constexpr int32_t kPdt11PaletteOffset = 32;
constexpr int32_t kPdt11DistanceOffset = 1056;
constexpr int32_t kPdt11StreamOffset = 1120;

// 10 or 11 for a file image of that magic, else 0.
int32_t PdtVersion(const void* image, int32_t size);
// PDT10: the three header fields; PDT11: width, height and mask offset 0; otherwise all 0.
// Returns the version (0 for neither).
int32_t PdtReadInfo(const void* image, int32_t size, int32_t* width, int32_t* height,
                    int32_t* maskOffset);
// Decodes to 32-bit pixels. With a null handle field the decoder allocates its own zeroed block of
// width x (height + 1) x 4 bytes; otherwise it writes into the caller's block at *pixels, which
// holds `capacity` bytes (rows of width x 4). The mask result is 1 when a PDT10 mask gave the
// alpha bytes. Returns 1 when a picture was decoded; 0 with width and height 0 for a wrong magic, a
// picture size of 0 or below or beyond kGrpMaxSide, or a file shorter than its header.
int32_t PdtDecode(const void* image, int32_t size, MemHandle* handle, void** pixels,
                  int32_t capacity, int32_t* width, int32_t* height, int32_t* maskResult);
// Decodes to one level byte per pixel (own block: width x (height + 4) bytes).
int32_t PdtDecodeMask(const void* image, int32_t size, MemHandle* handle, void** levels,
                      int32_t capacity, int32_t* width, int32_t* height, int32_t* maskResult);

template <class T>
int32_t PdtDecode(const void* image, int32_t size, MemHandle* handle, T** pixels, int32_t capacity,
                  int32_t* width, int32_t* height, int32_t* maskResult) {
  void* p = *pixels;
  int32_t r = PdtDecode(image, size, handle, &p, capacity, width, height, maskResult);
  *pixels = static_cast<T*>(p);
  return r;
}
template <class T>
int32_t PdtDecodeMask(const void* image, int32_t size, MemHandle* handle, T** levels,
                      int32_t capacity, int32_t* width, int32_t* height, int32_t* maskResult) {
  void* p = *levels;
  int32_t r = PdtDecodeMask(image, size, handle, &p, capacity, width, height, maskResult);
  *levels = static_cast<T*>(p);
  return r;
}
