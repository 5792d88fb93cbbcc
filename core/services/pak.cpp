// PAK archive directory, PACK blocks and the scramble routine. The directory and the PACK header
// come from files: counts, offsets and sizes are checked before use.
#include "core/services/pak.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/services/bytes.h"
#include "core/services/fmt.h"
#include "core/services/sjis.h"
#include "core/window/runmode.h"
#include "platform/plat_file.h"

PakDir gPakDir;

namespace {

constexpr int32_t kPakEntrySize = 32;
constexpr int32_t kPackHeaderSize = 16;
constexpr int64_t kPackMaxBytesPerInput = 8;  // a flag byte and eight 17-byte copies per 17 bytes

// The system's own scramble table: a fixed xorshift sequence, the same in the player and in
// every tool that writes scene files and CG tables.
constexpr std::array<uint8_t, 256> MakeScrambleTable() {
  std::array<uint8_t, 256> t{};
  uint32_t x = 0x6D61726Fu;  // any fixed seed
  for (uint8_t& b : t) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<uint8_t>(x >> 24);
  }
  return t;
}
constexpr std::array<uint8_t, 256> kScrambleTable = MakeScrambleTable();

void PakFreeDir() {
  MemFree(&gPakDir.handle, &gPakDir.entries);
  gPakDir.count = 0;
  gPakDir.archive[0] = 0;
}

// The archive's size in bytes; -1 when it cannot be opened.
int64_t ArchiveSize(const char* archive, int32_t base, int32_t kind) {
  char path[kFilePathSize];
  if (!FileMakePath(archive, base, kind, path)) return -1;
  const PlatFile file = PlatFileOpen(path, PlatOpenMode::Read);
  if (file == kPlatFileNone) return -1;
  const int64_t size = PlatFileSize(file);
  PlatFileClose(file);
  return size;
}

// Makes sure the named archive's directory is loaded (the base name's archive as the fallback);
// false when neither gives one.
bool PakEnsure(const char* archive, int32_t base) {
  if (gPakDir.handle && StrCompare(gPakDir.archive, archive) == 0) return true;
  PakOpen(archive, base, -1);
  if (gPakDir.handle) return true;
  char fallback[kFilePathSize];
  FmtString(fallback, sizeof fallback, "%s.pak", gBaseName);
  PakOpen(fallback, base, -1);
  return gPakDir.handle != nullptr;
}

// The entry of a name in the named archive, or null.
const PakEntry* PakLookup(const char* archive, const char* name, int32_t base, char* upper) {
  if (!archive || !name || !PakEnsure(archive, base)) return nullptr;
  StrCopyLimit(upper, name, kFilePathSize);
  StrChangeCase(upper, 1);
  int32_t index = PakFind(gPakDir.entries, upper, gPakDir.count);
  if (index < 0) return nullptr;
  const PakEntry* e = &gPakDir.entries[index];
  return e->offset >= 0 && e->size >= 0 ? e : nullptr;
}

// Reads `length` bytes of the archive from `offset`; only those bytes are returned, the rest of the
// block is zero. 0 when the archive holds fewer.
int32_t PakReadRange(int32_t offset, int32_t length, MemHandle* handle, void** data,
                     const char* tag, int32_t base) {
  bool own = *handle == nullptr;
  if (length == 0) return 0;
  int32_t got = FileReadPart(gPakDir.archive, handle, data, tag, offset, length, base, -1);
  if (got < length) {
    if (own && *handle) MemFree(handle, data);
    return 0;
  }
  std::memset(static_cast<uint8_t*>(*data) + length, 0, static_cast<size_t>(got - length));
  return length;
}

}  // namespace

void PakInit() { gPakDir = PakDir{}; }

void PakClose() { PakFreeDir(); }

void PakOpen(const char* archive, int32_t base, int32_t kind) {
  PakFreeDir();
  if (!archive) return;
  StrCopyLimit(gPakDir.archive, archive, kFilePathSize);
  MemHandle h = nullptr;
  uint8_t* head = nullptr;
  int32_t got = FileReadPart(archive, &h, &head, "PACK_COUNT", 0, 4, base, kind);
  int32_t count = got >= 4 ? ReadI32(head) : 0;
  if (h) MemFree(&h, &head);
  // A count that the file cannot hold leaves no directory.
  if (got < 4 || count < 0 || count > (INT32_MAX - 4 - 4096) / kPakEntrySize) return;
  int32_t bytes = count * kPakEntrySize;
  got =
      FileReadPart(archive, &gPakDir.handle, &gPakDir.entries, "PACK_HEADER", 4, bytes, base, kind);
  if (got < bytes) {
    if (gPakDir.handle) MemFree(&gPakDir.handle, &gPakDir.entries);
    return;
  }
  // An entry with a negative offset or size, or one whose data runs past the end of the file, is
  // absent (its size is made -1, which the lookup refuses); the others stay usable.
  const int64_t fileSize = ArchiveSize(archive, base, kind);
  for (int32_t i = 0; i < count; ++i) {
    PakEntry& e = gPakDir.entries[i];
    e.name[sizeof(PakEntry::name) - 1] = 0;
    if (e.offset < 0 || e.size < 0 || int64_t{e.offset} + e.size > fileSize) e.size = -1;
  }
  gPakDir.count = count;
}

