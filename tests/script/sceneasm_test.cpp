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

TEST(SceneAsmTest, StatementsBecomeTheirBytes) {
  struct Case {
    const char* source;
    std::vector<uint8_t> code;
  };
  const Case cases[] = {
      {"set A[5] = 10",
       {0x24, 0x00, 0x5B, 0x24, 0xFF, 5, 0, 0, 0, 0x5D, 0x5C, 0x1E, 0x24, 0xFF, 10, 0, 0, 0}},
      {"set (A[0] == 1)", {0x28, 0x24, 0x00, 0x5B, 0x24, 0xFF, 0, 0, 0, 0,
                           0x5D, 0x5C, 0x28, 0x24, 0xFF, 1,    0, 0, 0, 0x29}},
      {"set store", {0x24, 0xC8}},
      {"set A8b[0] Zb[0] S[0]",
       {0x24, 0x68, 0x5B, 0x24, 0xFF, 0,    0,    0,    0,    0x5D, 0x24, 0x33, 0x5B, 0x24, 0xFF,
        0,    0,    0,    0,    0x5D, 0x24, 0x12, 0x5B, 0x24, 0xFF, 0,    0,    0,    0,    0x5D}},
      {"a:\ngoto @a", {0x23, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"line 300\nsep\nquote", {0x0A, 0x2C, 0x01, 0, 0, 0x2C, 0x22}},
      {"text \"A\u3042\"", {'A', 0x82, 0xA0}},
      {"quoted \"#\"", {0x22, '#', 0x22}},
      {"cmd 1 10 100 2 count=3 (1, \"x\")",
       {0x23, 1, 10, 100, 0, 3, 0, 2, '(', 0x24, 0xFF, 1, 0, 0, 0, ',', 0x22, 'x', 0x22, ')'}},
      {"jump 5 2",
       {0x23, 0, 1, 11, 0, 0, 0, 1, '(', 0x24, 0xFF, 5, 0, 0, 0, ',', 0x24, 0xFF, 2, 0, 0, 0, ')'}},
      {"a:\ngoto_on (1) @a @a",
       {0x23, 0, 1, 3, 0, 2, 0, 0, '(', 0x24, 0xFF, 1, 0, 0, 0, ')', '{', 0, 0, 0, 0, 0, 0, 0, 0}},
      {"set 1 op:0x0B 2 kind:0x90",
       {0x24, 0xFF, 1, 0, 0, 0, 0x5C, 0x0B, 0x24, 0xFF, 2, 0, 0, 0, 0x24, 0x90}},
      {"bytes 01 fe", {0x01, 0xFE}},
      // A bracket inside a condition is a token: only the one that opened it ends the condition.
      {"a:\ngoto_if ((A[0] < 3)) @a",
       {0x23, 0, 1,    1,    0,    0,    0,    0, '(', '(', 0x24, 0x00, 0x5B, 0x24, 0xFF, 0, 0,
        0,    0, 0x5D, 0x5C, 0x2B, 0x24, 0xFF, 3, 0,   0,   0,    ')',  ')',  0,    0,    0, 0}},
      {"a:\ngoto_if (1 + (2) < 3) @a",
       {0x23, 0, 1, 1, 0, 0,   0,    0,    '(',  0x24, 0xFF, 1, 0, 0, 0,   0x5C, 0x00, '(', 0x24,
        0xFF, 2, 0, 0, 0, ')', 0x5C, 0x2B, 0x24, 0xFF, 3,    0, 0, 0, ')', 0,    0,    0,   0}},
      // Numbers are decimal unless written 0x...: a leading zero is no octal prefix.
      {"set 010 0x10 i32:-4",
       {0x24, 0xFF, 10, 0, 0, 0, 0x24, 0xFF, 16, 0, 0, 0, 0xFC, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SceneAsmOutput out;
    ASSERT_TRUE(SceneAssemble(std::string(".noend\n") + c.source, &out))
        << c.source << ": " << out.error;
    EXPECT_EQ(CodeOf(out.image), c.code) << c.source;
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

TEST(SceneAsmTest, EntryLabelsWithALeadingZero) {
  SceneAsmOutput out;
  ASSERT_TRUE(
      SceneAssemble("text \"a\"\n#Z08:\ntext \"b\"\n#Z09:\ntext \"c\"\nx:\n.entry 07 @x", &out))
      << out.error;
  EXPECT_EQ(ReadI32(&out.image[24 + 4 * 8]), 1);
  EXPECT_EQ(ReadI32(&out.image[24 + 4 * 9]), 2);
  EXPECT_EQ(ReadI32(&out.image[24 + 4 * 7]), 3);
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
    const char* source;
    int32_t line;
    const char* error;
  };
  const Case cases[] = {
      {"goto @nowhere", 1, "unknown label nowhere (no line defines \"nowhere:\")"},
      {"\ntext \"a,b\"", 2, "a statement byte in text: use 'quoted'"},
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
      {"quoted \"a\\nb\"", 1, "a line feed or NUL in quoted text"},
      // A quote byte inside would end quote mode early.
      {"quoted \"a\\\"b\"", 1, "a quote byte in quoted text"},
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
