// Paths and file access through the platform's Windows-shaped file namespace. Reads never write
// past the block they fill, and every read or write that moves fewer bytes than it should is
// reported as a failure.
#include "core/services/file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/services/fmt.h"
#include "platform/plat_file.h"
#include "platform/plat_process.h"
#include "platform/plat_sys.h"

// Indexed by base folder. FileMakePath joins these with a backslash, so an entry needs none at its
// end.
char gBaseDirs[kFileBaseCount][kFilePathSize];
// The position is the folder kind, so the order must match the kFileKind constants: KOE stands at
// 10, G00 at 13, SAVEDATA at 30. Inserting a name in the middle would shift every later kind.
char gFolderNames[kFileKindCount][kFileKindNameSize] = {
    "",        "",       "",       "",         "",        "TEMP", "TEST",  "DATA", "MUS",
    "PCM",     "KOE",    "TEXT",   "BMP",      "G00",     "M00",  "DEBUG", "MASK", "SMP",
    "TCNTEMP", "NWAMUS", "NWAPCM", "NWAKOE",   "D3DDATA", "TXT",  "DAT",   "PDT",  "BGM",
    "WAV",     "WAVE",   "ANM",    "SAVEDATA", "ADR",     "MOV"};

// One slot of the open-file table; it is free while its file is kPlatFileNone. A FileHandle is the
// address of such a slot.
struct FileOpen {
  PlatFile file;
};

namespace {

// Handles open at one time; with all 64 taken, Wrap closes the new file and reports an invalid
// handle.
constexpr int32_t kFileOpenMax = 64;
constexpr int32_t kFileBlock = 4096;
FileOpen gFileOpen[kFileOpenMax];
std::mutex gFileOpenLock;  // the streaming thread opens and closes files too

// Null for an index out of range, which FileMakePath turns into a failure.
const char* BaseDir(int32_t base) {
  return base >= 0 && base < kFileBaseCount ? gBaseDirs[base] : nullptr;
}
const char* KindName(int32_t kind) {
  return kind >= 0 && kind < kFileKindCount ? gFolderNames[kind] : nullptr;
}

// Takes over the platform file: it ends up either in a slot or closed, so the caller has nothing
// to release on failure. The lock covers search and claim together, else two threads could take
// the same free slot.
FileHandle Wrap(PlatFile file) {
  if (file == kPlatFileNone) return kFileInvalid;
  std::lock_guard<std::mutex> lock(gFileOpenLock);
  for (FileOpen& slot : gFileOpen) {
    if (slot.file == kPlatFileNone) {
      slot.file = file;
      return &slot;
    }
  }
  PlatFileClose(file);
  return kFileInvalid;
}

// A null name is refused here because FileMakePath accepts one and would give the path of the
// folder itself.
PlatFile OpenPath(const char* name, int32_t base, int32_t kind, PlatOpenMode mode) {
  char path[kFilePathSize];
  if (!name || !FileMakePath(name, base, kind, path)) return kPlatFileNone;
  return PlatFileOpen(path, mode);
}

// Reads up to length bytes at the current position in 512 KB chunks with a 1 ms sleep after each
// full chunk and, for a whole-file read (sleepAfterRest), after the rest too; returns the bytes
// read, -1 on a read error.
int64_t ReadChunks(PlatFile file, uint8_t* out, int64_t length, bool sleepAfterRest = false) {
  int64_t total = 0;
  // For 1,200,000 bytes the loop reads two full chunks (1,048,576 bytes) and leaves 151,424 for
  // the read after it.
  while (length - total >= kFileChunk) {
    int32_t got = PlatFileRead(file, out + total, kFileChunk);
    if (got < 0) return -1;
    total += got;
    PlatSleepMs(1);
    // A short chunk ends the reading without an error; the caller compares the total with what it
    // expected.
    if (got < kFileChunk) return total;
  }
  if (length > total) {
    int32_t got = PlatFileRead(file, out + total, static_cast<int32_t>(length - total));
    if (got < 0) return -1;
    total += got;
    if (sleepAfterRest) PlatSleepMs(1);
  }
  return total;
}

// The destination of a read: the caller's block (never past its end) or a new one of
// length + 15 bytes. Returns the bytes the destination can take, -1 when there is none.
int64_t TakeDestination(MemHandle* handle, void** data, const char* tag, int64_t length,
                        bool* allocated) {
  *allocated = false;
  // A smaller block shortens the read instead of failing it here; each caller decides whether less
  // than the full length will do.
  if (*handle) return std::min<int64_t>(length, MemOsRoomAt(*handle, *data));
  // Checked in 64 bits, before the length is narrowed to 32 bits for the allocation.
  if (length + kFileSpare > kMemMaxBlock) return -1;
  if (!MemAlloc(handle, data, static_cast<int32_t>(length + kFileSpare), tag)) return -1;
  *allocated = true;
  // The spare bytes are left out of the count, so no read fills them.
  return length;
}

// Frees the block only when this read allocated it; a block the caller brought stays the caller's.
int32_t Fail(MemHandle* handle, void** data, bool allocated) {
  if (allocated) MemFree(handle, data);
  return -1;
}

// Null data or a length of zero or below writes nothing and still succeeds, which lets FileWrite
// create an empty file. With Current the position is ignored and no seek is made.
bool WriteAt(PlatFile file, const void* data, int64_t position, PlatSeekFrom from, int32_t length) {
  if (from != PlatSeekFrom::Current && PlatFileSeek(file, position, from) < 0) return false;
  return !data || length <= 0 || PlatFileWrite(file, data, length);
}

}  // namespace

