// Builds the lookup tables once for a test program, as the main window's creation does.
#pragma once
#include <gtest/gtest.h>

#include "blit/tables.h"
#include "core/services/mem.h"

class BltTablesEnv : public ::testing::Environment {
 public:
  void SetUp() override {
    MemInit();
    BltClearTables();
    BltBuildTables();
    ASSERT_NE(gBlendTable, nullptr);
    ASSERT_NE(gLevelTable, nullptr);
    ASSERT_NE(gDivTable, nullptr);
    ASSERT_NE(gMonoTableR, nullptr);
  }
  void TearDown() override { BltFreeTables(); }
};
