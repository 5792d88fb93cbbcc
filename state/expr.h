// Integer expressions, assignments and conditions, evaluated in place from the code bytes.
// Operands begin with 0x24, operators with 0x5C and a code; an expression is at most 30 terms per
// bracket level folded in two precedence levels; conditions are decided left to right and skip
// the rest of their bracket once the outcome is fixed. Every function returns 1 on success and
// 0 on failure, leaving the position where it started.
#pragma once
#include <cstdint>

constexpr int32_t kExprMaxTerms = 30;
constexpr int32_t kExprMaxDepth = 64;  // brackets, signs and nested conditions

// Operand kinds of ExprReadOperand.
constexpr int32_t kExprNoOperand = 0;
constexpr int32_t kExprIntVar = 1;
constexpr int32_t kExprLiteral = 2;
constexpr int32_t kExprStrVar = 3;

int32_t ExprEval(const uint8_t* p, const uint8_t** next, int32_t* value, int32_t single);
// The assignment statement at p; 0 when it cannot be read, with why (in English, for the
// player's line about the halt) in *fault when fault is given.
int32_t ExprAssign(const uint8_t* p, const uint8_t** next, const char** fault = nullptr);
int32_t ExprCompare(const uint8_t* p, const uint8_t** next, int32_t* result);
int32_t ExprCondition(const uint8_t* p, const uint8_t** next, int32_t* result);

// Steps over the bracket at p (nesting, operators and operands skipped whole) without evaluating.
int32_t ExprSkipBracket(const uint8_t* p, const uint8_t** next);

// Building blocks. kindOrValue is the variable kind (1, 3) or the literal value (2).
int32_t ExprReadOperand(const uint8_t* p, const uint8_t** next, int32_t* kindOrValue);
int32_t ExprReadIndex(const uint8_t* p, const uint8_t** next, int32_t kind, int32_t* index);
int32_t ExprReadSign(const uint8_t* p, const uint8_t** next, int32_t* negative);
int32_t ExprReadOperator(const uint8_t* p, const uint8_t** next, int32_t* op);
int32_t ExprReadAssignOp(const uint8_t* p, const uint8_t** next, int32_t* op);
int32_t ExprReadCompareOp(const uint8_t* p, const uint8_t** next, int32_t* op);
int32_t ExprReadLogicOp(const uint8_t* p, const uint8_t** next, int32_t* op);
// Signed 32-bit arithmetic with wrap-around; x / 0 and x % 0 give x; codes 10..19 give left.
int32_t ExprApplyOp(int32_t op, int32_t left, int32_t right);
int32_t ExprReduce(const int32_t* values, const int32_t* ops, int32_t count);
