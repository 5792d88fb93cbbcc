// Running copies through $XDG_RUNTIME_DIR/marrowline (else /tmp/marrowline-UID): FOLDER.NAME.lock
// is held with flock while the copy runs and holds the game folder's real path, FOLDER.NAME.pipe
// is a FIFO it reads requests from. A copy is a game folder (its real path, every link resolved)
// with a class name: FOLDER is a hash of that path, whose file content tells two folders of one
// hash apart, and NAME the class name with every byte outside [A-Za-z0-9_-] written as %XX, so
// any Shift-JIS name fits and a name's prefix stays the prefix of its file name once decoded.
#include "platform/desktop/window_instance.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib-unix.h>
#include <glib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/common/files/path_map.h"
#include "platform/common/slots.h"
#include "platform/plat_file.h"
#include "platform/plat_sys.h"

namespace {

constexpr int kClaimMax = 16;

struct Claim {
  bool used;
  std::string className;
  std::string base;  // the files' path without ".lock" and ".pipe"
  int lockFd;
  int pipeFd;
  guint watch;
  void (*onRaise)(const char*);
};
Claim gClaims[kClaimMax];

std::string Folder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string dir = runtime && *runtime ? std::string(runtime) + "/marrowline"
                                        : "/tmp/marrowline-" + std::to_string(getuid());
  return dir;
}

// The game folder the program runs from: the folder of its module path on the host, with every
// link resolved ("" when it lies on no mounted folder).
std::string GameFolder() {
  char module[kPlatPathSize];
  PlatGetModulePath(module, sizeof module);
  std::string folder = module;
  const size_t slash = folder.find_last_of('\\');
  if (slash != std::string::npos) folder.resize(slash);
  PathHost host;
  if (!PathToHost(folder.c_str(), &host)) return "";
  char* real = realpath(host.host.c_str(), nullptr);
  if (!real) return host.host;
  folder = real;
  std::free(real);
  return folder;
}

// FOLDER of the file names: 64 bits of FNV-1a over the path, in hex.
std::string FolderKey(const std::string& folder) {
  uint64_t h = 0xcbf29ce484222325u;
  for (unsigned char c : folder) h = (h ^ c) * 0x100000001b3u;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

// What a lock file says of its copy's game folder.
std::string LockFolder(int fd) {
  std::string folder;
  char buf[512];
  ssize_t n;
  while ((n = pread(fd, buf, sizeof buf, static_cast<off_t>(folder.size()))) > 0)
    folder.append(buf, static_cast<size_t>(n));
  return folder;
}

std::string Encode(const std::string& name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : name) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
        c == '-') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The class name of a file name FOLDER.NAME.lock of the folder key given; false for anything
// else.
bool Decode(const std::string& file, const std::string& key, std::string* name) {
  const std::string ext = ".lock";
  if (file.size() <= key.size() + 1 + ext.size() || file.compare(0, key.size(), key) != 0 ||
      file[key.size()] != '.' || file.compare(file.size() - ext.size(), ext.size(), ext) != 0)
    return false;
  name->clear();
  for (size_t i = key.size() + 1; i + ext.size() < file.size(); ++i) {
    if (file[i] != '%') {
      *name += file[i];
      continue;
    }
    if (i + 2 >= file.size() - ext.size()) return false;
    int hi = HexDigit(file[i + 1]), lo = HexDigit(file[i + 2]);
    if (hi < 0 || lo < 0) return false;
    *name += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

bool EnsureFolder(const std::string& dir) {
  if (mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) {
    struct stat st;
    return lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid();
  }
  return false;
}

gboolean OnPipe(gint fd, GIOCondition, gpointer data) {
  Claim* c = static_cast<Claim*>(data);
  char buf[64];
  bool asked = false;
  while (read(fd, buf, sizeof buf) > 0) asked = true;
  if (asked && c->onRaise) c->onRaise(c->className.c_str());
  return G_SOURCE_CONTINUE;
}

}  // namespace

bool DtInstanceClaim(const char* className, void (*onRaise)(const char*)) {
  std::string dir = Folder();
  if (!className || !EnsureFolder(dir)) return false;
  Claim* c = PlatFreeSlot(gClaims);
  if (!c) return false;
  const std::string game = GameFolder();
  std::string base = dir + "/" + FolderKey(game) + "." + Encode(className);
  int lockFd = open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd < 0) return false;
  if (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
    // Another copy holds it already (it was asked to come to the front before we got here).
    close(lockFd);
    return false;
  }
  // The folder it stands for, for a copy whose folder has the same hash.
  if (ftruncate(lockFd, 0) != 0 ||
      pwrite(lockFd, game.data(), game.size(), 0) != static_cast<ssize_t>(game.size())) {
    close(lockFd);
    return false;
  }
  std::string pipe = base + ".pipe";
  unlink(pipe.c_str());
  int pipeFd = -1;
  if (mkfifo(pipe.c_str(), 0600) == 0)
    // Opened for writing too, so the pipe never reads as closed between requests.
    pipeFd = open(pipe.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  *c = Claim{true, className, base, lockFd, pipeFd, 0, onRaise};
  if (pipeFd >= 0) c->watch = g_unix_fd_add(pipeFd, G_IO_IN, OnPipe, c);
  return true;
}

void DtInstanceRelease(const char* className) {
  for (Claim& c : gClaims) {
    if (!c.used || c.className != className) continue;
    const std::string& base = c.base;
    if (c.watch) g_source_remove(c.watch);
    if (c.pipeFd >= 0) close(c.pipeFd);
    unlink((base + ".pipe").c_str());
    unlink((base + ".lock").c_str());
    close(c.lockFd);
    c = Claim{};
    return;
  }
}

bool DtInstanceRaise(const char* classPrefix) {
  std::string dir = Folder();
  DIR* d = classPrefix ? opendir(dir.c_str()) : nullptr;
  if (!d) return false;
  const std::string game = GameFolder();
  const std::string key = FolderKey(game);
  size_t n = std::strlen(classPrefix);
  bool found = false;
  while (struct dirent* e = readdir(d)) {
    std::string name;
    if (!Decode(e->d_name, key, &name) || name.compare(0, n, classPrefix) != 0) continue;
    bool ours = false;
    for (const Claim& c : gClaims) ours = ours || (c.used && c.className == name);
    if (ours) continue;
    std::string base = dir + "/" + e->d_name;
    base.resize(base.size() - 5);
    int fd = open((base + ".lock").c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) continue;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      // Nobody holds it: a copy that ended without cleaning up.
      unlink((base + ".pipe").c_str());
      unlink((base + ".lock").c_str());
      close(fd);
      continue;
    }
    const bool same = LockFolder(fd) == game;
    close(fd);
    if (!same) continue;  // another folder of the same hash
    int pipe = open((base + ".pipe").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (pipe >= 0) {
      ssize_t ignored = write(pipe, "r", 1);
      (void)ignored;
      close(pipe);
    }
    std::fprintf(stderr,
                 "marrowline: the game in %s is running already: its window is brought to the "
                 "front\n",
                 game.c_str());
    found = true;
    break;
  }
  closedir(d);
  return found;
}
