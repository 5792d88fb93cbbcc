/*
 * Compresses and decodes nothing: every result is 0, LzCompress also clears the caller's handle,
 * and the other functions leave their output pointers and buffers untouched.
 */
#include "core/lzss.h"
int32_t LzCompress(const void*, int32_t, MemHandle* h, const LzProgressBar*, const int32_t*) { *h = nullptr; return 0; }
int32_t LzDecompress(const void*, int32_t, MemHandle*, void**) { return 0; }
int32_t LzDecompressPixels(const void*, int32_t, MemHandle*, void**, int32_t) { return 0; }
int32_t LzDecodeBytes(const void*, int32_t, void*, int32_t) { return 0; }
int32_t LzDecodePixels(const void*, int32_t, void*, int32_t) { return 0; }
void LzDrawProgress(const LzProgressBar*, int32_t, int32_t, int32_t) {}
