// Starting other programs with posix_spawn: an argument vector, never a shell.
#include "platform/plat_process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/common/files/path_map.h"
#include "platform/common/text/text.h"

extern char** environ;

namespace {

// A host path written by the game may have backslashes where the host wants slashes (the game
// joins "%s\%s"); a trail byte 0x5C of a two-byte character is no separator.
std::string HostSlashes(std::string_view sjis) {
  std::string out(sjis);
  for (size_t i = 0; i < out.size(); ++i) {
    if (TextIsLead(static_cast<unsigned char>(out[i]))) {
      ++i;
      continue;
    }
    if (out[i] == '\\') out[i] = '/';
  }
  return out;
}

// The host path in UTF-8; false when it cannot be named.
bool HostUtf8(const char* sjis, std::string* out) {
  if (!sjis || !*sjis) return false;
  if (sjis[0] == '/') return TextSjisToUtf8(HostSlashes(sjis), out);
  PathHost host;
  if (!PathToHost(sjis, &host)) return false;
  *out = host.host;
  return true;
}

}  // namespace

bool PlatPathHostName(const char* sjis, char* out, int32_t size) {
  std::string utf8, back;
  if (!out || size <= 0 || !HostUtf8(sjis, &utf8) || !TextUtf8ToSjis(utf8, &back) ||
      back.size() + 1 > static_cast<size_t>(size)) {
    if (out && size > 0) *out = 0;
    return false;
  }
  std::memcpy(out, back.c_str(), back.size() + 1);
  return true;
}

bool PlatPathLinkTarget(const char* sjis, char* out, int32_t size) {
  std::string utf8, back;
  struct stat st;
  if (!out || size <= 0 || !HostUtf8(sjis, &utf8) || lstat(utf8.c_str(), &st) != 0 ||
      !S_ISLNK(st.st_mode))
    return false;
  char* target = realpath(utf8.c_str(), nullptr);
  bool ok = target && TextUtf8ToSjis(target, &back) && back.size() + 1 <= static_cast<size_t>(size);
  std::free(target);
  if (ok) std::memcpy(out, back.c_str(), back.size() + 1);
  return ok;
}

bool PlatProcessStart(const char* program, const char* const* args, int32_t count,
                      const char* folder) {
  std::string path, where;
  if (!HostUtf8(program, &path)) {
    std::fprintf(stderr, "marrowline: cannot start %s: no such program\n",
                 TextSjisToUtf8Lossy(program ? program : "").c_str());
    return false;
  }
  if (folder && !HostUtf8(folder, &where)) {
    std::fprintf(stderr, "marrowline: cannot start %s: no folder %s\n", path.c_str(),
                 TextSjisToUtf8Lossy(folder).c_str());
    return false;
  }
  std::vector<std::string> words{path};
  for (int32_t i = 0; i < count; ++i) {
    std::string w;
    if (!TextSjisToUtf8(args[i] ? args[i] : "", &w)) w = TextSjisToUtf8Lossy(args[i]);
    words.push_back(std::move(w));
  }
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!where.empty()) posix_spawn_file_actions_addchdir_np(&actions, where.c_str());
  pid_t pid = 0;
  int err = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    std::fprintf(stderr, "marrowline: cannot start %s: %s\n", path.c_str(), std::strerror(err));
    return false;
  }
  // Nobody waits for the program; a thread of its own collects its end.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}
