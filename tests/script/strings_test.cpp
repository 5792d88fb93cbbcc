// The string command module on Shift-JIS texts: parts counted in characters, lengths, order,
// half-width and full-width forms, case, number formats and parsing, PRINT, and the widths and
// ranges a script may give.
#include <climits>

#include "script/strings.h"
#include "script/texts.h"
#include "tests/script/module_fixture.h"

namespace {

// Builds single command lines for module 10, runs them, and compares what they leave behind: the
// text in S[1], the store, the printed text or a report. Most tests are tables whose rows are
// independent, because each row calls StartOver and sets its variables again before its lines run.
// S[9] is left unset throughout and serves as the empty source, and a variable that holds no text
// reads back as "(empty)". Expected texts are written as Shift-JIS bytes, while the command lines
// hold the same characters directly.
class StringsTest : public ModuleTest {
 protected:
  // This hides the base class's Cmd, so the call inside must be qualified: the bare name would
  // find only this shorter form. The form number picks the parameter list of an opcode, such as 0
  // for a whole copy and 1 for a copy with a count.
  static std::string Cmd(int32_t op, int32_t form, const std::string& args = "") {
    return ModuleTest::Cmd(10, op, form, args);
  }
};

// Shift-JIS forms used below.
const std::string kFullA = "\x82\x60", kFullB = "\x82\x61", kFullC = "\x82\x62";
const std::string kFullSpace = "\x81\x40", kFullMinus = "\x81\x7c";
// Full-width digits are the byte 0x82 and then 0x4F plus the digit's value, so "7" becomes 0x82
// 0x56. The argument may hold digits only; a sign or a space has its own constant.
std::string FullDigits(const std::string& digits) {
  std::string out;
  for (char d : digits) out += std::string("\x82") + static_cast<char>(0x4f + (d - '0'));
  return out;
}

TEST_F(StringsTest, CommandsThatWriteAString) {
  struct Case {
    std::string lines;
    std::string want;  // S[1] afterwards
  };
  // Positions and counts are in characters, not bytes. Opcode 5 counts from the front and opcode 6
  // from the back: with "abcdef", 4, 2 the part starts at the last four characters, "cdef", and
  // two of them give "cd". A negative count takes the whole rest, but a negative start means the
  // front for opcode 5 and nothing for opcode 6. Field widths leave out the sign, so -7 in width 3
  // is four characters long.
  const Case cases[] = {
      {Cmd(0, 0, "(S[1], \"abc\")"), "abc"},
      {Cmd(0, 0, "(S[1], S[9])"), "(empty)"},
      {Cmd(0, 1, "(S[1], \"ＡＢc\", 2)"), kFullA + kFullB},
      {Cmd(0, 1, "(S[1], \"ＡＢc\", -1)"), kFullA + kFullB + "c"},
      {Cmd(0, 1, "(S[1], \"ＡＢc\", 0)"), "(empty)"},
      {Cmd(0, 1, "(S[1], \"ＡＢc\", 99)"), kFullA + kFullB + "c"},
      {Cmd(0, 1, "(S[1], S[9], 2)"), "(empty)"},
      {Cmd(1, 0, "(S[1])"), "(empty)"},
      {Cmd(2, 0, "(S[1], \"xy\")"), "oldxy"},
      {Cmd(2, 0, "(S[1], S[9])"), "old"},
      {Cmd(5, 0, "(S[1], \"abcdef\", 2)"), "cdef"},
      {Cmd(5, 0, "(S[1], \"abcdef\", -3)"), "abcdef"},
      {Cmd(5, 0, "(S[1], \"abcdef\", 6)"), "(empty)"},
      {Cmd(5, 1, "(S[1], \"abcdef\", 2, 3)"), "cde"},
      {Cmd(5, 1, "(S[1], \"abcdef\", 2, -1)"), "cdef"},
      {Cmd(5, 1, "(S[1], \"ＡＢＣ\", 1, 1)"), kFullB},
      {Cmd(5, 1, "(S[1], \"aＢc\", 1, 9)"), kFullB + "c"},
      {Cmd(6, 0, "(S[1], \"abcdef\", 2)"), "ef"},
      {Cmd(6, 0, "(S[1], \"abcdef\", -1)"), "(empty)"},
      {Cmd(6, 0, "(S[1], \"abcdef\", 10)"), "abcdef"},
      {Cmd(6, 0, "(S[1], \"ＡＢＣ\", 2)"), kFullB + kFullC},
      {Cmd(6, 1, "(S[1], \"abcdef\", 4, 2)"), "cd"},
      {Cmd(6, 1, "(S[1], \"abcdef\", 4, -1)"), "cdef"},
      {Cmd(10, 0, "(S[1])"), "\x82\x8f\x82\x8c\x82\x84"},  // ｏｌｄ
      {Cmd(10, 1, "(\"a 1\", S[1])"), "\x82\x81" + kFullSpace + FullDigits("1")},
      {Cmd(11, 1, "(\"ＡＢＣ１ \", S[1])"), "ABC1 "},
      {Cmd(12, 0, "(S[1])"), "OLD"},
      {Cmd(12, 1, "(\"abＡz\", S[1])"), "AB" + kFullA + "Z"},
      {Cmd(13, 1, "(\"ABｚZ\", S[1])"),
       "ab\x82\x9a"
       "z"},
      {Cmd(14, 0, "(-12, S[1])"), kFullMinus + FullDigits("12")},
      {Cmd(14, 1, "(7, S[1], 3)"), kFullSpace + kFullSpace + FullDigits("7")},
      {Cmd(14, 1, "(12345, S[1], 3)"), FullDigits("12345")},  // widened: no overflow mark
      {Cmd(15, 0, "(-12, S[1])"), "-12"},
      {Cmd(15, 1, "(12345, S[1], 3)"), "12345"},
      {Cmd(15, 1, "(-7, S[1], 3)"), "-  7"},  // the sign stands apart from the digits
      {Cmd(16, 0, "(5, S[1])"), FullDigits("5")},
      {Cmd(16, 1, "(7, S[1], 3)"), FullDigits("007")},
      {Cmd(17, 0, "(0x7FFFFFFF, S[1])"), "2147483647"},
      {Cmd(17, 1, "(-7, S[1], 3)"), "-007"},
      // The absolute value of the most negative number counts one digit: its field overflows.
      {Cmd(15, 1, "(0x80000000, S[1], 0)"), "?"},
      {Cmd(15, 1, "(0x80000000, S[1], 10)"), "-2147483648"},
  };
  for (const Case& c : cases) {
    StartOver();
    // The old text shows whether a command appends to S[1], converts it in place or replaces it.
    VarSetStr(1, "old");
    RunLines(c.lines);
    EXPECT_EQ(Str(1), c.want) << c.lines;
    EXPECT_FALSE(Reported(kTxtUnhandled)) << c.lines;
  }
}

TEST_F(StringsTest, CommandsThatStoreANumber) {
  struct Case {
    std::string lines;
    int32_t store;
  };
  // Opcode 3 counts bytes and opcode 7 characters: two full-width letters and one half-width
  // letter give 2 + 2 + 1 = 5 bytes but 3 characters.
  const Case cases[] = {
      {Cmd(3, 0, "(\"ＡＢc\")"), 5},
      {Cmd(3, 0, "(S[9])"), 0},
      {Cmd(7, 0, "(\"ＡＢc\")"), 3},
      {Cmd(7, 0, "(S[9])"), 0},
      {Cmd(4, 0, "(\"abc\", \"abd\")"), -1},
      {Cmd(4, 0, "(\"abd\", \"abc\")"), 1},
      {Cmd(4, 0, "(\"ab\", \"abc\")"), -1},  // the text that ends first is lower
      {Cmd(4, 0, "(\"abc\", \"abc\")"), 0},
      {Cmd(4, 0, "(\"Ａ\", \"A\")"), -1},  // two-byte characters before one-byte ones
      {Cmd(4, 0, "(S[9], \"a\")"), -1},
      // A text never set is not an empty one: below it when first, above it when second.
      {Cmd(4, 0, "(S[99], S[98])"), -1},
      {Cmd(4, 0, "(\"\", S[99])"), 1},
      {Cmd(4, 0, "(S[99], \"\")"), -1},
      {Cmd(4, 0, "(\"\", \"\")"), 0},
      {Cmd(18, 0, "(\"１２３\")"), 123},
      {Cmd(18, 0, "(\" -45abc\")"), -45},
      {Cmd(18, 0, "(\"－１２\")"), -12},
      {Cmd(18, 0, "(\"abc\")"), 0},
      {Cmd(18, 0, "(S[9])"), 0},
      {Cmd(200, 0, "(S[1])"), 1},
      {Cmd(200, 0, "(S[9])"), 0},
      {Cmd(1, 0, "(S[1])") + "\n" + Cmd(200, 0, "(S[1])"), 0},
  };
  for (const Case& c : cases) {
    StartOver();
    VarSetStr(1, "x");
    EXPECT_EQ(StoreAfter(c.lines), c.store) << c.lines;
  }
}

TEST_F(StringsTest, ClearingARangeStaysInsideTheVariables) {
  for (int32_t i = 0; i < 8; ++i) VarSetStr(i, "v");
  VarSetStr(1999, "v");
  // The ends are given in reverse order and both belong to the range, so S[2] to S[5] are emptied
  // while S[1] and S[6] keep their text.
  RunLines(Cmd(1, 1, "(S[5], S[2])"));
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(Str(i), i >= 2 && i <= 5 ? "(empty)" : "v") << i;
  // A range over the whole 32-bit numbers empties only the variables that exist.
  RunLines(Cmd(1, 1, "(S[0x7FFFFFFF], S[0x80000000])"));
  EXPECT_EQ(Str(0), "(empty)");
  EXPECT_EQ(Str(1999), "(empty)");
}

TEST_F(StringsTest, WideFieldsAreCutToTheWidestField) {
  RunLines(Cmd(17, 1, "(5, S[1], 0x7FFFFFFF)"));
  EXPECT_EQ(Str(1), std::string(kStrNumberWidthMax - 1, '0') + "5");
  RunLines(Cmd(16, 1, "(-5, S[1], 1000)"));
  // The minus sign comes on top of the widest field, so the text has one character more than
  // kStrNumberWidthMax.
  EXPECT_EQ(Str(1), kFullMinus + FullDigits(std::string(kStrNumberWidthMax - 1, '0') + "5"));
  // Long parts of long texts are whole.
  const std::string text(3000, 'k');
  VarSetStr(2, text.c_str());
  RunLines(Cmd(5, 1, "(S[1], S[2], 10, 2000)"));
  EXPECT_EQ(Str(1), std::string(2000, 'k'));
  RunLines(Cmd(0, 1, "(S[1], S[2], 2999)"));
  EXPECT_EQ(Str(1).size(), 2999u);
}

TEST_F(StringsTest, PrintPutsTheTextIntoTheTextStream) {
  VarSetStr(1, "Hi\x82\xa0");  // Hiあ
  RunLines(Cmd(100, 0, "(S[1])") + "\nsep");
  EXPECT_EQ(Printed(), "Hi\x82\xa0");
  StartOver();
  VarSet(0, 3, -42);
  RunLines(Cmd(100, 1, "(A[3])") + "\nsep");
  EXPECT_EQ(Printed(), "-42");
}

TEST_F(StringsTest, UnknownOpcodesAndForms) {
  // These numbers lie just beside opcodes that exist, such as 8 after 7 and 99 before 100.
  for (int32_t op : {8, 9, 19, 99, 101, 201}) {
    StartOver();
    RunLines(Cmd(op, 0));
    EXPECT_TRUE(Reported(kTxtUnhandled)) << op;
  }
  // A known opcode with an unknown form differs from an unknown opcode: nothing is reported, and
  // S[1] keeps its text.
  for (int32_t op : {0, 1, 5, 6, 10, 14, 100}) {
    StartOver();
    VarSetStr(1, "keep");
    RunLines(Cmd(op, 2, "(S[1], \"x\", 1, 1)"));
    EXPECT_FALSE(Reported(kTxtUnhandled)) << op;
    EXPECT_EQ(Str(1), "keep") << op;
  }
}

TEST_F(StringsTest, DigitCounts) {
  struct Case {
    int32_t value, minWidth, digits;
  };
  // The result is the larger of the digit count and the minimum width, without the sign: -12345
  // with 3 gives 5, and 7 with 4 gives 4. INT_MIN counts as one digit because its absolute value
  // does not fit 32 bits; its neighbour INT_MIN + 1 gives the full 10.
  const Case cases[] = {{0, 0, 1}, {9, 0, 1},        {10, 0, 2},      {-12345, 3, 5},
                        {7, 4, 4}, {INT_MAX, 0, 10}, {INT_MIN, 0, 1}, {INT_MIN + 1, 0, 10},
                        {5, -3, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(ScriptCountDigits(c.value, c.minWidth), c.digits) << c.value << " " << c.minWidth;
}

}  // namespace
