// CP932 <-> UTF-8 at the host boundary.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "platform/common/text/text.h"
#include "platform/plat_text.h"

namespace {

struct RoundTrip {
  const char* what;
  const char* sjis;
  const char* utf8;
};

// Characters where CP932 differs from plain Shift-JIS or where a byte looks like ASCII.
const RoundTrip kRoundTrips[] = {
    {"ascii with backslash and tilde", "a\\b~c", "a\\b~c"},
    {"half-width katakana", "\xB1\xB2\xB3", "\xEF\xBD\xB1\xEF\xBD\xB2\xEF\xBD\xB3"},  // ｱｲｳ
    {"hiragana", "\x82\xA0\x82\xA2", "\xE3\x81\x82\xE3\x81\x84"},                     // あい
    {"0x5C trail bytes", "\x83\x5C\x95\x5C", "\xE3\x82\xBD\xE8\xA1\xA8"},             // ソ表
    {"wave dash is the full-width tilde", "\x81\x60", "\xEF\xBD\x9E"},                // ～
    {"NEC circled digit", "\x87\x40", "\xE2\x91\xA0"},                                // ①
    {"IBM extension kanji", "\xFA\x5C", "\xE7\xBA\x8A"},                              // 纊
    {"confirmation caption", "\x8A\x6D\x94\x46", "\xE7\xA2\xBA\xE8\xAA\x8D"},         // 確認
};

TEST(PlatText, RoundTripsThroughUtf8) {
  for (const RoundTrip& c : kRoundTrips) {
    char utf8[64], back[64];
    ASSERT_EQ(PlatSjisToUtf8(c.sjis, utf8, sizeof utf8), static_cast<int32_t>(strlen(c.utf8)))
        << c.what;
    EXPECT_STREQ(utf8, c.utf8) << c.what;
    ASSERT_EQ(PlatUtf8ToSjis(utf8, back, sizeof back), static_cast<int32_t>(strlen(c.sjis)))
        << c.what;
    EXPECT_STREQ(back, c.sjis) << c.what;
  }
}

TEST(PlatText, StrictRefusesWhatHasNoForm) {
  struct Case {
    const char* what;
    bool fromSjis;
    const char* in;
  } cases[] = {
      {"lead byte at the end", true, "ab\x82"},
      {"undefined code", true, "\x85\x40"},
      {"emoji has no CP932 form", false, "\xF0\x9F\x98\x80"},
      {"broken UTF-8", false, "\xE3\x81"},
  };
  for (const Case& c : cases) {
    char out[16] = "junk";
    int32_t r =
        c.fromSjis ? PlatSjisToUtf8(c.in, out, sizeof out) : PlatUtf8ToSjis(c.in, out, sizeof out);
    EXPECT_EQ(r, -1) << c.what;
    EXPECT_STREQ(out, "") << c.what;
  }
}

TEST(PlatText, ResultThatDoesNotFitIsRefused) {
  char out[6];
  EXPECT_EQ(PlatSjisToUtf8("\x82\xA0\x82\xA2", out, sizeof out), -1);  // needs 6 bytes and the NUL
  EXPECT_STREQ(out, "");
  char exact[7];
  EXPECT_EQ(PlatSjisToUtf8("\x82\xA0\x82\xA2", exact, sizeof exact), 6);
}

TEST(PlatText, LossyReplacesAndCutsAtWholeCharacters) {
  char out[64];
  EXPECT_EQ(PlatSjisToUtf8Lossy("a\x85\x40z", out, sizeof out), 3);
  EXPECT_STREQ(out, "a?z");
  // "あい" is 6 bytes; room for 5 keeps only "あ".
  char small[6];
  EXPECT_EQ(PlatSjisToUtf8Lossy("\x82\xA0\x82\xA2", small, sizeof small), 3);
  EXPECT_STREQ(small, "\xE3\x81\x82");
  EXPECT_EQ(PlatSjisToUtf8Lossy(nullptr, out, sizeof out), 0);
}

}  // namespace

// Copies keep whole characters within the room and always end the text; an empty text with no
// storage behind it (an entry nothing was typed into) copies as an empty text.
TEST(PlatText, CopiesKeepWholeCharactersAndEndTheText) {
  struct Case {
    std::string_view from;
    size_t size;
    const char* want;
  };
  const Case cases[] = {
      {std::string_view(), 8, ""},   {"Ken", 8, "Ken"}, {"Ken", 3, "Ke"},
      {"a\x82\xa0", 3, "a"},  // the double-byte character does not fit whole
      {"a\x82\xa0", 4, "a\x82\xa0"},
  };
  for (const Case& c : cases) {
    char out[8];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(TextCopyWhole(c.from, out, c.size), std::strlen(c.want)) << c.want;
    EXPECT_STREQ(out, c.want);
  }
}
