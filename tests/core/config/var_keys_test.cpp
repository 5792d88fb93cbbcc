// Script variable initial values, initial strings and default names.
#include <string>

#include "tests/core/config/ini_fixture.h"

namespace {

// A letter without a bank gives -1, as 'S' does further down, so only A to G and Z may go through
// here into an index of gIniVarInit.
int32_t Bank(char letter) { return IniVarBankIndex(letter); }

}  // namespace

TEST_F(IniTest, IntegerKeysStoreInsideTheirRange) {
  // An index outside 0 to 1999 is dropped without failing the parse, so the result is still 1.
  // 4294967295 is 0xFFFFFFFF and is stored as the same 32 bits, which read back as -1.
  EXPECT_EQ(Parse("#A[5]=7#A[2000]=1#A[-1]=1#Z[1999]=-9#G[0]=4294967295"), 1);
  EXPECT_EQ(gIniVarInit[Bank('A')][5], 7);
  // The elements at both ends stay 0: a dropped index is not pulled in to the nearest valid one.
  EXPECT_EQ(gIniVarInit[Bank('A')][1999], 0);
  EXPECT_EQ(gIniVarInit[Bank('A')][0], 0);
  EXPECT_EQ(gIniVarInit[Bank('Z')][1999], -9);
  EXPECT_EQ(gIniVarInit[Bank('G')][0], -1);
}

