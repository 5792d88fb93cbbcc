// The registry store shared by both backends: keys and values in memory, the registry text that
// seeds it (headless) or keeps it on disk (desktop).
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/common/files/registry_host.h"
#include "platform/common/text/text.h"
#include "platform/plat_registry.h"
#include "platform/plat_sys.h"

namespace {

struct RegValue {
  std::string name;  // as first written
  PlatRegType type = PlatRegType::None;
  std::string data;
};

struct RegKey {
  std::string path;                        // as first written
  std::map<std::string, RegValue> values;  // by folded name
};

std::mutex gRegLock;
std::map<std::string, RegKey> gKeys;  // by folded path
// The file the store follows (read on first use, written after every change): the desktop's
// own, or one a test names. A file that did not load whole is moved aside before the first write,
// so what could not be read is never lost.
bool gFollowChosen = false;
std::string gFollowPath;  // empty: the store follows no file
bool gFollowLoaded = false;
bool gFollowWhole = true;

// ASCII letters upper-cased; the trail byte of a two-byte character is left alone.
std::string Fold(std::string_view s) {
  std::string out(s);
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (TextIsLead(c)) {
      ++i;
    } else if (c >= 'a' && c <= 'z') {
      out[i] = static_cast<char>(c - 'a' + 'A');
    }
  }
  return out;
}

bool NameFits(const char* s) { return s && std::strlen(s) < static_cast<size_t>(kPlatRegNameSize); }

std::string DesktopFile() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string dir;
  if (xdg && *xdg) {
    dir = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    dir = std::string(home) + "/.config";
  }
  return dir + "/marrowline/registry";
}

std::string Hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 15]);
  }
  return out;
}

bool Unhex(std::string_view hex, std::string* out) {
  if (hex.size() % 2 != 0) return false;
  out->clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    uint8_t byte = 0;
    auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, byte, 16);
    if (ec != std::errc() || end != hex.data() + i + 2) return false;
    out->push_back(static_cast<char>(byte));
  }
  return true;
}

// Shift-JIS text that the plain line form carries unchanged: it converts to UTF-8 and back to the
// same bytes and holds no line end or NUL.
bool PlainText(std::string_view sjis, std::string* utf8) {
  if (sjis.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) return false;
  std::string back;
  return TextSjisToUtf8(sjis, utf8) && TextUtf8ToSjis(*utf8, &back) && back == sjis;
}

// A key path or value name written as it is; any other is written "=" and its bytes in hex (a
// form no plain line takes, since a plain name is never empty and never starts with "=").
bool PlainName(std::string_view sjis, std::string* utf8) {
  if (sjis.empty() || sjis.find('=') != std::string_view::npos) return false;
  const char first = sjis.front(), last = sjis.back();
  if (first == '#' || first == '[' || first == ' ' || first == '\t' || last == ' ' ||
      last == '\t' || last == ']')
    return false;
  return PlainText(sjis, utf8);
}

std::string NameForm(std::string_view sjis) {
  std::string utf8;
  return PlainName(sjis, &utf8) ? utf8 : "=" + Hex(sjis);
}

// A name as read: "=" and hex bytes, or UTF-8 text.
bool ReadName(std::string_view form, std::string* sjis) {
  if (!form.empty() && form.front() == '=') return Unhex(form.substr(1), sjis) && !sjis->empty();
  return TextUtf8ToSjis(form, sjis);
}

