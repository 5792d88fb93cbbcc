/*
 * Formats nothing; the output becomes an empty string if it has room.
 */
#include "core/fmt.h"
int32_t FmtStringArgs(char* d, int32_t c, const char*, const FmtArg*, int32_t) { if (c > 0) d[0] = 0; return 0; }
int32_t FmtCharWidth(const char*, int32_t) { return 0; }
