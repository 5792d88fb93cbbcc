// Shift-JIS text functions. No function reads past a text's terminating NUL: a lead byte directly
// before the NUL counts as a one-byte character.
#include "core/services/sjis.h"

#include <algorithm>
#include <cstring>

namespace {

using u8 = uint8_t;

// The unsigned cast matters: where char is signed, bytes from 0x80 up would be negative and fail
// range tests such as b >= 0xA1.
u8 At(const char* p, int32_t i) { return static_cast<u8>(p[i]); }

// Bytes of the character at p: 2 for a lead byte with a second byte, else 1 (0 at the NUL).
int32_t CharLen(const char* p) {
  // Returning 0 at the NUL is what ends the loops that step through a text by CharLen. It also
  // makes reading p[1] below valid, since the text goes on at least to its NUL.
  if (p[0] == 0) return 0;
  return StrIsLead(At(p, 0)) && p[1] != 0 ? 2 : 1;
}

// Half-width symbols and their full-width forms, in the same order.
constexpr char kSymbolsHalf[] = " ~_+-*/%#@$:;.\"!?<>[]{}'\\";
// An index found in kSymbolsHalf is used here unchanged, and the reverse, so both lists must keep
// the same length and order. The blank must stay at index 0, because ToHalf starts its search at
// 1.
constexpr uint16_t kSymbolsFull[25] = {
    // 　～＿＋－＊／％＃＠＄：；．”！？＜＞【】｛｝’￥
    0x8140, 0x8160, 0x8151, 0x817B, 0x817C, 0x8196, 0x815E, 0x8193, 0x8194,
    0x8197, 0x8190, 0x8146, 0x8147, 0x8144, 0x8168, 0x8149, 0x8148, 0x8183,
    0x8184, 0x8179, 0x817A, 0x816F, 0x8170, 0x8166, 0x818F};

// Full-width forms of the half-width kana 0xA1..0xDF:
// 。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜
constexpr uint16_t kKanaFull[63] = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348,
    0x8383, 0x8385, 0x8387, 0x8362, 0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A,
    0x834C, 0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360,
    0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C, 0x836D, 0x836E, 0x8371, 0x8374,
    0x8377, 0x837A, 0x837D, 0x837E, 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389,
    0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B};

// Half-width forms of the full-width punctuation 　。「」、・ー゛゜.
constexpr uint16_t kPunctFull[9] = {0x8140, 0x8142, 0x8175, 0x8176, 0x8141,
                                    0x8145, 0x815B, 0x814A, 0x814B};
constexpr u8 kPunctHalf[9] = {0x20, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xB0, 0xDE, 0xDF};

// Half-width forms of the katakana 0x8340..0x8396: the kana byte, then 0xDE (voiced), 0xDF
// (semi-voiced) or 0; 0 for characters that have none (ヮ ヰ ヱ ヵ ヶ and the gap at 0x837F).
constexpr uint16_t kKatakanaHalf[87] = {
    0xA700, 0xB100, 0xA800, 0xB200, 0xA900, 0xB300, 0xAA00, 0xB400, 0xAB00, 0xB500, 0xB600,
    0xB6DE, 0xB700, 0xB7DE, 0xB800, 0xB8DE, 0xB900, 0xB9DE, 0xBA00, 0xBADE, 0xBB00, 0xBBDE,
    0xBC00, 0xBCDE, 0xBD00, 0xBDDE, 0xBE00, 0xBEDE, 0xBF00, 0xBFDE, 0xC000, 0xC0DE, 0xC100,
    0xC1DE, 0xAF00, 0xC200, 0xC2DE, 0xC300, 0xC3DE, 0xC400, 0xC4DE, 0xC500, 0xC600, 0xC700,
    0xC800, 0xC900, 0xCA00, 0xCADE, 0xCADF, 0xCB00, 0xCBDE, 0xCBDF, 0xCC00, 0xCCDE, 0xCCDF,
    0xCD00, 0xCDDE, 0xCDDF, 0xCE00, 0xCEDE, 0xCEDF, 0xCF00, 0xD000, 0x0000, 0xD100, 0xD200,
    0xD300, 0xAC00, 0xD400, 0xAD00, 0xD500, 0xAE00, 0xD600, 0xD700, 0xD800, 0xD900, 0xDA00,
    0xDB00, 0x0000, 0xDC00, 0x0000, 0x0000, 0xA600, 0xDD00, 0xB3DE, 0x0000, 0x0000};

