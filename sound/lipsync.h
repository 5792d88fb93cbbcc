// Lip-sync data: one file (#KOESYNC_FILENAME) holds for each voice number a bit stream, one bit
// per 92 ms of the voice. A voice start selects its entry and notes the thread clock; animated
// faces ask for the bit of the present moment while the voice plays.
#pragma once
#include <cstdint>
#include "core/services/mem.h"

constexpr int32_t kKoeSyncHeaderSize = 32;
constexpr int32_t kKoeSyncEntrySize = 12;
constexpr int32_t kKoeSyncBitMs = 92;
constexpr int32_t kKoeSyncNone = 2;  // KoeSyncGetBit: no voice, no data, or past the stream

// One entry as loaded: where its stream lies in the file, kept as offsets; entries whose stream
// does not lie in the file are marked unusable.
struct KoeSyncEntry {
  int32_t key;     // the voice number
  int32_t length;  // bytes of the bit stream
  int32_t offset;  // file offset of the stream
  int32_t usable;
};

struct KoeSyncState {
  MemBlock file{nullptr, nullptr};
  int32_t fileBytes = 0;
  int32_t entryCount = 0;
  MemBlock entries{nullptr, nullptr};  // KoeSyncEntry per entry
  int32_t selected = -1;               // entry index, -1 none
  int32_t start = 0;                   // thread clock at the voice start
  int32_t bitMs = kKoeSyncBitMs;
};

extern KoeSyncState gKoeSync;

void KoeSyncInit();
// 2 when no file is named, 1 when it exists, else 0 with the name copied out (20 bytes).
int32_t KoeSyncCheckFile(char* outName);
// Reads the named file whole and checks its entries.
void KoeSyncLoad();
// Takes a file image already read (the loader's second half, also for tests).
void KoeSyncTake(MemBlock file, int32_t bytes);
void KoeSyncFree();
void KoeSyncStart(int32_t voice);
void KoeSyncStop();
// 0 or 1: the bit for now; kKoeSyncNone when no voice plays, nothing is loaded or selected, or
// the time lies past the stream (the selection is then cleared).
int32_t KoeSyncGetBit();
// The same at a thread-clock time, whether or not the voice still plays.
int32_t KoeSyncBitAt(int32_t now);