bool ParseLine(std::string_view line, std::string* currentKey) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
    line.remove_suffix(1);
  size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return true;
  line.remove_prefix(start);
  if (line[0] == '#') return true;
  if (line[0] == '[') {
    // Values after a key line that cannot be read belong to no key.
    currentKey->clear();
    if (line.back() != ']' || line.size() < 3) return false;
    std::string sjis;
    if (!ReadName(line.substr(1, line.size() - 2), &sjis) ||
        sjis.size() >= static_cast<size_t>(kPlatRegNameSize))
      return false;
    *currentKey = sjis;
    RegKey& key = gKeys[Fold(sjis)];
    if (key.path.empty()) key.path = sjis;
    return true;
  }
  size_t eq = line.find('=', line[0] == '=' ? 1 : 0);
  if (currentKey->empty() || eq == std::string_view::npos || eq == 0) return false;
  std::string name;
  if (!ReadName(line.substr(0, eq), &name) || name.size() >= static_cast<size_t>(kPlatRegNameSize))
    return false;
  std::string_view value = line.substr(eq + 1);
  RegValue v;
  v.name = name;
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    if (!TextUtf8ToSjis(value.substr(1, value.size() - 2), &v.data)) return false;
    v.data.push_back('\0');
    v.type = PlatRegType::Text;
  } else if (value.substr(0, 6) == "dword:") {
    std::string_view digits = value.substr(6);
    int base = 10;
    if (digits.substr(0, 2) == "0x" || digits.substr(0, 2) == "0X") {
      digits.remove_prefix(2);
      base = 16;
    }
    uint32_t n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n, base);
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) return false;
    unsigned char bytes[4] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                              static_cast<unsigned char>(n >> 16),
                              static_cast<unsigned char>(n >> 24)};
    v.data.assign(reinterpret_cast<char*>(bytes), 4);
    v.type = PlatRegType::Dword;
  } else if (value.substr(0, 4) == "raw:") {
    // raw:TYPE:HEX, any type and bytes.
    std::string_view rest = value.substr(4);
    size_t colon = rest.find(':');
    int32_t type = 0;
    if (colon == std::string_view::npos) return false;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + colon, type);
    if (ec != std::errc() || end != rest.data() + colon || !Unhex(rest.substr(colon + 1), &v.data))
      return false;
    v.type = static_cast<PlatRegType>(type);
  } else {
    return false;
  }
  if (v.data.size() > static_cast<size_t>(kPlatRegValueMax)) return false;
  gKeys[Fold(*currentKey)].values[Fold(name)] = v;
  return true;
}

// Every line that can be read is taken; false when one could not be (the first in *badLine).
bool LoadTextLocked(const char* utf8, int32_t* badLine) {
  std::string key;
  std::istringstream in(utf8 ? utf8 : "");
  std::string line;
  int32_t number = 0;
  bool whole = true;
  while (std::getline(in, line)) {
    ++number;
    if (!ParseLine(line, &key) && whole) {
      whole = false;
      if (badLine) *badLine = number;
    }
  }
  return whole;
}

// The value's form on its line: a number, quoted text (its bytes with one NUL at the end), or
// raw bytes for anything the two cannot carry exactly.
std::string ValueForm(const RegValue& v) {
  if (v.type == PlatRegType::Dword && v.data.size() == 4) {
    uint32_t n = 0;
    for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(v.data[i]);
    return "dword:" + std::to_string(n);
  }
  std::string utf8;
  if (v.type == PlatRegType::Text && !v.data.empty() && v.data.back() == '\0' &&
      PlainText(std::string_view(v.data).substr(0, v.data.size() - 1), &utf8))
    return "\"" + utf8 + "\"";
  return "raw:" + std::to_string(static_cast<int32_t>(v.type)) + ":" + Hex(v.data);
}

std::string SaveTextLocked() {
  std::string out = "# marrowline registry\n";
  for (const auto& [folded, key] : gKeys) {
    out += "[" + NameForm(key.path) + "]\n";
    for (const auto& [fname, v] : key.values) out += NameForm(v.name) + "=" + ValueForm(v) + "\n";
  }
  return out;
}

bool WriteHostFile(const std::string& path, const std::string& text) {
  std::string temp = path + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    const int reason = errno;  // kept through the clean-up, for the caller's line
    std::remove(temp.c_str());
    errno = reason;
    return false;
  }
  return true;
}

// The desktop follows the user's file unless a file was named first.
const std::string& FollowedLocked() {
  if (!gFollowChosen) {
    gFollowChosen = true;
    if (PlatBackendInUse() == PlatBackend::Desktop) gFollowPath = DesktopFile();
  }
  return gFollowPath;
}

