// The tagged memory manager. The check table is guarded by one process-wide lock (always the
// innermost); message boxes are shown after the lock is released, so a thread that allocates
// never waits on a box another thread shows.
#include "core/services/mem.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <unordered_map>

#include "core/services/bytes.h"
#include "core/services/file.h"
#include "core/services/fmt.h"
#include "platform/plat_box.h"

// A plain block: this header, then the data (16-byte aligned).
struct alignas(16) MemOsBlock {
  // Counts the data bytes alone, without this header; the heap calls add sizeof(MemOsBlock)
  // themselves.
  int32_t size;
};
// OsData steps over exactly this many bytes, so a header size that is no multiple of 16 would cost
// the data its alignment.
static_assert(sizeof(MemOsBlock) == 16);

MemCheckTable gMemCheckTable;
int32_t gMemTracking = 1;
int32_t gMemBlockCount;
// Base allowance plus the registered sizes as of the last RecomputeTotals; headers, tag copies and
// the table itself are not counted.
uint32_t gMemCurrent;
uint32_t gMemPeak;

namespace {

constexpr int32_t kMemTries = 3;
constexpr int32_t kMemTableStep = 32;
constexpr int32_t kMemDumpTagField = 60;
constexpr const char* kMemNoName = "NoName";
constexpr const char* kMemCaption = "MEM_ERR";
constexpr int32_t kMemMsgSize = 1024;

// Recursive because MemFree and MemKeep hold it while they call MemCheckDelete, which takes it
// again.
std::recursive_mutex gMemLock;  // "memcheck_sem"
bool gMemWarned;                // the 64 MB warning was shown this run

// The table's index, kept with every change of a record so that no look-up or total scans the
// table (flag.ini alone may register millions of blocks): the record of each registered handle
// (the first one in index order when a faulty caller registered a handle twice, with the count
// of the others), the free records in index order, and the count and sizes of the registered
// ones. The totals are still made from these only where the table's rules recompute them.
std::unordered_map<MemHandle, int32_t> gRecordOf;
// Has an entry only while a handle sits in two or more records; the value is the number of records
// beyond the first.
std::unordered_map<MemHandle, int32_t> gSecondRecords;
// Ordered, so its first element is the lowest free index and new blocks fill gaps from the front
// of the table.
std::set<int32_t> gFreeRecords;
int32_t gUsedRecords;
uint32_t gUsedBytes;  // wraps as the sum of the recorded sizes does
// May exceed the table's capacity: records from capacity up to here are reserved memory that is
// not yet in use or in the free set.
int32_t gRoom;        // records the table's block holds; it grows by doubling

const char* TagOrNoName(const char* tag) { return tag ? tag : kMemNoName; }

void MemBox(const char* text, const char* caption) {
  PlatBoxShow(text, caption, PlatBoxButtons::Ok, PlatBoxIcon::Warning);
}

uint8_t* OsData(MemHandle h) { return reinterpret_cast<uint8_t*>(h) + sizeof(MemOsBlock); }

// The first record holding h in index order (h null: the first free record); -1 none.
int32_t FindRecord(MemHandle h) {
  if (!h) return gFreeRecords.empty() ? -1 : *gFreeRecords.begin();
  auto it = gRecordOf.find(h);
  return it == gRecordOf.end() ? -1 : it->second;
}

// Record i now holds handle h and size bytes (h null: the record is free).
void Enter(int32_t i, MemHandle h, int32_t size) {
  MemCheckRecord& r = gMemCheckTable.records[i];
  r.handle = h;
  r.size = size;
  // Expects a record that is free, as a fresh one or one just passed to Leave: the old handle and
  // size are overwritten without being taken out of the totals.
  if (!h) return;
  gFreeRecords.erase(i);
  ++gUsedRecords;
  gUsedBytes += static_cast<uint32_t>(size);
  // try_emplace leaves an existing entry alone. If h is in record 5 and is registered again in
  // record 2, the extra count becomes 1 and the index moves to 2, the lower of the two.
  auto [it, added] = gRecordOf.try_emplace(h, i);
  if (added) return;
  ++gSecondRecords[h];
  if (i < it->second) it->second = i;
}

// Record i lets go of its handle and becomes free.
void Leave(int32_t i) {
  MemCheckRecord& r = gMemCheckTable.records[i];
  const MemHandle h = r.handle;
  r.handle = nullptr;
  gFreeRecords.insert(i);
  if (!h) return;
  --gUsedRecords;
  // Needs the size the handle was entered with, so callers must call Leave before they overwrite
  // or clear the record.
  gUsedBytes -= static_cast<uint32_t>(r.size);
  auto second = gSecondRecords.find(h);
  if (second == gSecondRecords.end()) {
    gRecordOf.erase(h);
    return;
  }
  // With two records holding h the count goes from 1 to 0 and is dropped, but gRecordOf keeps its
  // entry because one record still holds the handle.
  if (--second->second == 0) gSecondRecords.erase(second);
  // A handle registered twice: the next record holding it (a faulty caller's rare case).
  if (gRecordOf[h] != i) return;
  // The handle of record i is already null here, so the scan from 0 finds the lowest of the
  // remaining records.
  for (int32_t k = 0; k < gMemCheckTable.capacity; ++k)
    if (gMemCheckTable.records[k].handle == h) {
      gRecordOf[h] = k;
      return;
    }
}

// A registered record's size changes.
void Resize(int32_t i, int32_t size) {
  MemCheckRecord& r = gMemCheckTable.records[i];
  // Unsigned arithmetic makes shrinking work as well: from 100 to 40 it adds 2^32 - 60, which
  // wraps to taking 60 away. A free record has no share in the total.
  if (r.handle) gUsedBytes += static_cast<uint32_t>(size) - static_cast<uint32_t>(r.size);
  r.size = size;
}

// Must run under gMemLock. One registered block of 1000 bytes gives 7340032 + 1000 = 7341032. The
// peak only rises here; MemInit resets it.
void RecomputeTotals() {
  gMemBlockCount = gUsedRecords;
  gMemCurrent = kMemBaseAllowance + gUsedBytes;
  if (gMemCurrent > gMemPeak) gMemPeak = gMemCurrent;
}

// Replaces the tag copy of a record with a copy of tag ("NoName" for null).
void SetTag(MemCheckRecord* r, const char* tag) {
  // The old copy goes first, so tag must not point into it. A fresh record has a null tagHandle,
  // which std::free accepts.
  MemOsFree(r->tagHandle);
  const char* text = TagOrNoName(tag);
  int32_t size = static_cast<int32_t>(std::strlen(text)) + 1;
  // Taken straight from MemOsAlloc, so tag copies are not registered themselves and registering a
  // block does not lead back into MemCheckAdd.
  r->tagHandle = MemOsAlloc(size);
  r->tag = r->tagHandle ? static_cast<char*>(MemOsLock(r->tagHandle)) : nullptr;
  // If the copy could not be made, tag stays null with size 0 and readers show "NoName" through
  // TagOrNoName.
  r->tagSize = r->tag ? size : 0;
  if (r->tag) std::memcpy(r->tag, text, static_cast<size_t>(size));
}

}  // namespace

