/*
 * Turns script key numbers into key records and reports their press state, and keeps a table of
 * fixed-size names. Key reads and flushes go through gScriptKeyMap, so ScriptInitKeyMap must run
 * first: until then its zeros send each key in range to record 0. Flushing only sets request flags
 * in gKeyState.
 */
#include "state/names.h"

#include "core/services/mem.h"
#include "core/services/sjis.h"
#include "core/window/keys.h"
#include "state/var.h"

int32_t gScriptKeyMap[kScriptKeyCount];
char gNameTable[kNameCount][kNameSize];

namespace {

bool Offered(int32_t key) {
  return (key >= 0 && key <= 5) || key == 33 || key == 34 || key == 40 || key == 41 || key == 45 ||
         key == 59 || key == 64 || (key >= 69 && key <= 72) || (key >= 80 && key <= 89) ||
         (key >= 97 && key <= 122);
}

// The key record of a script key, -1 when the key is not offered.
int32_t KeyRecordOf(int32_t key) {
  if (key < 0 || key >= kScriptKeyCount) return -1;
  const int32_t r = gScriptKeyMap[key];
  return r >= 0 && r < kKeyRecordCount ? r : -1;
}

int32_t KeyValue(int32_t record, int32_t raw) {
  const KeyRecord& k = gKeyState.records[record];
  if (raw) return k.down;
  // A held key gives 1 only while its press latch is set; once it is up, a release latch gives 2
  // even if the press latch is set too.
  if (k.down) return k.pressLatch ? 1 : 0;
  if (k.releaseLatch) return 2;
  return k.pressLatch ? 1 : 0;
}

}  // namespace

void ScriptInitKeyMap() {
  int32_t list[kScriptKeyCount];
  for (int32_t j = 0; j < kScriptKeyCount; ++j) list[j] = Offered(j) ? j : kScriptKeyNone + j;
  MathInvertPermutation(gScriptKeyMap, list, kScriptKeyCount);
}

int32_t ScriptGetKey(int32_t key, int32_t raw) {
  const int32_t r = KeyRecordOf(key);
  return r < 0 ? 0 : KeyValue(r, raw);
}

void ScriptKeysToVar(int32_t kind, int32_t first, int32_t raw) {
  int32_t* bank = kind >= 0 && kind <= 25 ? VarBank(kind) : nullptr;
  if (bank == nullptr || first < 0 || first >= kVarBankSize) return;
  int32_t count = kVarBankSize - first;
  if (count > kScriptKeyCount) count = kScriptKeyCount;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t r = KeyRecordOf(i);
    // A key without a record leaves its variable unchanged instead of writing 0.
    if (r >= 0) bank[first + i] = KeyValue(r, raw);
  }
}

void ScriptFlushKeys(int32_t n) {
  if (n <= -2) {
    gKeyState.reset = 1;
    return;
  }
  if (n == -1) {
    for (int32_t i = 0; i < kScriptKeyCount; ++i) {
      const int32_t r = KeyRecordOf(i);
      // Only keys with a release latched are consumed here; a single key n is consumed whatever
      // its latches.
      if (r >= 0 && gKeyState.records[r].releaseLatch) gKeyState.records[r].consume = 1;
    }
    return;
  }
  const int32_t r = KeyRecordOf(n);
  if (r >= 0) gKeyState.records[r].consume = 1;
}

void NameSet(int32_t slot, const char* text) {
  if (slot < 0 || slot >= kNameCount) return;
  char* name = gNameTable[slot];
  // Cleared before the copy, so null leaves the name empty, and text must not point into this same
  // slot.
  MemFill(name, kNameSize, 0);
  if (text == nullptr) return;
  int32_t limit = gNameLengthLimit;
  if (limit > kNameSize) limit = kNameSize;
  if (limit < 1) limit = 1;
  StrCopyLimit(name, text, limit);
  // Ends the name even when the limit equals the full slot size.
  name[kNameSize - 1] = '\0';
}

void NameResetAll() {
  for (int32_t i = 0; i < kNameCount; ++i) NameSet(i, gNameDefaults[i]);
}

const char* NameGet(int32_t slot) { return slot >= 0 && slot < kNameCount ? gNameTable[slot] : ""; }