void DesktopLoadLocked() {
  const std::string& path = FollowedLocked();
  if (path.empty() || gFollowLoaded) return;
  gFollowLoaded = true;
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  int32_t bad = 0;
  gFollowWhole = LoadTextLocked(text.str().c_str(), &bad);
  if (!gFollowWhole)
    std::fprintf(stderr,
                 "marrowline: %s:%d: not a registry line; the file is kept as %s.damaged when the "
                 "registry is next written\n",
                 path.c_str(), bad, path.c_str());
}

void DesktopSaveLocked() {
  const std::string& path = FollowedLocked();
  if (path.empty()) return;
  std::string dir = path.substr(0, path.find_last_of('/'));
  std::string parent = dir.substr(0, dir.find_last_of('/'));
  mkdir(parent.c_str(), 0700);
  mkdir(dir.c_str(), 0700);
  if (!gFollowWhole) {
    const std::string kept = path + ".damaged";
    if (std::rename(path.c_str(), kept.c_str()) != 0) {
      std::fprintf(stderr, "marrowline: cannot keep the damaged registry file %s as %s (%s)\n",
                   path.c_str(), kept.c_str(), std::strerror(errno));
      return;
    }
    gFollowWhole = true;
  }
  if (!WriteHostFile(path, SaveTextLocked()))
    std::fprintf(stderr, "marrowline: cannot write the registry file %s (%s)\n", path.c_str(),
                 std::strerror(errno));
}

}  // namespace

bool PlatRegKeyExists(const char* key) {
  if (!key || !*key) return false;
  std::lock_guard lock(gRegLock);
  DesktopLoadLocked();
  return gKeys.count(Fold(key)) > 0;
}

bool PlatRegSetValue(const char* key, const char* name, PlatRegType type, const void* data,
                     int32_t size) {
  if (!key || !*key || !NameFits(key) || !NameFits(name) || size < 0 || size > kPlatRegValueMax ||
      (size > 0 && !data))
    return false;
  std::lock_guard lock(gRegLock);
  DesktopLoadLocked();
  RegKey& k = gKeys[Fold(key)];
  if (k.path.empty()) k.path = key;
  RegValue& v = k.values[Fold(name)];
  if (v.name.empty()) v.name = name;
  v.type = type;
  v.data.assign(static_cast<const char*>(data), static_cast<size_t>(size));
  DesktopSaveLocked();
  return true;
}

int32_t PlatRegGetValue(const char* key, const char* name, void* out, int32_t size,
                        PlatRegType* type) {
  if (!key || !*key || !name) return -1;
  std::lock_guard lock(gRegLock);
  DesktopLoadLocked();
  auto k = gKeys.find(Fold(key));
  if (k == gKeys.end()) return -1;
  auto v = k->second.values.find(Fold(name));
  if (v == k->second.values.end()) return -1;
  if (type) *type = v->second.type;
  int32_t n = static_cast<int32_t>(v->second.data.size());
  if (n > size) n = size < 0 ? 0 : size;
  if (n > 0) std::memcpy(out, v->second.data.data(), static_cast<size_t>(n));
  return n;
}

void PlatRegClear() {
  std::lock_guard lock(gRegLock);
  gKeys.clear();
}

void PlatRegFollowFile(const char* hostPath) {
  std::lock_guard lock(gRegLock);
  gKeys.clear();
  gFollowChosen = true;
  gFollowPath = hostPath ? hostPath : "";
  gFollowLoaded = false;
  gFollowWhole = true;
}

bool PlatRegLoadText(const char* utf8, int32_t* badLine) {
  if (badLine) *badLine = 0;
  std::lock_guard lock(gRegLock);
  return LoadTextLocked(utf8, badLine);
}

bool PlatRegLoadFile(const char* hostPath, int32_t* badLine) {
  if (badLine) *badLine = 0;
  std::ifstream in(hostPath ? hostPath : "", std::ios::binary);
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  return PlatRegLoadText(text.str().c_str(), badLine);
}

bool PlatRegSaveFile(const char* hostPath) {
  std::lock_guard lock(gRegLock);
  return WriteHostFile(hostPath ? hostPath : "", SaveTextLocked());
}