MemHandle MemOsAlloc(int32_t size) {
  // Size 0 is accepted and gives a real handle to a block with a header and no data, so a null
  // result means failure.
  if (size < 0 || size > kMemMaxBlock) return nullptr;
  void* p = std::calloc(1, sizeof(MemOsBlock) + static_cast<size_t>(size));
  if (!p) return nullptr;
  MemHandle h = static_cast<MemHandle>(p);
  h->size = size;
  return h;
}

void* MemOsLock(MemHandle handle) { return handle ? OsData(handle) : nullptr; }

// Nothing to undo: MemOsLock merely computes the data address and keeps no lock count.
void MemOsUnlock(MemHandle) {}

MemHandle MemOsReAlloc(MemHandle handle, int32_t size) {
  if (!handle || size < 0 || size > kMemMaxBlock) return nullptr;
  int32_t old = handle->size;
  void* p = std::realloc(handle, sizeof(MemOsBlock) + static_cast<size_t>(size));
  // A failed realloc leaves the old block alive, and its header has not been touched yet, so the
  // caller can go on using it.
  if (!p) return nullptr;
  MemHandle h = static_cast<MemHandle>(p);
  // realloc leaves the added bytes undefined; clearing them keeps the zero-filled promise. Growing
  // from 16 to 40 clears bytes 16 to 39.
  if (size > old) std::memset(OsData(h) + old, 0, static_cast<size_t>(size - old));
  h->size = size;
  return h;
}

