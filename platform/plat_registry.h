// The per-user registry: keys (Shift-JIS paths such as "Software\ZYV\PRODUCT", compared without
// regard to letter case) holding named values, each a type and raw bytes. Desktop: a file in the
// user's configuration folder ($XDG_CONFIG_HOME or ~/.config, "marrowline/registry"), read on
// first use and written after every change, created only by the first write. Headless: held in
// memory, empty until the runner or a test seeds it (common/registry_host.h).
//
// File format (UTF-8 on the host, Shift-JIS to the game), one item a line, "#" starts a comment:
//   [Software\ZYV\PRODUCT]        a key (created even when no value follows)
//   SAV_FOLDER="C:\GAME"          a text value: everything between the first and the last quote
//   DAT_EXIST=dword:1             a 32-bit number (decimal or 0x hex)
//   NAME=raw:1:41420043           any type and bytes in hex (what the two forms above cannot carry)
//   =4e3d31=...  [=4b]            a name or key path in hex after "=" (one with "=", a line end,
//                                 edge blanks or bytes with no UTF-8 form)
// What is written reads back byte for byte.
#pragma once

#include <cstdint>

enum class PlatRegType : int32_t { None = 0, Text = 1, Dword = 4 };

constexpr int32_t kPlatRegNameSize = 260;    // bytes of a key path or value name with the NUL
constexpr int32_t kPlatRegValueMax = 65536;  // bytes of one value's data

bool PlatRegKeyExists(const char* key);
// Creates the key when needed and stores the value (a Text value's bytes include its NUL);
// false for an empty key, a null or over-long name, or data over kPlatRegValueMax.
bool PlatRegSetValue(const char* key, const char* name, PlatRegType type, const void* data,
                     int32_t size);
// Copies at most size bytes of the value's data into out and gives its type; returns the bytes
// copied, or -1 when the key or the value is missing.
int32_t PlatRegGetValue(const char* key, const char* name, void* out, int32_t size,
                        PlatRegType* type);
