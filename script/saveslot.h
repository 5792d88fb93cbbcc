// Save slots: "save%03d.sav" for slots 0 to 99 in the save folder, each a 288-byte header and the
// LZSS container of the snapshot taken at the last save point; the choice snapshot is slot 99999.
// Loading checks the whole file and the block it holds before it releases the running game.
#pragma once
#include <bit>
#include <cstdint>
#include "core/services/math.h"
#include "state/saveblock.h"

static_assert(std::endian::native == std::endian::little, "saved records are little-endian");

constexpr int32_t kSaveHeaderSize = 288;
constexpr int32_t kSaveVersion = 10002;

struct SaveSlotHeader {
  int32_t headerSize;  // 288
  int32_t version;     // 10002
  SysDateTime time;
  char caption[128];   // #CAPTION when saved
  char title[128];     // the snapshot's save title
  int32_t rawSize;     // 379576
  int32_t packedSize;  // the container that follows, its own 8-byte header included
};
static_assert(sizeof(SaveSlotHeader) == kSaveHeaderSize);
static_assert(offsetof(SaveSlotHeader, caption) == 24);
static_assert(offsetof(SaveSlotHeader, title) == 152);
static_assert(offsetof(SaveSlotHeader, rawSize) == 280);

int32_t SaveCheckHeader(const SaveSlotHeader* header);
// 1 when the slot's file holds a header this game accepts and the whole container it names.
int32_t SaveTestSlot(int32_t slot);
int32_t SaveScanSlots();
// 1 when the slot was written; 0 when nothing was written (declined, no save point, a failed
// write: the previous file is then as it was).
int32_t SaveWriteSlot(int32_t slot, int32_t playSe, int32_t confirm);
// 1 valid (and loaded unless testOnly), 0 missing or refused, 2 declined.
int32_t SaveLoadSlot(int32_t slot, int32_t testOnly, int32_t confirm);
// After SaveLoadSlot refused a slot the player asked to load: when the slot (or the choice
// snapshot) is damaged rather than missing or another game's, a box says the load failed and a
// line on the error stream names the file and what is damaged. The running game goes on.
void SaveReportRefused(int32_t slot);
void SaveApplySnapshot();
// 1 when the scene started.
int32_t SaveReturnToScene(int32_t scene);
// 1 when a block may become the running game: stack depths, counts, scene, resume offset and
// the variables the processes name all lie within their tables.
int32_t SaveCheckBlock(const SaveBlock* block);
// "save%03d.sav".
void SaveSlotName(int32_t slot, char* out, int32_t size);
