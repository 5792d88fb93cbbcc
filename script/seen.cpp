/*
 * Finds scenes, loads their images and keeps the script's position inside the loaded code. The
 * folder scan fills gSeenWhere and the index load fills gSeenPackIndex; SeenGetPath consults both,
 * and a single file wins over a pack entry. SeenLoad reads the bytes found there and hands the
 * block to SeenLoadImage, which checks the header before it sets the pointers in ScriptState and
 * unscrambles the code in place. The context holds the position as scene and offset, which
 * ScriptSetCodePtr turns into a pointer and ScriptStorePos turns back, so a scene must be loaded
 * before its code pointer can be set.
 */
#include "script/seen.h"

#include <cstdio>
#include <cstring>

#include "core/config/system.h"
#include "core/services/bytes.h"
#include "core/services/file.h"
#include "core/services/fmt.h"
#include "core/services/pak.h"
#include "core/services/scan.h"
#include "core/services/trace.h"
#include "platform/plat_file.h"
#include "platform/plat_sys.h"
#include "script/flow.h"
#include "script/texts.h"
#include "state/code.h"

uint8_t gSeenWhere[kSeenCount];
MemBlock gSeenPackIndex;
int32_t gSeenPackPlace;
SysDateTime gSeenFileTime;

namespace {

const char* SceneFolder() { return gFoldNames[kFoldTxt].folder; }
const char* PackName() { return gFoldNames[kFoldTxt].pack; }
// 0 uses single files only and 1 the pack without the scene folder; with other values both count
// and the pack may be absent.
int32_t FoldMode() { return gFoldNames[kFoldTxt].mode; }

void ReportScene(const char* format, int32_t scene) {
  char text[160];
  FmtString(text, sizeof text, format, scene);
  DbgMessage(text, nullptr, 1);
}

// The buffer must hold kFilePathSize characters, because the size is not passed.
void PackPath(char* path) {
  if (gSeenPackPlace == 1)
    FmtString(path, kFilePathSize, "%s\\%s", gBaseDirs[kFileBaseProgram], PackName());
  else
    FmtString(path, kFilePathSize, "%s\\%s\\%s", gBaseDirs[kFileBaseData], SceneFolder(),
              PackName());
}

void FolderPath(char* path) {
  FmtString(path, kFilePathSize, "%s\\%s", gBaseDirs[kFileBaseData], SceneFolder());
}

// One line on the error stream beside the loader's own report, naming where the scenes are
// looked for on the host: the pack, or the scene folder. The format takes up to two numbers
// after the place.
void SceneLine(const char* format, int32_t a, int32_t b = 0) {
  char place[kFilePathSize];
  const bool pack = FoldMode() != 0;
  pack ? PackPath(place) : FolderPath(place);
  // Two passes: for a pack and " does not hold scene %d" the first gives "%%s does not hold scene
  // %d", and the second, with a = 12, gives "%s does not hold scene 12" for PlatErrorLineFile to
  // fill. The path itself never becomes part of a format here.
  char line[kFilePathSize + 160];
  // The place's "%s" is kept through the numbers' formatting.
  std::snprintf(line, sizeof line, "%s%%%%s%s", pack ? "" : "the scene folder ", format);
  char text[kFilePathSize + 160];
  std::snprintf(text, sizeof text, line, a, b);
  PlatErrorLineFile(text, place);
}

// -1 when the file cannot be opened; the index check then counts each held entry as outside the
// file.
int64_t HostFileSize(const char* path) {
  PlatFile f = PlatFileOpen(path, PlatOpenMode::Read);
  if (f == kPlatFileNone) return -1;
  const int64_t size = PlatFileSize(f);
  PlatFileClose(f);
  return size;
}

// The pattern's question marks also match names without digits, and folders can match too;
// SeenMarkFile sorts both out.
void ScanFolder(const char* folder, int32_t mark) {
  char pattern[kFilePathSize];
  FmtString(pattern, sizeof pattern, "%s\\Seen????.txt", folder);
  PlatFindEntry entry;
  const PlatFind find = PlatFindFirst(pattern, &entry);
  if (find == kPlatFindNone) return;
  do {
    SeenMarkFile(entry.name, entry.isFolder ? 1 : 0, mark);
  } while (PlatFindNext(find, &entry));
  PlatFindClose(find);
}

// The pack entry of a scene, null without an index.
const SeenPackEntry* PackEntry(int32_t scene) {
  // The scene number is not checked here, so callers must keep it within 0 to kSeenCount - 1.
  if (gSeenPackIndex.data == nullptr) return nullptr;
  return static_cast<const SeenPackEntry*>(gSeenPackIndex.data) + scene;
}

// 1 for the compile version this program runs; otherwise the refusal is reported and 0.
int32_t CheckVersion(int32_t scene, int32_t version) {
  if (version == kSeenVersion) return 1;
  char text[160], detail[160];
  FmtString(text, sizeof text, kTxtSeenVersion, scene);
  FmtString(detail, sizeof detail, kTxtSeenVersionDetail, kSeenVersion, version);
  DbgMessage(text, detail, 1);
  return 0;
}

// NextScene tests eight scenes at once; with a multiple of eight, aligned groups end exactly at
// the end of both tables.
static_assert(kSeenCount % 8 == 0);

// The first scene from `scene` on that the pack index (when given) holds or the scan marked (with
// marks), kSeenCount when there is none. Most of the 10,000 scenes are in neither.
int32_t NextScene(const SeenPackEntry* pack, const uint8_t* marks, int32_t scene) {
  // The first test tells whether eight scenes can be skipped together: 8 zero mark bytes and 64
  // zero index bytes. An entry with an offset but size 0 merely prevents the skip, since the
  // second test decides by the size alone.
  return ScanNextHeld(
      scene, kSeenCount,
      [&](int32_t s) {
        return (!marks || MemIsZero(marks + s, 8)) &&
               (!pack || MemIsZero(pack + s, 8 * sizeof *pack));
      },
      [&](int32_t s) { return (marks && marks[s] != 0) || (pack && pack[s].size != 0); });
}

}  // namespace

