// The variable banks, their bit views, the store register and the string variables.
#include "core/config/ini.h"
#include "script/texts.h"
#include "tests/script/fixture.h"

namespace {

using VarTest = ScriptTest;

// Builds the kind number the variable calls take: the bank's letter (A is 0, S is 18, Z is 25)
// plus 26 for each width class. Class 0 is the whole int32, and classes 1 to 4 are views of 1, 2,
// 4 and 8 bits, so Kind('B', 2) is 1 + 52 = 53.
constexpr int32_t Kind(char bank, int32_t widthClass) {
  const int32_t letter = bank == 'S' ? 18 : bank == 'Z' ? 25 : bank - 'A';
  return letter + 26 * widthClass;
}

// A narrow index counts fields from the lowest bit of word 0, and a value is cut to the field's
// width. B index 17 in 2-bit fields is word 1, bits 2 and 3; writing 2 there clears bit 2 alone,
// hence 0xFFFFFFFB.
TEST_F(VarTest, BitViewsShareTheBanksIntegers) {
  struct Case {
    int32_t kind;
    int32_t index;
    int32_t value;
    int32_t word;     // index of the int32 it lands in
    uint32_t before;  // that int32 before
    uint32_t after;   // and after
    int32_t readBack;
  };
  const Case cases[] = {
      {Kind('A', 1), 3, 5, 0, 0xF0, 0xF8, 1},
      {Kind('A', 4), 1, 0x1FF, 0, 0x11223344, 0x1122FF44, 0xFF},
      {Kind('A', 1), 63999, 1, 1999, 0, 0x80000000, 1},
      {Kind('B', 2), 17, 2, 1, 0xFFFFFFFF, 0xFFFFFFFB, 2},
      {Kind('C', 3), 9, 0xA, 1, 0, 0xA0, 0xA},
      {Kind('G', 4), 7999, 0x80, 1999, 0, 0x80000000, 0x80},
      {Kind('Z', 1), 0, 3, 0, 0, 1, 1},
      {Kind('F', 0), 1999, -5, 1999, 0, 0xFFFFFFFB, -5},
  };
  for (const Case& c : cases) {
    // The remainder drops the width class, so the word is checked through the plain bank,
    // independently of the view that wrote it.
    int32_t* bank = VarBank(c.kind % 26);
    bank[c.word] = static_cast<int32_t>(c.before);
    EXPECT_EQ(VarSet(c.kind, c.index, c.value), 1) << c.kind;
    EXPECT_EQ(static_cast<uint32_t>(bank[c.word]), c.after) << c.kind;
    EXPECT_EQ(Var(c.kind, c.index), c.readBack) << c.kind;
  }
}

TEST_F(VarTest, InvalidKindsAndIndexesReadZeroAndWriteNothing) {
  struct Case {
    int32_t kind;
    int32_t index;
  };
  // Index limits grow as the fields shrink: 2000 integers hold 8000 bytes or 64000 bits. Kind 130
  // is 5 x 26, letter A with a width class past the last one.
  const Case cases[] = {{0, -1}, {0, 2000}, {Kind('A', 1), 64000}, {7, 0},      {17, 0}, {130, 0},
                        {-1, 0}, {199, 0},  {Kind('A', 4), 8000},  {1000000, 0}};
  for (const Case& c : cases) {
    for (int32_t b = 0; b < 6; ++b) gSaveBlock.vars[b][0] = 0;
    // Starts nonzero, so that the 0 expected below must come from the failed read.
    int32_t v = 9;
    EXPECT_EQ(VarGet(c.kind, c.index, &v), 0) << c.kind;
    EXPECT_EQ(v, 0) << c.kind;
    EXPECT_EQ(VarSet(c.kind, c.index, 1), 0) << c.kind;
  }
  // The last integer of bank A is where an index clamped from 2000, 8000 or 64000 would land if a
  // failed write still went through.
  EXPECT_EQ(gSaveBlock.vars[0][1999], 0);
}

TEST_F(VarTest, StringsCannotBeReadAsIntegersAndTheStoreRegisterCan) {
  int32_t v = 9;
  EXPECT_EQ(VarGet(18, 0, &v), 0);
  EXPECT_EQ(v, 9);  // left as it was
  EXPECT_EQ(VarGet(Kind('S', 1), 0, &v), 0);
  // The store register, kind 200, ignores the index: written at 12345, it reads back at 0.
  EXPECT_EQ(VarSet(200, 12345, 42), 1);
  EXPECT_EQ(gStore, 42);
  EXPECT_EQ(Var(200, 0), 42);
}

// An index out of range is reported by 0 but also pulled to the nearest valid one, so callers must
// look at the result and not only at the index.
TEST_F(VarTest, CheckIndexClampsAndFails) {
  int32_t i = -5;
  EXPECT_EQ(VarCheckIndex(0, &i), 0);
  EXPECT_EQ(i, 0);
  i = 70000;
  EXPECT_EQ(VarCheckIndex(Kind('A', 1), &i), 0);
  EXPECT_EQ(i, 63999);
  i = 5;
  EXPECT_EQ(VarCheckIndex(7, &i), 0);
  EXPECT_EQ(VarCheckIndex(200, &i), 1);
}

TEST_F(VarTest, StringVariables) {
  VarSetStr(3, "abc");
  VarAppendStr(3, "de");
  EXPECT_STREQ(VarStrText(3), "abcde");
  VarSetStr(3, "");
  // Setting an empty text leaves no block behind, and reading such a variable gives null data
  // rather than an empty string.
  EXPECT_EQ(gVarS[3].handle, nullptr);
  MemBlock copy{nullptr, nullptr};
  VarGetStr(3, &copy);
  EXPECT_EQ(copy.data, nullptr);
  VarAppendStr(4, "x");
  VarGetStr(4, &copy);
  ASSERT_NE(copy.data, nullptr);
  EXPECT_STREQ(static_cast<const char*>(copy.data), "x");
  // The block filled by VarGetStr belongs to the caller, who has to free it.
  MemFree(&copy.handle, &copy.data);
  VarSetStr(2000, "no");
  VarSetStr(-1, "no");
  VarAppendStr(2000, "no");
  EXPECT_EQ(VarStrText(2000), nullptr);
}

TEST_F(VarTest, TheStringTotalIsReportedFromTenThousandBytes) {
  std::string big(4999, 'x');  // 5000 bytes with its NUL
  VarSetStr(0, big.c_str());
  ClearMessages();
  std::string rest(4998, 'y');  // 9999 in all: below the limit
  VarSetStr(1, rest.c_str());
  EXPECT_EQ(gDbgMessages.count, 0);
  // The new text takes the place of the old 4999 bytes, so the total is 5000 + 5000.
  VarSetStr(1, (rest + "y").c_str());  // exactly 10000
  EXPECT_EQ(gDbgMessages.count, 1);
  EXPECT_STREQ(VarStrText(1), (rest + "y").c_str());  // stored all the same
}

TEST_F(VarTest, InitialValuesComeFromTheConfiguration) {
  // The rows of this table are not kind numbers: Z is row 7 here but kind 25 in the reads below.
  gIniVarInit[7][5] = 55;  // Z[5]
  gIniVarInit[0][1] = 11;  // A[1]
  for (const auto& [index, text] : {std::pair{9, "nine"}, {kVarStrCount - 1, "last"}})
    ASSERT_TRUE(MemAllocCopy(&gIniStrings[index].handle, &gIniStrings[index].data, text,
                             static_cast<int32_t>(std::strlen(text)) + 1, "INI_STR"));
  VarFreeStrings();
  VarSetStr(8, "held");
  VarInitAll();
  EXPECT_EQ(Var(25, 5), 55);
  EXPECT_EQ(Var(0, 1), 11);
  EXPECT_EQ(gStore, 0);
  EXPECT_STREQ(VarStrText(9), "nine");
  EXPECT_STREQ(VarStrText(kVarStrCount - 1), "last");
  EXPECT_EQ(VarStrText(8), nullptr);  // no initial text: emptied
  IniFreeStrings();
}

// A restart or a loaded game initialises the interpreter again: what the last game held (its
// scene, a pending text, the S variables) is freed, not dropped.
TEST_F(VarTest, InitialisingAgainFreesWhatTheLastGameHeld) {
  const auto live = [] {
    int32_t n = 0;
    // A record with a handle stands for a block still allocated; counting before and after shows a
    // leak without naming the block.
    for (int32_t i = 0; i < gMemCheckTable.capacity; ++i)
      n += gMemCheckTable.records[i].handle != nullptr;
    return n;
  };
  const int32_t before = live();
  Load("set A[0] = 1\n");
  ASSERT_TRUE(MemAlloc(&gScriptState.pending.handle, &gScriptState.pending.data, 8, "PENDING"));
  VarSetStr(3, "held");
  VarSetStr(kVarStrCount - 1, "held too");
  // One block for the loaded scene, one for the pending text and two for the strings.
  ASSERT_EQ(live(), before + 4);
  ScriptInitContext(&gScriptContext, &gScriptState);
  VarInitAll();
  ClearMessages();  // the reports' own texts
  EXPECT_EQ(live(), before);
  EXPECT_EQ(gScriptState.codeBase, nullptr);
  EXPECT_EQ(VarStrText(3), nullptr);
}

}  // namespace
