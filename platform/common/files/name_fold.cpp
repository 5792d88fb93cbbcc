/*
 * Turns names into lists of numbers, one per character, in which small letters have become
 * capitals, so that comparing two lists compares names without regard to case. Shift-JIS text
 * folds to Shift-JIS codes and UTF-8 text to code points, so only lists from the same encoding can
 * be compared. No state is kept between calls.
 */
#include "platform/common/files/name_fold.h"

#include "platform/common/text/text.h"

namespace {

uint32_t FoldSjisChar(uint32_t c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if (c >= 0x8281 && c <= 0x829A) return c - 0x8281 + 0x8260;  // ａ-ｚ
  if (c >= 0x83BF && c <= 0x83D6) return c - 0x83BF + 0x839F;  // α-ω
  // The small letters skip 0x847F but the capitals have no gap, hence two ranges: 0x847E folds to
  // 0x844E and 0x8480 to 0x844F.
  if (c >= 0x8470 && c <= 0x847E) return c - 0x8470 + 0x8440;  // а-н (0x847F is unused)
  if (c >= 0x8480 && c <= 0x8491) return c - 0x8480 + 0x844F;  // о-я
  return c;
}

uint32_t FoldCodepoint(uint32_t c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
  if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;                 // full-width a-z
  if (c >= 0x03B1 && c <= 0x03C9 && c != 0x03C2) return c - 0x20;  // Greek, final sigma apart
  if (c >= 0x0430 && c <= 0x044F) return c - 0x20;                 // Cyrillic а-я
  if (c >= 0x0450 && c <= 0x045F) return c - 0x50;                 // Cyrillic ѐ-џ (ё among them)
  return c;
}

}  // namespace

std::vector<uint32_t> NameFoldSjis(std::string_view s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // A lead byte at the very end has no trail and is kept as a character of its own.
    if (TextIsLead(c) && i + 1 < s.size()) {
      out.push_back(FoldSjisChar(uint32_t{c} << 8 | static_cast<unsigned char>(s[i + 1])));
      ++i;
    } else {
      out.push_back(FoldSjisChar(c));
    }
  }
  return out;
}

bool NameFoldUtf8(std::string_view s, std::vector<uint32_t>* out) {
  out->clear();
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80           ? 1
                 : (c >> 5) == 0x6  ? 2
                 : (c >> 4) == 0xE  ? 3
                 : (c >> 3) == 0x1E ? 4
                                    : 0;
    if (len == 0 || i + len > s.size()) return false;
    // The shift leaves just the payload bits of the first byte: 0x1F for two bytes, 0x0F for
    // three, 0x07 for four.
    uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
      unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = cp << 6 | (t & 0x3F);
    }
    out->push_back(FoldCodepoint(cp));
    i += len;
  }
  return true;
}

bool NameSameSjis(std::string_view a, std::string_view b) {
  return NameFoldSjis(a) == NameFoldSjis(b);
}
