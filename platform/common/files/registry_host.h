// What the headless runner or a test sets in the registry. Game code does not use this.
#pragma once

#include <cstdint>

// Forgets every key.
void PlatRegClear();
// Adds the keys and values of a registry text (format in plat_registry.h); false on the first
// bad line (its number in *badLine; 0 when the text is not UTF-8 with a Shift-JIS form).
bool PlatRegLoadText(const char* utf8, int32_t* badLine);
// The same from a host file; false with *badLine 0 when the file cannot be read.
bool PlatRegLoadFile(const char* hostPath, int32_t* badLine);
// The store as registry text (the form the desktop keeps on disk).
bool PlatRegSaveFile(const char* hostPath);
