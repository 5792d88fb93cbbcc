#include "tests/blit/blt_test_env.h"

static ::testing::Environment* const gEnv = ::testing::AddGlobalTestEnvironment(new BltTablesEnv);
