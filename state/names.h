// The script key map (numbered script keys onto records of the key table) and the table of 702
// character names the text inserts with its name codes.
#pragma once
#include <cstdint>
#include "core/config/vars.h"

constexpr int32_t kScriptKeyCount = 300;
constexpr int32_t kScriptKeyNone = 10000;  // a script key the script is not offered

extern int32_t gScriptKeyMap[kScriptKeyCount];
extern char gNameTable[kNameCount][kNameSize];

void ScriptInitKeyMap();
// 0 nothing, 1 pressed, 2 released; raw: 1 while held. 0 for a key not offered.
int32_t ScriptGetKey(int32_t key, int32_t raw);
void ScriptKeysToVar(int32_t kind, int32_t first, int32_t raw);
// n <= -2 all keys; -1 every offered key with a latched release; 0..299 one offered key.
void ScriptFlushKeys(int32_t n);

void NameSet(int32_t slot, const char* text);
void NameResetAll();
// The name of a slot ("" outside 0..701).
const char* NameGet(int32_t slot);
