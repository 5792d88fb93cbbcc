// Files on the host behind the Windows-shaped names: open files in a slot table, names,
// times and folder listings. Both backends use the host's files directly.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/common/files/file_limit.h"
#include "platform/common/files/path_map.h"
#include "platform/common/text/text.h"
#include "platform/plat_file.h"

namespace {

constexpr int32_t kFileSlots = 64;

thread_local int gLastError = 0;  // errno of this thread's last failed call

// Keeps the reason of a failure and passes the failure on.
template <class T>
T Failed(T result, int error = errno) {
  gLastError = error;
  return result;
}

// A refused path: too long, or one the namespace does not hold (as a missing file).
int RefusedError(const char* path) {
  return path && std::strlen(path) >= kPlatPathSize ? ENAMETOOLONG : ENOENT;
}
constexpr int32_t kFindSlots = 16;

std::mutex gFileLock;      // the slot tables and the write limit; files may be used from any thread
int gFds[kFileSlots + 1];  // slot 0 unused; -1 free (set on first use)
bool gFdsReady = false;
int64_t gWriteLimit = -1;
bool gFinishFails = false;

struct FindSlot {
  bool used = false;
  std::vector<PlatFindEntry> entries;
  size_t next = 0;
};
FindSlot gFinds[kFindSlots + 1];

void ReadySlots() {
  if (gFdsReady) return;
  std::fill(std::begin(gFds), std::end(gFds), -1);
  gFdsReady = true;
}

int FdOf(PlatFile file) {
  std::lock_guard lock(gFileLock);
  ReadySlots();
  return (file >= 1 && file <= kFileSlots) ? gFds[file] : -1;
}

// Takes up to size bytes of the write limit; returns how many may be written.
int32_t TakeWriteAllowance(int32_t size) {
  std::lock_guard lock(gFileLock);
  if (gWriteLimit < 0) return size;
  int32_t allowed = static_cast<int32_t>(std::min<int64_t>(size, gWriteLimit));
  gWriteLimit -= allowed;
  return allowed;
}

int64_t Millis(const struct statx_timestamp& t) {
  return int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
}

bool IsFolder(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Fills an entry; false when the host name has no Shift-JIS form that fits, the form does not
// match the mask or it is a link the path mapping refuses. The file itself is looked at only for a
// name that matches.
bool MakeEntry(const PathHost& folder, const std::string& hostName, const std::string& mask,
               PlatFindEntry* out) {
  std::string sjis;
  if (!TextUtf8ToSjis(hostName, &sjis) || sjis.empty() || sjis.size() >= sizeof out->name)
    return false;
  std::memcpy(out->name, sjis.data(), sjis.size());
  out->name[sjis.size()] = '\0';
  if (!PlatWildcardMatch(mask.c_str(), out->name)) return false;
  struct stat st;
  std::string full = hostName == "." ? folder.host : folder.host + "/" + hostName;
  if (!PathLinkInside(full, folder.root)) return false;
  if (stat(full.c_str(), &st) != 0) return false;
  out->isFolder = S_ISDIR(st.st_mode);
  out->size = out->isFolder ? 0 : static_cast<int64_t>(st.st_size);
  return true;
}

// Every matching entry of a listing, in byte order of the host names.
std::vector<PlatFindEntry> Collect(const char* pattern) {
  std::vector<PlatFindEntry> found;
  PathParts parts;
  if (!PathParse(pattern, true, &parts) || parts.parts.empty()) return found;
  std::string mask = parts.parts.back();
  parts.parts.pop_back();
  PathHost folder;
  if (!PathMap(parts, &folder)) {
    // The parent names no mount: the pattern may still name a mount's own folder.
    parts.parts.push_back(mask);
    PathHost self;
    PlatFindEntry e{};
    if (mask.find_first_of("?*") == std::string::npos && PathMap(parts, &self) &&
        self.atMountRoot && IsFolder(self.host) && mask.size() < sizeof e.name) {
      std::memcpy(e.name, mask.data(), mask.size());
      e.isFolder = true;
      found.push_back(e);
    }
    return found;
  }
  DIR* dir = opendir(folder.host.c_str());
  if (!dir) return found;
  std::vector<std::string> names;
  while (struct dirent* d = readdir(dir)) {
    std::string name = d->d_name;
    if (folder.atDriveRoot && (name == "." || name == "..")) continue;
    names.push_back(std::move(name));
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    PlatFindEntry e{};
    if (MakeEntry(folder, name, mask, &e)) found.push_back(e);
  }
  return found;
}

}  // namespace

const char* PlatFileError() { return std::strerror(gLastError); }

PlatFile PlatFileOpen(const char* path, PlatOpenMode mode) {
  PathHost host;
  if (!PathToHost(path, &host)) return Failed(kPlatFileNone, RefusedError(path));
  if (host.atDriveRoot) return Failed(kPlatFileNone, EISDIR);
  if (host.readOnly && mode != PlatOpenMode::Read) return Failed(kPlatFileNone, EROFS);
  int flags = O_CLOEXEC;
  switch (mode) {
    case PlatOpenMode::Read:
      flags |= O_RDONLY;
      break;
    case PlatOpenMode::Create:
      flags |= O_RDWR | O_CREAT | O_TRUNC;
      break;
    case PlatOpenMode::Update:
      flags |= O_RDWR | O_CREAT;
      break;
    default:
      return Failed(kPlatFileNone, EINVAL);
  }
  int fd = open(host.host.c_str(), flags, 0666);
  if (fd < 0) return Failed(kPlatFileNone);
  struct stat st;
  const bool statFailed = fstat(fd, &st) != 0;
  if (statFailed || !S_ISREG(st.st_mode)) {  // folders and devices are no files
    const int error = statFailed ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    close(fd);
    return Failed(kPlatFileNone, error);
  }
  std::lock_guard lock(gFileLock);
  ReadySlots();
  for (int32_t i = 1; i <= kFileSlots; ++i) {
    if (gFds[i] < 0) {
      gFds[i] = fd;
      return i;
    }
  }
  close(fd);
  return Failed(kPlatFileNone, EMFILE);
}

namespace {

// Takes the file's descriptor out of its slot; -1 for a bad handle.
int TakeFd(PlatFile file) {
  std::lock_guard lock(gFileLock);
  ReadySlots();
  if (file < 1 || file > kFileSlots) return -1;
  int fd = gFds[file];
  gFds[file] = -1;
  return fd;
}

// Flushes a folder's entries (a rename into it) to the disc.
bool FlushFolder(const std::string& host) {
  const std::string folder = host.substr(0, host.rfind('/') + 1);
  int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0;
  return close(fd) == 0 && ok;
}

}  // namespace

void PlatFileClose(PlatFile file) {
  int fd = TakeFd(file);
  if (fd >= 0) close(fd);
}

bool PlatFileFinish(PlatFile file) {
  int fd = TakeFd(file);
  if (fd < 0) return Failed(false, EBADF);
  bool ok = fsync(fd) == 0;
  const int error = errno;
  if (close(fd) != 0) return Failed(false);
  if (!ok) return Failed(false, error);
  std::lock_guard lock(gFileLock);
  return gFinishFails ? Failed(false, EIO) : true;
}

int32_t PlatFileRead(PlatFile file, void* data, int32_t size) {
  int fd = FdOf(file);
  if (fd < 0 || size < 0 || (!data && size > 0)) return -1;
  int32_t total = 0;
  while (total < size) {
    ssize_t r = read(fd, static_cast<char*>(data) + total, static_cast<size_t>(size - total));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    total += static_cast<int32_t>(r);
  }
  return total;
}

bool PlatFileWrite(PlatFile file, const void* data, int32_t size) {
  int fd = FdOf(file);
  if (fd < 0 || size < 0 || (!data && size > 0)) return Failed(false, EBADF);
  int32_t allowed = TakeWriteAllowance(size);
  int32_t total = 0;
  while (total < allowed) {
    ssize_t w =
        write(fd, static_cast<const char*>(data) + total, static_cast<size_t>(allowed - total));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return Failed(false, w < 0 ? errno : ENOSPC);
    total += static_cast<int32_t>(w);
  }
  // The write limit (a full disk, for tests) cut it short.
  return total == size ? true : Failed(false, ENOSPC);
}

int64_t PlatFileSeek(PlatFile file, int64_t offset, PlatSeekFrom from) {
  int fd = FdOf(file);
  if (fd < 0) return -1;
  int whence = from == PlatSeekFrom::Start     ? SEEK_SET
               : from == PlatSeekFrom::Current ? SEEK_CUR
                                               : SEEK_END;
  off_t r = lseek(fd, static_cast<off_t>(offset), whence);
  return r < 0 ? -1 : static_cast<int64_t>(r);
}

int64_t PlatFileSize(PlatFile file) {
  int fd = FdOf(file);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

PlatPathKind PlatPathGetKind(const char* path) {
  PathHost host;
  struct stat st;
  if (!PathToHost(path, &host) || stat(host.host.c_str(), &st) != 0) return PlatPathKind::Missing;
  if (S_ISDIR(st.st_mode)) return PlatPathKind::Folder;
  return S_ISREG(st.st_mode) ? PlatPathKind::File : PlatPathKind::Missing;
}

bool PlatFileRemove(const char* path) {
  PathHost host;
  struct stat st;
  if (!PathToHost(path, &host) || host.readOnly) return false;
  if (lstat(host.host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return unlink(host.host.c_str()) == 0;
}

bool PlatFileRename(const char* from, const char* to) {
  PathHost src, dst;
  PathParts toParts;
  if (!PathToHost(from, &src) || !PathParse(to, false, &toParts) || !PathMap(toParts, &dst))
    return false;
  if (src.atMountRoot || dst.atMountRoot || src.readOnly || dst.readOnly) return false;
  std::string target = dst.host;
  if (dst.host == src.host) {
    // Only the letter case changes: the new name is taken as given.
    std::string name;
    if (!TextSjisToUtf8(toParts.parts.back(), &name)) return false;
    target = dst.host.substr(0, dst.host.rfind('/') + 1) + name;
    struct stat st;
    if (target == src.host) return lstat(src.host.c_str(), &st) == 0;
  }
  // One call that fails when the target exists, so a file made meanwhile is never replaced.
  return renameat2(AT_FDCWD, src.host.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0;
}

bool PlatFileReplace(const char* from, const char* to) {
  PathHost src, dst;
  if (!PathToHost(from, &src)) return Failed(false, RefusedError(from));
  if (!PathToHost(to, &dst)) return Failed(false, RefusedError(to));
  if (src.atMountRoot || dst.atMountRoot) return Failed(false, EISDIR);
  if (src.readOnly || dst.readOnly) return Failed(false, EROFS);
  struct stat st;
  if (lstat(src.host.c_str(), &st) != 0) return Failed(false);
  if (!S_ISREG(st.st_mode)) return Failed(false, EINVAL);
  if (lstat(dst.host.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return Failed(false, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
  if (rename(src.host.c_str(), dst.host.c_str()) != 0 || !FlushFolder(dst.host))
    return Failed(false);
  return true;
}

bool PlatFolderMake(const char* path) {
  PathHost host;
  if (!PathToHost(path, &host)) return Failed(false, RefusedError(path));
  if (host.atMountRoot) return Failed(false, EEXIST);
  if (host.readOnly) return Failed(false, EROFS);
  return mkdir(host.host.c_str(), 0777) == 0 ? true : Failed(false);
}

bool PlatFileGetTimes(const char* path, PlatFileTimes* out) {
  PathHost host;
  struct statx sx;
  if (!out || !PathToHost(path, &host)) return false;
  if (statx(AT_FDCWD, host.host.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
    return false;
  out->created = (sx.stx_mask & STATX_BTIME) ? Millis(sx.stx_btime) : Millis(sx.stx_ctime);
  out->accessed = Millis(sx.stx_atime);
  out->written = Millis(sx.stx_mtime);
  return true;
}

PlatFind PlatFindFirst(const char* pattern, PlatFindEntry* out) {
  std::vector<PlatFindEntry> found = Collect(pattern);
  if (found.empty() || !out) return kPlatFindNone;
  std::lock_guard lock(gFileLock);
  for (int32_t i = 1; i <= kFindSlots; ++i) {
    if (!gFinds[i].used) {
      *out = found[0];
      gFinds[i].used = true;
      gFinds[i].entries = std::move(found);
      gFinds[i].next = 1;
      return i;
    }
  }
  return kPlatFindNone;
}

bool PlatFindNext(PlatFind find, PlatFindEntry* out) {
  std::lock_guard lock(gFileLock);
  if (find < 1 || find > kFindSlots || !gFinds[find].used || !out) return false;
  FindSlot& f = gFinds[find];
  if (f.next >= f.entries.size()) return false;
  *out = f.entries[f.next++];
  return true;
}

void PlatFindClose(PlatFind find) {
  std::lock_guard lock(gFileLock);
  if (find < 1 || find > kFindSlots) return;
  gFinds[find] = FindSlot{};
}

void PlatFileSetWriteLimit(int64_t bytes) {
  std::lock_guard lock(gFileLock);
  gWriteLimit = bytes < 0 ? -1 : bytes;
}

void PlatFileSetFinishFailure(bool fail) {
  std::lock_guard lock(gFileLock);
  gFinishFails = fail;
}