void MemOsFree(MemHandle handle) { std::free(handle); }

int32_t MemOsSize(MemHandle handle) { return handle ? handle->size : 0; }

int32_t MemOsRoomAt(MemHandle handle, const void* data) {
  if (!handle || !data) return 0;
  const uint8_t* base = OsData(handle);
  const uint8_t* p = static_cast<const uint8_t*>(data);
  // The address just past the last byte still counts as inside and gives 0. In a block of 100
  // bytes, data + 30 gives 70.
  if (p < base || p > base + handle->size) return 0;
  return static_cast<int32_t>(base + handle->size - p);
}

void MemInit() {
  std::lock_guard<std::recursive_mutex> lock(gMemLock);
  // A start-up after an earlier one (a restart, a test) releases the old table with the tag
  // copies its records still hold.
  for (int32_t i = 0; i < gMemCheckTable.capacity; ++i)
    MemOsFree(gMemCheckTable.records[i].tagHandle);
  // Comes after the loop, which still reads the records in this block. The blocks registered in
  // the table are not freed; they are merely forgotten.
  MemOsFree(gMemCheckTable.handle);
  gMemCheckTable = MemCheckTable{};
  gRecordOf.clear();
  gSecondRecords.clear();
  gFreeRecords.clear();
  gUsedRecords = 0;
  gUsedBytes = 0;
  gRoom = 0;
  gMemBlockCount = 0;
  // The base allowance is missing from both until the first RecomputeTotals.
  gMemCurrent = gMemPeak = 0;
  gMemWarned = false;
}

int32_t MemCheckReAlloc() {
  std::lock_guard<std::recursive_mutex> lock(gMemLock);
  constexpr int32_t kMaxRecords = kMemMaxBlock / static_cast<int32_t>(sizeof(MemCheckRecord));
  // Compared by subtraction before anything is added, so neither the new capacity nor the byte
  // count below can overflow int32.
  if (gMemCheckTable.capacity > kMaxRecords - kMemTableStep) return 0;
  const int32_t capacity = gMemCheckTable.capacity + kMemTableStep;
  // The table grows by 32 records; the block under it by doubling, so that growing it to
  // millions of records copies it only a few times.
  if (capacity > gRoom) {
    // Room goes 32, 64, 128, 256: the step to capacity 96 allocates 128 records, and the step to
    // 128 then needs no new block. Past half the maximum it jumps to the maximum instead of
    // doubling.
    const int32_t room = gRoom > kMaxRecords / 2 ? kMaxRecords : std::max(capacity, gRoom * 2);
    const int32_t bytes = room * static_cast<int32_t>(sizeof(MemCheckRecord));
    MemHandle h =
        gMemCheckTable.handle ? MemOsReAlloc(gMemCheckTable.handle, bytes) : MemOsAlloc(bytes);
    // Handle, records, capacity and room are all unchanged at this point, so the old table stays
    // usable.
    if (!h) return 0;
    gMemCheckTable.handle = h;
    // The block may have moved, so a record pointer or reference taken before this call must not
    // be used after it.
    gMemCheckTable.records = static_cast<MemCheckRecord*>(MemOsLock(h));
    gRoom = room;
  }
  for (int32_t i = gMemCheckTable.capacity; i < capacity; ++i) {
    gMemCheckTable.records[i] = MemCheckRecord{};
    // New indices are higher than those in the set, so the end hint makes each insertion cheap.
    gFreeRecords.insert(gFreeRecords.end(), i);
  }
  gMemCheckTable.capacity = capacity;
  return 1;
}