void SeenMarkFile(const char* name, int32_t isFolder, int32_t mark) {
  if (isFolder) return;
  // The name is "Seen" and four digits (the pattern matched); take the digits.
  const char* digits = name + 4;
  if (StrSize(name) < 9) return;
  // "Seen0042.txt" takes n through 0, 0, 4 and 42, so gSeenWhere[42] gets the mark. Four digits
  // cannot exceed 9999, which keeps the index inside the table.
  int32_t n = 0;
  for (int32_t i = 0; i < 4; ++i) {
    if (digits[i] < '0' || digits[i] > '9') return;
    n = n * 10 + (digits[i] - '0');
  }
  gSeenWhere[n] = static_cast<uint8_t>(mark);
}

void SeenScanFiles() {
  // Cleared first, so a repeated scan forgets files that are gone.
  std::memset(gSeenWhere, 0, sizeof gSeenWhere);
  if (FoldMode() != 1) {
    char folder[kFilePathSize];
    FmtString(folder, sizeof folder, "%s\\%s", gBaseDirs[kFileBaseData], SceneFolder());
    ScanFolder(folder, 1);
  }
  // Scanned second on purpose: a scene present in both folders ends with mark 2 and is loaded from
  // the program folder.
  if (gSeenInProgramFolder) ScanFolder(gBaseDirs[kFileBaseProgram], 2);
}

void SeenReportNoneFound(void (*say)(const char*, const char*, const char*, const char*)) {
  char pack[kFilePathSize], folder[kFilePathSize];
  PackPath(pack);
  FolderPath(folder);
  const char* program = gBaseDirs[kFileBaseProgram];
  // The places the scan looked: the pack, the scene folder's single files, and the single files
  // of the game folder when they count.
  const int32_t mode = FoldMode();
  const bool inProgram = gSeenInProgramFolder != 0;
  if (mode == 1 && inProgram)
    say("nothing to play: no scene pack %s and no SeenNNNN.txt in %s", pack, program, nullptr);
  else if (mode == 1)
    say("nothing to play: no scene pack %s", pack, nullptr, nullptr);
  else if (mode == 0 && inProgram)
    say("nothing to play: no SeenNNNN.txt in %s or %s", folder, program, nullptr);
  else if (mode == 0)
    say("nothing to play: no SeenNNNN.txt in %s", folder, nullptr, nullptr);
  else if (inProgram)
    say("nothing to play: no scene pack %s and no SeenNNNN.txt beside it or in %s", pack, program,
        nullptr);
  else
    say("nothing to play: no scene pack %s and no SeenNNNN.txt beside it", pack, nullptr, nullptr);
}

