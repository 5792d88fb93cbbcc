/*
 * Static initialization registers BltTablesEnv, so googletest sets it up before the first test.
 */
#include "tests/blit/test_env.h"

static ::testing::Environment* const gEnv = ::testing::AddGlobalTestEnvironment(new BltTablesEnv);