void MemCheckAdd(MemHandle handle, int32_t size, const char* tag) {
  if (!gMemTracking) return;
  bool warn = false;
  {
    std::unique_lock<std::recursive_mutex> lock(gMemLock);
    int32_t index = FindRecord(nullptr);
    if (index < 0) {
      // Read before the table grows: the old capacity is the index of the first record that
      // growing adds.
      index = gMemCheckTable.capacity;
      if (!MemCheckReAlloc()) {
        lock.unlock();
        MemBox(
            "\x83\x81\x83\x82\x83\x8a\x83\x60\x83\x46\x83\x62\x83\x4e\x97\xcc\x88\xe6\x8d\xc4\x8a"
            "\x6d\x95\xdb"
            "\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42",  // メモリチェック領域再確保に失敗しました。
            "MemCheckReAlloc_ERR");
        // The block itself stays with its owner, unregistered; MemAlloc still reports success.
        return;
      }
    }
    Enter(index, handle, size);
    SetTag(&gMemCheckTable.records[index], tag);
    RecomputeTotals();
    // Set under the lock, so just one thread gets to warn. With the base allowance included, the
    // limit is reached at 58195968 registered bytes.
    if (!gMemWarned && gMemPeak >= kMemWarnPeak) warn = gMemWarned = true;
  }
  if (warn) {
    MemBox(
        "\x8a\x6d\x95\xdb\x83\x81\x83\x82\x83\x8a\x82\xaa\x82\x55\x82\x53\x82\x6c\x83\x6f\x83\x43"
        "\x83\x67"
        "\x82\xf0\x92\xb4\x82\xa6\x82\xdc\x82\xb5\x82\xbd\x81\x42\n\x81\x69\x81\xa6\x82\xbd\x82\xbe"
        "\x82\xcc"
        "\x8c\x78\x8d\x90\x82\xc5\x82\xb7\x81\x42\x81\x6a",  // 確保メモリが６４Ｍバイトを超えました。\n（※ただの警告です。）
        "\x8c\x78\x8d\x90");  // 警告
    MemDump("medp32Mb.txt", kFileBaseProgram, kFileKindDebug);
  }
}

void MemCheckUpdate(MemHandle handle, int32_t size, const char* tag) {
  if (!gMemTracking) return;
  char msg[kMemMsgSize];
  {
    std::lock_guard<std::recursive_mutex> lock(gMemLock);
    int32_t index = FindRecord(handle);
    // The handle test matters because FindRecord(nullptr) returns a free record, which must not be
    // given a size or tag here.
    if (handle && index >= 0) {
      // Size -1 and a null tag each mean "leave as it is". The published totals do not follow
      // until the next RecomputeTotals.
      if (size != -1) Resize(index, size);
      if (tag) SetTag(&gMemCheckTable.records[index], tag);
      return;
    }
    FmtString(msg, sizeof msg,
              "%s\n\n\x8d\xc4\x93\x6f\x98\x5e\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x81\x42",
              TagOrNoName(tag));  // %s\n\n再登録できません。
  }
  MemBox(msg, kMemCaption);
}

void MemCheckDelete(int32_t index) {
  std::lock_guard<std::recursive_mutex> lock(gMemLock);
  // Also takes in the -1 of a failed FindRecord, so callers may pass its result on unchecked.
  if (index < 0 || index >= gMemCheckTable.capacity) return;
  // Goes before the record is cleared, since Leave reads its handle and size to correct the index
  // and totals.
  Leave(index);
  MemCheckRecord* r = &gMemCheckTable.records[index];
  MemOsFree(r->tagHandle);
  *r = MemCheckRecord{};
}

