/*
 * Fills the integer lookup tables of the pixel work and owns their memory through MemAlloc and
 * MemFree. Each two-dimensional table pairs a block of entries with a block of row pointers into
 * it, so the two must live and go together. The handles kept here tell BltBuildTables which groups
 * exist.
 */
#include "blit/tables.h"

#include "core/services/mem.h"

int32_t** gBlendTable = nullptr;
int32_t** gLevelTable = nullptr;
int32_t** gDivTable = nullptr;
int32_t* gMonoTableR = nullptr;
int32_t* gMonoTableG = nullptr;
int32_t* gMonoTableB = nullptr;

namespace {

// The blocks behind the tables: a data block and, except for the grey weights, a block of 256 row
// pointers. The division and blend tables carry the same pair of tags.
MemHandle gBlendData, gBlendRows, gLevelData, gLevelRows, gDivData, gDivRows;
MemHandle gMonoRBlock, gMonoGBlock, gMonoBBlock;
int32_t* gBlendEntries;
int32_t* gLevelEntries;
int32_t* gDivEntries;
bool gKeep = false;

constexpr int32_t kRowCount = 256;
constexpr int32_t kBlendRowLength = 511;
// Depends on the pointer width: 2048 bytes with 64-bit pointers, 1024 with 32-bit ones.
constexpr int32_t kRowPointerBytes = kRowCount * int32_t(sizeof(int32_t*));

// Allocates a square table of 256 x 256 entries with its row pointers.
void BltAllocSquare(MemHandle* data, int32_t** entries, MemHandle* rows, int32_t*** rowPtrs,
                    const char* tag, const char* rowTag) {
  MemAlloc(data, entries, kRowCount * kRowCount * 4, tag);
  MemAlloc(rows, rowPtrs, kRowPointerBytes, rowTag);
}

void BltBuildDiv() {
  BltAllocSquare(&gDivData, &gDivEntries, &gDivRows, &gDivTable, "CLR_TABLE", "CLR_TABLE_ADR");
  if (!gDivEntries || !gDivTable) return;
  for (int32_t k = 0; k < kRowCount; ++k) {
    int32_t* row = gDivEntries + k * kRowCount;
    row[0] = 0;
    // Starts at 1 to keep zero out of the divisor. The quotient is not clamped to a byte: k = 200,
    // i = 100 gives 51000 / 100 = 510.
    for (int32_t i = 1; i < kRowCount; ++i) row[i] = 255 * k / i;
    gDivTable[k] = row;
  }
}

void BltBuildBlend() {
  MemAlloc(&gBlendData, &gBlendEntries, kRowCount * kBlendRowLength * 4, "CLR_TABLE");
  MemAlloc(&gBlendRows, &gBlendTable, kRowPointerBytes, "CLR_TABLE_ADR");
  if (!gBlendEntries || !gBlendTable) return;
  for (int32_t a = 0; a < kRowCount; ++a) {
    int32_t* row = gBlendEntries + a * kBlendRowLength;
    // Holds a * k, starting at k = -255 and growing by a per entry. For a = 128, k = -2 gives -256
    // / 255 = -1 and k = 2 gives 1, so both signs weigh alike.
    int32_t value = -255 * a;
    for (int32_t i = 0; i < kBlendRowLength; ++i, value += a) row[i] = value / 255;  // toward zero
    gBlendTable[a] = row + 255;
  }
}

void BltBuildMono() {
  MemAlloc(&gMonoRBlock, &gMonoTableR, kRowCount * 4, "MONO_TABLE_R");
  MemAlloc(&gMonoGBlock, &gMonoTableG, kRowCount * 4, "MONO_TABLE_G");
  MemAlloc(&gMonoBBlock, &gMonoTableB, kRowCount * 4, "MONO_TABLE_B");
  if (!gMonoTableR || !gMonoTableG || !gMonoTableB) return;
  for (int32_t v = 0; v < kRowCount; ++v) {
    // Multiplying before dividing keeps the fraction of 76.8 per unit until the end. At v = 255
    // the entries are 19584, 38515 and 7180; their sum, 65279, shifted right by 8 is 254.
    gMonoTableR[v] = v * 7680 / 100;
    gMonoTableG[v] = v * 15104 / 100;
    gMonoTableB[v] = v * 2816 / 100;
  }
}

void BltBuildLevel() {
  BltAllocSquare(&gLevelData, &gLevelEntries, &gLevelRows, &gLevelTable, "TILECLR_TABLE",
                 "TILECLR_TABLE_ADR");
  if (!gLevelEntries || !gLevelTable) return;
  for (int32_t i = 0; i < kRowCount; ++i) {
    int32_t* row = gLevelEntries + i * kRowCount;
    // Holds n * i, at most 65025. For i = 128, n = 128 gives 16384 / 255 = 64; row 255 gives n
    // back unchanged.
    int32_t value = 0;
    for (int32_t n = 0; n < kRowCount; ++n, value += i) row[n] = value / 255;
    gLevelTable[i] = row;
  }
}

}  // namespace

// Forgets the handles without freeing, so blocks still allocated would be lost.
void BltClearTables() {
  gBlendData = gBlendRows = gLevelData = gLevelRows = gDivData = gDivRows = nullptr;
  gMonoRBlock = gMonoGBlock = gMonoBBlock = nullptr;
  gBlendEntries = gLevelEntries = gDivEntries = nullptr;
  gBlendTable = gLevelTable = gDivTable = nullptr;
  gMonoTableR = gMonoTableG = gMonoTableB = nullptr;
}

void BltBuildTables() {
  if (!gDivData) BltBuildDiv();
  if (!gBlendData) BltBuildBlend();
  if (!gMonoRBlock) BltBuildMono();
  if (!gLevelData) BltBuildLevel();
}

void BltFreeTables() {
  if (gKeep) return;
  MemFree(&gDivData, &gDivEntries);
  MemFree(&gDivRows, &gDivTable);
  MemFree(&gBlendData, &gBlendEntries);
  MemFree(&gBlendRows, &gBlendTable);
  MemFree(&gMonoRBlock, &gMonoTableR);
  MemFree(&gMonoGBlock, &gMonoTableG);
  MemFree(&gMonoBBlock, &gMonoTableB);
  MemFree(&gLevelData, &gLevelEntries);
  MemFree(&gLevelRows, &gLevelTable);
}

void BltKeepTables(bool keep) { gKeep = keep; }
