// Files through a Windows-shaped namespace.
//
// The game names files as "C:\GAME\G00\A.G00": a drive letter, backslashes, at most 259 bytes
// and the NUL, Shift-JIS. Host folders are mounted as folders of drives (the game folder as
// "C:\GAME", a CD-ROM folder as "Q:\"). Each component after the mount is matched against the
// host's entries without regard to letter case; names are Shift-JIS (CP932) to the game and
// UTF-8 on the host. A 0x5C trail byte of a two-byte character is never a separator. "/" also
// separates, as it does on Windows. Empty components ("C:\GAME\\A") and "." are skipped.
//
// Refused (the call fails as for a missing file): a path over 259 bytes, a ".." component, a
// path that names no mounted folder, a name with no Shift-JIS-to-UTF-8 form, and characters
// Windows forbids in names (control characters and < > : " | ? *). A relative path is taken
// from the current folder (plat_sys.h); one starting with "\" from the current folder's drive.
#pragma once

#include <cstdint>

constexpr int32_t kPlatPathSize = 260;  // bytes including the NUL

// ---------------------------------------------------------------------------------------------
// Mounts, set up by the runner or a test before the game starts.
enum class PlatDriveType : int32_t { None = 0, Fixed = 1, CdRom = 2 };

constexpr int32_t kPlatMountMax = 16;  // the mounts the table holds, the game folder's among them
// Why a mount was refused.
enum class PlatMountFault : int32_t {
  None = 0,
  BadFolder = 1,     // the folder text is malformed
  NoHostFolder = 2,  // the host folder is missing or no folder
  Taken = 3,         // the same folder is mounted already (its first host folder would be used)
  TableFull = 4,     // the table holds kPlatMountMax mounts
};
// Mounts hostFolder (UTF-8, must be an existing folder; a relative one is taken from the current
// folder and kept absolute) as folder (Shift-JIS: a drive root "Q:\" or a folder of one,
// "C:\GAME"). The longest matching mount wins. A drive's type is that
// of its first mount. A CD-ROM mount is read-only: opening for writing, removing, renaming and
// making folders there fail, as on a disc. Returns false, with the reason in *fault when it is
// given, when the folder text is malformed, the host folder is missing, the folder is mounted
// already or the mount table is full.
bool PlatMount(const char* folder, const char* hostFolder, PlatDriveType type,
               PlatMountFault* fault = nullptr);
void PlatUnmountAll();
// letter 'A' to 'Z' (either case); None when nothing is mounted on that drive.
PlatDriveType PlatDriveGetType(char letter);

// ---------------------------------------------------------------------------------------------
// Open files. A handle is a small number; 0 is none. At most 64 files are open at once.
using PlatFile = int32_t;
constexpr PlatFile kPlatFileNone = 0;

enum class PlatOpenMode : int32_t {
  Read = 0,    // an existing file, for reading
  Create = 1,  // create, or empty an existing file, for writing and reading
  Update = 2,  // open, creating the file when missing (never emptying it), for writing and reading
};
// Returns kPlatFileNone when the path is refused or the file cannot be opened. A file created
// here gets its last component as given (converted to UTF-8).
PlatFile PlatFileOpen(const char* path, PlatOpenMode mode);
void PlatFileClose(PlatFile file);
// Puts what was written on the disc and closes the file (closed whatever happens); false when
// the flush or the close reports a failure, as a full disk or a network folder may only then.
bool PlatFileFinish(PlatFile file);

// Reads up to size bytes at the current position; returns the bytes read (0 at the end),
// -1 for a bad handle or a read error.
int32_t PlatFileRead(PlatFile file, void* data, int32_t size);
// Writes size bytes at the current position; false unless every byte was written.
bool PlatFileWrite(PlatFile file, const void* data, int32_t size);

enum class PlatSeekFrom : int32_t { Start = 0, Current = 1, End = 2 };
// Returns the new position, or -1 (position unchanged) for a bad handle or a position before 0.
int64_t PlatFileSeek(PlatFile file, int64_t offset, PlatSeekFrom from);
// The file's size in bytes, -1 for a bad handle.
int64_t PlatFileSize(PlatFile file);

// The system's reason (strerror's text) for the last of the calls that keep one (PlatFileOpen,
// PlatFileWrite, PlatFileFinish, PlatFileReplace, PlatFolderMake) on this thread that failed: a
// refused path gives "No such file or directory" as a missing file does, a path over
// 259 bytes "File name too long", a disc "Read-only file system".
const char* PlatFileError();

// ---------------------------------------------------------------------------------------------
// Names.
enum class PlatPathKind : int32_t { Missing = 0, File = 1, Folder = 2 };
PlatPathKind PlatPathGetKind(const char* path);

bool PlatFileRemove(const char* path);                  // files only
bool PlatFileRename(const char* from, const char* to);  // false when "to" exists
// Renames a file over another in one step: "to" holds either its old or the new contents,
// whatever happens; the folder is then flushed, so the new name lasts. False when "from" is
// missing, either name is refused, or the rename or the folder's flush fails.
bool PlatFileReplace(const char* from, const char* to);
bool PlatFolderMake(const char* path);  // false when it exists or its parent is missing

// File times as milliseconds since 1970-01-01 00:00 UTC (PlatTimeToLocal turns them into local
// times). The creation time is the host's birth time where it keeps one, else the change time.
struct PlatFileTimes {
  int64_t created;
  int64_t accessed;
  int64_t written;
};
bool PlatFileGetTimes(const char* path, PlatFileTimes* out);

// ---------------------------------------------------------------------------------------------
// Listing a folder. The pattern's last component may hold wildcards: "*" any run of characters,
// "?" one character, letters matched without regard to case, "*.*" everything. Entries are
// given in a stable order (the host's names sorted); "." and ".." are given for a folder that
// is not a drive root, as Windows gives them. Host names with no Shift-JIS form are skipped.
struct PlatFindEntry {
  char name[kPlatPathSize];  // Shift-JIS
  bool isFolder;
  int64_t size;
};
using PlatFind = int32_t;  // 0 is none; at most 16 listings are open at once
constexpr PlatFind kPlatFindNone = 0;

// Starts a listing of "C:\GAME\SAVEDATA\save???.sav" and gives the first entry; kPlatFindNone
// when the folder is refused or missing, or nothing matches.
PlatFind PlatFindFirst(const char* pattern, PlatFindEntry* out);
// The next entry; false at the end.
bool PlatFindNext(PlatFind find, PlatFindEntry* out);
void PlatFindClose(PlatFind find);

// The wildcard match on its own (Shift-JIS, two-byte characters whole).
bool PlatWildcardMatch(const char* pattern, const char* name);