// Characters that may not begin a line:
// 、。，．・：；？！ー～…‥’”）］｝〉》」』】ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ〟
constexpr uint16_t kKinsokuFull[46] = {
    0x8141, 0x8142, 0x8143, 0x8144, 0x8145, 0x8146, 0x8147, 0x8148, 0x8149, 0x815B, 0x8160, 0x8163,
    0x8164, 0x8166, 0x8168, 0x816A, 0x816E, 0x8170, 0x8172, 0x8174, 0x8176, 0x8178, 0x817A, 0x829F,
    0x82A1, 0x82A3, 0x82A5, 0x82A7, 0x82C1, 0x82E1, 0x82E3, 0x82E5, 0x82EC, 0x8340, 0x8342, 0x8344,
    0x8346, 0x8348, 0x8362, 0x8383, 0x8385, 0x8387, 0x838E, 0x8395, 0x8396, 0x8781};
constexpr char kKinsokuHalf[] =
    "!\")',.:;>?]}\xA1\xA3\xA4\xA5\xA7\xA8\xA9\xAA\xAB\xAC\xAD\xAE\xAF\xB0\xDE\xDF";

// One converted character: up to two output bytes and the source bytes it consumed.
struct Converted {
  u8 bytes[2];
  int32_t length;
  // Must be above 0 for a character other than the NUL, or the loops of ConvertAlloc would not
  // advance.
  int32_t consumed;
};

// Passes the character at p through unchanged, for those that have no other form. At the NUL both
// lengths are 0.
Converted Copied(const char* p) {
  int32_t n = CharLen(p);
  return Converted{{At(p, 0), n == 2 ? At(p, 1) : u8{0}}, n, n};
}

Converted Pair(uint16_t code, int32_t consumed) {
  return Converted{{static_cast<u8>(code >> 8), static_cast<u8>(code & 0xFF)}, 2, consumed};
}

// Kana are handled together with a following voicing mark, so two source bytes can become one
// character. A two-byte character matches none of the ranges and is copied as it stands.
Converted ToFull(const char* p) {
  u8 b = At(p, 0);
  if (b >= 'a' && b <= 'z') return Pair(static_cast<uint16_t>(0x8281 + (b - 'a')), 1);
  if (b >= 'A' && b <= 'Z') return Pair(static_cast<uint16_t>(0x8260 + (b - 'A')), 1);
  if (b >= '0' && b <= '9') return Pair(static_cast<uint16_t>(0x824F + (b - '0')), 1);
  if (b >= 0xA1 && b <= 0xDF) {
    // Reading one byte ahead is allowed because b is not the NUL; at the end of the text next is 0
    // and matches no mark.
    u8 next = At(p, 1);
    // This pair needs its own case: the table gives 0x8345 for 0xB3, and the code after that is
    // another kana, not the voiced form.
    if (next == 0xDE && b == 0xB3) return Pair(0x8394, 2);  // ｳﾞ -> ヴ
    // In this range the voiced form directly follows the plain one: 0xB6 0xDE gives 0x834A + 1 =
    // 0x834B.
    if (next == 0xDE && b >= 0xB6 && b <= 0xC4)
      return Pair(static_cast<uint16_t>(kKanaFull[b - 0xA1] + 1), 2);
    // These five have both a voiced and a semi-voiced form after the plain one: 0xCA is 0x836E,
    // with 0xDE it becomes 0x836F and with 0xDF 0x8370.
    if ((next == 0xDE || next == 0xDF) && b >= 0xCA && b <= 0xCE)
      return Pair(static_cast<uint16_t>(kKanaFull[b - 0xA1] + (next == 0xDE ? 1 : 2)), 2);
    // A mark that cannot join its kana is not consumed. The next call converts it alone, so 0xB1
    // 0xDE becomes 0x8341 and then 0x814A.
    return Pair(kKanaFull[b - 0xA1], 1);
  }
  // strchr also finds the terminating NUL of the list, so b == 0 would give index 25, one past the
  // end of kSymbolsFull.
  if (b != 0 && b < 0x80) {
    const char* s = std::strchr(kSymbolsHalf, b);
    if (s) return Pair(kSymbolsFull[s - kSymbolsHalf], 1);
  }
  return Copied(p);
}

