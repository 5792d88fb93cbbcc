/*
 * Hands out no memory: MemAlloc clears the handle and the data pointer and returns 0, so its
 * callers take their failure path, MemAllocCopy included. The tracking calls do nothing, and
 * MemGetUsage reports the counters as they stand. Only MemFill, MemCopy and MemCompare work on
 * real bytes.
 */
#include "core/mem.h"
#include <cstdlib>
#include <cstring>
struct MemOsBlock { int32_t size; };
MemCheckTable gMemCheckTable;
int32_t gMemTracking = 1;
int32_t gMemBlockCount;
uint32_t gMemCurrent;
uint32_t gMemPeak;
MemHandle MemOsAlloc(int32_t) { return nullptr; }
void* MemOsLock(MemHandle) { return nullptr; }
void MemOsUnlock(MemHandle) {}
MemHandle MemOsReAlloc(MemHandle, int32_t) { return nullptr; }
void MemOsFree(MemHandle) {}
int32_t MemOsSize(MemHandle) { return 0; }
int32_t MemOsRoomAt(MemHandle, const void*) { return 0; }
void MemInit() {}
int32_t MemAlloc(MemHandle* h, void** d, int32_t, const char*) { *h = nullptr; *d = nullptr; return 0; }
int32_t MemReAlloc(MemHandle*, void**, int32_t) { return 0; }
void MemFree(MemHandle* h, void** d) { *h = nullptr; *d = nullptr; }
void MemCheckAdd(MemHandle, int32_t, const char*) {}
void MemCheckUpdate(MemHandle, int32_t, const char*) {}
void MemCheckDelete(int32_t) {}
int32_t MemCheckReAlloc() { return 0; }
void MemGetUsage(uint32_t* c, uint32_t* p) { *c = gMemCurrent; *p = gMemPeak; }
void MemDump(const char*, int32_t, int32_t) {}
void MemFill(void* b, int32_t n, uint8_t v) { if (n > 0) std::memset(b, v, n); }
// memmove keeps the result right when the two ranges overlap.
void MemCopy(void* d, const void* s, int32_t n) { if (n > 0) std::memmove(d, s, n); }
// Tells only equal (0) from different (1), not which is greater; a count of zero or below compares
// as equal.
int32_t MemCompare(const void* a, const void* b, int32_t n) { return n > 0 && std::memcmp(a, b, n) ? 1 : 0; }
int32_t MemAllocCopy(MemHandle* h, void** d, const void*, int32_t n, const char* t) { return MemAlloc(h, d, n, t); }
int32_t MemDataLinkAdd(MemHandle*, void**, int32_t, const void*, int32_t) { return 0; }
const uint8_t* MemDataLinkGet(const void*, int32_t, int32_t) { return nullptr; }
int32_t MemDataLinkSize(const void*, int32_t, int32_t) { return 0; }
