// Shift-JIS text functions: sizes in bytes including the NUL, copies that never split a two-byte
// character, the system's own order, integer parsing, width conversion, line-start rules and
// string lists in tagged blocks.
#pragma once
#include <cstdint>
#include "core/services/mem.h"

// 0x80..0x9F and 0xE0..0xFD lead a two-byte character.
constexpr bool StrIsLead(uint8_t b) { return (b >= 0x80 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFD); }

struct StrListItem {
  MemHandle handle;
  char* text;
  int32_t size;  // including the NUL
};

struct StrList {
  MemHandle handle;
  StrListItem* items;
  int32_t count;
};

int32_t StrIsSingleByte(uint8_t b);
int32_t StrIsSeparator(uint8_t b);
void StrSkipSeparators(const char* text, const char** next);
int32_t StrGetCharCode(const char* p);
int32_t StrSize(const char* text);
int32_t StrCopy(char* destination, const char* source);
int32_t StrCopyBytes(char* destination, const char* source, int32_t n);
int32_t StrCopyLimit(char* destination, const char* source, int32_t capacity);
int32_t StrDupAlloc(MemHandle* handle, char** data, const char* source, const char* tag);
int32_t StrDupN(MemHandle* handle, char** data, const char* source, int32_t n, const char* tag);
int32_t StrConcatAlloc(MemHandle* handle, char** data, const char* a, const char* b,
                       const char* tag);
// -2/-1/0/1/2; every two-byte character sorts before every one-byte character, bytes unsigned.
int32_t StrCompare(const char* a, const char* b);
// 0 when the texts agree for n bytes, else 1.
int32_t StrCompareN(const char* a, const char* b, int32_t n);
void StrChangeCase(char* text, int32_t toUpper);
// 0 when the delimiter was found; 1 otherwise (the destination is then terminated as far as
// copied, so it never holds an unterminated text).
int32_t StrCopyToken(const char* source, const char** next, char* destination, int32_t capacity,
                     uint8_t delimiter);
int32_t StrParseInt(const char* source, const char** next, int32_t* value);
int32_t StrParseIntList(const char* source, const char** next, int32_t* values, int32_t maximum,
                        int32_t* count);
int32_t StrFindChar(const char* text, uint8_t b);
int32_t StrFindLastChar(const char* text, uint8_t b);
int32_t StrToFullWidth(MemHandle* handle, char** data, const char* source, const char* tag);
int32_t StrToHalfWidth(MemHandle* handle, char** data, const char* source, const char* tag);
int32_t StrIsKinsokuChar(int32_t code, int32_t halfWidth);
// The full-width katakana code of a half-width kana byte 0xA1..0xDF (0 for other bytes).
uint16_t StrKanaFullCode(uint8_t b);

void StrListInit(StrList* list);
// Returns 1 when the text was added, 0 when memory ran out (the list is unchanged).
int32_t StrListAdd(StrList* list, const char* text);
int32_t StrListFind(const StrList* list, const char* text);
void StrListFree(StrList* list);
