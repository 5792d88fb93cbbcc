// G00 pictures: type 0 (full colour, LZSS pixel stream), type 1 (paletted, LZSS byte stream) and
// type 2 (regions, each a packed multi-part sprite), and GrpImage, a picture held outside the
// banks. Every decoder takes the file image's real length and never reads outside it.
#pragma once
#include <cstdint>

#include "core/services/mem.h"

constexpr int32_t kG00HeaderSize = 5;
constexpr int32_t kG00RegionSize = 24;

// A picture held outside the banks.
struct GrpImage {
  MemBlock data;   // pixels (kinds 0 and 1) or a DataLink of ChrSprite blocks (kind 2)
  int32_t width;   // kinds 0 and 1
  int32_t height;  // kinds 0 and 1
  int32_t kind;    // 0 pixels drawn without source alpha, 1 with source alpha, 2 multi-part
};
constexpr int32_t kImgOpaque = 0;
constexpr int32_t kImgAlpha = 1;
constexpr int32_t kImgParts = 2;

// The three header fields; 0 (outputs 0) for a null image or one shorter than the header.
int32_t G00ReadInfo(const void* image, int32_t size, int32_t* type, int32_t* width,
                    int32_t* height);
// Decodes into an empty GrpImage: types 0 and 1 give kind 0 pixels, type 2 kind 2 with the
// DataLink block; another type leaves the kind holding the type and no data. The blocks are
// registered under the tag. 1 when the image holds data, 2 when its pixels end early (the rest
// zero).
int32_t G00DecodeImage(const void* image, int32_t size, GrpImage* out, const char* tag);
// Decodes into one 32-bit picture of the full size: the caller's block of `capacity` bytes when
// the handle field is set, else a new zeroed block of width x height x 4 bytes under the tag.
// Type 2 draws every part of every region at region position + part position. Returns 1 when a
// picture of a usable size was decoded (parts of it may be missing in a damaged file), 2 when a
// type 0 pixel stream ends before the picture does (decoded as far as it goes).
int32_t G00DecodePixels(const void* image, int32_t size, MemHandle* handle, void** pixels,
                        int32_t capacity, const char* tag);

template <class T>
int32_t G00DecodePixels(const void* image, int32_t size, MemHandle* handle, T** pixels,
                        int32_t capacity, const char* tag) {
  void* p = *pixels;
  int32_t r = G00DecodePixels(image, size, handle, &p, capacity, tag);
  *pixels = static_cast<T*>(p);
  return r;
}
