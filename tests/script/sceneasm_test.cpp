// The scene assembler's output format and its refusals.
#include "core/services/bytes.h"
#include "core/services/pak.h"
#include "tests/script/fixture.h"

namespace {

// The code area of an image, unscrambled.
std::vector<uint8_t> CodeOf(const std::vector<uint8_t>& image) {
  const size_t base =
      static_cast<size_t>(ReadI32(&image[0])) + 4 * static_cast<size_t>(ReadI32(&image[8]));
  std::vector<uint8_t> code(image.begin() + static_cast<std::ptrdiff_t>(base), image.end());
  PackXorScramble(code.data(), static_cast<int32_t>(code.size()));
  return code;
}

// The line marker the assembler writes before a statement of source line n.
std::vector<uint8_t> Marker(int32_t n) {
  return {0x0A, static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
          static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 24)};
}

std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The header of a control-flow command: module 1, the opcode and the count.
std::vector<uint8_t> Flow(uint8_t opcode, uint8_t count) {
  return {0x23, 0, 1, opcode, 0, count, 0, 0};
}

// The literal 1 in brackets.
std::vector<uint8_t> One() { return {'(', 0x24, 0xFF, 1, 0, 0, 0, ')'}; }

// Each statement's bytes, after the line marker its source line gets (the sources start on line
// 2, after ".noend"): none for a raw form, a set that is no assignment, or a source with lines of
// its own.
TEST(SceneAsmTest, StatementsBecomeTheirBytes) {
  struct Case {
    const char* source;
    std::vector<uint8_t> code;
    int32_t marker = 0;  // the line of the marker before the code; 0 none
  };
  const Case cases[] = {
      {"set A[5] = 10",
       {0x24, 0x00, 0x5B, 0x24, 0xFF, 5, 0, 0, 0, 0x5D, 0x5C, 0x1E, 0x24, 0xFF, 10, 0, 0, 0},
       2},
      {"set (A[0] == 1)", {0x28, 0x24, 0x00, 0x5B, 0x24, 0xFF, 0, 0, 0, 0,
                           0x5D, 0x5C, 0x28, 0x24, 0xFF, 1,    0, 0, 0, 0x29}},
      {"set store", {0x24, 0xC8}},
      {"set A8b[0] Zb[0] S[0]",
       {0x24, 0x68, 0x5B, 0x24, 0xFF, 0,    0,    0,    0,    0x5D, 0x24, 0x33, 0x5B, 0x24, 0xFF,
        0,    0,    0,    0,    0x5D, 0x24, 0x12, 0x5B, 0x24, 0xFF, 0,    0,    0,    0,    0x5D}},
      {"a:\ngoto @a", {0x23, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 3},
      {"line 300\nsep\nquote", {0x0A, 0x2C, 0x01, 0, 0, 0x2C, 0x22}},
      {"text \"A\u3042\"", {'A', 0x82, 0xA0}, 2},
      {"quoted \"#\"", {0x22, '#', 0x22}, 2},
      // A lead byte written as \xNN takes the byte after it, a lead byte itself among them.
      {"text \"\\x81\\x40\"", {0x81, 0x40}, 2},
      {"quoted \"\\x81\\x81\"", {0x22, 0x81, 0x81, 0x22}, 2},
      {"cmd 1 10 100 2 count=3 (1, \"x\")",
       {0x23, 1, 10, 100, 0, 3, 0, 2, '(', 0x24, 0xFF, 1, 0, 0, 0, ',', 0x22, 'x', 0x22, ')'},
       2},
      {"jump 5 2",
       {0x23, 0, 1, 11, 0, 0, 0, 1, '(', 0x24, 0xFF, 5, 0, 0, 0, ',', 0x24, 0xFF, 2, 0, 0, 0, ')'},
       2},
      {"a:\ngoto_on (1) @a @a",
       {0x23, 0, 1, 3, 0, 2, 0, 0, '(', 0x24, 0xFF, 1, 0, 0, 0, ')', '{', 0, 0, 0, 0, 0, 0, 0, 0},
       3},
      {"set 1 op:0x0B 2 kind:0x90",
       {0x24, 0xFF, 1, 0, 0, 0, 0x5C, 0x0B, 0x24, 0xFF, 2, 0, 0, 0, 0x24, 0x90}},
      {"bytes 01 fe", {0x01, 0xFE}},
      // A bracket inside a condition is a token: only the one that opened it ends the condition.
      {"a:\ngoto_if ((A[0] < 3)) @a",
       {0x23, 0, 1,    1,    0,    0,    0,    0, '(', '(', 0x24, 0x00, 0x5B, 0x24, 0xFF, 0, 0,
        0,    0, 0x5D, 0x5C, 0x2B, 0x24, 0xFF, 3, 0,   0,   0,    ')',  ')',  0,    0,    0, 0},
       3},
      {"a:\ngoto_if (1 + (2) < 3) @a",
       {0x23, 0, 1, 1, 0, 0,   0,    0,    '(',  0x24, 0xFF, 1, 0, 0, 0,   0x5C, 0x00, '(', 0x24,
        0xFF, 2, 0, 0, 0, ')', 0x5C, 0x2B, 0x24, 0xFF, 3,    0, 0, 0, ')', 0,    0,    0,   0},
       3},
      // Every control-flow statement: its opcode, count and operands.
      {"a:\ngoto_unless (1) @a", Cat({Flow(2, 0), One(), {0, 0, 0, 0}}), 3},
      {"a:\ngosub @a", Cat({Flow(5, 0), {0, 0, 0, 0}}), 3},
      {"a:\ngosub_if (1) @a", Cat({Flow(6, 0), One(), {0, 0, 0, 0}}), 3},
      {"a:\ngosub_unless (1) @a", Cat({Flow(7, 0), One(), {0, 0, 0, 0}}), 3},
      {"a:\ngosub_on (1) @a", Cat({Flow(8, 1), One(), {'{', 0, 0, 0, 0, '}'}}), 3},
      {"a:\ngoto_case (1) (1) @a () @a",
       Cat({Flow(4, 2), One(), {'{'}, One(), {0, 0, 0, 0, '(', ')', 0, 0, 0, 0}}), 3},
      {"a:\ngosub_case (1) () @a", Cat({Flow(9, 1), One(), {'{', '(', ')', 0, 0, 0, 0, '}'}}), 3},
      {"return", Flow(10, 0), 2},
      {"farcall 1", Cat({Flow(12, 0), One()}), 2},
      {"farreturn", Flow(13, 0), 2},
      {"flag", {0x40, 0, 0, 0, 0}, 2},
      // Numbers are decimal unless written 0x...: a leading zero is no octal prefix.
      {"set 010 0x10 i32:-4",
       {0x24, 0xFF, 10, 0, 0, 0, 0x24, 0xFF, 16, 0, 0, 0, 0xFC, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SceneAsmOutput out;
    ASSERT_TRUE(SceneAssemble(std::string(".noend\n") + c.source, &out))
        << c.source << ": " << out.error;
    EXPECT_EQ(CodeOf(out.image), c.marker ? Cat({Marker(c.marker), c.code}) : c.code) << c.source;
  }
}

TEST(SceneAsmTest, TheHeaderAndTheLineTable) {
  SceneAsmOutput out;
  ASSERT_TRUE(SceneAssemble(
      ".scene 12\n.savepoints 2 1 0\nline 5\nflag\n#Z03:\nflag 1000003\nx:\n.entry -1 @x\n"
      "text \"a\"",
      &out))
      << out.error;
  const std::vector<uint8_t>& img = out.image;
  EXPECT_EQ(out.scene, 12);
  EXPECT_EQ(ReadI32(&img[0]), 436);
  EXPECT_EQ(ReadI32(&img[4]), 10002);
  EXPECT_EQ(ReadI32(&img[8]), 2);
  EXPECT_EQ(ReadI32(&img[12]), 5 + 5 + 5 + 1 + 1);  // line, two flags, "a", the end byte
  EXPECT_EQ(ReadI32(&img[16]), 15);                 // entry -1 at x
  EXPECT_EQ(ReadI32(&img[24 + 4 * 3]), 10);         // #Z03
  EXPECT_EQ(ReadI32(&img[424]), 2);
  EXPECT_EQ(ReadI32(&img[428]), 1);
  EXPECT_EQ(ReadI32(&img[436]), 5);
  EXPECT_EQ(ReadI32(&img[440]), 1000003);
  const std::vector<uint8_t> code = CodeOf(img);
  EXPECT_EQ(code[5], 0x40);
  EXPECT_EQ(code[6], 0);  // marker number 0
  EXPECT_EQ(code[11], 1);
  EXPECT_EQ(code.back(), 0);
  EXPECT_EQ(img.size(), 436 + 8 + code.size());
}

// A scene without code (no statement, no end byte) is its header alone.
TEST(SceneAsmTest, ASceneWithoutCode) {
  SceneAsmOutput out;
  ASSERT_TRUE(SceneAssemble(".noend\n.scene 3\n", &out)) << out.error;
  EXPECT_EQ(out.image.size(), 436u);
  EXPECT_EQ(ReadI32(&out.image[12]), 0);
}

TEST(SceneAsmTest, EntryLabelsWithALeadingZero) {
  SceneAsmOutput out;
  ASSERT_TRUE(
      SceneAssemble("text \"a\"\n#Z08:\ntext \"b\"\n#Z09:\ntext \"c\"\nx:\n.entry 07 @x", &out))
      << out.error;
  // Each text is its line marker and one byte; an entry is the marker of the line after it.
  EXPECT_EQ(ReadI32(&out.image[24 + 4 * 8]), 6);
  EXPECT_EQ(ReadI32(&out.image[24 + 4 * 9]), 12);
  EXPECT_EQ(ReadI32(&out.image[24 + 4 * 7]), 18);
}

// Where the assembler's own line markers stand: before each statement of the code, at its
// labels; not before a raw form or a set that is no assignment, nor inside a choice block or a
// speaker's name, nor where the last marker holds the line already; and nowhere in a source that
// gives lines of its own.
TEST(SceneAsmTest, LineMarkersStandBetweenStatements) {
  const std::vector<uint8_t> a = {'a'}, b = {'b'}, end = {0};
  const std::vector<uint8_t> assign = {0x24, 0x00, 0x5B, 0x24, 0xFF, 0, 0, 0, 0,
                                       0x5D, 0x5C, 0x14, 0x24, 0xFF, 1, 0, 0, 0};  // A[0] += 1
  const std::vector<uint8_t> newLine = {0x23, 0, 3, 3, 0, 0, 0, 0};                // cmd 0 3 3 0
  struct Case {
    std::string source;
    std::vector<uint8_t> code;
  };
  const Case cases[] = {
      // A label points at the marker of its statement, so the jump back passes it.
      {"#Z00:\nloop: set A[0] += 1\n\ngoto @loop",
       Cat({Marker(2), assign, Marker(4), {0x23, 0, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 0}, end})},
      // The raw forms may go on with the line before: an argument list, an expression.
      {"cmd 0 3 3 0\nbytes 28 29\nset (A[0] += 1)\nsep\nquote\nend",
       Cat({Marker(1), newLine, {0x28, 0x29, 0x28}, assign, {0x29, 0x2C, 0x22, 0x00}, end})},
      // Inside quote mode a marker keeps its meaning.
      {"quote\ntext \"a\"\nquote\ntext \"b\"",
       Cat({{0x22}, Marker(2), a, {0x22}, Marker(4), b, end})},
      // A choice: its window, the block with the answers' own lines, up to the '}' where an
      // answer would begin; a '}' inside an answer's quoted stretch or as a trail byte is text.
      {"cmd 0 2 0 0 (5)\nbytes 7b\nline 20\ntext \"a\"\nquote\ntext \"}\"\nquote\nline 21\n"
       "text \"\u30de\"\nline 22\nbytes 7d\ntext \"b\"",
       Cat({Marker(1),
            {0x23, 0, 2, 0, 0, 0, 0, 0, '(', 0x24, 0xFF, 5, 0, 0, 0, ')', 0x7B},
            Marker(20),
            a,
            {0x22, 0x7D, 0x22},
            Marker(21),
            {0x83, 0x7D},
            Marker(22),
            {0x7D},
            Marker(12),
            b,
            end})},
      // The block's last line is the line of the statement after it: no second marker.
      {"cmd 0 2 0 0\nbytes 7b\ntext \"a\"\nline 6\nbytes 7d\ntext \"b\"",
       Cat({Marker(1), {0x23, 0, 2, 0, 0, 0, 0, 0, 0x7B}, a, Marker(6), {0x7D}, b, end})},
      // A speaker's name runs from its 【 to its 】, across statements.
      {"text \"\u3010M\"\nquoted \"i\"\ntext \"\u3011a\"\ntext \"b\"",
       Cat({Marker(1), {0x81, 0x79, 'M', 0x22, 'i', 0x22, 0x81, 0x7A}, a, Marker(4), b, end})},
      // The raw end byte ends a name left open, as the name's reader does.
      {"text \"\u3010M\"\nend\ntext \"b\"",
       Cat({Marker(1), {0x81, 0x79, 'M', 0x00}, Marker(3), b, end})},
      // A line of the source's own outside a choice block: its bytes as it writes them.
      {"text \"a\"\nline 7\nset A[0] += 1", Cat({a, Marker(7), assign, end})},
      // A literal index whose bytes hold a bracket is still an assignment's index.
      {"set A[1560281088] += 1",
       Cat({Marker(1),
            {0x24, 0x00, 0x5B, 0x24, 0xFF, 0, 0, 0, 0x5D, 0x5D, 0x5C, 0x14, 0x24, 0xFF, 1, 0, 0, 0},
            end})},
  };
  for (const Case& c : cases) {
    SceneAsmOutput out;
    ASSERT_TRUE(SceneAssemble(c.source, &out)) << c.source << ": " << out.error;
    EXPECT_EQ(CodeOf(out.image), c.code) << c.source;
  }
  // A flag's line-table entry is the line of its marker.
  SceneAsmOutput out;
  ASSERT_TRUE(SceneAssemble(".scene 1\n\nflag\nflag 9\n", &out)) << out.error;
  EXPECT_EQ(ReadI32(&out.image[436]), 3);
  EXPECT_EQ(ReadI32(&out.image[440]), 9);
}

TEST(SceneAsmTest, APackIndexesItsScenes) {
  const std::vector<uint8_t> a(500, 1), b(40, 2);
  const std::vector<uint8_t> pack = ScenePackBuild({{3, a}, {9999, b}, {10000, b}, {-1, b}});
  ASSERT_EQ(pack.size(), 80000u + 540u);
  EXPECT_EQ(ReadI32(&pack[24]), 80000);
  EXPECT_EQ(ReadI32(&pack[28]), 500);
  EXPECT_EQ(ReadI32(&pack[8 * 9999]), 80500);
  EXPECT_EQ(ReadI32(&pack[8 * 9999 + 4]), 40);
  EXPECT_EQ(ReadI32(&pack[0 + 4]), 0);
}

TEST(SceneAsmTest, FaultsAreRefusedWithTheirLineAndWhatWasExpected) {
  struct Case {
    std::string source;
    int32_t line;
    const char* error;
    int32_t column = 0;  // named for a fault at a character of the line
  };
  const Case cases[] = {
      // A source saved in another encoding, and characters that Shift-JIS lacks: where they are.
      {"text \"\x82\xb1\"", 1, "the source is not UTF-8 (the byte 0x82 here): save it as UTF-8", 7},
      {"set A[0] = 1\n  quoted \"a\xe3\x81\"", 2,
       "the source is not UTF-8 (the byte 0xE3 here): save it as UTF-8", 12},
      {"text \"\u3042\U0001F600\"", 1, "\"\U0001F600\" (U+1F600) has no Shift-JIS form", 8},
      {"text \"\\t\U0001F600\"", 1, "\"\U0001F600\" (U+1F600) has no Shift-JIS form", 9},
      {"cmd 1 10 0 0 (bare:A\U0001F600)", 1, "\"\U0001F600\" (U+1F600) has no Shift-JIS form", 21},
      {"jump  \"x\u00e9\"", 1, "\"\u00e9\" (U+00E9) has no Shift-JIS form", 9},
      {"goto @nowhere", 1, "unknown label nowhere (no line defines \"nowhere:\")"},
      {"\ntext \"a,b\"", 2, "a statement byte in text: use 'quoted'", 8},
      {"text \"a\\x00b\"", 1, "a statement byte in text: use 'quoted'", 8},
      {std::string("text \"a\0b\"", 10), 1, "a statement byte in text: use 'quoted'", 8},
      {"dance", 1, "unknown statement dance (the statements: docs/scene-assembler.md)"},
      {"set A[1 + ", 1, "']' missing"},
      {"set Q[1]", 1,
       "unknown name Q: expected a variable (A to G, Z or S, with b, 2b, 4b or 8b) or store"},
      {"a:\na:", 2, "label defined twice: a"},
      {"text \"open", 1, "closing quote missing"},
      {".entry 100 @a", 1, ".entry takes a number from -2 to 99, not 100"},
      {".entry 5 @a", 1, "unknown entry label a (no line defines \"a:\")"},
      {"cmd 1 2", 1, "cmd's OPCODE takes a number from 0 to 65535, and none is given"},
      {"jump", 1, "a scene and an optional entry expected"},
      {"goto_on (A[0]) @a x", 1, "'@label' expected"},
      {"goto_case (A[0]) (1) x", 1, "'@label' expected after a case"},
      {"goto_if ((A[0] < 3) @a", 1, "')' missing"},
      {"quoted \"a\\nb\"", 1, "a line feed or NUL in quoted text", 10},
      // A quote byte inside would end quote mode early.
      {"quoted \"a\\\"b\"", 1, "a quote byte in quoted text", 10},
      {"quoted \"\\x81\\x22\"", 1, "a quote byte in quoted text", 13},
      // A lead byte written as \xNN takes the next byte as its second: not the byte after the
      // text, nor a NUL or a line feed.
      {"text \"a\\x81\"", 1,
       "the Shift-JIS lead byte 0x81 ends the text: its second byte is missing", 8},
      {"quoted \"a\\x81\"", 1,
       "the Shift-JIS lead byte 0x81 ends the text: its second byte is missing", 10},
      {"text \"a\\x81\\x00b\"", 1,
       "the Shift-JIS lead byte 0x81 takes the NUL after it as its second byte", 8},
      {"text \"\\xe0\\n\"", 1,
       "the Shift-JIS lead byte 0xE0 takes the line feed after it as its second byte", 7},
      {"quoted \"\u3042\\x9f\\x00\"", 1,
       "the Shift-JIS lead byte 0x9F takes the NUL after it as its second byte", 10},
      // Entry labels name entries -2 to 99 only.
      {"#Z-5:", 1, "the entry label #Z-5 takes a number from -2 to 99, not -5"},
      // A speaker's name must close before the code goes on, and before the scene ends.
      {"text \"\u3010Ken\"\ntext \"!\"", 1,
       "the speaker's name begun on this line has no \u3011 before the end of the scene"},
      {".noend\nline 3\ntext \"\u3010Ken\"", 3,
       "the speaker's name begun on this line has no \u3011 before the end of the scene"},
      {"a:\ntext \"\u3010Ken\"\ngoto @a", 3,
       "the speaker's name begun on line 2 has no \u3011 before this goto"},
      {"text \"\u3010Ken\"\nline 5\ntext \"\u3011\"", 2,
       "the speaker's name begun on line 1 has no \u3011 before this line"},
      // Numbers that do not fit their field are refused, not wrapped into its bytes.
      {"cmd 1 256 0 0", 1, "cmd's MODULE takes a number from 0 to 255, not 256"},
      {"cmd 0 1 65536 0", 1, "cmd's OPCODE takes a number from 0 to 65535, not 65536"},
      {"cmd 300 1 2 0", 1, "cmd's TYPE takes a number from 0 to 255, not 300"},
      {"cmd 0 1 2 -1", 1, "cmd's OVERLOAD takes a number from 0 to 255, not -1"},
      {"cmd 0 1 2 0 count=70000", 1, "count= takes a number from -32768 to 65535, not 70000"},
      {"line 4294967296", 1, "line takes a number from -2147483648 to 2147483647, not 4294967296"},
      {"\n\nset 4294967296", 3,
       "a number token takes a number from 0 to 4294967295, not 4294967296"},
      {"set byte:256", 1, "byte: takes a number from 0 to 255, not 256"},
      {"set op:0x100", 1, "op: takes a number from 0 to 255, not 0x100"},
      {".scene 10000", 1, ".scene takes a number from 0 to 9999, not 10000"},
      {"bytes 1ff", 1, "bytes takes bytes of two hex digits each, not 1ff"},
      // Brackets in a command's arguments must balance.
      {"cmd 1 2 3 0 (1, 2", 1, "a '(' is not closed: ')' expected before the end of the line"},
      {"cmd 1 2 3 0 (1, 2))", 1, "a ')' without its '('"},
      {"cmd 1 2 3 0 (A[(0]))", 1,
       "unexpected ']': expected a number, a variable, an operator, a bracket, a comma or a text"},
      {"set A[(0] = 1", 1,
       "unexpected ']': expected a number, a variable, an operator, a bracket, "
       "a comma or a text"},
      {"line 5 6", 1, "unexpected text at the end of the statement: 6"},
  };
  for (const Case& c : cases) {
    SceneAsmOutput out;
    EXPECT_FALSE(SceneAssemble(c.source, &out)) << c.source;
    EXPECT_EQ(out.errorLine, c.line) << c.source;
    EXPECT_EQ(out.error, c.error) << c.source;
    EXPECT_EQ(out.errorColumn, c.column) << c.source;
  }
}

// A byte-order mark before the first line is no statement.
TEST(SceneAsmTest, AByteOrderMarkAtTheStartIsSkipped) {
  SceneAsmOutput marked, plain;
  ASSERT_TRUE(SceneAssemble("\xEF\xBB\xBF.scene 4\nset A[0] = 1\n", &marked)) << marked.error;
  ASSERT_TRUE(SceneAssemble(".scene 4\nset A[0] = 1\n", &plain)) << plain.error;
  EXPECT_EQ(marked.image, plain.image);
  EXPECT_EQ(marked.scene, 4);
  SceneAsmOutput inside;
  EXPECT_FALSE(SceneAssemble("set A[0] = 1\n\xEF\xBB\xBFset A[1] = 2\n", &inside));
  EXPECT_EQ(inside.errorLine, 2);
}

}  // namespace