int32_t MemAlloc(MemHandle* handle, void** data, int32_t size, const char* tag) {
  // Owners must start with a null handle. A non-null one brings a box, but allocation goes on and
  // the pair is overwritten without freeing the earlier block.
  if (gMemTracking && *handle) {
    char msg[kMemMsgSize];
    {
      std::lock_guard<std::recursive_mutex> lock(gMemLock);
      int32_t index = FindRecord(*handle);
      if (index >= 0) {
        // %s\n\n開放されていません。\n\nまたは\n%s\n初期化されていません。
        const MemCheckRecord& r = gMemCheckTable.records[index];
        // Formatted while the lock is held, because r.tag could be freed or the table moved by
        // another thread once it is released.
        FmtString(msg, sizeof msg,
                  "%s\n\n\x8a\x4a\x95\xfa\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1"
                  "\x81\x42\n\n"
                  "\x82\xdc\x82\xbd\x82\xcd\n%"
                  "s\n\x8f\x89\x8a\xfa\x89\xbb\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc"
                  "\x82\xb9\x82\xf1\x81\x42",
                  TagOrNoName(r.tag), TagOrNoName(tag));
      } else {
        // %s\n\n初期化されていません。
        FmtString(msg, sizeof msg,
                  "%s\n\n\x8f\x89\x8a\xfa\x89\xbb\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9"
                  "\x82\xf1\x81\x42",
                  TagOrNoName(tag));
      }
    }
    MemBox(msg, kMemCaption);
  }
  MemHandle h = nullptr;
  for (int32_t i = 0; i < kMemTries && !h; ++i) h = MemOsAlloc(size);
  if (!h) {
    // Both fields null, so no stale pointer outlives the failure.
    *handle = nullptr;
    *data = nullptr;
    MemBox(
        "\x83\x81\x83\x82\x83\x8a\x82\xcc\x8a\x6d\x95\xdb\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc"
        "\x82\xb5"
        "\x82\xbd\x81\x42",  // メモリの確保に失敗しました。
        kMemCaption);
    return 0;
  }
  *handle = h;
  *data = MemOsLock(h);
  if (gMemTracking) MemCheckAdd(h, size, tag);
  return 1;
}

int32_t MemReAlloc(MemHandle* handle, void** data, int32_t size) {
  // 確保されていないメモリを再確保しようとしました。
  static constexpr char kNotAllocated[] =
      "\x8a\x6d\x95\xdb\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xc8\x82\xa2\x83\x81\x83\x82\x83\x8a\x82"
      "\xf0\x8d\xc4"
      "\x8a\x6d\x95\xdb\x82\xb5\x82\xe6\x82\xa4\x82\xc6\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42";
  // 確保されていないメモリを再確保しようとしました。\n初期化もされていません。\nメモリ破壊の可能性があります。
  static constexpr char kNotRegistered[] =
      "\x8a\x6d\x95\xdb\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xc8\x82\xa2\x83\x81\x83\x82\x83\x8a\x82"
      "\xf0\x8d\xc4"
      "\x8a\x6d\x95\xdb\x82\xb5\x82\xe6\x82\xa4\x82\xc6\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42\n"
      "\x8f\x89\x8a\xfa"
      "\x89\xbb\x82\xe0\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1\x81\x42\n\x83\x81"
      "\x83\x82\x83\x8a"
      "\x94\x6a\x89\xf3\x82\xcc\x89\xc2\x94\x5c\x90\xab\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81"
      "\x42";
  // メモリの再確保に失敗しました。
  static constexpr char kFailed[] =
      "\x83\x81\x83\x82\x83\x8a\x82\xcc\x8d\xc4\x8a\x6d\x95\xdb\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82"
      "\xdc\x82\xb5"
      "\x82\xbd\x81\x42";
  const char* warning = nullptr;
  if (gMemTracking) {
    std::lock_guard<std::recursive_mutex> lock(gMemLock);
    if (!*handle)
      warning = kNotAllocated;
    else if (FindRecord(*handle) < 0)
      warning = kNotRegistered;
  }
  if (warning) MemBox(warning, kMemCaption);
  // A null handle cannot be resized and ends in the failure box; an unregistered one is still
  // resized after its warning.
  MemHandle h = *handle ? MemOsReAlloc(*handle, size) : nullptr;
  if (!h) {
    MemBox(kFailed, kMemCaption);
    return 0;
  }
  std::lock_guard<std::recursive_mutex> lock(gMemLock);
  if (gMemTracking) {
    // The pair still holds the old handle, which is the key the record is filed under; the block
    // it named may be gone, so it is looked up and not dereferenced.
    int32_t index = FindRecord(*handle);
    if (index >= 0) {
      // Needed even if the address stayed the same, because the totals must drop the old size and
      // add the new one. Record index and tag are kept.
      Leave(index);
      Enter(index, h, size);
    }
  }
  *handle = h;
  *data = MemOsLock(h);
  if (gMemTracking) RecomputeTotals();
  return 1;
}

