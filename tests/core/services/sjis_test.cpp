// Shift-JIS text functions: sizes, bounded copies that never split a character, the system's
// order, integer parsing, width conversion and line-start rules.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/services/mem.h"
#include "core/services/sjis.h"

namespace {

// Texts used below (Shift-JIS): あ い ソ (second byte 0x5C) ペ ン ガ パ.
#define A_ "\x82\xa0"
// Each macro is a literal of its own, so A_ "a" is joined only after the escapes have been read.
// Written as one literal, "\xa0a" would take the letter a as a further hex digit.
#define I_ "\x82\xa2"
// The second byte equals a one-byte backslash, so a search stepping byte by byte would find a
// match inside this character. The token and search tests depend on that.
#define SO_ "\x83\x5c"

// expected is the exact return value, not only its sign: a text that is the beginning of the other
// gives -2 or 2, while a differing character gives -1 or 1.
struct CompareCase {
  const char* a;
  const char* b;
  int32_t expected;
};

// The first row rules out plain byte order: 0x82 is greater than 'a' (0x61), yet the two-byte
// character sorts first. The one-byte 0xA1 sorts after 'a', which a comparison of signed chars
// would reverse. A null on the left gives -1 even against another null, so two nulls do not count
// as equal.
TEST(StrCompare, OrdersTwoByteBeforeOneByteAndBytesUnsigned) {
  const CompareCase cases[] = {
      {A_, "a", -1},        {"a", A_, 1},        {"ab", "abc", -2},  {"abc", "ab", 2},
      {"B", "a", -1},       {"", "", 0},         {"abc", "abc", 0},  {A_ I_, A_ A_, 1},
      {A_ "a", A_ "b", -1}, {"\xa1", "a", 1},    {nullptr, "a", -1}, {nullptr, nullptr, -1},
      {"a", nullptr, 1},    {"\x82", "\x82", 0}, {"1", "A", -1},     {"\xe0\x40", "\x9f\x40", 1},
  };
  // Streaming a null char pointer is undefined, so the failure message puts a word in its place.
  for (const CompareCase& c : cases)
    EXPECT_EQ(StrCompare(c.a, c.b), c.expected)
        << (c.a ? c.a : "null") << " / " << (c.b ? c.b : "null");
}

// Unlike StrCompare, the result tells only same (0) from different (1): "abc" against "abd" gives
// 1 although the left text sorts first. It cannot be used for ordering.
TEST(StrCompareN, AgreesForNBytes) {
  EXPECT_EQ(StrCompareN("abc", "abd", 2), 0);
  EXPECT_EQ(StrCompareN("abc", "abd", 3), 1);
  EXPECT_EQ(StrCompareN("abc", "xyz", 0), 0);
  EXPECT_EQ(StrCompareN(nullptr, "a", 1), 1);
  EXPECT_EQ(StrCompareN("ab", "ab", 5), 0);  // both end before n
  EXPECT_EQ(StrCompareN("ab", "abc", 5), 1);
  // A two-byte character that steps over n: the comparison goes on to the ends.
  EXPECT_EQ(StrCompareN("a" A_ "x", "a" A_ "y", 2), 1);
  // Here n falls between the two bytes of the character at offsets 1 and 2. Running on to the ends
  // finds equal texts, so stepping over n is not in itself reported as a difference.
  EXPECT_EQ(StrCompareN("a" A_ "x", "a" A_ "x", 2), 0);
  // Passing the length plus one takes the NUL into the comparison and turns a prefix test into a
  // test of the whole text: "PACKX" differs from "PACK" at offset 4, where the shorter one ends.
  EXPECT_EQ(StrCompareN("PACK", "PACK", 5), 0);
  EXPECT_EQ(StrCompareN("PACKX", "PACK", 5), 1);
}

TEST(StrSize, CountsBytesWithTheNul) {
  EXPECT_EQ(StrSize(""), 1);
  EXPECT_EQ(StrSize(A_ "a"), 4);
  // Null gives 0 while the empty text gives 1, so a size of 0 means there was no text at all.
  EXPECT_EQ(StrSize(nullptr), 0);
  EXPECT_EQ(StrSize("\x82"), 2);  // a lead byte before the NUL does not take the NUL
}

// capacity includes room for the NUL, and result counts the bytes written with the NUL, not the
// length of the source.
struct LimitCase {
  const char* source;
  int32_t capacity;
  const char* expected;
  int32_t result;
};

// For "ab" A_ with capacity 4, two bytes are left after "ab", but the character and the NUL need
// three, so the copy ends there and returns 3. With capacity 2 the character alone does not fit
// and only the NUL is written, giving 1.
TEST(StrCopyLimit, NeverSplitsATwoByteCharacter) {
  const LimitCase cases[] = {
      {"a" A_ I_, 4, "a" A_, 4}, {"ab" A_, 4, "ab", 3}, {"abc", 4, "abc", 4}, {"abc", 5, "abc", 4},
      {"abcd", 4, "abc", 4},     {A_, 2, "", 1},        {A_, 3, A_, 3},       {"", 5, "", 1},
      {"x", 1, "", 1},
  };
  for (const LimitCase& c : cases) {
    char buf[16];
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(StrCopyLimit(buf, c.source, c.capacity), c.result) << c.source << " " << c.capacity;
    EXPECT_STREQ(buf, c.expected);
    // The largest capacity in the table is 5, so a bound of 6 checks at least one byte behind the
    // limit in each row. A row with a larger capacity needs a higher bound.
    for (int32_t i = c.capacity; i < 6; ++i) EXPECT_EQ(buf[i], '#') << "wrote past the capacity";
  }
  char buf[4] = "zz";
  // A capacity of 0 has no room even for the NUL, so the buffer must stay untouched. A null source
  // with room still leaves an empty text, but returns 0 where an empty source returns 1.
  EXPECT_EQ(StrCopyLimit(buf, "abc", 0), 0);
  EXPECT_EQ(buf[0], 'z');
  EXPECT_EQ(StrCopyLimit(buf, nullptr, 4), 0);
  EXPECT_EQ(buf[0], 0);
}

TEST(StrCopy, CopiesWholeTextsAndBytes) {
  char buf[16] = {};
  EXPECT_EQ(StrCopy(buf, "a" A_), 4);
  EXPECT_STREQ(buf, "a" A_);
  EXPECT_EQ(StrCopy(buf, nullptr), 0);
  EXPECT_EQ(StrCopyBytes(buf, "xyz", 2), 2);
  // Only the two copied bytes are compared, so the check does not count on a NUL following them.
  EXPECT_EQ(std::string(buf, 2), "xy");
  EXPECT_EQ(StrCopyBytes(buf, "q", 0), 0);
  EXPECT_EQ(buf[0], 'x');
}

TEST(StrAlloc, DuplicatesAndConcatenatesIntoTaggedBlocks) {
  MemHandle h = nullptr;
  char* p = nullptr;
  EXPECT_EQ(StrDupAlloc(&h, &p, "abc", "T"), 4);
  EXPECT_STREQ(p, "abc");
  MemFree(&h, &p);
  // A null source yields no block and a null handle, so nothing has to be freed before the next
  // call.
  EXPECT_EQ(StrDupAlloc(&h, &p, nullptr, "T"), 0);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(StrDupN(&h, &p, "abcdef", 3, "T"), 4);
  EXPECT_STREQ(p, "abc");
  MemFree(&h, &p);
  // The result is n + 1, the size asked for, and not the size of the text: "ab" with n = 5 gives
  // 6.
  EXPECT_EQ(StrDupN(&h, &p, "ab", 5, "T"), 6);  // never read past the source's end
  EXPECT_STREQ(p, "ab");
  MemFree(&h, &p);
  // A source without a NUL is read for its n bytes only: the byte after them is not readable.
  const auto unterminated = std::make_unique<char[]>(3);
  // The heap array has exactly three bytes, so a memory checker can catch a read of a fourth.
  std::memcpy(unterminated.get(), "xyz", 3);
  EXPECT_EQ(StrDupN(&h, &p, unterminated.get(), 3, "T"), 4);
  EXPECT_STREQ(p, "xyz");
  MemFree(&h, &p);
  EXPECT_EQ(StrDupN(&h, &p, "ab", INT32_MAX, "T"), 0);  // n + 1 bytes cannot be asked for
  EXPECT_EQ(h, nullptr);
  // A null part counts as empty: 2 bytes and the NUL give 3.
  EXPECT_EQ(StrConcatAlloc(&h, &p, "ab", nullptr, "T"), 3);
  EXPECT_STREQ(p, "ab");
  MemFree(&h, &p);
  EXPECT_EQ(StrConcatAlloc(&h, &p, A_, "x", "T"), 4);
  EXPECT_STREQ(p, A_ "x");
  MemFree(&h, &p);
}

TEST(StrChangeCase, ChangesOnlyLatinLettersOfOneByteCharacters) {
  char text[] =
      "aZ"
      "\x83\x61"
      "q";  // the second byte of a two-byte character is a letter
  // 1 selects capitals and 0 small letters. The byte 0x61 after the lead byte 0x83 is an 'a' by
  // value; changing it would turn the character into a different one, so the function has to step
  // by characters.
  StrChangeCase(text, 1);
  EXPECT_STREQ(text,
               "AZ"
               "\x83\x61"
               "Q");
  StrChangeCase(text, 0);
  EXPECT_STREQ(text,
               "az"
               "\x83\x61"
               "q");
  StrChangeCase(nullptr, 1);
}

TEST(StrCopyToken, CopiesUpToTheDelimiter) {
  char buf[16];
  const char* next = nullptr;
  // 0 means the delimiter was found, and next then points behind it. Running out of room or out of
  // text gives 1.
  EXPECT_EQ(StrCopyToken("abc\"def", &next, buf, 16, '"'), 0);
  EXPECT_STREQ(buf, "abc");
  EXPECT_STREQ(next, "def");
  std::memset(buf, '#', sizeof buf);
  // "abc" needs four bytes with its NUL, so a capacity of 3 fails although the delimiter is
  // present.
  EXPECT_EQ(StrCopyToken("abc\"def", &next, buf, 3, '"'), 1);
  EXPECT_EQ(buf[3], '#');                                  // nothing past the capacity
  EXPECT_EQ(StrCopyToken("abc", &next, buf, 16, '"'), 1);  // no delimiter
  EXPECT_EQ(StrCopyToken("abc", nullptr, buf, 16, 0), 0);  // NUL as delimiter: the whole text
  EXPECT_STREQ(buf, "abc");
  // A two-byte character never matches, not even by its second byte.
  EXPECT_EQ(StrCopyToken(SO_ "\\x", &next, buf, 16, '\\'), 0);
  EXPECT_STREQ(buf, SO_);
  EXPECT_STREQ(next, "x");
  // A two-byte character that would leave no room for the NUL stops the copy.
  EXPECT_EQ(StrCopyToken("a" A_ "\"", &next, buf, 3, '"'), 1);
  EXPECT_EQ(StrCopyToken(nullptr, &next, buf, 16, '"'), 1);
}

struct IntCase {
  const char* text;
  int32_t result;
  int32_t value;
  int32_t stop;  // offset of next, -1 when not set
};

// Each minus turns the sign round and a plus leaves it, so "--5" is 5 and "+-+7" is -7, but a
// blank after a sign fails. Too many digits are no error: the value wraps modulo 2^32, so
// 4294967295 reads as -1 and 99999999999 as 1215752191.
TEST(StrParseInt, ParsesTheConfigurationSyntax) {
  const IntCase cases[] = {
      {"  -12,x", 0, -12, 5},
      {"+-+7", 0, -7, 4},
      {"x", 1, 0, -1},
      {"12-3", 0, 12, 2},
      {"- 5", 1, 0, -1},
      {"--5", 0, 5, 3},
      {"", 1, 0, -1},
      {"0", 0, 0, 1},
      {"4294967295", 0, -1, 10},
      {"99999999999", 0, static_cast<int32_t>(99999999999ull & 0xFFFFFFFF), 11},
      {"\t7 ", 0, 7, 2},
      {A_, 1, 0, -1},
  };
  for (const IntCase& c : cases) {
    // No row expects 123, so a failing call that left the value alone would be noticed; it has to
    // store 0.
    int32_t v = 123;
    const char* next = nullptr;
    EXPECT_EQ(StrParseInt(c.text, &next, &v), c.result) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
    if (c.stop >= 0) {
      EXPECT_EQ(next - c.text, c.stop) << c.text;
    } else {
      EXPECT_EQ(next, nullptr) << c.text;
    }
  }
  int32_t v = 5;
  EXPECT_EQ(StrParseInt(nullptr, nullptr, &v), 1);
  EXPECT_EQ(v, 0);
}

TEST(StrParseIntList, ReadsUpToTheMaximum) {
  int32_t values[10] = {};
  int32_t count = -1;
  const char* next = nullptr;
  const char* text = "1,2,,3";
  EXPECT_EQ(StrParseIntList(text, &next, values, 10, &count), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[1], 2);
  EXPECT_EQ(values[2], 3);
  EXPECT_EQ(values[3], 0);  // the failing call left 0
  // Six bytes on is the NUL: the doubled comma counted as one gap and did not produce a zero
  // entry.
  EXPECT_EQ(next, text + 6);
  EXPECT_EQ(StrParseIntList("4 5 6 7", &next, values, 2, &count), 0);
  EXPECT_EQ(count, 2);
  // When the maximum is reached, reading stops right behind the last number and the separator
  // after it is not consumed.
  EXPECT_STREQ(next, " 6 7");
  // The codes differ by cause: 2 when no number could be read, 1 when the maximum is 0 or the text
  // is null.
  EXPECT_EQ(StrParseIntList("x", &next, values, 10, &count), 2);
  EXPECT_EQ(StrParseIntList("1", &next, values, 0, &count), 1);
  EXPECT_EQ(StrParseIntList(nullptr, &next, values, 3, &count), 1);
  EXPECT_EQ(count, 0);
}

TEST(StrFindChar, NeverMatchesASecondByte) {
  // Results are byte offsets. The backslash stands at 2; a search by bytes would stop at 1, inside
  // the character before it.
  EXPECT_EQ(StrFindChar(SO_ "\\", '\\'), 2);
  EXPECT_EQ(StrFindLastChar("a\\b" SO_ "c", '\\'), 1);
  EXPECT_EQ(StrFindChar("abc", 'z'), -1);
  EXPECT_EQ(StrFindLastChar("a.b.c", '.'), 3);
  EXPECT_EQ(StrFindChar(nullptr, 'a'), -1);
}

struct WidthCase {
  const char* source;
  const char* expected;
};

using WidthConversion = int32_t (*)(MemHandle*, char**, const char*, const char*);

// Each case converted into a new block of its exact size.
template <size_t N>
void ExpectConversions(WidthConversion convert, const WidthCase (&cases)[N]) {
  for (const WidthCase& c : cases) {
    MemHandle h = nullptr;
    char* out = nullptr;
    // The returned size has to match the expected text with its NUL, which can differ from the
    // source's size: "az~\\" grows from 4 bytes to 8 when widened.
    EXPECT_EQ(convert(&h, &out, c.source, "T"), StrSize(c.expected)) << c.source;
    EXPECT_STREQ(out, c.expected) << c.source;
    MemFree(&h, &out);
  }
}

TEST(StrToFullWidth, ConvertsLettersSymbolsAndKana) {
  const WidthCase cases[] = {
      // ｶﾞｷﾞ ﾊﾟA(1) -> ガギ　パＡ(１)
      {"\xb6\xde\xb7\xde \xca\xdf"
       "A(1)",
       "\x83\x4b\x83\x4d\x81\x40\x83\x70\x82\x60(\x82\x50)"},
      {"\xb3\xde", "\x83\x94"},                  // ｳﾞ -> ヴ
      {"\xca\xde\xce\xdf", "\x83\x6f\x83\x7c"},  // ﾊﾞﾎﾟ -> バポ
      {"\xb1\xde", "\x83\x41\x81\x4a"},          // ｱﾞ has no voiced form: ア゛
      {"az~\\", "\x82\x81\x82\x9a\x81\x60\x81\x8f"},
      {"&()=^|`", "&()=^|`"},  // not converted
      {A_ "\xa0\xfe", A_ "\xa0\xfe"},
      {"", ""},
  };
  ExpectConversions(StrToFullWidth, cases);
  MemHandle h = nullptr;
  char* out = nullptr;
  // Null gives 0 and no block, whereas the empty text in the table still gets a block of one byte
  // for its NUL.
  EXPECT_EQ(StrToFullWidth(&h, &out, nullptr, "T"), 0);
  EXPECT_EQ(h, nullptr);
}

TEST(StrToHalfWidth, ConvertsKanaWithVoicedMarks) {
  const WidthCase cases[] = {
      {"\x83\x79\x83\x93", "\xcd\xdf\xdd"},                      // ペン -> ﾍﾟﾝ
      {"\x83\x4b\x83\x94", "\xb6\xde\xb3\xde"},                  // ガヴ -> ｶﾞｳﾞ
      {"\x83\x40\x83\x62\x83\x92", "\xa7\xaf\xa6"},              // ァッヲ -> ｧｯｦ
      {"\x83\x8e\x83\x95\x83\x96", "\x83\x8e\x83\x95\x83\x96"},  // ヮヵヶ unchanged
      {"\x82\x60\x82\x81\x82\x50\x81\x40\x81\x42\x81\x5b", "Aa1 \xa1\xb0"},
      {"\x81\x79\x81\x8f", "[\\"},
      {A_, A_},  // hiragana has no half-width form
  };
  ExpectConversions(StrToHalfWidth, cases);
}

TEST(StrIsKinsokuChar, KnowsTheCharactersThatMayNotBeginALine) {
  // The last code, 0x18142, has a bit above the low sixteen and still counts as 0x8142.
  const int32_t fullYes[] = {0x8141, 0x8142, 0x815B, 0x82C1, 0x8362, 0x8396, 0x8781, 0x18142};
  // 0x0021 is '!', which is accepted only when the second argument is 1, so the two tables must
  // not be mixed.
  const int32_t fullNo[] = {0x82A0, 0x8340 + 1, 0x0021, 0x8780};
  for (int32_t c : fullYes) EXPECT_EQ(StrIsKinsokuChar(c, 0), 1) << std::hex << c;
  for (int32_t c : fullNo) EXPECT_EQ(StrIsKinsokuChar(c, 0), 0) << std::hex << c;
  const int32_t halfYes[] = {'!', '"', '\'', ')',  ',',  '.',  ':',  ';',  '>', '?',
                             ']', '}', 0xA1, 0xA3, 0xA5, 0xA7, 0xB0, 0xDE, 0xDF};
  const int32_t halfNo[] = {'a', '(', 0xA2, 0xA6, 0xB1, 0, 0x141};
  for (int32_t c : halfYes) EXPECT_EQ(StrIsKinsokuChar(c, 1), 1) << std::hex << c;
  for (int32_t c : halfNo) EXPECT_EQ(StrIsKinsokuChar(c, 1), 0) << std::hex << c;
}

TEST(StrClassify, LeadBytesSeparatorsAndCodes) {
  // The values stand on both sides of each border: lead bytes run from 0x80 to 0x9F and from 0xE0
  // to 0xFD, and what lies around them is one byte wide.
  EXPECT_EQ(StrIsSingleByte(0x7F), 1);
  EXPECT_EQ(StrIsSingleByte(0x80), 0);
  EXPECT_EQ(StrIsSingleByte(0x9F), 0);
  EXPECT_EQ(StrIsSingleByte(0xA0), 1);
  EXPECT_EQ(StrIsSingleByte(0xDF), 1);
  EXPECT_EQ(StrIsSingleByte(0xE0), 0);
  EXPECT_EQ(StrIsSingleByte(0xFD), 0);
  EXPECT_EQ(StrIsSingleByte(0xFE), 1);
  // The NUL must not be a separator, or skipping separators would run past the end of the text.
  EXPECT_EQ(StrIsSeparator(0), 0);
  EXPECT_EQ(StrIsSeparator(' '), 1);
  EXPECT_EQ(StrIsSeparator(','), 1);
  EXPECT_EQ(StrIsSeparator('!'), 0);
  EXPECT_EQ(StrGetCharCode(A_), 0x82A0);
  // A one-byte character has no two-byte code and gives 0.
  EXPECT_EQ(StrGetCharCode("a"), 0);
  const char* next = nullptr;
  StrSkipSeparators(" ,\t x", &next);
  EXPECT_STREQ(next, "x");
}

TEST(StrList, AddsFindsAndFrees) {
  StrList list;
  StrListInit(&list);
  EXPECT_EQ(StrListFind(&list, "a"), -1);
  EXPECT_EQ(StrListAdd(&list, "alpha"), 1);
  EXPECT_EQ(StrListAdd(&list, A_), 1);
  // Duplicates are kept as entries of their own, so the count becomes 3, and a search returns the
  // first match. The 1 returned by StrListAdd is a success value, not an index.
  EXPECT_EQ(StrListAdd(&list, "alpha"), 1);
  EXPECT_EQ(list.count, 3);
  EXPECT_EQ(StrListFind(&list, A_), 1);
  EXPECT_EQ(StrListFind(&list, "alpha"), 0);
  EXPECT_EQ(StrListFind(&list, "beta"), -1);
  EXPECT_EQ(StrListFind(&list, ""), -1);
  EXPECT_EQ(list.items[1].size, 3);
  StrListFree(&list);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.handle, nullptr);
}

}  // namespace
