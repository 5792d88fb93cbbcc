/*
 * Reads and writes the script's variables by kind code and index. VarGet and VarSet handle the
 * store register themselves and send integer kinds through VarLocate, so all widths of a letter
 * share storage and a write through one shows in the others. Setting, appending and initialising S
 * texts all end in VarSetStr, which frees the old block first.
 */
#include "state/var.h"

#include "core/config/system.h"
#include "core/config/vars.h"
#include "core/services/fmt.h"
#include "core/services/scan.h"
#include "core/services/sjis.h"
#include "core/services/trace.h"
#include "state/texts.h"

int32_t gVarG[kVarBankSize];
int32_t gVarZ[kVarBankSize];
MemBlock gVarS[kVarStrCount];

namespace {

// The bit width of a width class.
constexpr int32_t kWidthBits[5] = {32, 1, 2, 4, 8};

}  // namespace

int32_t* VarBank(int32_t letter) {
  // A to F lie in the SaveBlock and so are part of a snapshot; G and Z stand outside it.
  if (letter >= 0 && letter <= 5) return gSaveBlock.vars[letter];
  if (letter == 6) return gVarG;
  if (letter == 25) return gVarZ;
  return nullptr;
}

// Kinds from 130 up pass unchecked, the store register among them, so VarLocate rejects them
// before calling. A bad index is moved to the nearest end but still answers 0: index 2000 of kind
// 0 becomes 1999 and fails.
int32_t VarCheckIndex(int32_t kind, int32_t* index) {
  if (kind >= kVarKindCount) return 1;
  if (kind < 0 || gVarSizes[kind] == 0) return 0;
  const int32_t size = gVarSizes[kind];
  if (*index < 0) {
    *index = 0;
    return 0;
  }
  if (*index >= size) {
    *index = size - 1;
    return 0;
  }
  return 1;
}

namespace {

// Locates element index of an integer view: the int32 it lies in, its bit shift and mask.
// 0 for the store register, S, and invalid kinds or indexes.
int32_t VarLocate(int32_t kind, int32_t index, int32_t** word, int32_t* shift, uint32_t* mask) {
  if (kind < 0 || kind >= kVarKindCount) return 0;
  int32_t checked = index;
  if (!VarCheckIndex(kind, &checked)) return 0;
  int32_t* bank = VarBank(kind % 26);
  if (bank == nullptr) return 0;
  // Element 6 of kind 104 (A in bytes): 104 / 26 = 4 gives 8 bits, 4 per int, hence word 1, shift
  // 16, mask 0xFF. Full width needs its own mask, as shifting a 32-bit 1 by 32 is undefined.
  const int32_t bits = kWidthBits[kind / 26];
  const int32_t perInt = 32 / bits;
  *word = &bank[index / perInt];
  *shift = (index % perInt) * bits;
  *mask = bits == 32 ? 0xFFFFFFFFu : ((1u << bits) - 1u);
  return 1;
}

}  // namespace

int32_t VarGet(int32_t kind, int32_t index, int32_t* value) {
  if (kind == kVarKindStore) {
    *value = gStore;
    return 1;
  }
  // S and its views leave the value as it was.
  if (kind >= 0 && kind < kVarKindCount && kind % 26 == kVarKindS) return 0;
  int32_t* word;
  int32_t shift;
  uint32_t mask;
  if (!VarLocate(kind, index, &word, &shift, &mask)) {
    *value = 0;
    return 0;
  }
  *value = static_cast<int32_t>((static_cast<uint32_t>(*word) >> shift) & mask);
  return 1;
}

