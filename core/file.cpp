/*
 * Answers the file interface without touching a disk: nothing is read, written, listed or deleted,
 * and each call returns a fixed result whatever its arguments. Callers therefore take their
 * failure or nothing-found path.
 */
#include "core/file.h"
char gBaseDirs[kFileBaseCount][kFilePathSize];
char gFolderNames[kFileKindCount][kFileKindNameSize];
// Writes an empty path, so out needs room for at least one byte.
int32_t FileMakePath(const char*, int32_t, int32_t, char* out) { out[0] = 0; return 0; }
int32_t FileExists(const char*, int32_t, int32_t) { return 0; }
int32_t FileExistsOnDrive(int32_t, const char*) { return 0; }
int32_t FileHasNoExt(const char*) { return -1; }
int32_t FileCompareExt(const char*, const char*) { return 2; }
void FileSetExt(char*, const char*, int32_t) {}
int32_t FileCreateDirs(const char*) { return 0; }
int32_t FileCompareTime(const SysDateTime*, const SysDateTime*) { return 0; }
// The time outputs are left unwritten, so they hold whatever the caller put there.
int32_t FileGetTimes(const char*, int32_t, int32_t, int64_t*, int64_t*, int64_t*) { return 0; }
int32_t FileGetLocalTimes(const char*, int32_t, int32_t, SysDateTime*, SysDateTime*, SysDateTime*) { return 0; }
void FileDelete(const char*, int32_t, int32_t) {}
int32_t FileCountMatches(const char*, int32_t, int32_t, const char*) { return 0; }
int32_t FileListBuild(StrList*, const char*, int32_t, int32_t, const char*) { return 0; }
void FileListSort(StrList*, int32_t) {}
// Returns -1 and leaves the handle and data pointer as they were; a caller that frees them
// afterwards must have set them beforehand.
int32_t FileRead(const char*, MemHandle*, void**, const char*, int32_t, int32_t) { return -1; }
int32_t FileReadPart(const char*, MemHandle*, void**, const char*, int32_t, int32_t, int32_t, int32_t) { return -1; }
// No valid handle is ever given out, so FileClose has nothing to release.
FileHandle FileOpenRead(const char*, int32_t, int32_t) { return kFileInvalid; }
void FileClose(FileHandle) {}
int32_t FileReadHandle(FileHandle, MemHandle*, void**, const char*, int32_t, int32_t) { return -1; }
int32_t FileWrite(const char*, const void*, int32_t, int32_t, int32_t) { return 0; }
int32_t FileWriteAt(const char*, const void*, int32_t, int32_t, int32_t, int32_t) { return 0; }
int32_t FileWriteHandle(FileHandle, const void*, int32_t, int32_t) { return 0; }
int32_t FileAppendText(const char*, const char*, int32_t, int32_t, int32_t) { return 0; }
