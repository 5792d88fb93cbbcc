// The tools' command lines: the usage asked for with --help (or -h) goes to the output stream
// and the tool ends with 0; a command line a tool cannot take gets the usage on the error stream
// and 2.
#pragma once

#include <cstdio>
#include <cstring>

// True when the only argument asks for help; the usage is then printed on the output stream.
inline bool ToolHelpAsked(int argc, char** argv, const char* usage) {
  if (argc != 2 || (std::strcmp(argv[1], "--help") != 0 && std::strcmp(argv[1], "-h") != 0))
    return false;
  std::fputs(usage, stdout);
  return true;
}

// The usage on the error stream, for a command line the tool cannot take; returns 2.
inline int ToolUsageError(const char* usage) {
  std::fputs(usage, stderr);
  return 2;
}
