// First bodies: nothing is mounted yet, so every path is refused.
#include "platform/plat_file.h"
#include "platform/headless/file_host.h"

// Refuses each mount, so PlatDriveGetType below has no drive to report and answers None for every
// letter.
bool PlatMount(const char*, const char*, PlatDriveType) { return false; }
void PlatUnmountAll() {}
PlatDriveType PlatDriveGetType(char) { return PlatDriveType::None; }
PlatFile PlatFileOpen(const char*, PlatOpenMode) { return kPlatFileNone; }
void PlatFileClose(PlatFile) {}
// -1 marks a failure; 0 would look like the end of a file.
int32_t PlatFileRead(PlatFile, void*, int32_t) { return -1; }
bool PlatFileWrite(PlatFile, const void*, int32_t) { return false; }
int64_t PlatFileSeek(PlatFile, int64_t, PlatSeekFrom) { return -1; }
int64_t PlatFileSize(PlatFile) { return -1; }
PlatPathKind PlatPathGetKind(const char*) { return PlatPathKind::Missing; }
bool PlatFileRemove(const char*) { return false; }
bool PlatFileRename(const char*, const char*) { return false; }
bool PlatFolderMake(const char*) { return false; }
bool PlatFileGetTimes(const char*, PlatFileTimes*) { return false; }
// No search ever starts, so PlatFindNext has no entry to give and PlatFindClose nothing to free.
PlatFind PlatFindFirst(const char*, PlatFindEntry*) { return kPlatFindNone; }
bool PlatFindNext(PlatFind, PlatFindEntry*) { return false; }
void PlatFindClose(PlatFind) {}
// False even for two equal texts.
bool PlatWildcardMatch(const char*, const char*) { return false; }
void PlatFileSetWriteLimit(int64_t) {}