// Joins the parts that are present with backslashes. Only -1 leaves out a folder part; any other
// index out of range is an error and gives an empty path.
int32_t FileMakePath(const char* name, int32_t base, int32_t kind, char* out) {
  const char* dir = base == -1 ? nullptr : BaseDir(base);
  const char* folder = kind == -1 ? nullptr : KindName(kind);
  if ((base != -1 && !dir) || (kind != -1 && !folder)) {
    out[0] = 0;
    return 0;
  }
  const char* parts[3];
  int32_t count = 0;
  if (dir) parts[count++] = dir;
  if (folder) parts[count++] = folder;
  if (name) parts[count++] = name;
  if (count == 0) return 0;
  // Starts with the separators, one fewer than the parts. "C:\GAME", "DAT" and "A.TXT" give 2 + 7
  // + 3 + 5 = 17 characters, 18 bytes with the NUL. The longest path that passes has 259
  // characters.
  size_t total = static_cast<size_t>(count - 1);
  for (int32_t i = 0; i < count; ++i) total += std::strlen(parts[i]);
  if (total + 1 > static_cast<size_t>(kFilePathSize)) {
    out[0] = 0;
    return 0;
  }
  size_t pos = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0) out[pos++] = '\\';
    size_t n = std::strlen(parts[i]);
    std::memcpy(out + pos, parts[i], n);
    pos += n;
  }
  out[pos] = 0;
  return 1;
}

// Gives 2 for a folder and 1 for a file, so a caller that needs a file must compare with 1. A null
// name asks about the folder itself.
int32_t FileExists(const char* name, int32_t base, int32_t kind) {
  char path[kFilePathSize];
  if (!FileMakePath(name, base, kind, path)) return 0;
  PlatPathKind k = PlatPathGetKind(path);
  return k == PlatPathKind::Folder ? 2 : k == PlatPathKind::File ? 1 : 0;
}

// Drives count from 0 for "a", so drive 2 with "GAME" looks at "c:\GAME". A folder counts as
// existing too.
int32_t FileExistsOnDrive(int32_t drive, const char* path) {
  if (drive < 0 || drive >= 26 || !path) return 0;
  char full[kFilePathSize];
  FmtString(full, sizeof full, "%c:\\%s", 'a' + drive, path);
  return PlatPathGetKind(full) != PlatPathKind::Missing ? 1 : 0;
}

// Null gives -1, which is also true in a plain condition; compare with 1. A dot anywhere in the
// text counts, also one in a folder part.
int32_t FileHasNoExt(const char* name) {
  if (!name) return -1;
  return StrFindChar(name, '.') < 0 ? 1 : 0;
}

