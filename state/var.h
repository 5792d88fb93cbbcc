// The script's variable banks: eight integer banks A-G and Z of 2000 int32 with 1-, 2-, 4- and
// 8-bit views over the same integers, 2000 string variables S and the store register. Every
// access goes through a kind code (bank letter index + 26 x width class) and an index.
#pragma once
#include <array>
#include <cstdint>
#include "core/services/mem.h"
#include "state/saveblock.h"

constexpr int32_t kVarKindStore = 200;
constexpr int32_t kVarKindS = 18;
constexpr int32_t kVarKindCount = 130;   // size-table entries
constexpr int32_t kVarStrLimit = 10000;  // bytes of S texts a save point can pack

extern int32_t gVarG[kVarBankSize];
extern int32_t gVarZ[kVarBankSize];
extern MemBlock gVarS[kVarStrCount];  // tag "QUV_S"; an empty string has no block
// Elements of each kind code below 130 (0 = no such kind); the bit views of S are listed but
// cannot be read or written.
constexpr std::array<int32_t, kVarKindCount> gVarSizes = [] {
  constexpr int32_t perInt[5] = {1, 32, 16, 8, 4};  // elements per int32 of each width class
  std::array<int32_t, kVarKindCount> t{};
  for (int32_t k = 0; k < kVarKindCount; ++k) {
    const int32_t letter = k % 26;
    if (letter <= 6 || letter == 25 || letter == kVarKindS) t[k] = kVarBankSize * perInt[k / 26];
  }
  return t;
}();

// The integer bank of a letter index (A..G, Z), null for any other.
int32_t* VarBank(int32_t letter);
int32_t VarCheckIndex(int32_t kind, int32_t* index);
int32_t VarGet(int32_t kind, int32_t index, int32_t* value);
int32_t VarSet(int32_t kind, int32_t index, int32_t value);
void VarSetStr(int32_t index, const char* text);
void VarAppendStr(int32_t index, const char* text);
// A copy of S[index] in a new block "QUV_S_STR" owned by the caller; nothing when empty.
void VarGetStr(int32_t index, MemBlock* out);
// The text of S[index] (null when empty or out of range), for readers that do not keep it.
const char* VarStrText(int32_t index);
void VarInitAll();
void VarFreeStrings();
