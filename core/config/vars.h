// Script variable initial values and default names from Gameexe.ini: eight integer banks (A to G
// and Z), 2000 initial strings and the 702 default character names. The system initialisation
// copies them into the live banks and the name table.
#pragma once
#include <cstdint>
#include "core/services/mem.h"

constexpr int32_t kIniVarBankCount = 8;  // A, B, C, D, E, F, G, Z
constexpr int32_t kIniVarCount = 2000;
constexpr int32_t kIniStringCount = 2000;
constexpr int32_t kNameCount = 702;
constexpr int32_t kNameSize = 33;
constexpr char kIniVarBankLetters[kIniVarBankCount + 1] = "ABCDEFGZ";

// Initial integers: bank b (index into kIniVarBankLetters), element i.
extern int32_t gIniVarInit[kIniVarBankCount][kIniVarCount];
// Initial strings by S index: a tagged block "INI_S" holding the text, or no block (empty).
extern MemBlock gIniStrings[kIniStringCount];
extern char gNameDefaults[kNameCount][kNameSize];
extern int32_t gNameLengthLimit;  // bytes including the NUL; no key sets it

// Bank index 0..7 of a bank letter, -1 for any other letter.
int32_t IniVarBankIndex(char letter);
// The initial text of S index i: "" when none was given or i is outside the table.
const char* IniStringGet(int32_t index);

// Gives every field above its default; initial strings still held are freed.
void IniVarsDefaults();
