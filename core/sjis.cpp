/*
 * Answers most text calls with a fixed result and leaves their outputs alone, so callers see size
 * 0, not found (-1) or nothing allocated. The two byte tests compute their answer, and the integer
 * parsers return 1 after storing 0 as the value or count.
 */
#include "core/sjis.h"
int32_t StrIsSingleByte(uint8_t b) { return StrIsLead(b) ? 0 : 1; }
// Starting at 1 keeps the terminating NUL from counting as a separator; a tab (9) gives 1.
int32_t StrIsSeparator(uint8_t b) { return (b >= 1 && b <= 0x20) || b == ','; }
void StrSkipSeparators(const char* t, const char** n) { if (t) *n = t; }
int32_t StrGetCharCode(const char*) { return 0; }
int32_t StrSize(const char*) { return 0; }
int32_t StrCopy(char*, const char*) { return 0; }
int32_t StrCopyBytes(char*, const char*, int32_t) { return 0; }
// Only the terminator is written, and only when capacity leaves room for it, so 0 or less touches
// nothing.
int32_t StrCopyLimit(char* d, const char*, int32_t c) { if (c > 0) d[0] = 0; return 0; }
int32_t StrDupAlloc(MemHandle*, char**, const char*, const char*) { return 0; }
int32_t StrDupN(MemHandle*, char**, const char*, int32_t, const char*) { return 0; }
int32_t StrConcatAlloc(MemHandle*, char**, const char*, const char*, const char*) { return 0; }
int32_t StrCompare(const char*, const char*) { return 0; }
int32_t StrCompareN(const char*, const char*, int32_t) { return 0; }
void StrChangeCase(char*, int32_t) {}
int32_t StrCopyToken(const char*, const char**, char*, int32_t, uint8_t) { return 1; }
int32_t StrParseInt(const char*, const char**, int32_t* v) { *v = 0; return 1; }
int32_t StrParseIntList(const char*, const char**, int32_t*, int32_t, int32_t* c) { *c = 0; return 1; }
int32_t StrFindChar(const char*, uint8_t) { return -1; }
int32_t StrFindLastChar(const char*, uint8_t) { return -1; }
int32_t StrToFullWidth(MemHandle*, char**, const char*, const char*) { return 0; }
int32_t StrToHalfWidth(MemHandle*, char**, const char*, const char*) { return 0; }
int32_t StrIsKinsokuChar(int32_t, int32_t) { return 0; }
void StrListInit(StrList* l) { *l = {}; }
int32_t StrListAdd(StrList*, const char*) { return 0; }
int32_t StrListFind(const StrList*, const char*) { return -1; }
void StrListFree(StrList* l) { *l = {}; }