void MemFree(MemHandle* handle, void** data) {
  if (!*handle) return;
  if (gMemTracking) {
    std::unique_lock<std::recursive_mutex> lock(gMemLock);
    int32_t index = FindRecord(*handle);
    if (index < 0) {
      lock.unlock();
      MemBox(
          "\x8a\x6d\x95\xdb\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xc8\x82\xa2\x83\x81\x83\x82\x83\x8a"
          "\x82\xf0"
          "\x89\xf0\x95\xfa\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42\n\x83\x81\x83\x82\x83\x8a\x94"
          "\x6a\x89\xf3"
          "\x82\xcc\x89\xc2\x94\x5c\x90\xab\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81\x42",
          // 確保されていないメモリを解放しました。\nメモリ破壊の可能性があります。
          kMemCaption);
      // An unregistered block is not released and the pair keeps its values.
      return;
    }
    // The record goes before the memory does. Once freed, the address may be handed to another
    // thread, whose registration would then clash with the old record.
    MemCheckDelete(index);
    MemOsFree(*handle);
    *handle = nullptr;
    *data = nullptr;
    RecomputeTotals();
    return;
  }
  MemOsFree(*handle);
  *handle = nullptr;
  *data = nullptr;
}

void MemKeep(MemHandle* handle, void** data, MemHandle* kept) {
  const MemHandle h = *handle;
  if (!h) return;
  // Each kept slot holds one block, so the earlier one is released before the new one takes its
  // place.
  MemFreeKept(kept);
  if (gMemTracking) {
    std::lock_guard<std::recursive_mutex> lock(gMemLock);
    MemCheckDelete(FindRecord(h));
    RecomputeTotals();
  }
  // Covers the data but not the header, whose size MemTakeKept and MemFreeKept still read. Without
  // the sanitizer the macro does nothing.
  ASAN_POISON_MEMORY_REGION(OsData(h), static_cast<size_t>(h->size));
  *kept = h;
  *handle = nullptr;
  *data = nullptr;
}

bool MemTakeKept(MemHandle* kept, int32_t size, int32_t zeroBytes, MemHandle* handle, void** data,
                 const char* tag) {
  const MemHandle h = *kept;
  // The size must match exactly; a larger kept block is refused too.
  if (!h || h->size != size) return false;
  ASAN_UNPOISON_MEMORY_REGION(OsData(h), static_cast<size_t>(size));
  // Must follow the unpoisoning, or a sanitised build reports the write. For a block of 100 bytes,
  // zeroBytes 250 clears 100 and -1 clears none.
  std::memset(OsData(h), 0, static_cast<size_t>(std::clamp(zeroBytes, 0, size)));
  if (gMemTracking) MemCheckAdd(h, size, tag);
  *handle = h;
  *data = OsData(h);
  *kept = nullptr;
  return true;
}

void MemFreeKept(MemHandle* kept) {
  if (!*kept) return;
  // Lifts the poison set by MemKeep before the heap gets the block back.
  ASAN_UNPOISON_MEMORY_REGION(OsData(*kept), static_cast<size_t>((*kept)->size));
  MemOsFree(*kept);
  *kept = nullptr;
}

