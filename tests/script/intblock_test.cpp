// The integer block command module: runs filled from lists and with one value, copies with and
// without steps (also overlapping), gathered variables and sums, with runs that leave their
// bank and ranges over the whole 32-bit numbers.
#include "script/texts.h"
#include "tests/script/module_fixture.h"

namespace {

constexpr int32_t kA = 0, kB = 1, kZ = 25;

class IntBlockTest : public ModuleTest {
 protected:
  static std::string Cmd(int32_t op, int32_t form, const std::string& args = "") {
    return ModuleTest::Cmd(11, op, form, args);
  }
  // A[i] = i, B[i] = 100 + i for the first indexes, the ends of the banks marked.
  static void Fill() {
    for (int32_t i = 0; i < 20; ++i) {
      VarSet(kA, i, i);
      VarSet(kB, i, 100 + i);
    }
    VarSet(kA, 1999, 1999);
    VarSet(kB, 1999, 2099);
  }
  // The values of a bank at the listed indexes.
  static std::vector<int32_t> Values(int32_t kind, std::initializer_list<int32_t> indexes) {
    std::vector<int32_t> v;
    for (int32_t i : indexes) v.push_back(Var(kind, i));
    return v;
  }
};

using V = std::vector<int32_t>;

TEST_F(IntBlockTest, RunsAndSteps) {
  struct Case {
    std::string lines;
    int32_t kind;
    std::initializer_list<int32_t> indexes;
    V want;
  };
  const Case cases[] = {
      {Cmd(0, 0, "count=3 (A[10], 1, 2, 3)"), kA, {9, 10, 11, 12, 13}, {9, 1, 2, 3, 13}},
      {Cmd(0, 0, "count=2 (A[1999], 7, 8)"), kA, {1998, 1999}, {0, 7}},
      {Cmd(1, 1, "(A[5], A[2], 7)"), kA, {1, 2, 3, 4, 5, 6}, {1, 7, 7, 7, 7, 6}},
      {Cmd(1, 0, "(A[3], A[3])"), kA, {2, 3, 4}, {2, 0, 4}},
      {Cmd(1, 1, "(A[0], B[3], 7)"), kA, {0, 1, 2, 3}, {0, 1, 2, 3}},  // two kinds: nothing
      {Cmd(1, 1, "(A[-5], A[1], 9)"), kA, {0, 1, 2}, {9, 9, 2}},
      {Cmd(2, 0, "(A[0], A[1], 3)"), kA, {0, 1, 2, 3, 4}, {0, 0, 1, 2, 4}},  // as they were
      {Cmd(2, 0, "(A[1], A[0], 3)"), kA, {0, 1, 2, 3}, {1, 2, 3, 3}},
      {Cmd(2, 0, "(A[0], B[2], 2)"), kB, {1, 2, 3, 4}, {101, 0, 1, 104}},
      {Cmd(2, 0, "(A[0], B[0], 0)"), kB, {0}, {100}},
      {Cmd(2, 0, "(A[1998], B[0], 3)"), kB, {0, 1, 2}, {0, 1999, 0}},  // past the bank reads 0
      {Cmd(3, 0, "count=3 (A[2], 3, 10, 20, 30)"), kA, {2, 5, 8, 3}, {10, 20, 30, 3}},
      {Cmd(3, 0, "count=2 (A[4], -4, 10, 20)"), kA, {4, 0}, {10, 20}},
      {Cmd(4, 0, "(A[0], 2, 3)"), kA, {0, 1, 2, 3, 4, 5, 6}, {0, 1, 0, 3, 0, 5, 6}},
      {Cmd(4, 1, "(A[10], -3, 3, 5)"), kA, {4, 7, 10, 13, 3}, {5, 5, 5, 13, 3}},
      {Cmd(4, 1, "(A[6], 0, 1000000, 5)"), kA, {5, 6, 7}, {5, 5, 7}},
      {Cmd(4, 1, "(A[1], 1, 0, 5)"), kA, {1}, {1}},
      {Cmd(5, 0, "(A[0], 1, B[10], -1, 3)"), kB, {7, 8, 9, 10, 11}, {107, 2, 1, 0, 111}},
      {Cmd(5, 0, "(A[0], 2, A[1], 2, 3)"), kA, {1, 3, 5, 7}, {0, 2, 4, 7}},
      {Cmd(5, 0, "(A[0], 0, B[0], 1, 3)"), kB, {0, 1, 2, 3}, {0, 0, 0, 103}},
      // The third item reads A[1] after the second item wrote it.
      {Cmd(6, 0, "count=3 (A[0], 1, B[2], B[5], A[0])"), kA, {0, 1, 2}, {103, 106, 106}},
  };
  for (const Case& c : cases) {
    StartOver();
    Fill();
    RunLines(c.lines);
    EXPECT_EQ(Values(c.kind, c.indexes), c.want) << c.lines;
    EXPECT_FALSE(Reported(kTxtUnhandled)) << c.lines;
  }
}

TEST_F(IntBlockTest, RunsInOtherWidths) {
  // Bit views: A1b covers the bits of A[0..], 32 to an integer.
  RunLines(Cmd(1, 1, "(Ab[0], Ab[3], 1)"));
  EXPECT_EQ(Var(kA, 0), 0xF);
  RunLines(Cmd(4, 1, "(A8b[1], 4, 2, 0xFF)"));  // bytes 1 and 5
  EXPECT_EQ(Var(kA, 0), 0xFF0F);
  EXPECT_EQ(Var(kA, 1), 0xFF00);
  RunLines(Cmd(100, 0, "(A4b[0], A4b[7])"));
  EXPECT_EQ(gStore, 0xF + 0xF + 0xF);
}

TEST_F(IntBlockTest, Sums) {
  struct Case {
    const char* args;
    int32_t store;
  };
  const Case cases[] = {
      {"(A[2], A[5])", 2 + 3 + 4 + 5},
      {"(A[5], A[2])", 2 + 3 + 4 + 5},
      {"(A[0], B[3])", 0},  // two kinds
      {"(A[1998], A[0x7FFFFFFF])", 1999},
      {"(Z[0], Z[1])", static_cast<int32_t>(0xFFFFFFFEu)},  // wraps
  };
  for (const Case& c : cases) {
    StartOver();
    Fill();
    VarSet(kZ, 0, 0x7FFFFFFF);
    VarSet(kZ, 1, 0x7FFFFFFF);
    EXPECT_EQ(StoreAfter(Cmd(100, 0, c.args)), c.store) << c.args;
  }
}

TEST_F(IntBlockTest, RangesOverTheWhole32BitNumbersStayInTheBank) {
  // Each of these would take thousands of millions of steps over indexes no bank has.
  Fill();
  RunLines(Cmd(1, 1, "(A[0x80000000], A[0x7FFFFFFF], 4)"));
  EXPECT_EQ(Values(kA, {0, 1999}), (V{4, 4}));
  Fill();
  RunLines(Cmd(4, 1, "(A[-2000000000], 1, 0x7FFFFFFF, 6)"));
  EXPECT_EQ(Values(kA, {0, 1999}), (V{6, 6}));
  Fill();
  RunLines(Cmd(4, 1, "(A[1999], -1, 0x7FFFFFFF, 8)"));
  EXPECT_EQ(Values(kA, {0, 1999}), (V{8, 8}));
  StartOver();
  Fill();
  RunLines(Cmd(4, 1, "(A[5000], 1, 0x7FFFFFFF, 8)"));  // starts past the bank: nothing
  EXPECT_EQ(Values(kA, {0, 1999}), (V{0, 1999}));
  RunLines(Cmd(100, 0, "(A[0x80000000], A[0x7FFFFFFF])"));
  EXPECT_EQ(gStore, 1999 + 190);
  // The store register is one element: many writes of one value are one.
  RunLines(Cmd(4, 1, "(store, 1, 0x7FFFFFFF, 3)"));
  EXPECT_EQ(gStore, 3);
}

TEST_F(IntBlockTest, CopiesMoveAtMost2000Values) {
  Fill();
  for (int32_t i = 0; i < 2000; ++i) VarSet(kB, i, 100 + i);
  RunLines(Cmd(2, 0, "(B[0], A[0], 5000)"));
  EXPECT_EQ(Values(kA, {0, 1999}), (V{100, 2099}));
  RunLines(Cmd(5, 0, "(B[0], 1, Z[0], 1, 0x7FFFFFFF)"));
  EXPECT_EQ(Values(kZ, {0, 1999}), (V{100, 2099}));
}

TEST_F(IntBlockTest, UnknownOpcodesAndForms) {
  for (int32_t op : {7, 99, 101}) {
    StartOver();
    RunLines(Cmd(op, 0));
    EXPECT_TRUE(Reported(kTxtUnhandled)) << op;
  }
  for (int32_t op : {1, 4}) {
    StartOver();
    Fill();
    RunLines(Cmd(op, 2, "(A[0], A[3], 5, 5)"));
    EXPECT_FALSE(Reported(kTxtUnhandled)) << op;
    EXPECT_EQ(Values(kA, {0, 1, 2, 3}), (V{0, 1, 2, 3})) << op;
  }
}

}  // namespace
