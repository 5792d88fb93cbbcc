/*
 * Checks the shared lookup tables first entry by entry against the reference arithmetic, then
 * against fixed numbers that do not depend on that reference. The later tests check their
 * lifetime: a repeated build, a free while the tables are kept, a real free, and the blocks in the
 * memory registry. The tables are globals that must be built before the tests run, so a test that
 * frees them has to build them again before it ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "blit/tables.h"
#include "core/services/mem.h"
#include "tests/blit/reference.h"

// Every entry against its formula.
TEST(BltTables, EveryEntryMatchesItsFormula) {
  // The second index is signed, so each row pointer has to lead to the entry for k = 0, with 255
  // entries on either side of it.
  for (int32_t a = 0; a < 256; ++a)
    for (int32_t k = -255; k <= 255; ++k)
      ASSERT_EQ(gBlendTable[a][k], ref::Blend(a, k)) << a << " " << k;
  for (int32_t i = 0; i < 256; ++i)
    for (int32_t n = 0; n < 256; ++n) {
      ASSERT_EQ(gLevelTable[i][n], ref::Level(i, n)) << i << " " << n;
      // The first index is the dividend: gDivTable[100][200] is 25500 / 200 = 127, and a divisor
      // of 0 gives 0.
      ASSERT_EQ(gDivTable[i][n], ref::Div(i, n)) << i << " " << n;
    }
  for (int32_t v = 0; v < 256; ++v) {
    // Each weight is truncated on its own before the three are added: white gives 7180 + 38515 +
    // 19584 = 65279, and shifted right by 8 that is 254, not 255.
    ASSERT_EQ(gMonoTableR[v], v * 7680 / 100);
    ASSERT_EQ(gMonoTableG[v], v * 15104 / 100);
    ASSERT_EQ(gMonoTableB[v], v * 2816 / 100);
  }
}

// Pins rounding toward zero: -128 / 255 must give 0, where rounding down would give -1.
TEST(BltTables, WorkedValues) {
  struct Case {
    const char* what;
    int32_t got, want;
  } cases[] = {
      {"B[128](-1)", gBlendTable[128][-1], 0},
      {"B[128](-255)", gBlendTable[128][-255], -128},
      {"B[1](255)", gBlendTable[1][255], 1},
      {"B[254](-255)", gBlendTable[254][-255], -254},
      {"L[128][128]", gLevelTable[128][128], 64},
      {"L[255][255]", gLevelTable[255][255], 255},
      {"L[1][254]", gLevelTable[1][254], 0},
      {"D[128][255]", gDivTable[128][255], 128},
      {"D[100][200]", gDivTable[100][200], 127},
      {"D[200][0]", gDivTable[200][0], 0},
      {"D[255][1] keeps its full value", gDivTable[255][1], 65025},
      {"grey of white", (gMonoTableB[255] + gMonoTableG[255] + gMonoTableR[255]) >> 8, 254},
      {"grey of (1, 1, 1)", (gMonoTableB[1] + gMonoTableG[1] + gMonoTableR[1]) >> 8, 0},
      {"grey of (128, 128, 128)", (gMonoTableB[128] + gMonoTableG[128] + gMonoTableR[128]) >> 8,
       127},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(BltTables, SecondBuildKeepsTheTables) {
  int32_t** blend = gBlendTable;
  int32_t** level = gLevelTable;
  int32_t** div = gDivTable;
  int32_t* mono = gMonoTableR;
  // An unchanged block count shows that the second build allocated nothing extra, which equal
  // pointers alone would not prove.
  const uint32_t count = uint32_t(gMemBlockCount);
  BltBuildTables();
  EXPECT_EQ(gBlendTable, blend);
  EXPECT_EQ(gLevelTable, level);
  EXPECT_EQ(gDivTable, div);
  EXPECT_EQ(gMonoTableR, mono);
  EXPECT_EQ(uint32_t(gMemBlockCount), count);
  EXPECT_EQ(gBlendTable[200][-100], -78);
}

// While kept, the tables outlive a free (a fuzz target's reset), and a build keeps them as they
// are; once no longer kept, a free releases them.
TEST(BltTables, KeptTablesOutliveAFree) {
  int32_t** blend = gBlendTable;
  BltKeepTables(true);
  BltFreeTables();
  BltBuildTables();
  // The keep flag must be off before the next free, or the null checks below would fail.
  BltKeepTables(false);
  EXPECT_EQ(gBlendTable, blend);
  EXPECT_EQ(gBlendTable[200][-100], -78);
  BltFreeTables();
  EXPECT_EQ(gBlendTable, nullptr);
  EXPECT_EQ(gMonoTableB, nullptr);
  BltBuildTables();  // as the test program's environment left them
  EXPECT_EQ(gBlendTable[200][-100], -78);
}

// The debug memory registry shows each table block under its tag and size.
TEST(BltTables, BlocksCarryTheirTagsAndSizes) {
  if (!gMemTracking) GTEST_SKIP() << "memory tracking is off";
  const int32_t rowPointers = 256 * int32_t(sizeof(int32_t*));
  // The blend block holds 256 rows of 511 numbers (k from -255 to 255), 4 bytes each: 523264
  // bytes. The 256 x 256 tables take 262144.
  const struct {
    const char* tag;
    int32_t size;
    int count;
  } blocks[] = {{"CLR_TABLE", 523264, 1},
                {"CLR_TABLE", 262144, 1},
                {"CLR_TABLE_ADR", rowPointers, 2},
                {"TILECLR_TABLE", 262144, 1},
                {"TILECLR_TABLE_ADR", rowPointers, 1},
                {"MONO_TABLE_R", 1024, 1},
                {"MONO_TABLE_G", 1024, 1},
                {"MONO_TABLE_B", 1024, 1}};
  for (const auto& b : blocks) {
    int found = 0;
    for (int32_t i = 0; i < gMemCheckTable.capacity; ++i) {
      const MemCheckRecord& r = gMemCheckTable.records[i];
      // Tag and size must both match, since two blocks of different size share the tag CLR_TABLE.
      if (r.handle && r.tag && std::string(r.tag) == b.tag && r.size == b.size) ++found;
    }
    EXPECT_EQ(found, b.count) << b.tag << " " << b.size;
  }
}
