#include "state/expr.h"

#include "core/services/sjis.h"
#include "state/code.h"
#include "state/var.h"

namespace {

constexpr uint8_t kOperandByte = 0x24;
constexpr uint8_t kOperatorByte = 0x5C;
constexpr uint8_t kLiteralKind = 0xFF;

int32_t gExprDepth = 0;

// Counts one level of recursion for the lifetime of a scope; deeper than the limit fails.
struct DepthGuard {
  bool ok;
  DepthGuard() : ok(++gExprDepth <= kExprMaxDepth) {}
  ~DepthGuard() { --gExprDepth; }
};

// A byte that can never begin or continue an expression: end of code, line marker, text.
bool EndsExpression(uint8_t b) { return b == 0x00 || b == 0x0A || StrIsLead(b); }

// Reads 0x5C and an operator code in [lo, hi]; the code minus lo goes to op.
int32_t ReadOpRange(const uint8_t* p, const uint8_t** next, int32_t* op, int32_t lo, int32_t hi) {
  if (CodeByte(p) != kOperatorByte) return 0;
  const int32_t code = CodeByte(p + 1);
  if (code < lo || code > hi) return 0;
  *op = code - lo;
  *next = p + 2;
  return 1;
}

// Steps over one item of a bracket scan: an operator pair, a literal, a variable's kind pair, or
// one byte. Fails on a byte that cannot lie inside an expression. Reports the operator codes met.
int32_t ScanItem(const uint8_t** q, bool* compare, bool* logic) {
  const uint8_t b = CodeByte(*q);
  if (EndsExpression(b)) return 0;
  if (b == kOperatorByte) {
    const uint8_t code = CodeByte(*q + 1);
    if (code >= 0x28 && code <= 0x3B) *compare = true;
    if (code >= 0x3C && code <= 0x4F) *logic = true;
    *q += 2;
  } else if (b == kOperandByte) {
    *q += CodeByte(*q + 1) == kLiteralKind ? 6 : 2;
  } else {
    *q += 1;
  }
  return 1;
}

// From the '(' at p to its matching ')': where it lies and which operators lie inside.
int32_t ScanBracket(const uint8_t* p, const uint8_t** close, bool* compare, bool* logic) {
  *compare = *logic = false;
  const uint8_t* q = p + 1;
  int32_t depth = 1;
  for (;;) {
    const uint8_t b = CodeByte(q);
    if (b == ')' && --depth == 0) {
      *close = q;
      return 1;
    }
    if (b == '(') ++depth;
    if (!ScanItem(&q, compare, logic)) return 0;
  }
}

// From p to the ')' that closes the bracket enclosing p (not consumed).
int32_t SkipToEnclosingClose(const uint8_t* p, const uint8_t** close) {
  bool compare, logic;
  const uint8_t* q = p;
  int32_t depth = 0;
  for (;;) {
    const uint8_t b = CodeByte(q);
    if (b == ')') {
      if (depth == 0) {
        *close = q;
        return 1;
      }
      --depth;
    }
    if (b == '(') ++depth;
    if (!ScanItem(&q, &compare, &logic)) return 0;
  }
}

// One term of an expression: a bracket, a signed operand or an operand.
int32_t ReadTerm(const uint8_t* p, const uint8_t** next, int32_t* value) {
  const uint8_t b = CodeByte(p);
  if (EndsExpression(b)) return 0;
  const uint8_t* q;
  if (b == '(') {
    int32_t v;
    if (!ExprEval(p + 1, &q, &v, 0) || CodeByte(q) != ')') return 0;
    *value = v;
    *next = q + 1;
    return 1;
  }
  if (b == kOperatorByte) {
    int32_t negative, v;
    const uint8_t* r;
    if (!ExprReadSign(p, &q, &negative) || !ExprEval(q, &r, &v, 1)) return 0;
    *value = negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : v;
    *next = r;
    return 1;
  }
  int32_t kindOrValue;
  const int32_t what = ExprReadOperand(p, &q, &kindOrValue);
  if (what == kExprLiteral) {
    *value = kindOrValue;
    *next = q;
    return 1;
  }
  if (what != kExprIntVar) return 0;
  int32_t index;
  const uint8_t* r;
  if (!ExprReadIndex(q, &r, kindOrValue, &index)) return 0;
  int32_t v = 0;
  VarGet(kindOrValue, index, &v);  // an invalid variable reads as 0
  *value = v;
  *next = r;
  return 1;
}

}  // namespace