Converted ToHalf(const char* p) {
  // Single bytes are already half-width, so only two-byte characters go through the tables.
  if (CharLen(p) != 2) return Copied(p);
  uint16_t code = static_cast<uint16_t>(At(p, 0) << 8 | At(p, 1));
  if (code >= 0x8281 && code <= 0x829A)
    return Converted{{static_cast<u8>('a' + code - 0x8281), 0}, 1, 2};
  if (code >= 0x8260 && code <= 0x8279)
    return Converted{{static_cast<u8>('A' + code - 0x8260), 0}, 1, 2};
  if (code >= 0x824F && code <= 0x8258)
    return Converted{{static_cast<u8>('0' + code - 0x824F), 0}, 1, 2};
  for (int32_t i = 0; i < 9; ++i)
    if (kPunctFull[i] == code) return Converted{{kPunctHalf[i], 0}, 1, 2};
  for (int32_t i = 1; i < 25; ++i)  // the blank is among the punctuation above
    if (kSymbolsFull[i] == code) return Converted{{static_cast<u8>(kSymbolsHalf[i]), 0}, 1, 2};
  if (code >= 0x8340 && code <= 0x8396) {
    uint16_t half = kKatakanaHalf[code - 0x8340];
    // A zero entry has no half-width form; the character then falls through to Copied and keeps
    // its two bytes.
    if (half != 0) {
      u8 mark = static_cast<u8>(half & 0xFF);
      // 0x834B is index 11, entry 0xB6DE, and gives the two bytes 0xB6 0xDE. 0x8341 has entry
      // 0xB100 and gives the single byte 0xB1.
      return Converted{{static_cast<u8>(half >> 8), mark}, mark ? 2 : 1, 2};
    }
  }
  return Copied(p);
}

// Measures, allocates (output + 1 bytes) and converts.
int32_t ConvertAlloc(MemHandle* handle, char** data, const char* source, const char* tag,
                     Converted (*convert)(const char*)) {
  if (!source) return 0;
  // The first pass only adds up output lengths. Both passes must call the same convert from the
  // same start, since the second writes without checking the block's size.
  int32_t length = 0;
  for (const char* p = source; *p;) {
    Converted c = convert(p);
    length += c.length;
    p += c.consumed;
  }
  if (!MemAlloc(handle, data, length + 1, tag)) return 0;
  char* out = *data;
  for (const char* p = source; *p;) {
    Converted c = convert(p);
    for (int32_t i = 0; i < c.length; ++i) *out++ = static_cast<char>(c.bytes[i]);
    p += c.consumed;
  }
  *out = 0;
  // The size counts the NUL, so an empty text gives 1 and 0 is left to mean a null source or a
  // failed allocation.
  return length + 1;
}

}  // namespace

int32_t StrIsSingleByte(uint8_t b) { return StrIsLead(b) ? 0 : 1; }

// The NUL is not a separator, which is what stops StrSkipSeparators at the end of a text.
int32_t StrIsSeparator(uint8_t b) { return (b >= 0x01 && b <= 0x20) || b == ','; }

void StrSkipSeparators(const char* text, const char** next) {
  if (!text) return;
  while (StrIsSeparator(static_cast<u8>(*text))) ++text;
  // Written only after the scan, so the caller may pass the address of the very pointer it gave as
  // text, as StrParseInt does.
  if (next) *next = text;
}

// Gives the two bytes as one number, high byte first: 0x82 0xA0 becomes 0x82A0. A null pointer,
// the NUL and one-byte characters all give 0.
int32_t StrGetCharCode(const char* p) {
  if (!p || CharLen(p) != 2) return 0;
  return At(p, 0) * 256 + At(p, 1);
}

