// Paths and file access. A file is named by (name, base folder index 0..8, folder kind index
// 0..32); an index of -1 leaves that part out. Paths are Windows-shaped, at most 260 bytes.
#pragma once
#include <cstdint>
#include "core/services/math.h"
#include "core/services/mem.h"
#include "core/services/sjis.h"

constexpr int32_t kFilePathSize = 260;
constexpr int32_t kFileBaseCount = 9;
constexpr int32_t kFileKindCount = 33;
constexpr int32_t kFileKindNameSize = 50;
constexpr int32_t kFileChunk = 524288;  // whole files are read in chunks of 512 KB
constexpr int32_t kFileSpare = 15;      // blocks the readers allocate are this much longer

// Base folders.
constexpr int32_t kFileBaseProgram = 0;
constexpr int32_t kFileBaseCurrent = 1;
constexpr int32_t kFileBaseSave = 4;
constexpr int32_t kFileBaseData = 5;
constexpr int32_t kFileBaseBgm = 6;
constexpr int32_t kFileBaseMovie = 7;
constexpr int32_t kFileBaseVoice = 8;

// Folder kinds in use.
constexpr int32_t kFileKindKoe = 10;
constexpr int32_t kFileKindG00 = 13;
constexpr int32_t kFileKindM00 = 14;
constexpr int32_t kFileKindDebug = 15;
constexpr int32_t kFileKindTxt = 23;
constexpr int32_t kFileKindDat = 24;
constexpr int32_t kFileKindPdt = 25;
constexpr int32_t kFileKindBgm = 26;
constexpr int32_t kFileKindWav = 27;
constexpr int32_t kFileKindAnm = 29;
constexpr int32_t kFileKindSaveData = 30;
constexpr int32_t kFileKindArd = 31;
constexpr int32_t kFileKindMov = 32;

extern char gBaseDirs[kFileBaseCount][kFilePathSize];
extern char gFolderNames[kFileKindCount][kFileKindNameSize];

// A file opened for reading or writing. Opaque.
struct FileOpen;
using FileHandle = FileOpen*;
constexpr FileHandle kFileInvalid = nullptr;

// Writes the path into out (kFilePathSize bytes). Returns 1 when a path was written, 0 when
// nothing was written: both parts and the name absent, or the path would not fit (out is then
// the empty text, which no file function accepts).
int32_t FileMakePath(const char* name, int32_t base, int32_t kind, char* out);
int32_t FileExists(const char* name, int32_t base, int32_t kind);
// A path as the author is shown it: the game's path, then the host's own in brackets, e.g.
// "C:\GAME\_DebugBankSave (/home/me/game/_DebugBankSave)"; the path alone when it has no host
// name or the two do not fit in size bytes. Returns the length written.
int32_t FileShownPath(const char* path, char* out, int32_t size);
int32_t FileExistsOnDrive(int32_t drive, const char* path);
int32_t FileHasNoExt(const char* name);
// 1 when a name a script or a file gave may become part of a path: it holds no "\\", "/", ":" and
// no "..", so it names a file inside the folder it is looked up in (trail bytes of two-byte
// characters do not count). 0 otherwise, also for null.
int32_t FileIsPlainName(const char* name);
int32_t FileCompareExt(const char* path, const char* ext);
// name must have room for the extension (the caller's buffer, capacity bytes).
void FileSetExt(char* name, const char* ext, int32_t capacity = kFilePathSize);
// Returns 1 when the folders it had to make are there afterwards (all of the path, or only the
// folders before a last part holding a "."), 0 otherwise.
int32_t FileCreateDirs(const char* path);
int32_t FileCompareTime(const SysDateTime* a, const SysDateTime* b);
// File times as milliseconds since 1970-01-01 00:00 UTC.
int32_t FileGetTimes(const char* name, int32_t base, int32_t kind, int64_t* creation,
                     int64_t* access, int64_t* write);
int32_t FileGetLocalTimes(const char* name, int32_t base, int32_t kind, SysDateTime* creation,
                          SysDateTime* access, SysDateTime* write);
