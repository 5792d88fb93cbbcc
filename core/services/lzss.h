// The LZSS codec of save snapshots, G00 pictures and M00 masks: an 8-byte header (packed size,
// unpacked size) and a stream of flag bytes (least significant first) with literals and
// 16-bit back references. The pixel variant turns three-byte literals into B, G, R, 255 pixels.
#pragma once
#include <cstdint>
#include "core/services/mem.h"

struct LzHeader {
  int32_t packedSize;    // including the header
  int32_t unpackedSize;  // bytes (pixels x 4 for the pixel variant)
};
static_assert(sizeof(LzHeader) == 8);

constexpr int32_t kLzWindow = 4096;
constexpr int32_t kLzGrow = 262144;
// From this input size on, the compressor finds its repeats on a worker thread, ahead of the
// search (the same stream either way).
constexpr int32_t kLzAheadMin = 65536;

// Where a compression shows its progress: a bar control of a dialog. The painter fills one
// rectangle (inclusive-exclusive: x1 <= x < x2) of the control's client area with a colour
// 0x00RRGGBB; light grey is the empty bar.
struct LzProgressBar {
  void* owner;
  int32_t controlId;
  int32_t clientWidth;
  int32_t clientHeight;
  void (*fill)(void* owner, int32_t controlId, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
               uint32_t colour);
};
constexpr uint32_t kLzBarEmpty = 0xC0C0C0;
constexpr uint32_t kLzBarFilled = 0x000080;

// Packed size including the header, or 0 when cancelled, when the output cannot grow or when the
// working array (two bytes per input byte, kept by the calling thread for its next call) cannot be
// had. The handle receives an unlocked plain block (not registered) holding header and
// stream. The worker threads it starts end within the call. Messages are not pumped here: a
// caller that wants the window to stay live must do it around the call.
int32_t LzCompress(const void* data, int32_t length, MemHandle* handleOut, const LzProgressBar* bar,
                   const int32_t* cancel);
// Unpacked size in a new plain block (not registered); 0 for a null source, a header outside the
// source, an unpacked size of 0 or below, or one the stream could not produce.
int32_t LzDecompress(const void* source, int32_t sourceSize, MemHandle* handle, void** data);
// The pixel variant. With a null handle field it allocates as above; otherwise it decodes into
// the caller's block at the data pointer, which must hold `capacity` bytes; an unpacked size above
// the capacity is refused (0).
int32_t LzDecompressPixels(const void* source, int32_t sourceSize, MemHandle* handle, void** data,
                           int32_t capacity);
// The decoding loops on plain buffers: decode the stream of an LZSS image (header included) into
// destination, at most capacity bytes; returns the bytes the stream produced. The rest of the
// capacity is zero, however early the stream ends.
int32_t LzDecodeBytes(const void* source, int32_t sourceSize, void* destination, int32_t capacity);
int32_t LzDecodePixels(const void* source, int32_t sourceSize, void* destination, int32_t capacity);
void LzDrawProgress(const LzProgressBar* bar, int32_t done, int32_t total, int32_t fill);

template <class T>
int32_t LzDecompress(const void* source, int32_t sourceSize, MemHandle* handle, T** data) {
  void* p = *data;
  int32_t r = LzDecompress(source, sourceSize, handle, &p);
  *data = static_cast<T*>(p);
  return r;
}
template <class T>
int32_t LzDecompressPixels(const void* source, int32_t sourceSize, MemHandle* handle, T** data,
                           int32_t capacity) {
  void* p = *data;
  int32_t r = LzDecompressPixels(source, sourceSize, handle, &p, capacity);
  *data = static_cast<T*>(p);
  return r;
}
