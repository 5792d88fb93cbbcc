// The tagged memory manager: every dynamic buffer is a zero-filled, moveable block that stays
// locked for its life, owned through a MemBlock pair and, while tracking is on, registered in a
// check table with its size and a tag naming its use. Also the byte helpers and DataLink.
#pragma once
#include <cstdint>

// A plain system block: moveable, zero-filled when allocated. Opaque.
struct MemOsBlock;
using MemHandle = MemOsBlock*;

// The pair every owner keeps. The data pointer is valid while the block lives.
struct MemBlock {
  MemHandle handle;
  void* data;
};

// Largest block the allocator hands out; bigger requests fail like an exhausted allocator.
constexpr int32_t kMemMaxBlock = 0x40000000;
// The fixed allowance counted in gMemCurrent beside the registered blocks.
constexpr uint32_t kMemBaseAllowance = 7340032;
// The tracked peak at which the one-time warning and memory dump happen.
constexpr uint32_t kMemWarnPeak = 65536000;

// One record of the check table (in memory only, never saved).
struct MemCheckRecord {
  MemHandle handle;  // null marks a free record
  int32_t size;
  MemHandle tagHandle;
  char* tag;
  int32_t tagSize;  // including the NUL
};

struct MemCheckTable {
  MemHandle handle;
  MemCheckRecord* records;
  int32_t capacity;
};

extern MemCheckTable gMemCheckTable;
extern int32_t gMemTracking;
extern int32_t gMemBlockCount;
extern uint32_t gMemCurrent;
extern uint32_t gMemPeak;

// Plain system blocks (the decoders return these; callers register them with MemCheckAdd).
// MemOsAlloc gives null for a size below 0 or above kMemMaxBlock, or when the host refuses.
MemHandle MemOsAlloc(int32_t size);
void* MemOsLock(MemHandle handle);
void MemOsUnlock(MemHandle handle);
// Resizes keeping the contents; returns the new handle, or null with the old block untouched.
MemHandle MemOsReAlloc(MemHandle handle, int32_t size);
void MemOsFree(MemHandle handle);
int32_t MemOsSize(MemHandle handle);
// Bytes of the block from data on (0 when data does not lie in the block); for reads into a
// caller's block.
int32_t MemOsRoomAt(MemHandle handle, const void* data);

// Starts an empty check table, releasing the one before (its records and their tag copies).
void MemInit();
// Returns 1 with a new block in the pair, 0 with both fields null.
int32_t MemAlloc(MemHandle* handle, void** data, int32_t size, const char* tag);
// Returns 1 with the resized block in the pair, 0 with the block and pair unchanged.
int32_t MemReAlloc(MemHandle* handle, void** data, int32_t size);
void MemFree(MemHandle* handle, void** data);
// Kept blocks: a block made and freed again at every load (a picture, a ring of the backlog) is
// kept between one use and the next and reuses memory the process already has. A kept block looks
// freed everywhere: it is in no check table, and a sanitised build treats it as freed memory.
// Keeps the pair's block in *kept (freeing the block kept there before) and empties the pair;
// nothing happens for an empty pair.
void MemKeep(MemHandle* handle, void** data, MemHandle* kept);
// The kept block as the pair's, registered under tag, its first zeroBytes bytes zeroed and the
// rest as they were left; false, with nothing changed, when none is kept or it is not of size
// bytes.
bool MemTakeKept(MemHandle* kept, int32_t size, int32_t zeroBytes, MemHandle* handle, void** data,
                 const char* tag);
// Frees the kept block, if any.
void MemFreeKept(MemHandle* kept);
void MemCheckAdd(MemHandle handle, int32_t size, const char* tag);
void MemCheckUpdate(MemHandle handle, int32_t size, const char* tag);
void MemCheckDelete(int32_t index);
// Grows the check table by 32 records; 1 on success.
int32_t MemCheckReAlloc();
void MemGetUsage(uint32_t* current, uint32_t* peak);
void MemDump(const char* fileName, int32_t base, int32_t kind);

void MemFill(void* buffer, int32_t length, uint8_t value);
void MemCopy(void* destination, const void* source, int32_t length);
int32_t MemCompare(const void* a, const void* b, int32_t length);
int32_t MemAllocCopy(MemHandle* handle, void** data, const void* source, int32_t size,
                     const char* tag);

// DataLink: int32 slot count, (int32 offset, int32 size) per slot, then the blobs.
int32_t MemDataLinkAdd(MemHandle* handle, void** data, int32_t slots, const void* blob,
                       int32_t blobSize);
// A DataLink made at once at its final size: `slots` slots, the first `filled` holding zeroed
// blobs of the given sizes laid out as MemDataLinkAdd lays them, the others empty. Returns 1 with
// the block, 0 (nothing made) when it would pass kMemMaxBlock or is refused.
int32_t MemDataLinkMake(MemHandle* handle, void** data, int32_t slots, const int32_t* sizes,
                        int32_t filled);
// For a block read from a file pass its size, so offsets outside the block give null.
const uint8_t* MemDataLinkGet(const void* block, int32_t index, int32_t blockSize = INT32_MAX);
// The blob of a slot of one's own block, to be written in place; null for an empty slot.
uint8_t* MemDataLinkBlob(void* block, int32_t index);
int32_t MemDataLinkSize(const void* block, int32_t index, int32_t blockSize = INT32_MAX);

// Typed data fields: the same calls for pairs whose data field is T* rather than void*.
template <class T>
int32_t MemAlloc(MemHandle* handle, T** data, int32_t size, const char* tag) {
  void* p = *data;
  int32_t r = MemAlloc(handle, &p, size, tag);
  *data = static_cast<T*>(p);
  return r;
}
template <class T>
int32_t MemReAlloc(MemHandle* handle, T** data, int32_t size) {
  void* p = *data;
  int32_t r = MemReAlloc(handle, &p, size);
  *data = static_cast<T*>(p);
  return r;
}
template <class T>
void MemFree(MemHandle* handle, T** data) {
  void* p = *data;
  MemFree(handle, &p);
  *data = static_cast<T*>(p);
}
template <class T>
int32_t MemAllocCopy(MemHandle* handle, T** data, const void* source, int32_t size,
                     const char* tag) {
  void* p = *data;
  int32_t r = MemAllocCopy(handle, &p, source, size, tag);
  *data = static_cast<T*>(p);
  return r;
}
template <class T>
int32_t MemDataLinkAdd(MemHandle* handle, T** data, int32_t slots, const void* blob,
                       int32_t blobSize) {
  void* p = *data;
  int32_t r = MemDataLinkAdd(handle, &p, slots, blob, blobSize);
  *data = static_cast<T*>(p);
  return r;
}
