#include "script/readfile.h"

#include "core/config/system.h"
#include "core/services/bytes.h"
#include "core/services/file.h"
#include "core/services/fmt.h"
#include "core/services/scan.h"
#include "platform/plat_file.h"
#include "platform/plat_sys.h"
#include "script/seen.h"
#include "state/names.h"
#include "state/readflag.h"
#include "state/var.h"

namespace {

constexpr int32_t kSceneHeaderSize = 436;
constexpr char kReadFileName[] = "read.sav";

// Where a scene's image lies: its file and, in the pack, its range; false when it has none.
bool SceneRange(int32_t scene, char* path, int32_t* offset, int64_t* size, bool* inPack) {
  const int32_t where = SeenGetPath(scene, path);
  if (where <= 0) return false;
  *inPack = where == 2;
  if (*inPack) {
    const SeenPackEntry* entry = SeenGetPackEntry(scene);
    if (!entry || entry->offset < 0 || entry->size <= 0) return false;
    *offset = entry->offset;
    *size = entry->size;
    return true;
  }
  PlatFile file = PlatFileOpen(path, PlatOpenMode::Read);
  if (file == kPlatFileNone) return false;
  *offset = 0;
  *size = PlatFileSize(file);
  PlatFileClose(file);
  return *size > 0;
}

// The scene pack of one pass over the scenes: opened at the first scene that lies in it and read
// through the one handle for the others (the pack's path is the same for every scene).
struct PackFile {
  FileHandle file = kFileInvalid;
  bool opened = false;
};

// Reads the range of a scene's file as FileReadPart does, through the pass's pack for a scene in
// the pack.
int32_t ReadSceneRange(PackFile* pack, bool inPack, const char* path, MemHandle* handle,
                       uint8_t** data, int32_t offset, int32_t length) {
  if (!inPack) return FileReadPart(path, handle, data, "SEEN_DATA", offset, length, -1, -1);
  if (!pack->opened) {
    pack->file = FileOpenRead(path, -1, -1);
    pack->opened = true;
  }
  if (pack->file == kFileInvalid) return -1;
  return FileReadHandle(pack->file, handle, data, "SEEN_DATA", offset, length);
}

// ReadGetSceneTable, reading a scene of the pack through the pass's pack.
int32_t SceneTable(PackFile* pack, MemHandle* handle, void** pointer, int32_t scene) {
  char path[kFilePathSize];
  int32_t offset = 0;
  int64_t size = 0;
  bool inPack = false;
  if (!SceneRange(scene, path, &offset, &size, &inPack) || size < kSceneHeaderSize) return 0;
  MemHandle h = nullptr;
  uint8_t* data = nullptr;
  const int32_t length = handle ? static_cast<int32_t>(size) : kSceneHeaderSize;
  int32_t got = ReadSceneRange(pack, inPack, path, &h, &data, offset, length);
  int32_t count = 0;
  if (got >= length && ReadI32(data + 4) == kSeenVersion) {
    const int32_t headerSize = ReadI32(data);
    count = ReadI32(data + 8);
    // A count the scene cannot hold behind its header is no count.
    if (count < 0 || headerSize < kSceneHeaderSize || headerSize + int64_t{4} * count > size)
      count = 0;
    if (handle && count > 0) {
      void* table = nullptr;
      if (MemAlloc(handle, &table, count * 4, "QUV_READ_FLAG")) {
        MemCopy(table, data + headerSize, count * 4);
        if (pointer) *pointer = table;
      }
    }
  }
  if (h) MemFree(&h, &data);
  return count;
}

// what names the file for the player, ending with a blank.
void ReportWriteFailure(const char* what, const char* name) {
  FileWriteFailedLine(what, name, kFileBaseSave, kFileKindSaveData);
}

}  // namespace

int32_t ReadGetSceneTable(MemHandle* handle, void** pointer, int32_t scene) {
  PackFile pack;
  const int32_t count = SceneTable(&pack, handle, pointer, scene);
  FileClose(pack.file);
  return count;
}

void ReadInitFlags() {
  // Every entry starts empty; only the scenes the game has are asked for their markers.
  MemFill(gReadFlags, static_cast<int32_t>(sizeof gReadFlags), 0);
  PackFile pack;
  for (int32_t s = SeenNextScene(0); s < kSeenCount; s = SeenNextScene(s + 1)) {
    ReadFlagEntry& e = gReadFlags[s];
    e.bitCount = SceneTable(&pack, nullptr, nullptr, s);
    e.byteCount = static_cast<int32_t>((int64_t{e.bitCount} + 7) / 8);
    if (e.byteCount > 0 && !MemAlloc(&e.bits.handle, &e.bits.data, e.byteCount, "QUV_READ_FLAG"))
      e.byteCount = e.bitCount = 0;
  }
  FileClose(pack.file);
}

void ReadLoadOffsets() {
  ReadFreeOffsets();
  PackFile pack;
  for (int32_t s = SeenNextScene(0); s < kSeenCount; s = SeenNextScene(s + 1))
    SceneTable(&pack, &gReadFlags[s].lineTable.handle, &gReadFlags[s].lineTable.data, s);
  FileClose(pack.file);
}

