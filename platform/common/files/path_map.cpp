// The mount table and the mapping of Windows-shaped paths onto host folders.
#include "platform/common/files/path_map.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <utility>

#include "platform/common/files/name_fold.h"
#include "platform/common/text/text.h"
#include "platform/plat_sys.h"

namespace {

struct Mount {
  PathParts folder;
  std::string host;
  PlatDriveType type;
};

std::mutex gMountLock;
std::vector<Mount> gMounts;

// A drive letter in upper case, or 0 for a character that is none.
char UpperLetter(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return (c >= 'A' && c <= 'Z') ? c : 0;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Characters Windows never allows in a name; "?" and "*" pass in a pattern.
bool IsForbidden(unsigned char c, bool wildcard) {
  if (c < 0x20) return true;
  if (wildcard && (c == '?' || c == '*')) return false;
  return std::strchr("<>:\"|?*", c) != nullptr;
}

// Checks one component and puts it into out; false when it is refused. Windows drops trailing
// blanks and dots of a name, so "SEEN.TXT." names SEEN.TXT; a pattern keeps them.
bool TakeComponent(std::string comp, bool last, bool wildcards, PathParts* out) {
  if (comp.empty() || comp == ".") return true;
  if (comp.find_first_not_of('.') == std::string::npos) return false;  // "..", "..."
  bool pattern = last && wildcards;
  for (size_t i = 0; i < comp.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(comp[i]);
    if (TextIsLead(c)) {
      ++i;  // the trail byte was checked by the split
      continue;
    }
    if (IsForbidden(c, pattern)) return false;
  }
  if (!pattern) {
    while (!comp.empty() && (comp.back() == ' ' || comp.back() == '.')) comp.pop_back();
    if (comp.empty()) return false;
  }
  out->parts.push_back(std::move(comp));
  return true;
}

// Splits text at separators (never at a trail byte) and appends the components.
bool SplitInto(std::string_view text, bool wildcards, PathParts* out) {
  std::vector<std::string> comps(1);
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (TextIsLead(c)) {
      if (i + 1 >= text.size() || static_cast<unsigned char>(text[i + 1]) < 0x40) return false;
      comps.back().append(text.substr(i, 2));
      ++i;
    } else if (IsSeparator(text[i])) {
      comps.emplace_back();
    } else {
      comps.back().push_back(text[i]);
    }
  }
  for (size_t i = 0; i < comps.size(); ++i) {
    if (!TakeComponent(std::move(comps[i]), i + 1 == comps.size(), wildcards, out)) return false;
  }
  return true;
}

// Parses "X:\..." only (no current folder involved).
bool ParseAbsolute(std::string_view s, bool wildcards, PathParts* out) {
  if (s.size() < 2 || !UpperLetter(s[0]) || s[1] != ':') return false;
  out->drive = UpperLetter(s[0]);
  out->parts.clear();
  return SplitInto(s.substr(2), wildcards, out);
}

bool PrefixMatches(const PathParts& mount, const PathParts& path) {
  if (mount.drive != path.drive || mount.parts.size() > path.parts.size()) return false;
  for (size_t i = 0; i < mount.parts.size(); ++i) {
    if (!NameSameSjis(mount.parts[i], path.parts[i])) return false;
  }
  return true;
}

// The host name in folder that the UTF-8 name stands for: itself when it exists, else the first
// (in byte order) entry equal to it without regard to letter case, else the name as given. *plain
// tells that the name found is known to be no symbolic link (it exists as given and is none).
std::string FindEntry(const std::string& folder, const std::string& name, bool* plain) {
  std::string exact = folder + "/" + name;
  struct stat st;
  *plain = false;
  if (lstat(exact.c_str(), &st) == 0) {
    *plain = !S_ISLNK(st.st_mode);
    return name;
  }
  std::vector<uint32_t> want, have;
  DIR* dir = NameFoldUtf8(name, &want) ? opendir(folder.c_str()) : nullptr;
  if (!dir) return name;
  std::string best;
  while (struct dirent* e = readdir(dir)) {
    std::string entry = e->d_name;
    if (NameFoldUtf8(entry, &have) && have == want && (best.empty() || entry < best)) best = entry;
  }
  closedir(dir);
  return best.empty() ? name : best;
}

// The host path with every link resolved; empty when it cannot be (a link to nothing).
std::string Resolved(const std::string& host) {
  char* r = realpath(host.c_str(), nullptr);
  if (!r) return {};
  std::string path = r;
  std::free(r);
  return path;
}

bool Within(const std::string& path, const std::string& root) {
  if (path.compare(0, root.size(), root) != 0) return false;
  return path.size() == root.size() || root == "/" || path[root.size()] == '/';
}

// The length of the path as "X:\A\B" without the NUL.
size_t JoinedLength(const PathParts& p) {
  size_t n = 3;
  for (const std::string& part : p.parts) n += part.size() + 1;
  return p.parts.empty() ? n : n - 1;
}

bool ParseRelative(const char* sjis, bool wildcards, PathParts* out) {
  if (!sjis) return false;
  std::string_view s = sjis;
  if (s.empty() || s.size() >= kPlatPathSize) return false;
  if (s.size() >= 2 && UpperLetter(s[0]) && s[1] == ':') {
    if (s.size() == 2 || IsSeparator(s[2])) return ParseAbsolute(s, wildcards, out);
    // "C:NAME": from the current folder when it is on that drive, else from the drive's root.
    char current[kPlatPathSize];
    PlatGetCurrentFolder(current, sizeof current);
    if (!ParseAbsolute(current, false, out) || out->drive != UpperLetter(s[0])) {
      out->drive = UpperLetter(s[0]);
      out->parts.clear();
    }
    return SplitInto(s.substr(2), wildcards, out);
  }
  if (s.size() >= 2 && IsSeparator(s[0]) && IsSeparator(s[1])) return false;  // network names
  char current[kPlatPathSize];
  PlatGetCurrentFolder(current, sizeof current);
  if (!ParseAbsolute(current, false, out)) return false;
  if (IsSeparator(s[0])) out->parts.clear();  // "\NAME": the current drive's root
  return SplitInto(s, wildcards, out);
}

}  // namespace