// One write through a narrower view of a bank. The element is the 32-bit integer that the view
// index falls in, and before and after are that whole integer, so a changed neighbouring bit
// shows.
struct ViewCase {
  const char* name;
  std::string text;
  char bank;
  int32_t element;
  uint32_t before;
  uint32_t after;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ViewCase.
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class IniVarViewTest : public IniTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(IniVarViewTest, WritesOnlyItsOwnBits) {
  const ViewCase& c = GetParam();
  // The old bits go in ahead of the parse, which must keep those outside the written field.
  gIniVarInit[Bank(c.bank)][c.element] = static_cast<int32_t>(c.before);
  EXPECT_EQ(Parse(c.text), 1);
  EXPECT_EQ(static_cast<uint32_t>(gIniVarInit[Bank(c.bank)][c.element]), c.after);
}

// A view index divided by the fields per integer gives the element, and the remainder gives the
// field, counted from the lowest bit. B2B[31999] is 31999 / 16 = 1999, remainder 15, so bits 30
// and 31 change from 01 to 10. Values are masked to the field: 300 is 0x12C and leaves 0x2C in
// byte 2. The first index past the end is 2000 times the fields per integer, such as 32000 for two
// bits.
INSTANTIATE_TEST_SUITE_P(
    Views, IniVarViewTest,
    ::testing::Values(
        ViewCase{"OneBitIndex33", "#AB[33]=3", 'A', 1, 0x5u, 0x7u},
        ViewCase{"OneBitClears", "#AB[32]=0", 'A', 1, 0xFFFFFFFFu, 0xFFFFFFFEu},
        ViewCase{"TwoBitTopOfLastInteger", "#B2B[31999]=2", 'B', 1999, 0x40000000u, 0x80000000u},
        ViewCase{"FourBit", "#C4B[9]=31", 'C', 1, 0xFFFFFF0Fu, 0xFFFFFFFFu},
        ViewCase{"EightBitValueMasked", "#A8B[2]=300", 'A', 0, 0x11000022u, 0x112C0022u},
        ViewCase{"EightBitLast", "#Z8B[7999]=255", 'Z', 1999, 0u, 0xFF000000u},
        ViewCase{"TwoBitOutsideDropped", "#B2B[32000]=3", 'B', 1999, 0u, 0u},
        ViewCase{"OneBitOutsideDropped", "#FB[64000]=1", 'F', 1999, 0u, 0u},
        ViewCase{"FourBitOutsideDropped", "#E4B[16000]=1", 'E', 1999, 0u, 0u},
        ViewCase{"EightBitNegativeDropped", "#D8B[-1]=1", 'D', 0, 0u, 0u}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

TEST_F(IniTest, EveryBankLetterHasEveryView) {
  for (char letter : std::string("ABCDEFGZ")) {
    const std::string l(1, letter);
    // B[64] is bit 0 of integer 2, while 2B[48], 4B[24] and 8B[12] all start at bit 0 of integer
    // 3.
    EXPECT_EQ(Parse("#" + l + "[1]=1#" + l + "B[64]=1#" + l + "2B[48]=1#" + l + "4B[24]=1#" + l +
                    "8B[12]=1"),
              1);
    EXPECT_EQ(gIniVarInit[Bank(letter)][1], 1);
    EXPECT_EQ(gIniVarInit[Bank(letter)][2], 1);
    EXPECT_EQ(gIniVarInit[Bank(letter)][3], 1);
  }
  EXPECT_EQ(Bank('S'), -1);
}

TEST_F(IniTest, StringKeysReplaceTheirBlock) {
  GameexeWriter w;
  // The later text for index 3 wins, and index 2000 is dropped without an error.
  w.VarString(3, "first").VarString(3, "second").VarString(4, "").VarString(2000, "dropped");
  EXPECT_EQ(Parse(w.Bytes()), 1);
  EXPECT_STREQ(IniStringGet(3), "second");
  EXPECT_NE(gIniStrings[4].handle, nullptr);  // an empty text still gets a block
  EXPECT_STREQ(IniStringGet(4), "");
  EXPECT_EQ(gIniStrings[5].handle, nullptr);
  EXPECT_STREQ(IniStringGet(2000), "");
  IniFreeStrings();
  EXPECT_EQ(gIniStrings[3].handle, nullptr);
}

// Single letters take 0 to 25 and pairs follow at 26 + 26 * first + second, so AB is 27 and ZZ is
// 26 + 650 + 25 = 701.
TEST_F(IniTest, NameDefaultsAreFullWidthLetters) {
  EXPECT_STREQ(gNameDefaults[0], "\x82\x60");            // Ａ
  EXPECT_STREQ(gNameDefaults[25], "\x82\x79");           // Ｚ
  EXPECT_STREQ(gNameDefaults[27], "\x82\x60\x82\x61");   // ＡＢ
  EXPECT_STREQ(gNameDefaults[701], "\x82\x79\x82\x79");  // ＺＺ
  EXPECT_EQ(gNameLengthLimit, 13);
}

TEST_F(IniTest, NameKeysUseTheLengthLimit) {
  GameexeWriter w;
  w.Name("A", std::string(20, 'n'))
      .Name("ZZ", "last")
      .Name("AB", "\x88\xA4\x88\xA4\x88\xA4\x88\xA4\x88\xA4\x88\xA4\x88\xA4");
  EXPECT_EQ(Parse(w.Bytes()), 1);
  // The limit of 13 counts the ending zero, which leaves 12 bytes of text.
  EXPECT_EQ(std::string(gNameDefaults[0]), std::string(12, 'n'));
  EXPECT_STREQ(gNameDefaults[701], "last");
  // Seven two-byte characters are 14 bytes; the cut keeps six of them.
  EXPECT_EQ(std::string(gNameDefaults[27]),
            std::string("\x88\xA4\x88\xA4\x88\xA4\x88\xA4\x88\xA4\x88\xA4"));
}

// The key in each message ends where reading stopped. A name takes at most two letters, so ABC
// fails at the C, where "=" is due.
INSTANTIATE_TEST_SUITE_P(
    Vars, IniSyntaxErrorTest,
    ::testing::Values(
        SyntaxErrorCase{"IntWithoutBracket", "#A[5=7", "#A[5 must go on with \"]=\", not =7"},
        SyntaxErrorCase{"IntValueUnreadable", "#A[5]=x", "#A[5] takes a number, not x"},
        SyntaxErrorCase{"IntValueFraction", "#A[5]=2.5", "#A[5] takes a whole number, not 2.5"},
        SyntaxErrorCase{"IntIndexUnreadable", "#A[x]=1", "#A[ must go on with a number, not x]=1"},
        SyntaxErrorCase{"StringWithoutQuote", "#S[1]=abc", "#S[1] takes a text in quotes, not abc"},
        SyntaxErrorCase{"StringOpen", "#S[1]=\"abc",
                        "#S[1] takes a text closed by a quote, not abc"},
        SyntaxErrorCase{"NameLowerCase", "#NAME.a=\"x\"",
                        "#NAME. must go on with one or two capital letters, not a=\"x\""},
        SyntaxErrorCase{"NameDigit", "#NAME.A1=\"x\"",
                        "#NAME. must go on with one or two capital letters, not A1=\"x\""},
        SyntaxErrorCase{"NameThreeLetters", "#NAME.ABC=\"x\"",
                        "#NAME.AB must go on with \"=\", not C=\"x\""},
        SyntaxErrorCase{"NameWithoutQuote", "#NAME.AB=x",
                        "#NAME.AB takes a text in quotes, not x"}),
    SyntaxCaseName);

TEST_F(IniTest, DefaultsAgainFreeTheStringsStillHeld) {
  EXPECT_EQ(Parse("#S[9]=\"kept\""), 1);
  EXPECT_NE(gIniStrings[9].handle, nullptr);
  // Setting the defaults has to free the blocks of an earlier parse, since clearing the handles
  // alone would leak them.
  IniSetDefaults(nullptr);
  EXPECT_EQ(gIniStrings[9].handle, nullptr);
  EXPECT_STREQ(IniStringGet(9), "");
}