void MemGetUsage(uint32_t* current, uint32_t* peak) {
  // The lock makes both numbers come from the same recompute.
  std::lock_guard<std::recursive_mutex> lock(gMemLock);
  *current = gMemCurrent;
  *peak = gMemPeak;
}

void MemDump(const char* fileName, int32_t base, int32_t kind) {
  std::lock_guard<std::recursive_mutex> lock(gMemLock);
  if (FileExists(nullptr, base, kind) != 2) return;
  FileAppendText("MEMORY_DUMP\r\n\r\n", fileName, base, kind, 1);
  char line[kMemMsgSize];
  for (int32_t i = 0; i < gMemCheckTable.capacity; ++i) {
    const MemCheckRecord& r = gMemCheckTable.records[i];
    if (!r.handle) continue;
    int32_t n = FmtString(line, sizeof line, "%05d %s", i, TagOrNoName(r.tag));
    // Pads the tag so that sizes line up. tagSize counts the NUL: "DATALINK" has 9, gets 51
    // blanks, and its size starts 59 characters after the tag does. Tags with a tagSize of 60 or
    // more get one blank.
    int32_t blanks = r.tagSize < kMemDumpTagField ? kMemDumpTagField - r.tagSize : 1;
    for (int32_t k = 0; k < blanks && n < kMemMsgSize - 1; ++k) line[n++] = ' ';
    FmtString(line + n, kMemMsgSize - n, "%d\r\n", r.size);
    FileAppendText(line, fileName, base, kind, 0);
  }
}

void MemFill(void* buffer, int32_t length, uint8_t value) {
  if (buffer && length > 0) std::memset(buffer, value, static_cast<size_t>(length));
}

void MemCopy(void* destination, const void* source, int32_t length) {
  // memmove allows the two ranges to overlap; a null pointer or a length of 0 or less copies
  // nothing.
  if (destination && source && length > 0)
    std::memmove(destination, source, static_cast<size_t>(length));
}

int32_t MemCompare(const void* a, const void* b, int32_t length) {
  if (length <= 0) return 0;
  // Tells equal from different and gives no order. Lengths of 0 or less count as equal without
  // reading either pointer.
  return std::memcmp(a, b, static_cast<size_t>(length)) == 0 ? 0 : 1;
}

int32_t MemAllocCopy(MemHandle* handle, void** data, const void* source, int32_t size,
                     const char* tag) {
  if (!MemAlloc(handle, data, size, tag)) return 0;
  // A null source is skipped by MemCopy, which leaves the new block zero-filled.
  MemCopy(*data, source, size);
  return 1;
}

namespace {

// The (offset, size) pair of a slot when the block holds it, else false.
bool DataLinkSlot(const void* block, int32_t index, int32_t blockSize, int32_t* offset,
                  int32_t* size) {
  if (!block || index < 0 || blockSize < 4) return false;
  const uint8_t* b = static_cast<const uint8_t*>(block);
  // Checks the stored slot count and also that the pair lies in the block: slot 2 ends at byte 2 *
  // 8 + 12 = 28. The 64-bit product keeps a huge index from wrapping.
  if (index >= ReadI32(b) || int64_t{index} * 8 + 12 > blockSize) return false;
  *offset = ReadI32(b + 4 + 8 * index);
  *size = ReadI32(b + 8 + 8 * index);
  return true;
}

}  // namespace