// Counts the NUL, so a null text (0) can be told from an empty one (1); StrCopyLimit relies on
// this.
int32_t StrSize(const char* text) {
  if (!text) return 0;
  return static_cast<int32_t>(std::strlen(text)) + 1;
}

// The destination must have room for StrSize(source) bytes and must not overlap the source; no
// capacity is passed in.
int32_t StrCopy(char* destination, const char* source) {
  if (!destination || !source) return 0;
  int32_t size = StrSize(source);
  std::memcpy(destination, source, static_cast<size_t>(size));
  return size;
}

// Copies raw bytes, NULs included, and the two ranges may overlap. The result is n even when
// nothing was copied.
int32_t StrCopyBytes(char* destination, const char* source, int32_t n) {
  if (n > 0 && destination && source) std::memmove(destination, source, static_cast<size_t>(n));
  return n;
}

int32_t StrCopyLimit(char* destination, const char* source, int32_t capacity) {
  if (capacity <= 0 || !destination) return 0;
  int32_t size = StrSize(source);
  // Strictly less, because this branch writes a second zero at destination[size]. A text whose
  // size equals the capacity takes the loop below, which still copies all of it.
  if (size < capacity) {
    if (size == 0) {
      destination[0] = 0;
      return 0;
    }
    std::memcpy(destination, source, static_cast<size_t>(size));
    destination[size] = 0;
    return size;
  }
  int32_t copied = 0;
  // Cuts only between characters. With capacity 4 and two two-byte characters, the first is
  // copied, the second would need 4 bytes where 3 are free, and the result is 3 with the NUL.
  for (int32_t n; (n = CharLen(source + copied)) != 0 && copied + n <= capacity - 1; copied += n)
    for (int32_t i = 0; i < n; ++i) destination[copied + i] = source[copied + i];
  destination[copied] = 0;
  return copied + 1;
}

int32_t StrDupAlloc(MemHandle* handle, char** data, const char* source, const char* tag) {
  if (!source) return 0;
  int32_t size = StrSize(source);
  if (!MemAlloc(handle, data, size, tag)) return 0;
  std::memcpy(*data, source, static_cast<size_t>(size));
  return size;
}

int32_t StrDupN(MemHandle* handle, char** data, const char* source, int32_t n, const char* tag) {
  // A count no block can hold (a script's, say) allocates nothing, and n + 1 never overflows.
  if (!source || n < 0 || n >= kMemMaxBlock) return 0;
  // No terminator is written in this function, so the copy depends on the block arriving zeroed.
  // The size is n + 1 even for a shorter text: n = 5 with a two-character source still returns 6.
  if (!MemAlloc(handle, data, n + 1, tag)) return 0;
  // The source is read up to its NUL or its n-th byte, whichever comes first (a run of code
  // bytes has no NUL); bytes past the NUL stay zero.
  const void* nul = std::memchr(source, 0, static_cast<size_t>(n));
  const size_t take = nul ? static_cast<size_t>(static_cast<const char*>(nul) - source) : n;
  std::memcpy(*data, source, take);
  return n + 1;
}

int32_t StrConcatAlloc(MemHandle* handle, char** data, const char* a, const char* b,
                       const char* tag) {
  // A null part counts as empty, and the length tests below keep it away from memcpy. Two null
  // parts give a block of one byte.
  size_t la = a ? std::strlen(a) : 0;
  size_t lb = b ? std::strlen(b) : 0;
  int32_t size = static_cast<int32_t>(la + lb + 1);
  if (!MemAlloc(handle, data, size, tag)) return 0;
  if (la) std::memcpy(*data, a, la);
  if (lb) std::memcpy(*data + la, b, lb);
  return size;
}