int32_t FileShownPath(const char* path, char* out, int32_t size) {
  if (!out || size <= 0) return 0;
  char host[kFilePathSize * 2];
  if (path && PlatPathHostName(path, host, sizeof host) && StrCompare(path, host) != 0) {
    const int32_t n = FmtString(out, size, "%s (%s)", path, host);
    // StrSize counts the NUL, so the two sizes plus 1 equal both lengths plus the three characters
    // " (" and ")". Lengths 10 and 20 give 33 = 11 + 21 + 1. A smaller result means the text was
    // cut, and the path is then written alone.
    if (n == StrSize(path) + StrSize(host) + 1) return n;
  }
  return FmtString(out, size, "%s", path ? path : "");
}

// An empty name passes, and so does a single dot, as in "A.TXT"; two dots in a row are refused
// wherever they stand.
int32_t FileIsPlainName(const char* name) {
  if (!name) return 0;
  for (const char* p = name; *p != '\0';) {
    const uint8_t b = static_cast<uint8_t>(*p);
    // The second byte of a two-byte character can have the value of a backslash, so both are
    // skipped together. The test for NUL keeps a lone lead byte at the end from carrying the
    // pointer past the text.
    if (StrIsLead(b) && p[1] != '\0') {
      p += 2;
      continue;
    }
    if (b == '\\' || b == '/' || b == ':' || (b == '.' && p[1] == '.')) return 0;
    ++p;
  }
  return 1;
}

// 0 means the same extension, 1 another one and 2 no dot or no path. The extension is given
// without its dot and compared with all that follows the first dot, so "A.B.TXT" is compared as
// "B.TXT".
int32_t FileCompareExt(const char* path, const char* ext) {
  int32_t dot = path ? StrFindChar(path, '.') : -1;
  if (dot < 0) return 2;
  return StrCompare(path + dot + 1, ext) == 0 ? 0 : 1;
}

// Replaces from the last dot on: "SAVE.OLD" with "TMP" becomes "SAVE.TMP". Without a dot the
// extension is appended, and a null extension cuts the old one off.
void FileSetExt(char* name, const char* ext, int32_t capacity) {
  if (!name) return;
  int32_t dot = StrFindLastChar(name, '.');
  if (!ext) {
    if (dot >= 0) name[dot] = 0;
    return;
  }
  int32_t at = dot >= 0 ? dot : static_cast<int32_t>(std::strlen(name));
  // The room left is counted from the dot, not from the start of the name, so the write stays
  // inside the caller's buffer.
  if (at < capacity) FmtString(name + at, capacity - at, ".%s", ext);
}

// Walks the path from left to right and makes each missing parent before its child. A path that
// exists already is settled by the first checks: a folder succeeds, a file fails.
int32_t FileCreateDirs(const char* path) {
  if (!path || !*path) return 0;
  PlatPathKind kind = PlatPathGetKind(path);
  if (kind == PlatPathKind::File) {
    PlatFolderMake(path);  // fails, and keeps the system's reason ("File exists")
    return 0;
  }
  if (kind == PlatPathKind::Folder) return 1;
  // Every component before a backslash is a folder; the last one is a file name when it holds a
  // ".", else a folder too; a "." inside a folder's name does not stop the making.
  char part[kFilePathSize];
  int32_t length = static_cast<int32_t>(std::strlen(path));
  if (length >= kFilePathSize) return 0;
  bool ok = true;
  int32_t lastStart = 0;
  for (int32_t i = 0; i < length;) {
    // Steps over a two-byte character whole, so a second byte equal to a backslash does not split
    // the path inside a name.
    int32_t n = StrIsLead(static_cast<uint8_t>(path[i])) && path[i + 1] ? 2 : 1;
    if (n == 1 && path[i] == '\\') {
      std::memcpy(part, path, static_cast<size_t>(i));
      part[i] = 0;
      // "C:" alone names a drive and cannot be made. In "C:\GAME\SAVE\A.DAT" the backslash at 2 is
      // passed over for this reason; those at 7 and 12 make "C:\GAME" and "C:\GAME\SAVE".
      bool driveOnly = i == 2 && part[1] == ':';
      if (i > 0 && !driveOnly && PlatPathGetKind(part) == PlatPathKind::Missing)
        ok = PlatFolderMake(part) && ok;
      lastStart = i + 1;
    }
    i += n;
  }
  // Only the last component is searched for a dot; in the example above it is "A.DAT", so no
  // folder of that name is made.
  if (StrFindChar(path + lastStart, '.') >= 0) return ok ? 1 : 0;
  if (PlatPathGetKind(path) == PlatPathKind::Missing) PlatFolderMake(path);
  // The folder is looked up again instead of taking the result of the making, so one that
  // something else created in the meantime counts as success.
  return ok && PlatPathGetKind(path) == PlatPathKind::Folder ? 1 : 0;
}

