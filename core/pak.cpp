/*
 * Finds no packed file: PakFind gives -1, the reads and the existence check give 0, and handles
 * stay untouched.
 */
#include "core/pak.h"
PakDir gPakDir;
void PakInit() {}
void PakOpen(const char*, int32_t, int32_t) {}
void PakClose() {}
int32_t PakFind(const PakEntry*, const char*, int32_t) { return -1; }
int32_t PakReadFile(const char*, const char*, MemHandle*, void**, int32_t, int32_t) { return 0; }
int32_t PakReadPart(const char*, const char*, MemHandle*, void**, int32_t, int32_t, int32_t, int32_t) { return 0; }
int32_t PakFileExists(const char*, const char*, int32_t, int32_t) { return 0; }
int32_t PackDecompress(const void*, int32_t, MemHandle*, void**) { return 0; }
// Returns the length, negatives raised to 0; the bytes stay unchanged.
int32_t PackXorScramble(void*, int32_t n) { return n > 0 ? n : 0; }
