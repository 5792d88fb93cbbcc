// Script variable initial values and default names from Gameexe.ini: eight integer banks (A to G
// and Z), 2000 initial strings and the 702 default character names. The system initialisation
// copies them into the live banks and the name table.
#include "core/config/vars.h"

#include "core/config/scan.h"
#include "core/services/mem.h"
#include "core/services/sjis.h"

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
    if (b.handle) MemFree(&b.handle, &b.data);
    b = MemBlock{nullptr, nullptr};
  }

  // One-letter names "Ａ" .. "Ｚ", then two-letter names "ＡＡ" .. "ＺＺ".
  MemFill(gNameDefaults, sizeof(gNameDefaults), 0);
  for (int32_t x = 0; x < 26; ++x) PutFullWidthCapital(gNameDefaults[x], x);
  for (int32_t x = 0; x < 26; ++x) {
    for (int32_t y = 0; y < 26; ++y) {
      char* name = gNameDefaults[26 + 26 * x + y];
      PutFullWidthCapital(name, x);
      PutFullWidthCapital(name + 2, y);
    }
  }
  gNameLengthLimit = 13;
}

// The variable keys (#A[ .. #Z8B[, #S[) and the default names (#NAME.).
namespace {

// A view over the initial integers: the key's suffix after the bank letter, the bits of one
// element and the number of elements.
struct VarView {
  const char* suffix;
  int32_t bits;
  int32_t elements;
};

constexpr VarView kVarViews[] = {
    {"", 32, kIniVarCount},      {"B", 1, kIniVarCount * 32}, {"2B", 2, kIniVarCount * 16},
    {"4B", 4, kIniVarCount * 8}, {"8B", 8, kIniVarCount * 4},
};

// Writes element i of the view into its own bits; the integer's other bits stay.
void StoreViewElement(int32_t* bank, const VarView& view, int32_t i, int32_t v) {
  const int32_t perWord = 32 / view.bits;
  const uint32_t lowMask = view.bits == 32 ? 0xFFFFFFFFu : (1u << view.bits) - 1u;
  const int32_t shift = view.bits * (i % perWord);
  uint32_t& word = reinterpret_cast<uint32_t&>(bank[i / perWord]);
  word = (word & ~(lowMask << shift)) | ((static_cast<uint32_t>(v) & lowMask) << shift);
}

// "#" + letter + suffix + "[" at the cursor.
int32_t TakeVarKey(IniScan* s, char letter, const char* suffix) {
  char key[8] = {'#', letter};
  int32_t n = 2;
  for (const char* p = suffix; *p; ++p) key[n++] = *p;
  key[n] = '[';
  return IniTake(s, key);
}

// The value after an integer key: i]=v.
void ReadVarValue(IniScan* s, int32_t* bank, const VarView& view) {
  int32_t i, v;
  if (!IniReadIndex(s, &i)) return;
  if (!IniExpect(s, "]=")) return;
  if (!IniReadInt(s, &v)) return;
  if (i >= 0 && i < view.elements) StoreViewElement(bank, view, i, v);
}

// The value after #S[: i]="text".
void ReadStringValue(IniScan* s) {
  int32_t i;
  if (!IniReadIndex(s, &i)) return;
  if (!IniExpect(s, "]=\"")) return;
  if (!IniReadString(s)) return;
  if (i < 0 || i >= kIniStringCount) return;
  MemBlock& b = gIniStrings[i];
  if (b.handle) MemFree(&b.handle, &b.data);
  char* copy = nullptr;
  if (StrDupAlloc(&b.handle, &copy, s->text, "INI_S")) b.data = copy;
}

int32_t UpperLetter(char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' : -1; }

}  // namespace

int32_t IniTryVarKeys(IniScan* s) {
  if (*s->cursor != '#') return 0;
  for (const VarView& view : kVarViews) {
    for (int32_t b = 0; b < kIniVarBankCount; ++b) {
      if (!TakeVarKey(s, kIniVarBankLetters[b], view.suffix)) continue;
      ReadVarValue(s, gIniVarInit[b], view);
      return 1;
    }
  }
  if (IniTake(s, "#S[")) {
    ReadStringValue(s);
    return 1;
  }
  return 0;
}

int32_t IniParseVarInit(const char* text, const char** next, int32_t* error) {
  static IniScan scan;  // the buffers are large; the configuration is read on the main thread
  IniScanStart(&scan, text, 0, nullptr);
  if (!IniTryVarKeys(&scan)) return 1;
  if (next) *next = scan.cursor;
  if (error) *error = scan.error;
  return 0;
}

// #NAME.X="name" or #NAME.XY="name"
void IniKeyName(IniScan* s) {
  const char* letters = s->cursor;
  constexpr char kLetters[] = "one or two capital letters";
  const int32_t first = UpperLetter(*s->cursor);
  if (first < 0) {
    IniFailWants(s, letters, kLetters);
    return;
  }
  ++s->cursor;
  int32_t index = first;
  if (!IniTake(s, "=")) {
    const int32_t second = UpperLetter(*s->cursor);
    if (second < 0) {
      IniFailWants(s, letters, kLetters);
      return;
    }
    ++s->cursor;
    if (!IniExpect(s, "=")) return;
    index = 26 + 26 * first + second;
  }
  if (!IniExpect(s, "\"")) return;
  if (!IniReadString(s)) return;
  const int32_t limit = gNameLengthLimit < kNameSize ? gNameLengthLimit : kNameSize;
  StrCopyLimit(gNameDefaults[index], s->text, limit);
}

void IniFreeStrings() {
  for (MemBlock& b : gIniStrings) {
    if (b.handle) MemFree(&b.handle, &b.data);
    b = MemBlock{nullptr, nullptr};
  }
}