// Looks only at whether the pack exists as a file, so it gives an answer even when the index was
// not loaded.
int32_t SeenAnyFound() {
  for (const uint8_t where : gSeenWhere)
    if (where != 0) return 1;
  if (FoldMode() == 0) return 0;
  char path[kFilePathSize];
  PackPath(path);
  return PlatPathGetKind(path) == PlatPathKind::File ? 1 : 0;
}

// Sets the pointers to null without freeing anything. An index already loaded must go through
// SeenFreePackIndex instead, or its block is lost.
void SeenClearPackIndex() { gSeenPackIndex = MemBlock{nullptr, nullptr}; }

// 0 only when the pack is required (mode 1) and its index could not be read whole. A result of 1
// therefore does not promise an index: in mode 0 nothing is read, and in the other modes the game
// goes on with single files.
int32_t SeenLoadPackIndex() {
  if (FoldMode() == 0) return 1;
  char path[kFilePathSize];
  PackPath(path);
  const int32_t n = FileReadPart(path, &gSeenPackIndex.handle, &gSeenPackIndex.data,
                                 "SEEN_PACK_HEADER", 0, kSeenPackIndexSize, -1, -1);
  // A negative result gets no damage line; in mode 1 it is still reported below as a missing pack.
  if (n >= 0 && n < kSeenPackIndexSize) {
    SceneLine(" is damaged: its index is cut short (%d of %d bytes)", n, kSeenPackIndexSize);
  } else if (n >= kSeenPackIndexSize) {
    // Entries past the end of the file: random bytes or a pack cut short.
    const int64_t fileSize = HostFileSize(path);
    const auto* entries = static_cast<const SeenPackEntry*>(gSeenPackIndex.data);
    // An entry at offset 1000 with size 500 ends at 1500 and counts as outside a file of 1400
    // bytes. The sum is made in 64 bits, since two large 32-bit values could overflow.
    int32_t outside = 0;
    for (int32_t i = NextScene(entries, nullptr, 0); i < kSeenCount;
         i = NextScene(entries, nullptr, i + 1))
      if (entries[i].offset < 0 || entries[i].size < 0 ||
          int64_t{entries[i].offset} + entries[i].size > fileSize)
        ++outside;
    // The index stays in use, so the scenes that lie inside the file can still be loaded.
    if (outside > 0) SceneLine(" is damaged: its index places %d scenes outside the file", outside);
  }
  // A file shorter than its index is not a pack.
  if (n < kSeenPackIndexSize) {
    MemFree(&gSeenPackIndex.handle, &gSeenPackIndex.data);
    if (FoldMode() == 1) {
      DbgMessage(kTxtSeenPackMissing, nullptr, 1);
      return 0;
    }
  }
  return 1;
}

void SeenFreePackIndex() { MemFree(&gSeenPackIndex.handle, &gSeenPackIndex.data); }

// path may be null when only the kind of place is wanted. For the results -1 and 0 it is left
// unwritten.
int32_t SeenGetPath(int32_t scene, char* path) {
  if (scene < 0 || scene >= kSeenCount) return -1;
  char local[kFilePathSize];
  char* out = path != nullptr ? path : local;
  if (gSeenWhere[scene] == 1) {
    FmtString(out, kFilePathSize, "%s\\%s\\Seen%04d.txt", gBaseDirs[kFileBaseData], SceneFolder(),
              scene);
    return 1;
  }
  if (gSeenWhere[scene] == 2) {
    FmtString(out, kFilePathSize, "%s\\Seen%04d.txt", gBaseDirs[kFileBaseProgram], scene);
    return 1;
  }
  const SeenPackEntry* entry = FoldMode() != 0 ? PackEntry(scene) : nullptr;
  // A damaged entry with a negative size still counts as found here; SeenLoad refuses it when it
  // comes to read.
  if (entry == nullptr || entry->size == 0) return 0;
  PackPath(out);
  return 2;
}