// The first field that differs decides, from year down to millisecond: 31 December 2001 comes
// before 1 January 2002 although its month is greater. The weekday has no part in the order.
int32_t FileCompareTime(const SysDateTime* a, const SysDateTime* b) {
  const uint16_t SysDateTime::*order[] = {
      &SysDateTime::year,   &SysDateTime::month,  &SysDateTime::day, &SysDateTime::hour,
      &SysDateTime::minute, &SysDateTime::second, &SysDateTime::ms};
  for (auto field : order) {
    if (a->*field < b->*field) return -1;
    if (a->*field > b->*field) return 1;
  }
  return 0;
}

// Each output may be null when that time is not wanted; on failure none of them is written.
int32_t FileGetTimes(const char* name, int32_t base, int32_t kind, int64_t* creation,
                     int64_t* access, int64_t* write) {
  char path[kFilePathSize];
  PlatFileTimes times{};
  if (!name || !FileMakePath(name, base, kind, path) || !PlatFileGetTimes(path, &times)) return 0;
  if (creation) *creation = times.created;
  if (access) *access = times.accessed;
  if (write) *write = times.written;
  return 1;
}

int32_t FileGetLocalTimes(const char* name, int32_t base, int32_t kind, SysDateTime* creation,
                          SysDateTime* access, SysDateTime* write) {
  int64_t t[3] = {};
  if (!FileGetTimes(name, base, kind, &t[0], &t[1], &t[2])) return 0;
  SysDateTime* out[3] = {creation, access, write};
  for (int32_t i = 0; i < 3; ++i) {
    if (!out[i]) continue;
    // The initializer below fills SysDateTime by position, and the weekday stands between month
    // and day there.
    PlatLocalTime lt{};
    PlatTimeToLocal(t[i], &lt);
    *out[i] = SysDateTime{static_cast<uint16_t>(lt.year),    static_cast<uint16_t>(lt.month),
                          static_cast<uint16_t>(lt.weekday), static_cast<uint16_t>(lt.day),
                          static_cast<uint16_t>(lt.hour),    static_cast<uint16_t>(lt.minute),
                          static_cast<uint16_t>(lt.second),  static_cast<uint16_t>(lt.ms)};
  }
  return 1;
}

// The null check matters: without a name FileMakePath would yield a folder's path for the removal.
int32_t FileDelete(const char* name, int32_t base, int32_t kind) {
  char path[kFilePathSize];
  if (!name || !FileMakePath(name, base, kind, path)) return 0;
  return PlatFileRemove(path) ? 1 : 0;
}

namespace {

// Calls visit for each entry that the pattern lists: folders (not ending in ".") for a pattern
// without ".", files for one with; stops when visit returns false. Returns the entries visited.
template <class Visit>
int32_t FileForEachMatch(const char* folder, int32_t base, int32_t kind, const char* pattern,
                         Visit visit) {
  char dir[kFilePathSize], search[kFilePathSize];
  if (!pattern || !FileMakePath(folder, base, kind, dir)) return 0;
  // A result shorter than the full text means the search path was cut, and a cut pattern could
  // match other entries.
  if (FmtString(search, sizeof search, "%s\\%s", dir, pattern) !=
      static_cast<int32_t>(std::strlen(dir) + 1 + std::strlen(pattern)))
    return 0;
  bool folders = StrFindChar(pattern, '.') < 0;
  PlatFindEntry entry;
  PlatFind find = PlatFindFirst(search, &entry);
  if (find == kPlatFindNone) return 0;
  int32_t count = 0;
  do {
    size_t n = std::strlen(entry.name);
    // The test for a final dot drops the "." and ".." entries that a folder search can list.
    bool counts = folders ? entry.isFolder && n > 0 && entry.name[n - 1] != '.' : !entry.isFolder;
    // In a do-while loop this goes on to the condition, so the next entry is still fetched.
    if (!counts) continue;
    // Counted before the visit, so the entry at which visit stops is part of the result.
    ++count;
    if (!visit(entry.name)) break;
  } while (PlatFindNext(find, &entry));
  PlatFindClose(find);
  return count;
}

}  // namespace

