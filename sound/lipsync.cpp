/*
 * Answers which lip-sync bit applies at a given moment of the current voice. KoeSyncLoad reads the
 * configured file and KoeSyncTake turns its table into checked entries; KoeSyncStart then selects
 * the entry of a voice and notes the clock, and KoeSyncGetBit maps the elapsed time to a bit. All
 * of them share gKoeSync, which KoeSyncInit must set up first.
 */
#include "sound/lipsync.h"

#include <algorithm>

#include "core/config/sound.h"
#include "core/config/system.h"
#include "core/services/bytes.h"
#include "core/services/file.h"
#include "core/services/pak.h"
#include "core/services/sjis.h"
#include "core/window/pacing.h"
#include "sound/koe.h"

// Entries hold offsets into the file block, so that block must live as long as they do.
KoeSyncState gKoeSync;

namespace {

constexpr int32_t kKoeSyncBase = kFileBaseData;
constexpr int32_t kKoeSyncKind = kFileKindDat;

const KoeSyncEntry* Entries() { return static_cast<const KoeSyncEntry*>(gKoeSync.entries.data); }

void FreeBlock(MemBlock* b) {
  if (b->handle) MemFree(&b->handle, &b->data);
}

}  // namespace

// Clears the handles without freeing them; loaded data has to go through KoeSyncFree instead.
void KoeSyncInit() {
  gKoeSync.file = MemBlock{nullptr, nullptr};
  gKoeSync.entries = MemBlock{nullptr, nullptr};
  gKoeSync.fileBytes = 0;
  gKoeSync.entryCount = 0;
  gKoeSync.selected = -1;
  gKoeSync.start = 0;
  gKoeSync.bitMs = kKoeSyncBitMs;
}

int32_t KoeSyncCheckFile(char* outName) {
  if (!gIniKoeSyncFileName[0]) return 2;
  if (FileExists(gIniKoeSyncFileName, kKoeSyncBase, kKoeSyncKind) == 1) return 1;
  if (outName) StrCopyLimit(outName, gIniKoeSyncFileName, kKoeSyncNameSize);
  return 0;
}

void KoeSyncLoad() {
  if (!gIniKoeSyncFileName[0]) return;
  if (gDebugMode && FileExists(gIniKoeSyncFileName, kKoeSyncBase, kKoeSyncKind) != 1) return;
  MemBlock file{nullptr, nullptr};
  int32_t bytes = PakReadFile(nullptr, gIniKoeSyncFileName, &file.handle, &file.data, kKoeSyncBase,
                              kKoeSyncKind);
  if (bytes <= 0) {
    FreeBlock(&file);
    return;
  }
  KoeSyncTake(file, bytes);
}

// Takes ownership of the block. Even when the table is refused the block is kept, with no entries,
// until the next KoeSyncFree.
void KoeSyncTake(MemBlock file, int32_t bytes) {
  KoeSyncFree();
  gKoeSync.file = file;
  gKoeSync.fileBytes = bytes;
  const uint8_t* p = static_cast<const uint8_t*>(file.data);
  if (bytes < kKoeSyncHeaderSize) return;
  int32_t count = ReadI32(p + 16);
  int64_t area = ReadI32(p + 20);
  // Only entries the file holds are read; a count past them is cut to what is there.
  int64_t room = (int64_t{bytes} - kKoeSyncHeaderSize) / kKoeSyncEntrySize;
  if (count <= 0 || area < 0) return;
  count = static_cast<int32_t>(std::min<int64_t>(count, room));
  if (count <= 0 || !MemAlloc(&gKoeSync.entries.handle, &gKoeSync.entries.data,
                              count * static_cast<int32_t>(sizeof(KoeSyncEntry)), "KOESYNC_ENTRY"))
    return;
  KoeSyncEntry* e = static_cast<KoeSyncEntry*>(gKoeSync.entries.data);
  for (int32_t k = 0; k < count; ++k) {
    const uint8_t* r = p + kKoeSyncHeaderSize + kKoeSyncEntrySize * k;
    // Summed in 64 bits so that damaged values cannot wrap. With area 200, relative offset 40 and
    // length 10 the data spans 240 to 250, which needs a file of at least 250 bytes; a negative
    // relative offset is refused.
    int64_t length = ReadI32(r + 4), offset = area + ReadI32(r + 8);
    e[k].key = ReadI32(r);
    e[k].usable = length >= 0 && offset >= area && offset + length <= bytes;
    e[k].length = e[k].usable ? static_cast<int32_t>(length) : 0;
    e[k].offset = e[k].usable ? static_cast<int32_t>(offset) : 0;
  }
  gKoeSync.entryCount = count;
}

void KoeSyncFree() {
  FreeBlock(&gKoeSync.file);
  FreeBlock(&gKoeSync.entries);
  gKoeSync.fileBytes = 0;
  gKoeSync.entryCount = 0;
  gKoeSync.selected = -1;
}

void KoeSyncStart(int32_t voice) {
  if (!gKoeSync.file.data) return;
  // Cleared first, so a voice without a usable entry does not inherit the previous selection.
  gKoeSync.selected = -1;
  for (int32_t k = 0; k < gKoeSync.entryCount; ++k) {
    if (Entries()[k].usable && Entries()[k].key == voice) {
      gKoeSync.selected = k;
      gKoeSync.start = gThreadClock.load();
      return;
    }
  }
}

void KoeSyncStop() { gKoeSync.selected = -1; }

int32_t KoeSyncGetBit() {
  if (!KoeIsPlaying()) return kKoeSyncNone;
  return KoeSyncBitAt(gThreadClock.load());
}

int32_t KoeSyncBitAt(int32_t now) {
  if (!gKoeSync.file.data || gKoeSync.selected < 0) return kKoeSyncNone;
  const KoeSyncEntry& e = Entries()[gKoeSync.selected];
  // Unsigned subtraction keeps the elapsed time right when the clock wraps. If bitMs were 50, 630
  // ms would give j = 12: byte 1, bit 4, counted from the lowest.
  uint32_t j = (static_cast<uint32_t>(now) - static_cast<uint32_t>(gKoeSync.start)) /
               static_cast<uint32_t>(gKoeSync.bitMs);
  int32_t byte = static_cast<int32_t>(j / 8);
  if (byte < 0 || byte >= e.length) {
    // Later queries then get kKoeSyncNone until KoeSyncStart selects again.
    gKoeSync.selected = -1;
    return kKoeSyncNone;
  }
  const uint8_t* p = static_cast<const uint8_t*>(gKoeSync.file.data);
  return (p[e.offset + byte] >> (j % 8)) & 1;
}
