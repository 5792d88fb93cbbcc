// PAK archive directory, PACK blocks and the scramble routine.
#pragma once
#include <cstdint>
#include "core/services/file.h"
#include "core/services/mem.h"

// One directory entry as stored: 32 bytes, little-endian.
struct PakEntry {
  char name[24];  // upper case, NUL-terminated (forced when read)
  int32_t size;
  int32_t offset;
};
static_assert(sizeof(PakEntry) == 32);

struct PakDir {
  MemHandle handle;  // tag "PACK_HEADER"
  PakEntry* entries;
  int32_t count;
  char archive[kFilePathSize];
};

// The 16-byte PACK header.
struct PackHeader {
  char magic[5];  // "PACK" and a NUL
  uint8_t unused[3];
  int32_t unpackedSize;
  int32_t streamEnd;  // end of the packed stream from the start of the block
};
static_assert(sizeof(PackHeader) == 16);

extern PakDir gPakDir;

void PakInit();
void PakOpen(const char* archive, int32_t base, int32_t kind);
void PakClose();
int32_t PakFind(const PakEntry* entries, const char* upperName, int32_t count);
// Only the entry's bytes are returned.
int32_t PakReadFile(const char* archive, const char* name, MemHandle* handle, void** data,
                    int32_t base, int32_t kind);
int32_t PakReadPart(const char* archive, const char* name, MemHandle* handle, void** data,
                    int32_t offset, int32_t length, int32_t base, int32_t kind);
int32_t PakFileExists(const char* archive, const char* name, int32_t base, int32_t kind);
// Decodes a PACK image of imageSize bytes into a new plain block (not registered). Unpacked size,
// or 0 for a null image, a wrong magic, an unpacked size of 0 or one the image cannot hold.
int32_t PackDecompress(const void* image, int32_t imageSize, MemHandle* handle, void** data);
int32_t PackXorScramble(void* buffer, int32_t length);

template <class T>
int32_t PakReadFile(const char* archive, const char* name, MemHandle* handle, T** data,
                    int32_t base, int32_t kind) {
  void* p = *data;
  int32_t r = PakReadFile(archive, name, handle, &p, base, kind);
  *data = static_cast<T*>(p);
  return r;
}
template <class T>
int32_t PackDecompress(const void* image, int32_t imageSize, MemHandle* handle, T** data) {
  void* p = *data;
  int32_t r = PackDecompress(image, imageSize, handle, &p);
  *data = static_cast<T*>(p);
  return r;
}
template <class T>
int32_t PakReadPart(const char* archive, const char* name, MemHandle* handle, T** data,
                    int32_t offset, int32_t length, int32_t base, int32_t kind) {
  void* p = *data;
  int32_t r = PakReadPart(archive, name, handle, &p, offset, length, base, kind);
  *data = static_cast<T*>(p);
  return r;
}