int32_t MemDataLinkAdd(MemHandle* handle, void** data, int32_t slots, const void* blob,
                       int32_t blobSize) {
  if (blobSize < 0 || (blobSize > 0 && !blob)) return 0;
  if (!*handle) {
    // Slot count, 8 bytes per slot and one extra byte: 3 slots make 29 bytes, with the first blob
    // to start at 28.
    if (slots < 0 || int64_t{slots} * 8 + 5 > kMemMaxBlock) return 0;
    if (!MemAlloc(handle, data, 4 + 8 * slots + 1, "DATALINK")) return 0;
    WriteI32(static_cast<uint8_t*>(*data), slots);
  }
  uint8_t* b = static_cast<uint8_t*>(*data);
  int32_t count = ReadI32(b);
  int64_t end = 4 + int64_t{count} * 8;
  // Takes the first slot whose offset is 0 and adds up the sizes before it, which relies on blobs
  // lying packed in slot order. With 3 slots, blobs of 10 and 6 bytes start at 28 and 38, and the
  // block ends up with 45 bytes.
  for (int32_t i = 0; i < count; ++i) {
    int32_t offset = ReadI32(b + 4 + 8 * i);
    if (offset != 0) {
      end += ReadI32(b + 8 + 8 * i);
      continue;
    }
    if (end + blobSize + 1 > kMemMaxBlock) return 0;
    int32_t start = static_cast<int32_t>(end);
    // An empty blob needs no resize but still gets a non-zero offset below, so its slot counts as
    // taken.
    if (blobSize != 0) {
      if (!MemReAlloc(handle, data, start + blobSize + 1)) return 0;
      // Resizing may move the block, so the old b is stale. The slot is written after this, so a
      // failed resize leaves the table as it was.
      b = static_cast<uint8_t*>(*data);
      std::memcpy(b + start, blob, static_cast<size_t>(blobSize));
    }
    WriteI32(b + 4 + 8 * i, start);
    WriteI32(b + 8 + 8 * i, blobSize);
    // The offset just past the blob, at least 4 + 8 per slot and therefore distinct from the 0
    // that means failure or no free slot.
    return start + blobSize;
  }
  return 0;
}

int32_t MemDataLinkMake(MemHandle* handle, void** data, int32_t slots, const int32_t* sizes,
                        int32_t filled) {
  if (slots < 0 || filled < 0 || filled > slots || (filled > 0 && !sizes)) return 0;
  // The table, the blobs one after the other, and the byte MemDataLinkAdd keeps past them.
  int64_t end = 4 + int64_t{slots} * 8;
  // Summed in 64 bits and checked before anything is allocated, so the int32 offsets written later
  // cannot overflow.
  for (int32_t i = 0; i < filled; ++i) {
    if (sizes[i] < 0) return 0;
    end += sizes[i];
  }
  if (end + 1 > kMemMaxBlock) return 0;
  if (!MemAlloc(handle, data, static_cast<int32_t>(end + 1), "DATALINK")) return 0;
  uint8_t* b = static_cast<uint8_t*>(*data);
  WriteI32(b, slots);
  int32_t at = 4 + slots * 8;
  for (int32_t i = 0; i < filled; ++i) {
    // Sizes 10, 0, 6 in 3 slots give offsets 28, 38, 38. The slots past filled keep the zero
    // offset from the allocation, which MemDataLinkAdd reads as free.
    WriteI32(b + 4 + 8 * i, at);
    WriteI32(b + 8 + 8 * i, sizes[i]);
    at += sizes[i];
  }
  return 1;
}

uint8_t* MemDataLinkBlob(void* block, int32_t index) {
  // Uses the default block size of INT32_MAX, so offsets are not checked against the real size of
  // the block.
  return const_cast<uint8_t*>(MemDataLinkGet(block, index));
}

const uint8_t* MemDataLinkGet(const void* block, int32_t index, int32_t blockSize) {
  int32_t offset = 0, size = 0;
  if (!DataLinkSlot(block, index, blockSize, &offset, &size)) return nullptr;
  // The whole blob must fit: offset 28 with size 10 needs a blockSize of at least 38. The sum is
  // made in 64 bits so that large stored values cannot wrap past the check.
  if (size <= 0 || offset <= 0 || int64_t{offset} + size > blockSize) return nullptr;
  return static_cast<const uint8_t*>(block) + offset;
}

int32_t MemDataLinkSize(const void* block, int32_t index, int32_t blockSize) {
  // The size is read again only after MemDataLinkGet has accepted the slot, so an empty or
  // out-of-range slot gives 0.
  return MemDataLinkGet(block, index, blockSize)
             ? ReadI32(static_cast<const uint8_t*>(block) + 8 + 8 * index)
             : 0;
}
