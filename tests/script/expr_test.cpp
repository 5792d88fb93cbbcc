// Expressions, assignments and conditions evaluated from assembled code.
#include <climits>

#include "state/code.h"
#include "state/expr.h"
#include "tests/script/fixture.h"

namespace {

using ExprTest = CodeTest;

// Results that C++ leaves undefined are pinned here. Dividing or taking a remainder by zero gives
// the left operand, a shift count works modulo 32 (33 acts as 1, so 1 << 33 is 2), and results
// wrap to 32 bits, so 0x80000000 / -1 stays INT_MIN.
TEST_F(ExprTest, OperatorsFoldInTwoLevelsWithWrapAround) {
  struct Case {
    const char* tokens;
    int32_t value;
  };
  const Case cases[] = {
      {"2 + 3 * 4", 14},
      {"1 + 6 & 3", 3},
      {"8 - 2 - 1", 5},
      {"7 / 0", 7},
      {"7 % 0", 7},
      {"-7 / 2", -3},
      {"-7 % 2", -1},
      {"1 << 33", 2},
      {"-16 >> 2", -4},
      {"- - 5", 5},
      {"-2 * 3", -6},
      {"(1 + 2) * 3", 9},
      {"6 ^ 3 | 8", 13},
      {"0x7FFFFFFF + 1", INT_MIN},
      {"0x80000000 / -1", INT_MIN},
      {"0x80000000 % -1", 0},
      {"0x80000000 * -1", INT_MIN},
      {"5 op:0x0A 9", 5},  // reserved first-level codes give the left operand
      {"5 op:0x13 9 + 1", 6},
      {"store", 77},
      {"A[3] + B[A[3] - 75]", 77 + 11},
  };
  // The last two rows read these. In the nested index A[3] - 75 is 2, so B[2] supplies 11 and the
  // sum is 88.
  gStore = 77;
  VarSet(0, 3, 77);
  VarSet(1, 2, 11);
  for (const Case& c : cases) {
    // SetCode refills the code buffer, so Begin() and End() must be taken afresh for each row; a
    // pointer kept from the row before may dangle.
    SetCode(c.tokens);
    int32_t v = -1;
    const uint8_t* next = nullptr;
    ASSERT_EQ(ExprEval(Begin(), &next, &v, 0), 1) << c.tokens;
    EXPECT_EQ(v, c.value) << c.tokens;
    EXPECT_EQ(next, End()) << c.tokens;
  }
}

TEST_F(ExprTest, MalformedExpressionsFailAndLeaveThePosition) {
  const char* cases[] = {
      "S[0] + 1",            // a string variable in an integer expression
      "(1 + 2",              // the bracket never closes before the code ends
      "+ op:0x02",           // a sign must be + or - and be followed by an operand
      "1 +",                 // an operator with nothing behind it
      "kind:0 byte:0x5B 1",  // an index without its closing bracket
  };
  for (const char* c : cases) {
    SetCode(c);
    // Both start values are chosen to show the contract on failure: 9 must be overwritten with 0,
    // while next must stay where the caller put it.
    int32_t v = 9;
    const uint8_t* next = Begin();
    EXPECT_EQ(ExprEval(Begin(), &next, &v, 0), 0) << c;
    EXPECT_EQ(v, 0) << c;
    EXPECT_EQ(next, Begin()) << c;
  }
}

TEST_F(ExprTest, ThirtyTermsPerBracketLevel) {
  std::string thirty = "1", thirtyOne = "1";
  // Counting starts at 1 because the string already holds one term, so 29 additions make 30.
  for (int32_t i = 1; i < 30; ++i) thirty += " + 1";
  thirtyOne = thirty + " + 1";
  // substr(4) cuts the leading "1 + " and leaves 29 terms. The bracket counts as a single term
  // outside, which makes 30 on that level too, and the value is 30 + 29 = 59.
  const std::string nested = "(" + thirty + ") + " + thirty.substr(4);  // 30 inside, 30 outside
  struct Case {
    const std::string tokens;
    int32_t ok;
    int32_t value;
  };
  const Case cases[] = {{thirty, 1, 30}, {thirtyOne, 0, 0}, {nested, 1, 59}};
  for (const Case& c : cases) {
    SetCode(c.tokens);
    // Left unset on purpose of the check below: ExprEval has to write the value even for the row
    // with 31 terms, where it fails and gives 0.
    int32_t v;
    const uint8_t* next;
    EXPECT_EQ(ExprEval(Begin(), &next, &v, 0), c.ok);
    EXPECT_EQ(v, c.value);
  }
}

TEST_F(ExprTest, DeepNestingFailsInsteadOfExhaustingTheStack) {
  std::string deep;
  for (int32_t i = 0; i < 5000; ++i) deep += "(";
  deep += "1";
  for (int32_t i = 0; i < 5000; ++i) deep += ")";
  SetCode(deep);
  int32_t v;
  const uint8_t* next;
  EXPECT_EQ(ExprEval(Begin(), &next, &v, 0), 0);
  // A chain of signs nests just as brackets do, since each sign takes another signed operand
  // behind it.
  std::string signs;
  for (int32_t i = 0; i < 5000; ++i) signs += "- ";
  SetCode(signs + "1");
  EXPECT_EQ(ExprEval(Begin(), &next, &v, 0), 0);
  // Brackets that only wrap a comparison count as nesting too: each one is scanned to its end.
  SetCode(deep.substr(0, 5000) + "1 == 1" + deep.substr(5001));
  EXPECT_EQ(ExprCompare(Begin(), &next, &v), 0);
  EXPECT_EQ(ExprCondition(Begin(), &next, &v), 0);
}

// An operator that cannot be applied still succeeds and consumes its operand, but keeps the old
// value: /= and %= by zero leave 7, and so do the codes 0x1F and 0x27.
TEST_F(ExprTest, AssignmentOperators) {
  struct Case {
    const char* op;
    int32_t before;
    int32_t operand;
    int32_t after;
  };
  const Case cases[] = {
      {"=", 5, 3, 3},  {"+=", 5, 3, 8},      {"-=", 5, 3, 2},      {"*=", 5, 3, 15},
      {"/=", 7, 2, 3}, {"%=", 7, 4, 3},      {"&=", 6, 3, 2},      {"|=", 6, 3, 7},
      {"^=", 6, 3, 5}, {"<<=", 1, 4, 16},    {">>=", -16, 2, -4},  {"/=", 7, 0, 7},
      {"%=", 7, 0, 7}, {"op:0x1F", 7, 1, 7}, {"op:0x27", 7, 1, 7},
  };
  for (const Case& c : cases) {
    VarSet(0, 10, c.before);
    SetCode(std::string("A[10] ") + c.op + " " + std::to_string(c.operand));
    const uint8_t* next;
    ASSERT_EQ(ExprAssign(Begin(), &next), 1) << c.op;
    EXPECT_EQ(Var(0, 10), c.after) << c.op;
    EXPECT_EQ(next, End());
  }
}

// A bad index is no failure, so a script carries on behind the assignment. Ab counts single bits,
// 32 to an integer, so bit 64000 would lie in A[2000], one past the last element. The neighbours
// A[0] and A[1999] must stay untouched.
TEST_F(ExprTest, AssignmentToAnInvalidIndexSucceedsWithoutWriting) {
  SetCode("A[-1] = 4");
  const uint8_t* next;
  EXPECT_EQ(ExprAssign(Begin(), &next), 1);
  EXPECT_EQ(Var(0, 0), 0);
  SetCode("Ab[64000] = 1");
  EXPECT_EQ(ExprAssign(Begin(), &next), 1);
  EXPECT_EQ(Var(0, 1999), 0);
}

// && and || have no precedence over each other: terms are taken from left to right, and a false
// term before && or a true term before || settles the whole bracket. In the ninth row A[0] == 1 is
// false, so the result is 0 although A[2] == 3 holds.
TEST_F(ExprTest, ComparisonsAndConditions) {
  struct Case {
    const char* tokens;
    int32_t result;
  };
  VarSet(0, 0, 0);  // x
  VarSet(0, 1, 2);  // y
  VarSet(0, 2, 3);  // z
  const Case cases[] = {
      {"(A[0] == 0)", 1},
      {"(A[1] != 2)", 0},
      {"(A[1] <= 2)", 1},
      {"(A[1] < 2)", 0},
      {"(A[2] >= 4)", 0},
      {"(A[2] > -1)", 1},
      {"((A[2] == 3))", 1},
      {"((A[2]) == 3)", 1},
      {"(A[0] == 1 && A[1] == 2 || A[2] == 3)", 0},  // decided at the first term
      {"(A[0] == 0 || A[1] == 9 && A[2] == 9)", 1},
      {"(A[0] == 0 && A[1] == 2)", 1},
      {"(A[0] == 0 && A[1] == 2 && A[2] == 4)", 0},
      {"((A[0] == 1 || A[1] == 2) && A[2] == 3)", 1},
      {"(0x80000000 < 1)", 1},  // signed comparison
  };
  for (const Case& c : cases) {
    SetCode(c.tokens);
    int32_t r = -1;
    const uint8_t* next;
    ASSERT_EQ(ExprCondition(Begin(), &next, &r), 1) << c.tokens;
    EXPECT_EQ(r, c.result) << c.tokens;
  }
}

TEST_F(ExprTest, AShortCircuitSkipsToTheEnclosingBracket) {
  // The skipped rest holds an expression that cannot be evaluated.
  SetCode("(A[0] == 1 && S[0] == 2) , 5");
  int32_t r = -1;
  const uint8_t* next;
  // This has to be an assertion: a failed call leaves next as it was, here unset, and the last
  // check reads through it.
  ASSERT_EQ(ExprCondition(Begin(), &next, &r), 1);
  EXPECT_EQ(r, 0);
  // Skipping ends just behind the closing bracket, so the caller continues at the comma.
  EXPECT_EQ(*next, ',');
}

TEST_F(ExprTest, FailingConditions) {
  const char* cases[] = {
      "(1 op:0x2E 1)",            // reserved comparison code
      "(1 == 1 op:0x3E 1 == 1)",  // reserved logical code
      "(1 == 1",                  // never closed
      "A[0] == 0 || 1 == 1",      // an early decision needs an enclosing bracket
  };
  for (const char* c : cases) {
    SetCode(c);
    // Only the return value and the position are fixed for a failure; r is not checked, so this
    // test promises nothing about it.
    int32_t r = 7;
    const uint8_t* next = Begin();
    EXPECT_EQ(ExprCondition(Begin(), &next, &r), 0) << c;
    EXPECT_EQ(next, Begin()) << c;
  }
}

}  // namespace