int32_t FileCountMatches(const char* folder, int32_t base, int32_t kind, const char* pattern) {
  return FileForEachMatch(folder, base, kind, pattern, [](const char*) { return true; });
}

// Lists the matches in two passes: the first counts them to size the item block, the second copies
// the names. The result goes to the caller's list only at the end, so a return of 0 leaves that
// list as it was.
int32_t FileListBuild(StrList* list, const char* folder, int32_t base, int32_t kind,
                      const char* pattern) {
  int32_t counted = FileCountMatches(folder, base, kind, pattern);
  if (counted == 0) return 0;
  StrList built{};
  if (!MemAlloc(&built.handle, &built.items, counted * static_cast<int32_t>(sizeof(StrListItem)),
                "FILELIST"))
    return 0;
  FileForEachMatch(folder, base, kind, pattern, [&](const char* name) {
    StrListItem& item = built.items[built.count];
    item.size = StrDupAlloc(&item.handle, &item.text, name, "FLN");
    // The count has not moved yet, so a name that cannot be copied ends the list cleanly before
    // it; the names copied so far are still returned.
    if (item.size == 0) return false;
    StrChangeCase(item.text, 1);
    // Stops at the number of the first pass, so files that appear between the passes cannot run
    // over the block.
    return ++built.count < counted;
  });
  if (built.count == 0) {
    StrListFree(&built);
    return 0;
  }
  *list = built;
  return built.count;
}

// Exchanges pairs in place: 0 sorts upwards, 1 downwards, and any other order leaves the list
// alone. The work grows with the square of the count.
void FileListSort(StrList* list, int32_t order) {
  if (order != 0 && order != 1) return;
  for (int32_t i = 0; i < list->count; ++i) {
    for (int32_t j = i + 1; j < list->count; ++j) {
      int32_t c = StrCompare(list->items[i].text, list->items[j].text);
      // Swaps whole items, so each text stays with the handle that owns it.
      if ((order == 0 && c > 0) || (order == 1 && c < 0)) std::swap(list->items[i], list->items[j]);
    }
  }
}

// Goes straight to the platform file and takes no slot of the open-file table, so it works even
// when all handles are in use.
int32_t FileRead(const char* name, MemHandle* handle, void** data, const char* tag, int32_t base,
                 int32_t kind) {
  if (!name) return 0;
  PlatFile file = OpenPath(name, base, kind, PlatOpenMode::Read);
  if (file == kPlatFileNone) return -1;
  int64_t size = PlatFileSize(file);
  if (size <= 0) {
    PlatFileClose(file);
    return size == 0 ? 0 : -1;
  }
  bool allocated = false;
  int64_t room = TakeDestination(handle, data, tag, size, &allocated);
  // Nothing is read when the caller's block is smaller than the file: a whole-file read never
  // returns a part.
  int64_t got = room == size ? ReadChunks(file, static_cast<uint8_t*>(*data), size, true) : -1;
  PlatFileClose(file);
  if (got != size) return Fail(handle, data, allocated);
  return static_cast<int32_t>(got);
}