// Removes the file; 1 when it was removed. A null name does nothing.
int32_t FileDelete(const char* name, int32_t base, int32_t kind);
int32_t FileCountMatches(const char* folder, int32_t base, int32_t kind, const char* pattern);
int32_t FileListBuild(StrList* list, const char* folder, int32_t base, int32_t kind,
                      const char* pattern);
void FileListSort(StrList* list, int32_t order);

// Reads the whole file into a tagged block (allocated when the handle field is null, else the
// caller's block, never past its end). Bytes read; -1 when the file cannot be opened or read
// whole; 0 for a null name or an empty file.
int32_t FileRead(const char* name, MemHandle* handle, void** data, const char* tag, int32_t base,
                 int32_t kind);
// Reads from offset, the length (-1 = the file size) extended to end on a 4 KB boundary. Bytes
// read (ending at the end of the file); -1 when the file cannot be opened or read.
int32_t FileReadPart(const char* name, MemHandle* handle, void** data, const char* tag,
                     int32_t offset, int32_t length, int32_t base, int32_t kind);
FileHandle FileOpenRead(const char* name, int32_t base, int32_t kind);
void FileClose(FileHandle file);
int32_t FileReadHandle(FileHandle file, MemHandle* handle, void** data, const char* tag,
                       int32_t offset, int32_t length);
// 1 when every byte was written, 0 otherwise (also a short write).
int32_t FileWrite(const char* name, const void* data, int32_t length, int32_t base, int32_t kind);
// Writes the whole file under a temporary name and then puts it in place of the old one in one
// step: 1 when the new file is in place; 0 when any write failed, and then the old file is as it
// was and no temporary file is left.
int32_t FileWriteReplace(const char* name, const void* data, int32_t length, int32_t base,
                         int32_t kind);
// One line on the error stream when a file of the game cannot be written: "cannot write WHAT"
// and the file's place on the host, with the system's reason of the failed call, e.g. "cannot
// write the settings file /games/x/SAVEDATA/GAME.sav (No space left on device)". what ends with
// a blank when it is not empty. With box, the desktop shows the same text in a message box too,
// for a failure the player would otherwise not notice (a save from the menu looks done).
void FileWriteFailedLine(const char* what, const char* name, int32_t base, int32_t kind,
                         const char* why = nullptr, int32_t box = 0);
// The writes at the end of a run (the settings, the global variables, the read flags): from
// FileEndWritesBegin on, each failure FileWriteFailedLine says is kept as well, and
// FileEndWritesEnd shows those kept (up to three) together in one box on the desktop, where the
// window is about to go and nothing else would tell the player, and gives how many failed.
void FileEndWritesBegin();
int32_t FileEndWritesEnd();
int32_t FileWriteAt(const char* name, const void* data, int32_t offset, int32_t length,
                    int32_t base, int32_t kind);
int32_t FileWriteHandle(FileHandle file, const void* data, int32_t position, int32_t length);
// Appends the text without its NUL (emptying the file first when asked); 1, or 0 when a write
// failed.
int32_t FileAppendText(const char* text, const char* name, int32_t base, int32_t kind,
                       int32_t emptyFirst);

template <class T>
int32_t FileRead(const char* name, MemHandle* handle, T** data, const char* tag, int32_t base,
                 int32_t kind) {
  void* p = *data;
  int32_t r = FileRead(name, handle, &p, tag, base, kind);
  *data = static_cast<T*>(p);
  return r;
}
template <class T>
int32_t FileReadPart(const char* name, MemHandle* handle, T** data, const char* tag, int32_t offset,
                     int32_t length, int32_t base, int32_t kind) {
  void* p = *data;
  int32_t r = FileReadPart(name, handle, &p, tag, offset, length, base, kind);
  *data = static_cast<T*>(p);
  return r;
}
template <class T>
int32_t FileReadHandle(FileHandle file, MemHandle* handle, T** data, const char* tag,
                       int32_t offset, int32_t length) {
  void* p = *data;
  int32_t r = FileReadHandle(file, handle, &p, tag, offset, length);
  *data = static_cast<T*>(p);
  return r;
}
