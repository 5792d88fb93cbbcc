// Lookup tables of the pixel work: every weighting of a colour byte by a level, every product of
// two levels, every un-premultiplication and every grey value is one load from these tables.
// Built when the main window is created, read-only while it lives, freed when it is destroyed.
#pragma once
#include <cstdint>

// gBlendTable[a][k] = trunc(a * k / 255) for k = -255..255; each row pointer points at the row's
// middle entry (k = 0), so a row is indexed directly by a signed difference.
extern int32_t** gBlendTable;
// gLevelTable[i][n] = trunc(n * i / 255): combines two levels of 0..255.
extern int32_t** gLevelTable;
// gDivTable[k][i] = trunc(255 * k / i), 0 for i = 0; full int32 values (up to 65025 for k > i).
extern int32_t** gDivTable;
// Grey weights, 30, 59 and 11 percent of 256 per unit; the grey of a pixel is
// (gMonoTableB[b] + gMonoTableG[g] + gMonoTableR[r]) >> 8, which ranges 0..254.
extern int32_t* gMonoTableR;
extern int32_t* gMonoTableG;
extern int32_t* gMonoTableB;

// Sets every table block pair to null (the window's creation handler, before BltBuildTables).
void BltClearTables();
// Allocates and fills the tables; a group whose first block already exists is kept as it is.
void BltBuildTables();
// Frees every table block and clears the pairs; nothing while the tables are kept.
void BltFreeTables();
// With keep on, BltFreeTables leaves the tables as they are, so a program that releases its state
// and starts it again for every input (a fuzz target) builds them once.
void BltKeepTables(bool keep);
