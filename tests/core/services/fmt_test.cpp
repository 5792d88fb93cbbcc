// The formatter: every conversion and flag, the kana switches, the escape, and the capacity.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/services/fmt.h"

namespace {

FmtArg I(int64_t v) { return FmtArg{FmtArg::kInt, static_cast<uint32_t>(v), nullptr}; }
FmtArg T(const char* s) { return FmtArg{FmtArg::kText, 0, s}; }

struct FmtCase {
  const char* format;
  std::vector<FmtArg> args;
  const char* expected;
};

std::string Format(const FmtCase& c, int32_t capacity = 256) {
  std::vector<char> buf(static_cast<size_t>(capacity) + 8, '#');
  int32_t n = FmtStringArgs(buf.data(), capacity, c.format, c.args.data(),
                            static_cast<int32_t>(c.args.size()));
  EXPECT_EQ(n, static_cast<int32_t>(std::strlen(buf.data()))) << c.format;
  for (int32_t i = capacity; i < capacity + 8; ++i)
    EXPECT_EQ(buf[static_cast<size_t>(i)], '#') << "past capacity";
  return std::string(buf.data());
}

TEST(FmtString, NumbersWithFlagsAndWidths) {
  const FmtCase cases[] = {
      {"%d", {I(42)}, "42"},
      {"%d", {I(-1)}, "4294967295"},
      {"%$d", {I(-1)}, "-1"},
      {"%$d", {I(5)}, "5"},
      {"%05d", {I(42)}, "00042"},
      {"%5d", {I(42)}, "   42"},
      {"%-5d|", {I(42)}, "42   |"},
      {"%-05d|", {I(42)}, "42   |"},  // zero-pad has no effect when left-aligned
      {"%$05d", {I(-42)}, "-00042"},
      {"%$5d", {I(-42)}, "-   42"},
      {"%2d", {I(123)}, "??"},
      {"%0d", {I(7)}, ""},  // width 0: nothing
      {"%!2d", {I(123)}, "\x81\x7c\x81\x7c"},
      {"%!3d", {I(7)}, "\x81\x40\x81\x40\x82\x56"},
      {"%!03d", {I(7)}, "\x82\x4f\x82\x4f\x82\x56"},
      {"%!-3d|", {I(7)}, "\x82\x56    |"},
      {"%!$d", {I(-3)}, "\x81\x7c\x82\x52"},
      {"%x", {I(255)}, "FF"},
      {"%04X", {I(255)}, "00FF"},
      {"%X", {I(-1)}, "FFFFFFFF"},
      {"%!x", {I(0xAB)}, "\x82\x60\x82\x61"},
      {"%d", {I(0)}, "0"},
      {"%5.2d", {I(123)}, "??"},  // "." is skipped, the later width wins
      {"%%d", {I(9)}, "9"},       // %% is no escape
      {"%D %X", {I(10), I(10)}, "10 A"},
      {"%d", {}, "0"},  // a missing argument counts as 0
  };
  for (const FmtCase& c : cases) EXPECT_EQ(Format(c), c.expected) << c.format;
}

TEST(FmtString, CharactersStringsAndWidths) {
  const FmtCase cases[] = {
      {"%c", {I(0x141)}, "A"},
      {"%5c", {I('x')}, "x"},  // flags and width ignored
      {"%s", {T("abc")}, "abc"},
      {"%5s", {T("ab")}, "   ab"},
      {"%-5s|", {T("ab")}, "ab   |"},
      {"%2s", {T("abcd")}, "ab"},
      {"%3s",
       {T("\x82\xa0\x82\xa2")},
       "\x82\xa0\x82\xa2"},                    // あい: may end one byte past the width
      {"%4s", {T("\x82\xa0")}, "  \x82\xa0"},  // measured by display width
      {"%s", {T(nullptr)}, ""},
      {"%3s|", {T(nullptr)}, "   |"},
      {"%s", {I(5)}, ""},  // a number where a text is wanted writes nothing
      {"%!$05s", {T("ab")}, "   ab"},
      {"[%s]", {}, "[]"},
  };
  for (const FmtCase& c : cases) EXPECT_EQ(Format(c), c.expected) << c.format;
}

TEST(FmtString, KanaSwitchesAndEscapes) {
  const FmtCase cases[] = {
      {"@\xb6\xde", {}, "\x83\x4a\x81\x4a"},  // ｶﾞ -> カ゛
      {"#\xb1", {}, "\x82\xa0"},              // ｱ -> あ
      {"@\xb1&\xb1", {}, "\x83\x41\xb1"},     // & returns to half-width
      {"\xb1", {}, "\xb1"},
      {"@\xa0", {}, "\x81\x40"},
      {"@%s", {T("\xb1\xb2")}, "\x83\x41\x83\x43"},  // arguments follow the mode
      {"#%3s|", {T("\xb1")}, " \x82\xa0|"},          // kana count 2 in modes 1 and 2
      {"^%d", {I(5)}, "%d"},
      {"^@\xb1", {}, "@\xb1"},
      {"^^", {}, "^"},
      {"\x82\xa0%d",
       {I(1)},
       "\x82\xa0"
       "1"},
      {"\x81@\xb1", {}, "\x81@\xb1"},  // a second byte is never a switch
      {"\xfe\x41x", {}, "\xfe\x41x"},  // 0xFE leads two bytes here
      {"abc^", {}, "abc"},             // format ends after "^"
      {"ab%5", {I(1)}, "ab"},          // format ends inside a conversion
      {"ab\x82", {}, "ab"},            // a lone lead byte before the NUL
  };
  for (const FmtCase& c : cases) EXPECT_EQ(Format(c), c.expected) << c.format;
}

TEST(FmtString, StopsAtTheCapacityOnAWholeCharacter) {
  struct CapCase {
    const char* format;
    std::vector<FmtArg> args;
    int32_t capacity;
    const char* expected;
  };
  const CapCase cases[] = {
      {"a%s", {T("\x82\xa0\x82\xa2")}, 4, "a\x82\xa0"},
      {"a%s", {T("\x82\xa0\x82\xa2")}, 3, "a"},
      {"a%sb", {T("\x82\xa0")}, 3, "a"},  // no gap: once cut, nothing more is written
      {"%d", {I(123456)}, 4, "123"},
      {"%!d", {I(12)}, 4, "\x82\x50"},
      {"xyz", {}, 1, ""},
      {"%20s", {T("a")}, 8, "       "},
  };
  for (const CapCase& c : cases)
    EXPECT_EQ(Format({c.format, c.args, ""}, c.capacity), c.expected) << c.format;
  char one = '#';
  EXPECT_EQ(FmtStringArgs(&one, 0, "abc", nullptr, 0), 0);
  EXPECT_EQ(one, '#');
}

TEST(FmtString, TypedArgumentsFromTheTemplate) {
  char buf[64];
  const char* name = "SEEN";
  char array[8] = "arr";
  EXPECT_EQ(FmtString(buf, sizeof buf, "%s%04d %s %c %x", name, 12, array, 'Z', uint8_t{200}), 17);
  EXPECT_STREQ(buf, "SEEN0012 arr Z C8");
  EXPECT_EQ(FmtString(buf, sizeof buf, "plain"), 5);
  EXPECT_STREQ(buf, "plain");
  EXPECT_EQ(FmtString(buf, sizeof buf, "%s|%d", nullptr, -2), 11);
  EXPECT_STREQ(buf, "|4294967294");
}

TEST(FmtCharWidth, CountsDisplayColumns) {
  EXPECT_EQ(FmtCharWidth("ab", 0), 2);
  EXPECT_EQ(FmtCharWidth("\x82\xa0", 0), 2);
  EXPECT_EQ(FmtCharWidth("\xb1\xb2", 0), 2);
  EXPECT_EQ(FmtCharWidth("\xb1\xb2", 1), 4);
  EXPECT_EQ(FmtCharWidth("\xb1", 2), 2);
  EXPECT_EQ(FmtCharWidth(nullptr, 0), 0);
  EXPECT_EQ(FmtCharWidth("a\x82", 0), 1);
}

}  // namespace