int32_t ExprReadOperand(const uint8_t* p, const uint8_t** next, int32_t* kindOrValue) {
  if (CodeByte(p) != kOperandByte) return kExprNoOperand;
  const uint8_t kind = CodeByte(p + 1);
  if (kind == kLiteralKind) {
    *kindOrValue = CodeInt32(p + 2);
    *next = p + 6;
    return kExprLiteral;
  }
  *kindOrValue = kind;
  *next = p + 2;
  return kind == kVarKindS ? kExprStrVar : kExprIntVar;
}

int32_t ExprReadIndex(const uint8_t* p, const uint8_t** next, int32_t kind, int32_t* index) {
  if (kind >= kVarKindCount) {
    *index = 0;
    *next = p;
    return 1;
  }
  const uint8_t* q = CodeByte(p) == '[' ? p + 1 : p;
  int32_t v;
  const uint8_t* r;
  if (!ExprEval(q, &r, &v, 0) || CodeByte(r) != ']') return 0;
  *index = v;
  *next = r + 1;
  return 1;
}

int32_t ExprSkipBracket(const uint8_t* p, const uint8_t** next) {
  const uint8_t* close;
  bool compare, logic;
  if (CodeByte(p) != '(' || !ScanBracket(p, &close, &compare, &logic)) return 0;
  *next = close + 1;
  return 1;
}

int32_t ExprReadSign(const uint8_t* p, const uint8_t** next, int32_t* negative) {
  return ReadOpRange(p, next, negative, 0x00, 0x01);
}
int32_t ExprReadOperator(const uint8_t* p, const uint8_t** next, int32_t* op) {
  return ReadOpRange(p, next, op, 0x00, 0x13);
}
int32_t ExprReadAssignOp(const uint8_t* p, const uint8_t** next, int32_t* op) {
  return ReadOpRange(p, next, op, 0x14, 0x27);
}
int32_t ExprReadCompareOp(const uint8_t* p, const uint8_t** next, int32_t* op) {
  return ReadOpRange(p, next, op, 0x28, 0x3B);
}
int32_t ExprReadLogicOp(const uint8_t* p, const uint8_t** next, int32_t* op) {
  return ReadOpRange(p, next, op, 0x3C, 0x4F);
}

int32_t ExprApplyOp(int32_t op, int32_t left, int32_t right) {
  const uint32_t l = static_cast<uint32_t>(left);
  const uint32_t r = static_cast<uint32_t>(right);
  switch (op) {
    case 0:
      return static_cast<int32_t>(l + r);
    case 1:
      return static_cast<int32_t>(l - r);
    case 2:
      return static_cast<int32_t>(l * r);
    case 3:
      if (right == 0) return left;
      if (right == -1) return static_cast<int32_t>(0u - l);  // INT_MIN / -1 wraps to INT_MIN
      return left / right;
    case 4:
      if (right == 0) return left;
      if (right == -1) return 0;
      return left % right;
    case 5:
      return left & right;
    case 6:
      return left | right;
    case 7:
      return left ^ right;
    case 8:
      return static_cast<int32_t>(l << (r & 31));
    case 9:
      return left >> (r & 31);
    default:
      return left;
  }
}

int32_t ExprReduce(const int32_t* values, const int32_t* ops, int32_t count) {
  if (count <= 0) return 0;
  // First every operator other than + and -, left to right.
  int32_t sums[kExprMaxTerms];
  int32_t signs[kExprMaxTerms];
  int32_t n = 0;
  int32_t current = values[0];
  for (int32_t i = 0; i + 1 < count; ++i) {
    if (ops[i] >= 2) {
      current = ExprApplyOp(ops[i], current, values[i + 1]);
    } else {
      sums[n] = current;
      signs[n++] = ops[i];
      current = values[i + 1];
    }
  }
  sums[n] = current;
  // Then + and -, left to right.
  int32_t result = sums[0];
  for (int32_t i = 0; i < n; ++i) result = ExprApplyOp(signs[i], result, sums[i + 1]);
  return result;
}