int32_t ReadSaveFlagFile() {
  // The scenes with flags to keep, and the last of them: the writing stops there.
  int64_t total = 0;
  int32_t last = -1;
  for (int32_t s = ReadNextEntry(0); s < kSeenCount; s = ReadNextEntry(s + 1)) {
    if (gReadFlags[s].bits.data && gReadFlags[s].byteCount > 0) {
      total += gReadFlags[s].byteCount + 4;
      last = s;
    }
  }
  if (total == 0) return 1;
  const int32_t size = static_cast<int32_t>(kReadRecordsAt + total);
  MemHandle h = nullptr;
  uint8_t* data = nullptr;
  if (!MemAlloc(&h, &data, size, "QUV_READ_INI_HED")) return 0;
  ReadFileHeader header{};
  header.headerSize = kReadHeaderSize;
  header.version = kSeenVersion;
  SysGetLocalDateTime(&header.written);
  StrCopyLimit(header.caption, gCaption, sizeof header.caption);
  MemCopy(data, &header, sizeof header);
  int32_t* lengths = reinterpret_cast<int32_t*>(data + kReadHeaderSize);
  uint8_t* out = data + kReadRecordsAt;
  for (int32_t s = ReadNextEntry(0); s < kSeenCount; s = ReadNextEntry(s + 1)) {
    const ReadFlagEntry& e = gReadFlags[s];
    if (e.bits.data && e.byteCount > 0) {
      lengths[s] = e.byteCount;
      MemCopy(out, &e.bitCount, 4);
      MemCopy(out + 4, e.bits.data, e.byteCount);
      out += 4 + e.byteCount;
    }
    if (s == last) break;
  }
  const int32_t ok = FileWriteReplace(kReadFileName, data, size, kFileBaseSave, kFileKindSaveData);
  MemFree(&h, &data);
  if (!ok) ReportWriteFailure("the read-flag file ", kReadFileName);
  return ok;
}

void ReadLoadFlagFile() {
  MemHandle h = nullptr;
  uint8_t* data = nullptr;
  const int32_t size =
      FileRead(kReadFileName, &h, &data, "QUV_READ_INI_LOAD", kFileBaseSave, kFileKindSaveData);
  if (size >= kReadRecordsAt) {
    ReadFileHeader header;
    MemCopy(&header, data, sizeof header);
    header.caption[sizeof header.caption - 1] = '\0';
    if (header.headerSize == kReadHeaderSize && header.version == kSeenVersion &&
        StrCompare(header.caption, gCaption) == 0) {
      int64_t at = kReadRecordsAt;
      // Most scenes have no record: a length of 0.
      const uint8_t* lengths = data + kReadHeaderSize;
      const auto next = [lengths](int32_t from) {
        return ScanNextHeld(
            from, kSeenCount, [lengths](int32_t s) { return MemIsZero(lengths + 4 * s, 32); },
            [lengths](int32_t s) { return ReadI32(lengths + 4 * s) != 0; });
      };
      for (int32_t s = next(0); s < kSeenCount; s = next(s + 1)) {
        const int32_t length = ReadI32(lengths + 4 * s);
        // A record the file cannot hold ends the reading.
        if (length < 0 || at + 4 + length > size) break;
        ReadFlagEntry& e = gReadFlags[s];
        if (e.bits.data && ReadI32(data + at) == e.bitCount && length == e.byteCount)
          MemCopy(e.bits.data, data + at + 4, length);
        at += 4 + length;
      }
    }
  }
  if (h) MemFree(&h, &data);
}

int32_t SaveWriteGlobals() {
  static uint8_t block[kGlobalsSize];
  MemFill(block, kGlobalsSize, 0);
  MemCopy(block, gVarG, sizeof gVarG);
  MemCopy(block + sizeof gVarG, gVarZ, sizeof gVarZ);
  MemCopy(block + kGlobalsNamesAt, gNameTable, sizeof gNameTable);
  char name[kFilePathSize];
  FmtString(name, sizeof name, "save%03d.sav", kGlobalsSlot);
  const int32_t ok = FileWriteReplace(name, block, kGlobalsSize, kFileBaseSave, kFileKindSaveData);
  if (!ok) ReportWriteFailure("the file of global variables and names ", name);
  return ok;
}

void SaveReadGlobals() {
  char name[kFilePathSize];
  FmtString(name, sizeof name, "save%03d.sav", kGlobalsSlot);
  MemHandle h = nullptr;
  uint8_t* data = nullptr;
  const int32_t size = FileRead(name, &h, &data, "QUV_G_TMP", kFileBaseSave, kFileKindSaveData);
  if (size >= kGlobalsSize) {
    MemCopy(gVarG, data, sizeof gVarG);
    MemCopy(gVarZ, data + sizeof gVarG, sizeof gVarZ);
    MemCopy(gNameTable, data + kGlobalsNamesAt, sizeof gNameTable);
    for (auto& n : gNameTable) n[kNameSize - 1] = '\0';
  }
  if (h) MemFree(&h, &data);
}
