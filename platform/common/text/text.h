// The conversions of plat_text.h on standard strings, for the platform's own use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Strict: false when a character has no form in the other encoding (out is then unspecified).
bool TextSjisToUtf8(std::string_view sjis, std::string* out);
bool TextUtf8ToSjis(std::string_view utf8, std::string* out);
// Display: characters with no form become "?".
std::string TextSjisToUtf8Lossy(std::string_view sjis);
std::string TextUtf8ToSjisLossy(std::string_view utf8);

// True for a Shift-JIS lead byte (0x81-0x9F, 0xE0-0xFC).
inline bool TextIsLead(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
// True when code is one Shift-JIS character: a byte that is no lead byte, or a lead byte << 8 with
// its trail byte, that the table maps (a lead byte alone, or with a NUL, is none).
bool TextIsCharacter(int32_t code);
// The length of the longest prefix of at most limit bytes that ends on a whole character.
size_t TextWholePrefix(std::string_view sjis, size_t limit);
// Copies that prefix of sjis which fits size bytes with the NUL; returns its length (0 and
// nothing written when size is 0).
size_t TextCopyWhole(std::string_view sjis, char* out, size_t size);
