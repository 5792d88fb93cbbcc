// Letter case in names, as Windows ignores it, on both sides of the conversion.
#include <gtest/gtest.h>

#include "platform/common/files/name_fold.h"
#include "platform/plat_text.h"

namespace {

TEST(NameFold, LettersOfCp932FoldOnBothSides) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"seen.txt", "SEEN.TXT", true},
      {"\x82\x81\x82\x9A", "\x82\x60\x82\x79", true},  // ａｚ / ＡＺ
      {"\x83\xBF\x83\xD6", "\x83\x9F\x83\xB6", true},  // αω / ΑΩ
      {"\x84\x70\x84\x76", "\x84\x40\x84\x46", true},  // аё / АЁ
      {"\x84\x80\x84\x91", "\x84\x4F\x84\x60", true},  // оя / ОЯ
      {"\x83\x41", "\x83\x61", false},                 // ア / ャ: trail bytes are no letters
      {"\x82\x81", "A", false},                        // full-width is not half-width
      {"\x82\xA0", "\x82\xA0", true},
      {"ab", "abc", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameSameSjis(c.a, c.b), c.same) << c.a << " " << c.b;
    char ua[32], ub[32];
    ASSERT_GE(PlatSjisToUtf8(c.a, ua, sizeof ua), 0);
    ASSERT_GE(PlatSjisToUtf8(c.b, ub, sizeof ub), 0);
    std::vector<uint32_t> fa, fb;
    ASSERT_TRUE(NameFoldUtf8(ua, &fa) && NameFoldUtf8(ub, &fb));
    EXPECT_EQ(fa == fb, c.same) << ua << " " << ub;
  }
}

TEST(NameFold, BrokenUtf8IsNoName) {
  std::vector<uint32_t> out;
  for (const char* bad : {"\xE3\x81", "\x80", "a\xFF"})
    EXPECT_FALSE(NameFoldUtf8(bad, &out)) << bad;
}

}  // namespace