int32_t PakFind(const PakEntry* entries, const char* upperName, int32_t count) {
  if (!entries || count <= 0) return -1;
  int32_t lo = 0, hi = count, i = count / 2;
  while (i < count) {
    int32_t c = StrCompare(upperName, entries[i].name);
    if (c == 0) return i;
    int32_t next;
    if (c < 0) {
      hi = i;
      next = (i + lo) / 2;
    } else {
      lo = i;
      next = (hi + i) / 2;
    }
    if (next == i) return -1;
    i = next;
  }
  return -1;
}

int32_t PakReadFile(const char* archive, const char* name, MemHandle* handle, void** data,
                    int32_t base, int32_t kind) {
  int32_t loose = FileRead(name, handle, data, name, base, kind);
  if (loose != -1) return loose;
  char upper[kFilePathSize];
  const PakEntry* e = PakLookup(archive, name, base, upper);
  if (!e) return 0;
  return PakReadRange(e->offset, e->size, handle, data, upper, base);
}

int32_t PakReadPart(const char* archive, const char* name, MemHandle* handle, void** data,
                    int32_t offset, int32_t length, int32_t base, int32_t kind) {
  int32_t loose = FileReadPart(name, handle, data, name, offset, length, base, kind);
  if (loose != -1) return loose;
  char upper[kFilePathSize];
  const PakEntry* e = PakLookup(archive, name, base, upper);
  if (!e || offset < 0 || offset > e->size || length < -1) return 0;
  // The part ends with the entry, never reaching into the next one.
  int32_t rest = e->size - offset;
  int32_t want = length == -1 ? rest : std::min(length, rest);
  if (int64_t{e->offset} + offset > INT32_MAX) return 0;
  return PakReadRange(e->offset + offset, want, handle, data, upper, base);
}

int32_t PakFileExists(const char* archive, const char* name, int32_t base, int32_t kind) {
  if (FileExists(name, base, kind) == 1) return 1;
  char upper[kFilePathSize];
  return PakLookup(archive, name, base, upper) ? 1 : 0;
}

int32_t PackDecompress(const void* image, int32_t imageSize, MemHandle* handle, void** data) {
  const uint8_t* in = static_cast<const uint8_t*>(image);
  if (!in || imageSize < kPackHeaderSize || std::memcmp(in, "PACK", 5) != 0) return 0;
  int32_t unpacked = ReadI32(in + 8);
  int32_t end = std::min(ReadI32(in + 12), imageSize);
  // An unpacked size the stream could not produce is refused with the unusable size 0.
  if (unpacked <= 0 || unpacked > (int64_t{end} - kPackHeaderSize) * kPackMaxBytesPerInput)
    return 0;
  MemHandle block = MemOsAlloc(unpacked);
  if (!block) return 0;
  uint8_t* out = static_cast<uint8_t*>(MemOsLock(block));
  int32_t ip = kPackHeaderSize, op = 0;
  uint32_t flags = 0;
  int32_t left = 0;
  while (ip < end && op < unpacked) {
    if (left == 0) {
      flags = in[ip++];
      left = 8;
      continue;
    }
    --left;
    bool literal = flags & 0x80;
    flags <<= 1;
    if (literal) {
      out[op++] = in[ip++];
      continue;
    }
    if (ip + 2 > end) break;
    uint32_t w = ReadU16(in + ip);
    ip += 2;
    int32_t n = static_cast<int32_t>(w & 15) + 2;
    int32_t dist = static_cast<int32_t>(w >> 4) + 1;
    // A copy from before the start lies outside the format: decoding ends there.
    if (dist > op) break;
    n = std::min(n, unpacked - op);
    for (int32_t k = 0; k < n; ++k, ++op) out[op] = out[op - dist];
  }
  *handle = block;
  *data = out;
  return unpacked;
}

int32_t PackXorScramble(void* buffer, int32_t length) {
  if (!buffer || length <= 0) return 0;
  uint8_t* b = static_cast<uint8_t*>(buffer);
  for (int32_t i = 0; i < length; ++i) b[i] ^= kScrambleTable[static_cast<uint32_t>(i) & 255];
  return length;
}