// Returns 0 for equal texts, -2 when a ends first, 2 when b ends first, and -1 or 1 at the first
// differing character. PakFind steers its binary search by the sign, so a change of order here
// also changes which directory entries it can find.
int32_t StrCompare(const char* a, const char* b) {
  if (!a) return -1;
  if (!b) return 1;
  for (int32_t i = 0;;) {
    u8 ca = At(a, i), cb = At(b, i);
    if (ca == 0) return cb == 0 ? 0 : -2;
    if (cb == 0) return 2;
    if (ca == cb) {
      if (!StrIsLead(ca)) {
        i += 1;
        continue;
      }
      u8 sa = At(a, i + 1), sb = At(b, i + 1);
      if (sa != sb) return sa > sb ? 1 : -1;
      // Both texts end right after a lead byte. Advancing by two here would step past their NULs.
      if (sa == 0) return 0;
      i += 2;
      continue;
    }
    // Two-byte characters sort before one-byte ones, whatever their byte values.
    bool la = StrIsLead(ca), lb = StrIsLead(cb);
    if (la && !lb) return -1;
    if (!la && lb) return 1;
    return ca > cb ? 1 : -1;
  }
}

// Tests equality only: 0 for equal, 1 for different, with no order. n counts bytes and must fall
// between characters to end the comparison there; a negative n compares up to the NUL.
int32_t StrCompareN(const char* a, const char* b, int32_t n) {
  if (n == 0) return 0;
  if (!a || !b) return 1;
  for (int32_t i = 0;;) {
    if (a[i] == 0) return b[i] == 0 ? 0 : 1;
    if (a[i] != b[i]) return 1;
    int32_t len = CharLen(a + i);
    if (len == 2 && a[i + 1] != b[i + 1]) return 1;
    i += len;
    if (i == n) return 0;
  }
}

void StrChangeCase(char* text, int32_t toUpper) {
  if (!text) return;
  for (int32_t n; (n = CharLen(text)) != 0; text += n) {
    // The second byte of a character can look like a letter. Lowering the 0x41 in 0x83 0x41 would
    // turn it into 0x83 0x61, a different character.
    if (n != 1) continue;
    if (toUpper && *text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 32);
    if (!toUpper && *text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text + 32);
  }
}

int32_t StrCopyToken(const char* source, const char** next, char* destination, int32_t capacity,
                     uint8_t delimiter) {
  if (!source) return 1;
  if (capacity <= 0 || !destination) return 1;
  int32_t i = 0;
  for (const char* p = source;;) {
    int32_t n = CharLen(p);
    // Tested before the capacity, so a token of exactly capacity - 1 bytes still succeeds. A
    // second byte equal to the delimiter does not match, because only whole characters are looked
    // at.
    if (n <= 1 && At(p, 0) == delimiter) {
      destination[i] = 0;
      // With the NUL as delimiter, next points at the NUL rather than past the text.
      if (next) *next = delimiter == 0 ? p : p + 1;
      return 0;
    }
    // Keeps one byte for the NUL: with capacity 4, a one-byte character may start at index 2 at
    // the latest and a two-byte one at index 1. On this path the destination holds the cut text
    // and next is left alone.
    if (n == 0 || (n == 1 && i >= capacity - 1) || (n == 2 && i >= capacity - 2)) {
      destination[i] = 0;
      return 1;
    }
    for (int32_t k = 0; k < n; ++k) destination[i++] = *p++;
  }
}

int32_t StrParseInt(const char* source, const char** next, int32_t* value) {
  *value = 0;
  if (!source) return 1;
  const char* p = source;
  StrSkipSeparators(p, &p);
  // Unsigned, so too many digits wrap modulo 2^32 instead of overflowing a signed value:
  // 4294967297 gives 1.
  uint32_t v = 0;
  bool negative = false, digit = false;
  for (;; ++p) {
    u8 c = At(p, 0);
    if (c >= '0' && c <= '9') {
      v = v * 10u + (c - '0');
      digit = true;
    } else if (!digit && c == '-') {
      // Each minus before the first digit flips the sign, so --5 is 5. After a digit a sign ends
      // the number: 12-3 gives 12 with next at the minus.
      negative = !negative;
    } else if (!digit && c == '+') {
    } else {
      break;
    }
  }
  if (!digit) return 1;
  *value = static_cast<int32_t>(negative ? 0u - v : v);
  if (next) *next = p;
  return 0;
}

