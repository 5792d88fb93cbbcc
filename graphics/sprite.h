// Packed multi-part sprites (ChrSprite): a picture kept as rectangular parts that leave out its
// fully transparent 8 x 8 cells and keep its fully opaque areas (drawn as plain copies) apart from
// its partly transparent ones (drawn with source alpha). The same layout is stored in G00 type 2
// files and built in memory by the packer.
#pragma once
#include <cstdint>

#include "core/services/mem.h"

constexpr int32_t kChrHeaderSize = 116;
constexpr int32_t kChrPartHeaderSize = 92;
constexpr int32_t kChrPartOpaque = 0;
constexpr int32_t kChrPartBlended = 1;
constexpr int32_t kChrCellEmpty = 2;

// The fields of a ChrSprite header (offsets 0 to 35; 36 to 115 are reserved).
struct ChrSpriteInfo {
  int32_t partCount;
  int32_t boxX, boxY, boxWidth, boxHeight;  // bounding box of the parts
  int32_t valueA, valueB;
  int32_t fullWidth, fullHeight;
};

// One part as found by the walk.
struct ChrPartView {
  int32_t x, y;
  int32_t kind;  // kChrPartOpaque or kChrPartBlended
  int32_t width, height;
  const uint8_t* pixels;  // width x height pixels B, G, R, A
};

// Walks the parts of a ChrSprite blob of `size` bytes in order. The walk ends after the header's
// part count, at the first part whose kind is neither opaque nor blended, and at the first part
// whose header or pixels do not lie wholly inside the blob.
struct ChrWalk {
  const uint8_t* blob;
  int32_t size;
  int32_t offset;
  int32_t left;
};
// 0 when the blob cannot hold a header (the walk then yields nothing).
int32_t ChrReadInfo(const void* blob, int32_t size, ChrSpriteInfo* info);
void ChrWalkBegin(ChrWalk* walk, const void* blob, int32_t size);
bool ChrWalkNext(ChrWalk* walk, ChrPartView* part);

// Builds a ChrSprite block (tag "32BitChrBMP") from the inclusive rectangle (x1, y1)-(x2, y2) of a
// picture, clipped to it. Returns 1 with the block and its length; 0 (nothing allocated) when the
// rectangle lies outside the picture or the block cannot be allocated.
int32_t ImgMakeSprite(const void* pixels, int32_t width, int32_t height, int32_t x1, int32_t y1,
                      int32_t x2, int32_t y2, int32_t valueA, int32_t valueB, MemHandle* handle,
                      void** data, int32_t* size);
