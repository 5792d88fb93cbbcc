// M00 masks: a little-endian 16-bit width and height, then one LZSS block whose output is the
// width x height level bytes, rows top-down. The decoder takes the file image's real length,
// never reads outside it and accepts only a block that gives exactly width x height levels.
#pragma once
#include <cstdint>

#include "core/services/mem.h"

constexpr int32_t kM00HeaderSize = 4;

// The two header fields; 0 (outputs 0) for a null image or one shorter than the header.
int32_t M00ReadInfo(const void* image, int32_t size, int32_t* width, int32_t* height);
// Decodes the levels into a new zeroed block of width x height bytes under the tag. 1 when
// decoded; 0, nothing allocated and the sizes 0 when a side is 0, the block's unpacked size is
// not width x height, the stream cannot give that many bytes from its length, or it stops short.
int32_t M00Decode(const void* image, int32_t size, MemHandle* handle, uint8_t** levels,
                  int32_t* width, int32_t* height, const char* tag);