// To visit all scenes, start at 0 and pass each result plus one until kSeenCount comes back.
int32_t SeenNextScene(int32_t scene) {
  const SeenPackEntry* pack = FoldMode() != 0 ? PackEntry(0) : nullptr;
  return NextScene(pack, gSeenWhere, scene);
}

const SeenPackEntry* SeenGetPackEntry(int32_t scene) {
  return scene >= 0 && scene < kSeenCount ? PackEntry(scene) : nullptr;
}

// 1 on success, 0 after the reason was reported. With testOnly only the version is checked, and
// context and state stay untouched, so the running scene is not disturbed.
int32_t SeenLoad(ScriptContext* context, ScriptState* state, int32_t scene, int32_t testOnly) {
  char path[kFilePathSize];
  const int32_t where = SeenGetPath(scene, path);
  if (where <= 0) {
    ReportScene(where < 0 ? kTxtSeenBadNumber : kTxtSeenNotFound, scene);
    // Without any scene file the start-up has said so in its one line.
    if (SeenAnyFound())
      SceneLine(where < 0 ? ": %d is no scene number" : " does not hold scene %d", scene);
    return 0;
  }
  MemBlock image{nullptr, nullptr};
  int32_t size;
  if (where == 1) {
    size = FileRead(path, &image.handle, &image.data, "SEEN_DATA", -1, -1);
  } else {
    const SeenPackEntry* entry = PackEntry(scene);
    // The index load merely counts bad entries, so offset and size are checked again before the
    // read.
    size = entry->offset >= 0 && entry->size > 0
               ? FileReadPart(path, &image.handle, &image.data, "SEEN_DATA", entry->offset,
                              entry->size, -1, -1)
               : -1;
    // Only the entry's own bytes belong to the scene; a pack cut short leaves fewer.
    if (size > entry->size) size = entry->size;
  }
  if (size <= 0 || image.data == nullptr) {
    MemFree(&image.handle, &image.data);
    ReportScene(kTxtSeenUnreadable, scene);
    SceneLine(" is damaged: scene %d cannot be read from it", scene);
    return 0;
  }
  // For a pack entry this is the time of the whole pack.
  FileGetLocalTimes(path, -1, -1, nullptr, nullptr, &gSeenFileTime);
  if (testOnly) {
    // The version lies at byte 4, after headerSize. An image under 8 bytes gives version 0, which
    // CheckVersion refuses.
    const int32_t version = size >= 8 ? ReadI32(static_cast<const uint8_t*>(image.data) + 4) : 0;
    MemFree(&image.handle, &image.data);
    return CheckVersion(scene, version);
  }
  return SeenLoadImage(context, state, scene, image, size);
}

// Owns the block from here on: each refusal frees it, and success keeps it in state->scene. State
// and context are written only after the last check, so a refused image leaves them as they were.
int32_t SeenLoadImage(ScriptContext* context, ScriptState* state, int32_t scene, MemBlock image,
                      int32_t size) {
  const uint8_t* bytes = static_cast<const uint8_t*>(image.data);
  if (bytes == nullptr || size < static_cast<int32_t>(sizeof(SeenHeader))) {
    MemFree(&image.handle, &image.data);
    ReportScene(kTxtSeenUnreadable, scene);
    return 0;
  }
  SeenHeader header;
  std::memcpy(&header, bytes, sizeof header);
  if (!CheckVersion(scene, header.version)) {
    MemFree(&image.handle, &image.data);
    return 0;
  }
  // The tables the header names must lie inside the image before the code is unscrambled.
  const int64_t lineTable = header.headerSize;
  // With headerSize 436, flagCount 10 and codeLength 1000 the code starts at 476 and ends at 1476,
  // so the image needs at least 1476 bytes. 64-bit sums keep huge counts from wrapping past the
  // check.
  const int64_t codeBase = lineTable + 4 * static_cast<int64_t>(header.flagCount);
  const int64_t codeEnd = codeBase + header.codeLength;
  if (header.headerSize < static_cast<int32_t>(sizeof(SeenHeader)) || header.flagCount < 0 ||
      header.codeLength < 0 || codeEnd > size) {
    MemFree(&image.handle, &image.data);
    ReportScene(kTxtSeenUnreadable, scene);
    SceneLine(" is damaged: scene %d is cut short or its tables lie outside it", scene);
    return 0;
  }
  // Overwrites the block held before, so an earlier scene must have been released with SeenFree.
  state->scene = image;
  uint8_t* base = static_cast<uint8_t*>(image.data);
  state->header = reinterpret_cast<const SeenHeader*>(base);
  state->lineTable = base + lineTable;
  state->codeBase = base + codeBase;
  state->codeLength = header.codeLength;
  // Works on the image itself, so it must run once for each load and before anything reads the
  // code.
  PackXorScramble(state->codeBase, header.codeLength);
  CodeSetArea(state->codeBase, header.codeLength);
  // Offsets of text in another scene mean nothing here.
  state->textStart = -1;
  state->textRunOpen = 0;
  context->loadedScene = scene;
  return 1;
}

