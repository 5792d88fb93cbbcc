/*
 * Holds the read bits of each scene in separately allocated blocks, found through a fixed table
 * indexed by scene number. Single-flag access goes through one lookup that rejects bad scene
 * numbers and scenes without bits, so callers need no check of their own. Work on the whole table
 * that frees or copies blocks steps from one filled entry to the next with ReadNextEntry. The
 * backup is a second block of the same byte count beside the live bits.
 */
#include "state/readflag.h"

#include "core/services/scan.h"

ReadFlagEntry gReadFlags[kSeenCount];

namespace {

ReadFlagEntry* Scene(int32_t scene) {
  return scene >= 0 && scene < kSeenCount && gReadFlags[scene].bits.data ? &gReadFlags[scene]
                                                                         : nullptr;
}

uint8_t* Bits(ReadFlagEntry* e) { return static_cast<uint8_t*>(e->bits.data); }

// Zero when the entry holds no block and no byte count.
uintptr_t Held(const MemBlock& b) {
  // OR-ing the pointers gives zero only when both are null, so an entry with just one of them left
  // still counts as held.
  return reinterpret_cast<uintptr_t>(b.handle) | reinterpret_cast<uintptr_t>(b.data);
}
uintptr_t Held(const ReadFlagEntry& e) {
  return Held(e.bits) | Held(e.backup) | Held(e.lineTable) | static_cast<uint32_t>(e.byteCount);
}

}  // namespace

// ReadNextEntry tests eight entries at once; with a multiple of eight, the last group, 9992 to
// 9999, ends exactly at the end of the table.
static_assert(kSeenCount % 8 == 0);

int32_t ReadNextEntry(int32_t scene) {
  // Entries whose bytes are all zero hold nothing.
  return ScanNextHeld(
      scene, kSeenCount,
      [](int32_t s) { return MemIsZero(&gReadFlags[s], 8 * sizeof(ReadFlagEntry)); },
      [](int32_t s) { return Held(gReadFlags[s]) != 0; });
}

void ReadFreeFlags() {
  for (int32_t s = ReadNextEntry(0); s < kSeenCount; s = ReadNextEntry(s + 1)) {
    ReadFlagEntry& e = gReadFlags[s];
    MemFree(&e.bits.handle, &e.bits.data);
    MemFree(&e.backup.handle, &e.backup.data);
    MemFree(&e.lineTable.handle, &e.lineTable.data);
    e.byteCount = 0;
  }
}

int32_t ReadTestFlag(int32_t scene, int32_t n) {
  ReadFlagEntry* e = Scene(scene);
  // A marker outside the scene gives 2, so callers must compare with 1 rather than test for
  // non-zero.
  if (!e || n < 0 || n >= e->bitCount) return 2;
  // Bits run from the lowest up: marker 10 is bit 2 of byte 1.
  return Bits(e)[n / 8] >> (n % 8) & 1;
}

void ReadSetFlag(int32_t scene, int32_t n) {
  ReadFlagEntry* e = Scene(scene);
  if (e && n >= 0 && n < e->bitCount) Bits(e)[n / 8] |= static_cast<uint8_t>(1 << (n % 8));
}

void ReadClearFlag(int32_t scene, int32_t n) {
  ReadFlagEntry* e = Scene(scene);
  if (e && n >= 0 && n < e->bitCount) Bits(e)[n / 8] &= static_cast<uint8_t>(~(1 << (n % 8)));
}

void ReadSetScene(int32_t scene) {
  // This also sets the spare bits of the last byte; they do no harm to the count, which stops at
  // bitCount.
  if (ReadFlagEntry* e = Scene(scene)) MemFill(Bits(e), e->byteCount, 255);
}

void ReadClearScene(int32_t scene) {
  if (ReadFlagEntry* e = Scene(scene)) MemFill(Bits(e), e->byteCount, 0);
}

void ReadSetAll() {
  for (int32_t s = 0; s < kSeenCount; ++s) ReadSetScene(s);
}

void ReadClearAll() {
  for (int32_t s = 0; s < kSeenCount; ++s) ReadClearScene(s);
}

void ReadCountFlags() {
  for (int32_t s = 0; s < kSeenCount; ++s) {
    ReadFlagEntry& e = gReadFlags[s];
    e.setCount = 0;
    // The comparison with 1 keeps the 2 of a scene without bits out of the sum.
    for (int32_t n = 0; n < e.bitCount; ++n) e.setCount += ReadTestFlag(s, n) == 1;
  }
}

void ReadBackupFlags() {
  // Backup, restore and freeing the backup all start at scene 1, so scene 0 takes no part.
  for (int32_t s = ReadNextEntry(1); s < kSeenCount; s = ReadNextEntry(s + 1)) {
    ReadFlagEntry& e = gReadFlags[s];
    // The previous copy is released first, so a repeated backup does not leak it.
    MemFree(&e.backup.handle, &e.backup.data);
    if (e.bits.data && MemAlloc(&e.backup.handle, &e.backup.data, e.byteCount, "QUV_READ_FLAG_"))
      MemCopy(e.backup.data, e.bits.data, e.byteCount);
  }
}

void ReadRestoreFlags() {
  for (int32_t s = ReadNextEntry(1); s < kSeenCount; s = ReadNextEntry(s + 1)) {
    ReadFlagEntry& e = gReadFlags[s];
    // The copy uses the current byteCount for both blocks, so the bits must not be resized between
    // backup and restore.
    if (e.bits.data && e.backup.data) MemCopy(e.bits.data, e.backup.data, e.byteCount);
  }
}

void ReadFreeBackup() {
  for (int32_t s = ReadNextEntry(1); s < kSeenCount; s = ReadNextEntry(s + 1))
    MemFree(&gReadFlags[s].backup.handle, &gReadFlags[s].backup.data);
}

void ReadFreeOffsets() {
  for (int32_t s = ReadNextEntry(0); s < kSeenCount; s = ReadNextEntry(s + 1))
    MemFree(&gReadFlags[s].lineTable.handle, &gReadFlags[s].lineTable.data);
}