bool PathParse(const char* sjis, bool wildcards, PathParts* out) {
  // A relative path must fit once it is joined to the current folder, as Windows checks it.
  return ParseRelative(sjis, wildcards, out) && JoinedLength(*out) < kPlatPathSize;
}

bool PathMap(const PathParts& path, PathHost* out) {
  size_t depth;  // the components of the mount's own folder
  {
    std::lock_guard lock(gMountLock);
    const Mount* best = nullptr;
    for (const Mount& m : gMounts) {
      if (PrefixMatches(m.folder, path) &&
          (!best || m.folder.parts.size() > best->folder.parts.size()))
        best = &m;
    }
    if (!best) return false;
    out->host = best->host;
    depth = best->folder.parts.size();
    out->readOnly = best->type == PlatDriveType::CdRom;
  }
  out->root = out->host;
  out->atMountRoot = path.parts.size() == depth;
  out->atDriveRoot = path.parts.empty();
  for (size_t i = depth; i < path.parts.size(); ++i) {
    std::string name;
    if (!TextSjisToUtf8(path.parts[i], &name) || name.empty()) return false;
    bool plain;
    out->host += "/" + FindEntry(out->host, name, &plain);
    // Opening, creating and making folders follow links: one leading out of the mount (or to
    // nothing, where a write would create its target) refuses the whole path.
    if (!plain && !PathLinkInside(out->host, out->root)) return false;
  }
  return true;
}

bool PathLinkInside(const std::string& host, const std::string& root) {
  struct stat st;
  if (lstat(host.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
  const std::string target = Resolved(host), inside = Resolved(root);
  return !target.empty() && !inside.empty() && Within(target, inside);
}

bool PathToHost(const char* sjis, PathHost* out) {
  PathParts parts;
  return PathParse(sjis, false, &parts) && PathMap(parts, out);
}

bool PlatMount(const char* folder, const char* hostFolder, PlatDriveType type,
               PlatMountFault* fault) {
  const auto refuse = [fault](PlatMountFault why) {
    if (fault) *fault = why;
    return false;
  };
  PathParts parts;
  if (!folder || !hostFolder || std::strlen(folder) >= kPlatPathSize ||
      !ParseAbsolute(folder, false, &parts))
    return refuse(PlatMountFault::BadFolder);
  struct stat st;
  if (stat(hostFolder, &st) != 0 || !S_ISDIR(st.st_mode))
    return refuse(PlatMountFault::NoHostFolder);
  // Kept as an absolute path, so every host path made from the mount names the same file
  // whatever folder a program started from it works in (an editor started in its own folder).
  std::error_code ec;
  std::string host = std::filesystem::absolute(hostFolder, ec).lexically_normal().string();
  if (ec) return refuse(PlatMountFault::NoHostFolder);
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  std::lock_guard lock(gMountLock);
  // A second mount of the same folder would never be used: the first one always matches.
  for (const Mount& m : gMounts) {
    if (m.folder.parts.size() == parts.parts.size() && PrefixMatches(m.folder, parts))
      return refuse(PlatMountFault::Taken);
  }
  if (gMounts.size() >= static_cast<size_t>(kPlatMountMax))
    return refuse(PlatMountFault::TableFull);
  gMounts.push_back({std::move(parts), std::move(host), type});
  if (fault) *fault = PlatMountFault::None;
  return true;
}

void PlatUnmountAll() {
  std::lock_guard lock(gMountLock);
  gMounts.clear();
}

PlatDriveType PlatDriveGetType(char letter) {
  char drive = UpperLetter(letter);
  std::lock_guard lock(gMountLock);
  for (const Mount& m : gMounts) {
    if (m.folder.drive == drive) return m.type;
  }
  return PlatDriveType::None;
}