// Clears every pointer into the image along with the block. The context's scene and offset remain,
// but the offset is current only if ScriptStorePos ran first.
void SeenFree(ScriptContext* context, ScriptState* state) {
  MemFree(&state->scene.handle, &state->scene.data);
  state->header = nullptr;
  state->lineTable = nullptr;
  state->codeBase = nullptr;
  state->codeLength = 0;
  state->codePtr = nullptr;
  CodeSetArea(nullptr, 0);
  context->loadedScene = -1;
}

int32_t SeenGetEntry(ScriptContext*, ScriptState* state, int32_t entry) {
  if (state->scene.data == nullptr || state->header == nullptr) return 0;
  if (entry >= 0 && entry < kSeenEntryCount) return state->header->entries[entry];
  // Entry -1 picks special[0] and entry -2 picks special[1].
  if (entry == -1 || entry == -2) return state->header->special[-1 - entry];
  return 0;
}

void ScriptSetPos(ScriptContext* context, ScriptState*, int32_t scene, int32_t offset) {
  context->scene = scene;
  context->offset = offset;
}

// The entry is looked up in the scene now loaded, whatever number is passed, so that scene must be
// loaded first.
void ScriptSetEntry(ScriptContext* context, ScriptState* state, int32_t scene, int32_t entry) {
  ScriptSetPos(context, state, scene, SeenGetEntry(context, state, entry));
}

// On refusal the code pointer is null and the result 0. Scene 0 is refused although SeenGetPath
// accepts it, and an empty code area refuses every offset.
int32_t ScriptSetCodePtr(ScriptContext* context, ScriptState* state) {
  // The offset comes from the scene or a saved game: it must lie inside the code area.
  if (context->scene < 1 || context->scene >= kSeenCount || state->scene.data == nullptr ||
      context->offset < 0 || context->offset >= state->codeLength) {
    state->codePtr = nullptr;
    return 0;
  }
  CodeSetArea(state->codeBase, state->codeLength);
  state->codePtr = state->codeBase + context->offset;
  return 1;
}

// Without a code pointer the stored offset stays as it was.
void ScriptStorePos(ScriptContext* context, ScriptState* state) {
  if (state->codePtr == nullptr || state->codeBase == nullptr) return;
  context->offset = static_cast<int32_t>(state->codePtr - state->codeBase);
}

// Frees what the state holds, so its blocks must be null or valid even before the first call.
void ScriptInitContext(ScriptContext* context, ScriptState* state) {
  context->scene = -1;
  context->offset = 0;
  context->loadedScene = -1;
  CallInitStack(&context->calls);
  context->window = 0;
  context->line = 0;
  state->halted = 0;
  // A scene or pending text still held is freed, not dropped.
  ScriptFreeContext(context, state);
  state->quoteMode = 0;
  state->textStart = -1;
  state->textRunOpen = 0;
}

void ScriptFreeContext(ScriptContext* context, ScriptState* state) {
  SeenFree(context, state);
  MemFree(&state->pending.handle, &state->pending.data);
  state->pendingRead = nullptr;
}
