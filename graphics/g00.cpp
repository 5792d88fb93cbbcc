#include "graphics/g00.h"

#include <algorithm>
#include <cstring>

#include "blit/compose.h"
#include "core/services/bytes.h"
#include "core/services/lzss.h"
#include "core/services/math.h"
#include "graphics/bank.h"
#include "graphics/sprite.h"

namespace {

struct G00Header {
  int32_t type, width, height;
};

bool ReadUsable(const void* image, int32_t size, G00Header* h) {
  if (!G00ReadInfo(image, size, &h->type, &h->width, &h->height)) return false;
  return h->width > 0 && h->height > 0 && h->width <= kGrpMaxSide && h->height <= kGrpMaxSide;
}

// Unpacks the LZSS byte container at `offset` into a plain block; its size, 0 when unusable.
int32_t Unpack(const uint8_t* in, int32_t size, int64_t offset, MemBlock* out) {
  *out = MemBlock{};
  if (offset >= size) return 0;
  return LzDecompress(in + offset, static_cast<int32_t>(size - offset), &out->handle, &out->data);
}

void FreePlain(MemBlock* b) {
  if (b->handle) MemOsFree(b->handle);
  *b = MemBlock{};
}

// Type 1: each index selects a B, G, R, A palette entry; an index past the palette gives
// transparent black, and pixels the block holds no index for stay as they were.
void ExpandPalette(const uint8_t* in, int32_t size, uint8_t* px, int32_t count) {
  MemBlock block;
  int32_t bytes = Unpack(in, size, kG00HeaderSize, &block);
  if (bytes >= 2) {
    const auto* u = static_cast<const uint8_t*>(block.data);
    int32_t entries = ReadU16(u);
    int64_t indexStart = 2 + int64_t{entries} * 4;
    int64_t indexes = std::min<int64_t>(count, bytes - indexStart);
    for (int64_t i = 0; i < indexes; ++i) {
      int32_t k = u[indexStart + i];
      if (k < entries) {
        std::memcpy(px + i * 4, u + 2 + k * 4, 4);
      } else {
        std::memset(px + i * 4, 0, 4);
      }
    }
  }
  FreePlain(&block);
}

// Type 2: the regions and the unpacked DataLink. 0 when the region table does not fit the file.
int32_t RegionCount(const uint8_t* in, int32_t size) {
  if (size < kG00HeaderSize + 4) return -1;
  int32_t regions = ReadI32(in + kG00HeaderSize);
  if (regions < 0 || kG00HeaderSize + 4 + int64_t{regions} * kG00RegionSize + 8 > size) return -1;
  return regions;
}

void DrawRegions(const uint8_t* in, int32_t size, const G00Header& h, uint8_t* px) {
  int32_t regions = RegionCount(in, size);
  if (regions < 0) return;
  MemBlock block;
  int32_t bytes = Unpack(in, size, kG00HeaderSize + 4 + int64_t{regions} * kG00RegionSize, &block);
  for (int32_t i = 0; bytes > 0 && i < regions; ++i) {
    const uint8_t* region = in + kG00HeaderSize + 4 + i * kG00RegionSize;
    const uint8_t* blob = MemDataLinkGet(block.data, i, bytes);
    if (!blob) continue;
    ChrWalk walk;
    ChrWalkBegin(&walk, blob, MemDataLinkSize(block.data, i, bytes));
    ChrPartView part;
    while (ChrWalkNext(&walk, &part)) {
      BltCompose(BltParams{.dst = px,
                           .dstWidth = h.width,
                           .dstHeight = h.height,
                           .src = part.pixels,
                           .srcWidth = part.width,
                           .srcHeight = part.height,
                           .x = MathSat32(int64_t{ReadI32(region)} + part.x),
                           .y = MathSat32(int64_t{ReadI32(region + 4)} + part.y)});
    }
  }
  FreePlain(&block);
}

}  // namespace

int32_t G00ReadInfo(const void* image, int32_t size, int32_t* type, int32_t* width,
                    int32_t* height) {
  *type = *width = *height = 0;
  if (!image || size < kG00HeaderSize) return 0;
  const auto* p = static_cast<const uint8_t*>(image);
  *type = p[0];
  *width = ReadU16(p + 1);
  *height = ReadU16(p + 3);
  return 1;
}

int32_t G00DecodePixels(const void* image, int32_t size, MemHandle* handle, void** pixels,
                        int32_t capacity, const char* tag) {
  G00Header h;
  if (!ReadUsable(image, size, &h) || h.type > 2) return 0;
  const int64_t full = int64_t{h.width} * h.height * 4;
  int64_t room = capacity;
  if (!*handle) {
    if (full > kMemMaxBlock || !MemAlloc(handle, pixels, static_cast<int32_t>(full), tag)) return 0;
    room = full;
  } else if (!*pixels) {
    return 0;
  }
  const auto* in = static_cast<const uint8_t*>(image);
  auto* px = static_cast<uint8_t*>(*pixels);
  if (h.type == 0) {
    int32_t declared = size >= kG00HeaderSize + 8 ? ReadI32(in + kG00HeaderSize + 4) : 0;
    int64_t limit = std::min({int64_t{declared}, full, room});
    // A stream that ends before the picture does leaves the rest as it was: drawn as far as it
    // goes, and said so.
    if (limit > 0 && LzDecodePixels(in + kG00HeaderSize, size - kG00HeaderSize, px,
                                    static_cast<int32_t>(limit)) < std::min(full, room))
      return 2;
  } else if (h.type == 1) {
    ExpandPalette(in, size, px, static_cast<int32_t>(std::min(full, room) / 4));
  } else if (room >= full) {
    DrawRegions(in, size, h, px);
  }
  return 1;
}

int32_t G00DecodeImage(const void* image, int32_t size, GrpImage* out, const char* tag) {
  G00Header h;
  if (!ReadUsable(image, size, &h)) return 0;
  out->kind = h.type;
  if (h.type == 0 || h.type == 1) {
    out->kind = kImgOpaque;
    const int32_t decoded =
        G00DecodePixels(image, size, &out->data.handle, &out->data.data, 0, tag);
    if (!decoded) return 0;
    out->width = h.width;
    out->height = h.height;
    return decoded;
  }
  if (h.type != 2) return 0;
  const auto* in = static_cast<const uint8_t*>(image);
  int32_t regions = RegionCount(in, size);
  if (regions < 0) return 0;
  int32_t bytes =
      Unpack(in, size, kG00HeaderSize + 4 + int64_t{regions} * kG00RegionSize, &out->data);
  if (bytes <= 0) return 0;
  MemCheckAdd(out->data.handle, bytes, tag);
  return 1;
}
