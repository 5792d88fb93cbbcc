/*
 * Holds the initial script integers and strings and the default character names. IniVarsDefaults
 * fills them, and IniStringGet reads a string without exposing empty slots.
 */
#include "core/config_vars.h"

#include "core/mem.h"

int32_t gIniVarInit[kIniVarBankCount][kIniVarCount];
MemBlock gIniStrings[kIniStringCount];
char gNameDefaults[kNameCount][kNameSize];
int32_t gNameLengthLimit;

namespace {

// Writes the full-width capital of letter index 0..25 ("Ａ" is 0x82 0x60) at out.
void PutFullWidthCapital(char* out, int32_t letter) {
  out[0] = static_cast<char>(0x82);
  out[1] = static_cast<char>(0x60 + letter);
}

}  // namespace

int32_t IniVarBankIndex(char letter) {
  for (int32_t b = 0; b < kIniVarBankCount; ++b) {
    if (kIniVarBankLetters[b] == letter) return b;
  }
  return -1;
}

const char* IniStringGet(int32_t index) {
  if (index < 0 || index >= kIniStringCount) return "";
  const char* text = static_cast<const char*>(gIniStrings[index].data);
  return text ? text : "";
}

void IniVarsDefaults() {
  MemFill(gIniVarInit, sizeof(gIniVarInit), 0);
  for (MemBlock& b : gIniStrings) {
    // Blocks are freed before the slot is cleared; clearing first would lose the handle and leak
    // the text.
    if (b.handle) MemFree(&b.handle, &b.data);
    b = MemBlock{nullptr, nullptr};
  }

  // One-letter names "Ａ" .. "Ｚ", then two-letter names "ＡＡ" .. "ＺＺ".
  MemFill(gNameDefaults, sizeof(gNameDefaults), 0);
  for (int32_t x = 0; x < 26; ++x) PutFullWidthCapital(gNameDefaults[x], x);
  for (int32_t x = 0; x < 26; ++x) {
    for (int32_t y = 0; y < 26; ++y) {
      // The 26 one-letter names come first: x 0, y 1 gives index 27, and x 25, y 25 gives 701, the
      // last slot.
      char* name = gNameDefaults[26 + 26 * x + y];
      PutFullWidthCapital(name, x);
      // Each capital takes two bytes, so the second starts at offset 2.
      PutFullWidthCapital(name + 2, y);
    }
  }
  gNameLengthLimit = 13;
}