// Unlike FileRead, this fills a caller's block that is too small as far as it goes and returns
// that count. The handle stays open, with its position moved by the read.
int32_t FileReadHandle(FileHandle file, MemHandle* handle, void** data, const char* tag,
                       int32_t offset, int32_t length) {
  if (file == kFileInvalid || offset < 0 || length < -1) return -1;
  int64_t size = PlatFileSize(file->file);
  if (size < 0 || PlatFileSeek(file->file, offset, PlatSeekFrom::Start) < 0) return -1;
  // A length the file cannot hold from the offset (a hostile archive count, say) sizes the block
  // by what the file holds: the read returns the same bytes without a huge allocation.
  int64_t want =
      length == -1 ? size : std::min<int64_t>(length, std::max<int64_t>(size - offset, 0));
  // Extends the end to the next 4 KB boundary: offset 1000 and length 5000 end at 6000, so 2192 is
  // added and the read ends at 8192. An end already on a boundary gains a whole further block.
  want += kFileBlock - (offset + want) % kFileBlock;
  bool allocated = false;
  int64_t room = TakeDestination(handle, data, tag, want, &allocated);
  if (room < 0) return -1;
  int64_t got = ReadChunks(file->file, static_cast<uint8_t*>(*data), room);
  // The extension may reach past the end of the file, so only the bytes that are really there are
  // required. From an offset at or beyond the end that is 0, and the call returns 0 with its block
  // kept.
  int64_t expected = std::min(room, std::max<int64_t>(size - offset, 0));
  if (got < expected) return Fail(handle, data, allocated);
  return static_cast<int32_t>(got);
}

// Borrows a slot of the open-file table for the time of the read, so it fails while all slots are
// taken.
int32_t FileReadPart(const char* name, MemHandle* handle, void** data, const char* tag,
                     int32_t offset, int32_t length, int32_t base, int32_t kind) {
  if (!name) return 0;
  FileHandle file = FileOpenRead(name, base, kind);
  if (file == kFileInvalid) return -1;
  int32_t got = FileReadHandle(file, handle, data, tag, offset, length);
  FileClose(file);
  return got;
}

FileHandle FileOpenRead(const char* name, int32_t base, int32_t kind) {
  return Wrap(OpenPath(name, base, kind, PlatOpenMode::Read));
}

// The slot is freed under the same lock that Wrap claims it with. The next open may reuse the
// address, so a handle must not be used after this.
void FileClose(FileHandle file) {
  if (file == kFileInvalid) return;
  std::lock_guard<std::mutex> lock(gFileOpenLock);
  PlatFileClose(file->file);
  file->file = kPlatFileNone;
}

// Empties or creates the file before writing, so a failed write does not keep the old contents;
// FileWriteReplace does.
int32_t FileWrite(const char* name, const void* data, int32_t length, int32_t base, int32_t kind) {
  PlatFile file = OpenPath(name, base, kind, PlatOpenMode::Create);
  if (file == kPlatFileNone) return 0;
  bool ok = WriteAt(file, data, 0, PlatSeekFrom::Current, length);
  PlatFileClose(file);
  return ok ? 1 : 0;
}

int32_t FileWriteReplace(const char* name, const void* data, int32_t length, int32_t base,
                         int32_t kind) {
  char path[kFilePathSize];
  // A path that leaves no room for "_new" is refused by the open, which keeps the reason.
  char temp[kFilePathSize + 4];
  if (!name || !FileMakePath(name, base, kind, path)) return 0;
  StrCopy(temp, path);
  // StrSize counts the NUL, so the suffix starts on it. The longest path, 259 characters, needs
  // 259 + 4 + 1 = 264 bytes, the size of temp.
  StrCopy(temp + StrSize(path) - 1, "_new");
  // The new contents reach the disc before the rename puts them over the old file: a write error
  // the flush or the close reports leaves the old file as it was.
  PlatFile file = PlatFileOpen(temp, PlatOpenMode::Create);
  if (file == kPlatFileNone) return 0;
  const bool written = WriteAt(file, data, 0, PlatSeekFrom::Current, length);
  // PlatFileFinish stands first so that it runs after a failed write too; the other way round the
  // condition would skip it.
  if (!PlatFileFinish(file) || !written) {
    PlatFileRemove(temp);
    return 0;
  }
  if (!PlatFileReplace(temp, path)) {
    PlatFileRemove(temp);
    return 0;
  }
  return 1;
}