int32_t StrParseIntList(const char* source, const char** next, int32_t* values, int32_t maximum,
                        int32_t* count) {
  *count = 0;
  if (!source || maximum <= 0) return 1;
  const char* p = source;
  while (*count < maximum && StrParseInt(p, &p, &values[*count]) == 0) ++*count;
  // 2 means that no number was found, 1 that the arguments allow none. A failed attempt leaves p
  // where it was but zeroes its slot: 1,2,x with a maximum of 4 gives count 2, values[2] = 0 and
  // next at the second comma.
  if (*count == 0) return 2;
  if (next) *next = p;
  return 0;
}

// Returns a byte index, not a character count. Second bytes are skipped, so a search for 0x5C does
// not stop inside 0x83 0x5C.
int32_t StrFindChar(const char* text, uint8_t b) {
  if (!text) return -1;
  for (int32_t i = 0, n; (n = CharLen(text + i)) != 0; i += n)
    if (n == 1 && At(text, i) == b) return i;
  return -1;
}

// Scans forward through the whole text, since going backward cannot tell a second byte from a
// one-byte character.
int32_t StrFindLastChar(const char* text, uint8_t b) {
  if (!text) return -1;
  int32_t found = -1;
  for (int32_t i = 0, n; (n = CharLen(text + i)) != 0; i += n)
    if (n == 1 && At(text, i) == b) found = i;
  return found;
}

int32_t StrToFullWidth(MemHandle* handle, char** data, const char* source, const char* tag) {
  return ConvertAlloc(handle, data, source, tag, ToFull);
}

int32_t StrToHalfWidth(MemHandle* handle, char** data, const char* source, const char* tag) {
  return ConvertAlloc(handle, data, source, tag, ToHalf);
}

int32_t StrIsKinsokuChar(int32_t code, int32_t halfWidth) {
  uint16_t c = static_cast<uint16_t>(code & 0xFFFF);
  // strchr narrows its argument to a char and also matches the NUL. Without the two tests, 0x8121
  // would pass as an exclamation mark and 0 as a listed character.
  if (halfWidth) return c != 0 && c < 0x100 && std::strchr(kKinsokuHalf, c) ? 1 : 0;
  for (uint16_t k : kKinsokuFull)
    if (k == c) return 1;
  return 0;
}

uint16_t StrKanaFullCode(uint8_t b) { return b >= 0xA1 && b <= 0xDF ? kKanaFull[b - 0xA1] : 0; }

// Overwrites the fields without freeing, so a list that still holds items must go through
// StrListFree first.
void StrListInit(StrList* list) { *list = StrList{}; }

int32_t StrListAdd(StrList* list, const char* text) {
  MemHandle textHandle = nullptr;
  char* copy = nullptr;
  // The text is copied before the array grows, so a failed copy leaves the list untouched. A null
  // text is stored as an empty one, of size 1.
  int32_t size = StrDupAlloc(&textHandle, &copy, text ? text : "", "STRS_STR");
  if (size == 0) return 0;
  int32_t bytes = (list->count + 1) * static_cast<int32_t>(sizeof(StrListItem));
  int32_t ok = list->handle ? MemReAlloc(&list->handle, &list->items, bytes)
                            : MemAlloc(&list->handle, &list->items, bytes, "STRS");
  if (!ok) {
    // No item owns the copy yet, so it has to be released here; count is unchanged.
    MemFree(&textHandle, &copy);
    return 0;
  }
  list->items[list->count++] = StrListItem{textHandle, copy, size};
  return 1;
}

int32_t StrListFind(const StrList* list, const char* text) {
  // An empty text is not searched for, although StrListAdd can store one. Among duplicates the
  // first index is returned.
  if (!text || !*text || !list->items) return -1;
  for (int32_t i = 0; i < list->count; ++i)
    if (StrCompare(list->items[i].text, text) == 0) return i;
  return -1;
}

void StrListFree(StrList* list) {
  // The texts go first, because their handles are kept in the array that is freed next.
  for (int32_t i = 0; i < list->count; ++i) MemFree(&list->items[i].handle, &list->items[i].text);
  MemFree(&list->handle, &list->items);
  list->count = 0;
}
