/*
 * Holds two whole copies of the saved block, where SaveKeepChoicePoint fills the second only from
 * a valid first, and lays the S texts end to end in a block.
 */
#include "state/snapshot.h"

#include "core/services/sjis.h"
#include "state/var.h"

SaveBlock gSnapshot;
int32_t gSnapshotValid;
SaveBlock gChoiceSnapshot;
int32_t gChoiceSnapshotPresent;
int32_t gChoiceSnapshotArmed;
SaveSlotInfo gSaveSlots[kSaveSlotCount];

void SavePackStrings(SaveBlock* block) {
  MemFill(block->strPack, kVarStrPackSize, 0);
  int32_t total = 0;
  int32_t at = 0;
  for (int32_t i = 0; i < kVarStrCount; ++i) {
    const char* text = VarStrText(i);
    const int32_t size = text ? StrSize(text) : 0;
    if (text && total < kVarStrLimit && size > 1) {
      // Counted even if the text is then refused, so once the total reaches 10000 this and every
      // later string becomes a lone NUL.
      total += size;
      if (total < kVarStrLimit) {
        MemCopy(block->strPack + at, text, size);
        at += size;
        continue;
      }
    }
    block->strPack[at++] = '\0';
  }
}

void SaveForgetSnapshots() { gSnapshotValid = gChoiceSnapshotArmed = gChoiceSnapshotPresent = 0; }

void SaveKeepChoicePoint(int32_t force) {
  if ((force || (gChoiceSnapshotArmed && gSaveBlock.choiceSnapshotUse)) && gSnapshotValid) {
    MemCopy(&gChoiceSnapshot, &gSnapshot, sizeof gSnapshot);
    gChoiceSnapshotPresent = 1;
  }
  gChoiceSnapshotArmed = 0;
}
