/*
 * Maps picture names to flag numbers through a table read from a file, and reads or sets those
 * flags as script variables. CgLoadTable unpacks the file into one block owned by gCgTable, and
 * the lookups by name all go through Find, a linear scan. Two sizes are kept apart: count is what
 * the file's header claims and serves the totals, while held is how many entries the block really
 * has and bounds the loops.
 */
#include "graphics/cgtable.h"

#include <algorithm>

#include "core/config/graphics.h"
#include "core/config/system.h"
#include "core/services/file.h"
#include "core/services/fmt.h"
#include "core/services/pak.h"
#include "core/services/sjis.h"
#include "core/services/trace.h"
#include "graphics/texts.h"
#include "state/var.h"

CgTable gCgTable;

namespace {

constexpr int32_t kCgFlagKind = 25;  // bank Z, 32-bit
constexpr int32_t kNameSize = static_cast<int32_t>(sizeof(CgEntry::name));

// The upper-case form of a name as far as an entry holds it; false when the name is longer,
// since such a name equals no entry.
bool UpperName(const char* name, char (&out)[kNameSize]) {
  if (!name || StrSize(name) > kNameSize) return false;
  StrCopyLimit(out, name, kNameSize);
  StrChangeCase(out, 1);
  return true;
}

const CgEntry* Find(const char* name) {
  char wanted[kNameSize];
  if (!gCgTable.entries || !UpperName(name, wanted)) return nullptr;
  for (int32_t i = 0; i < gCgTable.held; ++i) {
    const CgEntry& e = gCgTable.entries[i];
    // The loader terminated and upper-cased every name; the comparison stays within the field
    // all the same.
    char stored[kNameSize];
    MemCopy(stored, e.name, kNameSize);
    stored[kNameSize - 1] = '\0';
    StrChangeCase(stored, 1);
    if (StrCompare(stored, wanted) == 0) return &e;
  }
  return nullptr;
}

}  // namespace

void CgInitTable() { gCgTable = CgTable{}; }

void CgFreeTable() {
  void* data = const_cast<CgEntry*>(gCgTable.entries);
  MemFree(&gCgTable.handle, &data);
  gCgTable = CgTable{};
}

// Answers 2 when no table is configured and 1 when its file exists. For a missing file a caller
// that passes outName gets the name there and the answer 0.
int32_t CgCheckFile(char* outName) {
  if (gIniCgTableFileName[0] == '\0') return 2;
  const int32_t found = FileExists(gIniCgTableFileName, kFileBaseData, kFileKindDat);
  if (found == 1 || !outName) return found;
  StrCopyLimit(outName, gIniCgTableFileName, kGraphicNameSize);
  return 0;
}

void CgLoadTable() {
  CgFreeTable();
  if (gIniCgTableFileName[0] == '\0') return;
  // In debug mode a missing file ends the load here; otherwise the read itself finds out.
  if (gDebugMode && CgCheckFile(nullptr) != 1) return;
  MemBlock file{};
  const int32_t size = PakReadFile(nullptr, gIniCgTableFileName, &file.handle, &file.data,
                                   kFileBaseData, kFileKindDat);
  // A file shorter than its header holds no table.
  if (size >= kCgHeaderSize && file.data) {
    auto* bytes = static_cast<uint8_t*>(file.data);
    int32_t count = 0;
    MemCopy(&count, bytes + kCgCountOffset, sizeof count);
    gCgTable.count = count;
    // Unscrambled in place, and before unpacking, since the packed data is what was scrambled; the
    // header with the count is read as it stands.
    PackXorScramble(bytes + kCgHeaderSize, size - kCgHeaderSize);
    void* block = nullptr;
    const int32_t unpacked =
        PackDecompress(bytes + kCgHeaderSize, size - kCgHeaderSize, &gCgTable.handle, &block);
    if (block) {
      MemCheckAdd(gCgTable.handle, unpacked, "QuvCgTable");
      auto* entries = static_cast<CgEntry*>(block);
      // Keeps the loops inside the block: a header claiming 500 entries over a block of 300 gives
      // 300, and a negative count gives 0.
      gCgTable.held = std::clamp(count, 0, unpacked / static_cast<int32_t>(sizeof(CgEntry)));
      for (int32_t i = 0; i < gCgTable.held; ++i) {
        entries[i].name[kNameSize - 1] = '\0';
        StrChangeCase(entries[i].name, 1);
      }
      // Set last, so lookups find no table until the names are terminated and upper-cased.
      gCgTable.entries = entries;
    }
  }
  MemFree(&file.handle, &file.data);
}

int32_t CgLookup(const char* name) {
  const CgEntry* e = Find(name);
  return e ? e->flagIndex : -1;
}

int32_t CgMarkSeen(const char* name, int32_t value) {
  const CgEntry* e = Find(name);
  if (!e) return -1;
  if (gDebugMode && value != 0) {
    int32_t old = 0;
    // Read before VarSet below overwrites it, because the message depends on whether the flag was
    // set already.
    VarGet(kCgFlagKind, e->flagIndex, &old);
    // A name that Find accepted fits an entry, so the 32 extra bytes only have to take the fixed
    // text and a number of at most 11 characters.
    char detail[kNameSize + 32];
    FmtString(detail, sizeof detail, "%s : Z[%04d]", name, e->flagIndex);
    DbgMessage(old != 0 ? kTxtCgAlreadySeen : kTxtCgFirstSeen, detail, 0);
  }
  VarSet(kCgFlagKind, e->flagIndex, value);
  return e->flagIndex;
}

void CgSetAll(int32_t value) {
  for (int32_t i = 0; gCgTable.entries && i < gCgTable.held; ++i)
    VarSet(kCgFlagKind, gCgTable.entries[i].flagIndex, value);
}

// Answers 1 only when the name is known and the variable could be read; for an unknown name value
// is left untouched.
int32_t CgIsSeen(const char* name, int32_t* value) {
  const CgEntry* e = Find(name);
  return e && VarGet(kCgFlagKind, e->flagIndex, value) ? 1 : 0;
}

int32_t CgFindIndex(const char* name, int32_t* index) {
  const CgEntry* e = Find(name);
  *index = e ? e->flagIndex : -1;
  return e ? 1 : 0;
}

int32_t CgGetCount() { return gCgTable.count; }

// Counts entries, not flags: two names that share a flag index both count once it is set.
int32_t CgCountSeen() {
  int32_t seen = 0;
  for (int32_t i = 0; gCgTable.entries && i < gCgTable.held; ++i) {
    int32_t v = 0;
    VarGet(kCgFlagKind, gCgTable.entries[i].flagIndex, &v);
    if (v != 0) ++seen;
  }
  return seen;
}

// A table with count 0 answers 100, which also avoids dividing by zero. The result is cut, not
// rounded: 199 of 200 gives 99, so 100 is not reached early.
int32_t CgGetSeenPercent() {
  if (gCgTable.count == 0) return 100;
  return static_cast<int32_t>(int64_t{CgCountSeen()} * 100 / gCgTable.count);
}
