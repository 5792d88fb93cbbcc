// Other programs: starting one as a process of its own (the debugger's external editor).
//
// A program is started with its arguments as a vector, never through a shell: no text is
// parsed, split, quoted or expanded on the way, so a blank, a quote or a ";" in a path or an
// argument reaches the program as it stands.
#pragma once

#include <cstdint>

// The host's own name of a path, in Shift-JIS: a path in the game's namespace (plat_file.h)
// becomes the host path of the mounted folder that holds it; a host path (starting with "/")
// stays as it is. False when the path names nothing mounted or does not fit in size bytes.
bool PlatPathHostName(const char* sjis, char* out, int32_t size);

// The target of a symbolic link, the host's kind of shortcut, followed to its end: the host path
// (Shift-JIS) of what the path names. False for a path that is no link or names nothing.
bool PlatPathLinkTarget(const char* sjis, char* out, int32_t size);

// Starts `program` (a path as PlatPathHostName takes it) with the arguments (Shift-JIS, each one
// argument of its own) in the working folder `folder` (null: the current one) and returns at
// once, not waiting for it; the finished process is reaped. False, with one line on the error
// stream, when the program or the folder cannot be found or the process cannot be made.
bool PlatProcessStart(const char* program, const char* const* args, int32_t count,
                      const char* folder);
