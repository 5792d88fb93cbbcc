// The tools' input and output files: the bytes read or written whole, or one line on the error
// stream saying which file and the system's reason ("picconv: cannot write out.g00 (Permission
// denied)", "sceneasm: a.sasm does not exist").
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Writes the bytes to the file at path; false, with the line said, when any step fails (the file
// cannot be made, a write falls short, or the close reports a late error such as a full disk).
inline bool ToolWriteFile(const char* tool, const char* path, const std::vector<uint8_t>& bytes) {
  errno = 0;
  std::FILE* f = std::fopen(path, "wb");
  bool ok = f != nullptr;
  if (ok && !bytes.empty()) ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok) {
    const int why = errno ? errno : EIO;
    std::fprintf(stderr, "%s: cannot write %s (%s)\n", tool, path, std::strerror(why));
  }
  return ok;
}

// The whole file at path as text; false, with the line said, when it does not exist or cannot be
// read (a folder reads as "Is a directory").
inline bool ToolReadFile(const char* tool, const char* path, std::string* text) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) {
    if (errno == ENOENT)
      std::fprintf(stderr, "%s: %s does not exist\n", tool, path);
    else
      std::fprintf(stderr, "%s: %s cannot be read (%s)\n", tool, path, std::strerror(errno));
    return false;
  }
  text->clear();
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text->append(buf, n);
  const int readError = std::ferror(f) ? errno : 0;
  std::fclose(f);
  if (readError == 0) return true;
  std::fprintf(stderr, "%s: %s cannot be read (%s)\n", tool, path, std::strerror(readError));
  return false;
}
