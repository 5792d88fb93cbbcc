// Letter case in file names as Windows ignores it: ASCII letters and the full-width Latin, Greek
// and Cyrillic letters of CP932 compare equal to their capitals.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The characters of a Shift-JIS text (one byte, or lead << 8 | trail), letters folded to capitals.
std::vector<uint32_t> NameFoldSjis(std::string_view sjis);
// The code points of a UTF-8 text, letters folded the same way; false for broken UTF-8.
bool NameFoldUtf8(std::string_view utf8, std::vector<uint32_t>* out);

bool NameSameSjis(std::string_view a, std::string_view b);