int32_t ExprEval(const uint8_t* p, const uint8_t** next, int32_t* value, int32_t single) {
  DepthGuard guard;
  if (!guard.ok) {
    *value = 0;
    return 0;
  }
  int32_t values[kExprMaxTerms];
  int32_t ops[kExprMaxTerms];
  int32_t count = 0;
  const uint8_t* q = p;
  for (;;) {
    int32_t v;
    if (!ReadTerm(q, &q, &v)) {
      *value = 0;
      return 0;
    }
    if (single) {
      *value = v;
      *next = q;
      return 1;
    }
    values[count++] = v;
    int32_t op;
    const uint8_t* r;
    if (!ExprReadOperator(q, &r, &op)) break;
    if (count == kExprMaxTerms) {
      *value = 0;
      return 0;
    }
    ops[count - 1] = op;
    q = r;
  }
  *value = ExprReduce(values, ops, count);
  *next = q;
  return 1;
}

int32_t ExprAssign(const uint8_t* p, const uint8_t** next, const char** fault) {
  const auto refuse = [fault](const char* why) {
    if (fault != nullptr) *fault = why;
    return 0;
  };
  int32_t kind;
  const uint8_t* q;
  switch (ExprReadOperand(p, &q, &kind)) {
    case kExprIntVar:
      break;
    case kExprLiteral:
      // What the arguments of a command written without their brackets leave behind it.
      return refuse(
          "a number stands alone where a statement begins (are the arguments of the command "
          "before it in their brackets?)");
    case kExprStrVar:
      return refuse("an assignment sets a number variable, not a string variable (S)");
    default:
      return refuse("the assignment cannot be read");
  }
  int32_t index;
  if (!ExprReadIndex(q, &q, kind, &index))
    return refuse("the index of the variable cannot be read");
  int32_t op;
  if (!ExprReadAssignOp(q, &q, &op))
    return refuse("no assignment operator (=, +=, ...) follows the variable");
  int32_t v;
  if (!ExprEval(q, &q, &v, 0))
    return refuse("the assignment is cut short: no value can be read after its operator");
  int32_t current = 0;
  VarGet(kind, index, &current);
  // op 10 is plain assignment; 0..9 compound; 11..19 keep the current value.
  const int32_t result = op == 10 ? v : op < 10 ? ExprApplyOp(op, current, v) : current;
  VarSet(kind, index, result);  // an invalid variable is not written; the statement succeeds
  *next = q;
  return 1;
}

int32_t ExprCompare(const uint8_t* p, const uint8_t** next, int32_t* result) {
  const uint8_t* q = p;
  int32_t wraps = 0;
  while (CodeByte(q) == '(') {
    const uint8_t* close;
    bool compare, logic;
    if (!ScanBracket(q, &close, &compare, &logic)) return 0;
    if (!compare) break;  // the bracket belongs to the left expression
    // Each wrapping bracket is a level of nesting, and each is scanned to its end.
    if (++wraps > kExprMaxDepth) return 0;
    ++q;
  }
  int32_t left, right, op;
  if (!ExprEval(q, &q, &left, 0) || !ExprReadCompareOp(q, &q, &op) || !ExprEval(q, &q, &right, 0))
    return 0;
  int32_t r;
  switch (op) {
    case 0:
      r = left == right;
      break;
    case 1:
      r = left != right;
      break;
    case 2:
      r = left <= right;
      break;
    case 3:
      r = left < right;
      break;
    case 4:
      r = left >= right;
      break;
    case 5:
      r = left > right;
      break;
    default:
      return 0;
  }
  for (int32_t i = 0; i < wraps; ++i) {
    if (CodeByte(q) != ')') return 0;
    ++q;
  }
  *result = r;
  *next = q;
  return 1;
}

int32_t ExprCondition(const uint8_t* p, const uint8_t** next, int32_t* result) {
  DepthGuard guard;
  if (!guard.ok) return 0;
  const uint8_t* q = p;
  for (;;) {
    int32_t v;
    bool nested = false;
    if (CodeByte(q) == '(') {
      const uint8_t* close;
      bool compare, logic;
      if (!ScanBracket(q, &close, &compare, &logic)) return 0;
      nested = logic;
    }
    if (nested) {
      const uint8_t* r;
      if (!ExprCondition(q + 1, &r, &v) || CodeByte(r) != ')') return 0;
      q = r + 1;
    } else if (!ExprCompare(q, &q, &v)) {
      return 0;
    }
    int32_t op;
    const uint8_t* r;
    if (!ExprReadLogicOp(q, &r, &op)) {
      *result = v;
      *next = q;
      return 1;
    }
    if (op > 1) return 0;
    if ((op == 0 && v == 0) || (op == 1 && v == 1)) {
      const uint8_t* close;
      if (!SkipToEnclosingClose(r, &close)) return 0;
      *result = v;
      *next = close;
      return 1;
    }
    q = r;
  }
}