namespace {

// The failures of the end's writes, kept for their one box: the lines, each with its "%s", and
// their paths.
struct EndWrites {
  // Nonzero between FileEndWritesBegin and FileEndWritesEnd; FileWriteFailedLine then collects
  // failures instead of opening a box for each.
  int32_t keeping;
  // Goes on counting past the three that are stored, so it is not an index into paths without a
  // check.
  int32_t failures;
  // Room for three lines of 255 characters, two line breaks and the NUL: 765 + 2 + 1 = 768.
  char text[3 * 256];
  char paths[3][kFilePathSize];
};
EndWrites gEndWrites;

void KeepEndFailure(const char* text, const char* path) {
  EndWrites& e = gEndWrites;
  if (e.failures < 3) {
    const size_t used = std::strlen(e.text);
    // The line is passed as an argument, not as the format, so its own "%s" survives for
    // PlatErrorBox to fill with the path.
    std::snprintf(e.text + used, sizeof e.text - used, "%s%s", e.failures > 0 ? "\n" : "", text);
    StrCopyLimit(e.paths[e.failures], path, kFilePathSize);
  }
  ++e.failures;
}

}  // namespace

void FileWriteFailedLine(const char* what, const char* name, int32_t base, int32_t kind,
                         const char* why, int32_t box) {
  char path[kFilePathSize];
  // When no path can be built, the bare name is shown instead.
  if (!FileMakePath(name, base, kind, path)) StrCopyLimit(path, name ? name : "", sizeof path);
  char text[256];
  // "%%s" leaves a "%s" in the text for the path, which is handed over separately. Without a
  // reason from the caller the platform's current one is taken, so call this before other file
  // work can change it.
  std::snprintf(text, sizeof text, "cannot write %s%%s (%s)", what ? what : "",
                why ? why : PlatFileError());
  PlatErrorLineFile(text, path);
  // Collecting takes precedence over box, so an end write does not show its failure twice.
  if (gEndWrites.keeping) {
    KeepEndFailure(text, path);
  } else if (box) {
    PlatErrorBox(text, path);
  }
}

void FileEndWritesBegin() {
  gEndWrites = EndWrites{};
  gEndWrites.keeping = 1;
}

int32_t FileEndWritesEnd() {
  const EndWrites& e = gEndWrites;
  // Copied out first, because e refers to gEndWrites, which is cleared before the return.
  const int32_t failures = e.failures;
  if (failures > 0)
    PlatErrorBox(e.text, e.paths[0], failures > 1 ? e.paths[1] : nullptr,
                 failures > 2 ? e.paths[2] : nullptr);
  gEndWrites = EndWrites{};
  return failures;
}

// Writes into the file without emptying it. An offset of -1 appends; any other negative offset
// writes nothing and returns 0.
int32_t FileWriteAt(const char* name, const void* data, int32_t offset, int32_t length,
                    int32_t base, int32_t kind) {
  PlatFile file = OpenPath(name, base, kind, PlatOpenMode::Update);
  if (file == kPlatFileNone) return 0;
  bool ok = offset == -1 ? WriteAt(file, data, 0, PlatSeekFrom::End, length)
                         : offset >= 0 && WriteAt(file, data, offset, PlatSeekFrom::Start, length);
  PlatFileClose(file);
  return ok ? 1 : 0;
}

// Position -1 writes at the end and -2 where the last read or write stopped; lower values fail.
// The file stays open.
int32_t FileWriteHandle(FileHandle file, const void* data, int32_t position, int32_t length) {
  if (file == kFileInvalid) return 0;
  bool ok = position == -1 ? WriteAt(file->file, data, 0, PlatSeekFrom::End, length)
            : position == -2
                ? WriteAt(file->file, data, 0, PlatSeekFrom::Current, length)
                : position >= 0 && WriteAt(file->file, data, position, PlatSeekFrom::Start, length);
  return ok ? 1 : 0;
}

int32_t FileAppendText(const char* text, const char* name, int32_t base, int32_t kind,
                       int32_t emptyFirst) {
  int32_t ok = 1;
  // Null data makes FileWrite create or empty the file and write nothing.
  if (emptyFirst) ok = FileWrite(name, nullptr, 0, base, kind);
  // The append is tried even when the emptying failed, but the result is then still 0. With no
  // text and no emptying, nothing is done and the result is 1.
  if (text && *text)
    ok = FileWriteAt(name, text, -1, static_cast<int32_t>(std::strlen(text)), base, kind) && ok;
  return ok;
}
