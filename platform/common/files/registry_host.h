// What the headless runner or a test sets in the registry. Game code does not use this.
#pragma once

#include <cstdint>

// Forgets every key.
void PlatRegClear();
// Forgets every key and makes the store follow a host file as the desktop follows the user's
// (read on first use, written after every change; null: no file). A file with lines that cannot
// be read is moved to "<file>.damaged" before the store first writes over it.
void PlatRegFollowFile(const char* hostPath);
// Adds the keys and values of every line of a registry text that can be read (format in
// plat_registry.h); false when a line cannot be (the first one's number in *badLine).
bool PlatRegLoadText(const char* utf8, int32_t* badLine);
// The same from a host file; false with *badLine 0 when the file cannot be read.
bool PlatRegLoadFile(const char* hostPath, int32_t* badLine);
// The store as registry text (the form the desktop keeps on disk).
bool PlatRegSaveFile(const char* hostPath);