int32_t VarSet(int32_t kind, int32_t index, int32_t value) {
  if (kind == kVarKindStore) {
    gStore = value;
    return 1;
  }
  int32_t* word;
  int32_t shift;
  uint32_t mask;
  if (!VarLocate(kind, index, &word, &shift, &mask)) return 0;
  const uint32_t old = static_cast<uint32_t>(*word);
  // Masking first keeps excess bits out of the neighbouring elements: 300 stored in a byte becomes
  // 44, and -1 reads back as 255.
  const uint32_t field = (static_cast<uint32_t>(value) & mask) << shift;
  *word = static_cast<int32_t>((old & ~(mask << shift)) | field);
  return 1;
}

namespace {

// Only reports, in debug mode; the text just set stays. The limit is the one at which
// SavePackStrings starts dropping strings.
void VarCheckStrTotal() {
  if (!gDebugMode) return;
  int32_t total = 0;
  for (const MemBlock& s : gVarS)
    if (s.data != nullptr) total += StrSize(static_cast<const char*>(s.data));
  if (total < kVarStrLimit) return;
  char text[128];
  char detail[128];
  FmtString(text, sizeof text, kTxtStrTotal, kVarStrLimit);
  FmtString(detail, sizeof detail, kTxtStrTotalDetail, total);
  DbgMessage(text, detail, 1);
}

}  // namespace

void VarSetStr(int32_t index, const char* text) {
  if (index < 0 || index >= kVarStrCount) return;
  MemFree(&gVarS[index].handle, &gVarS[index].data);
  if (text == nullptr || text[0] == '\0') return;
  char* copy = nullptr;
  StrDupAlloc(&gVarS[index].handle, &copy, text, "QUV_S");
  gVarS[index].data = copy;
  VarCheckStrTotal();
}

void VarAppendStr(int32_t index, const char* text) {
  if (text == nullptr || index < 0 || index >= kVarStrCount) return;
  const char* old = VarStrText(index);
  MemHandle handle = nullptr;
  char* joined = nullptr;
  // Joined in a temporary block because VarSetStr frees S[index], where old points, before it
  // reads its text.
  StrConcatAlloc(&handle, &joined, old != nullptr ? old : "", text, "QUV_STR_ADD_TMP");
  VarSetStr(index, joined);  // null or empty empties S[index]
  MemFree(&handle, &joined);
}

// Leaves out untouched when there is no text, so the caller should pass an empty block.
void VarGetStr(int32_t index, MemBlock* out) {
  const char* text = VarStrText(index);
  if (text == nullptr) return;
  char* copy = nullptr;
  StrDupAlloc(&out->handle, &copy, text, "QUV_S_STR");
  out->data = copy;
}

const char* VarStrText(int32_t index) {
  if (index < 0 || index >= kVarStrCount) return nullptr;
  const char* text = static_cast<const char*>(gVarS[index].data);
  return text != nullptr && text[0] != '\0' ? text : nullptr;
}

void VarInitAll() {
  for (int32_t b = 0; b < kIniVarBankCount; ++b) {
    int32_t* bank = VarBank(kIniVarBankLetters[b] - 'A');
    MemCopy(bank, gIniVarInit[b], kVarBankSize * 4);
  }
  // Each S string takes its initial text (freeing what it held); eight that hold no block and have
  // no text to take are passed over with one comparison of each table's bytes against zero.
  static_assert(kVarStrCount == kIniStringCount && kVarStrCount % 8 == 0);
  const auto next = [](int32_t from) {
    return ScanNextHeld(
        from, kVarStrCount,
        [](int32_t s) {
          // Both tables must be zero: a string still held has to be freed even when no initial
          // text replaces it. The test reads entries s to s + 7.
          return MemIsZero(&gVarS[s], 8 * sizeof *gVarS) &&
                 MemIsZero(&gIniStrings[s], 8 * sizeof *gIniStrings);
        },
        [](int32_t) { return true; });
  };
  for (int32_t i = next(0); i < kVarStrCount; i = next(i + 1)) VarSetStr(i, IniStringGet(i));
  gStore = 0;
}

void VarFreeStrings() {
  for (MemBlock& s : gVarS) MemFree(&s.handle, &s.data);
}
