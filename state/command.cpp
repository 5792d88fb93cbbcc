#include "state/command.h"

#include "core/services/sjis.h"
#include "state/code.h"
#include "state/expr.h"
#include "state/var.h"

int32_t gCmdType;
int32_t gCmdModule;
int32_t gCmdOpcode;
int32_t gCmdCount;
int32_t gCmdOverload;
ScriptArg gCmdArgs[kCmdArgCount];
int32_t gCmdUnhandled;

namespace {

bool IsSeparator(uint8_t b) { return b == ',' || b == ' '; }

// Copies n code bytes from p into the record's string block.
void ArgSetText(ScriptArg* arg, const uint8_t* p, int32_t n, const char* tag) {
  MemFree(&arg->string.handle, &arg->string.data);
  // The code is not NUL-terminated: copy exactly n bytes (the block comes zero-filled).
  if (MemAlloc(&arg->string.handle, &arg->string.data, n + 1, tag)) MemCopy(arg->string.data, p, n);
}

// A quoted text from the '"' at p: its length without quotes; *end is behind the closing quote.
// A two-byte character takes its trail byte with it; the end of the code ends the text.
int32_t ScanQuoted(const uint8_t* p, const uint8_t** end) {
  const uint8_t* q = p + 1;
  for (;;) {
    const uint8_t b = CodeByte(q);
    // The end of the code, or a lead byte whose trail byte is missing, ends the text.
    if (b == 0 || (StrIsLead(b) && CodeByte(q + 1) == 0)) {
      *end = q;
      return static_cast<int32_t>(q - (p + 1));
    }
    if (b == '"') {
      *end = q + 1;
      return static_cast<int32_t>(q - (p + 1));
    }
    q += StrIsLead(b) ? 2 : 1;
  }
}

// A bare run of two-byte characters, 'A'-'Z', '0'-'9', '_' and '?'.
int32_t ScanBare(const uint8_t* p) {
  const uint8_t* q = p;
  for (;;) {
    const uint8_t b = CodeByte(q);
    if (StrIsLead(b) && CodeByte(q + 1) != 0) {
      q += 2;
    } else if ((b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' || b == '?') {
      ++q;
    } else {
      return static_cast<int32_t>(q - p);
    }
  }
}

// A variable reference of the wanted operand kind: its kind, index and the position behind it.
int32_t ReadVarRef(const uint8_t* p, const uint8_t** next, int32_t wanted, int32_t* kind,
                   int32_t* index) {
  const uint8_t* q;
  if (ExprReadOperand(p, &q, kind) != wanted) return 0;
  return ExprReadIndex(q, next, *kind, index);
}

// Records a reader may fill from rec on: the rest of gCmdArgs, or one for a record of the
// caller's own (a reader cannot know how many lie behind it).
int32_t ArgRoom(const ScriptArg* rec) {
  const auto a = reinterpret_cast<uintptr_t>(rec);
  const auto b = reinterpret_cast<uintptr_t>(gCmdArgs);
  const auto e = reinterpret_cast<uintptr_t>(gCmdArgs + kCmdArgCount);
  if (a < b || a > e) return 1;
  return static_cast<int32_t>((e - a) / sizeof(ScriptArg));
}

void ReadList(const uint8_t* p, const uint8_t** next, const char* signature, ScriptArg* rec) {
  const uint8_t* q = p;
  int32_t room = ArgRoom(rec);
  for (const char* s = signature; *s != '\0'; ++s) {
    ExprSkipSeparators(q, &q);
    if (*s == '@') {
      *next = q;
      return;
    }
    if (room-- <= 0) break;
    ExprReadArg(q, &q, *s, rec++);
  }
  *next = q + 1;  // the closing byte, whatever it is
}

}  // namespace

const char* ExprArgText(const ScriptArg* arg) {
  return arg->string.data != nullptr ? static_cast<const char*>(arg->string.data) : "";
}

void ExprSkipSeparators(const uint8_t* p, const uint8_t** next) {
  while (IsSeparator(CodeByte(p))) ++p;
  *next = p;
}

void ExprReadArg(const uint8_t* p, const uint8_t** next, char letter, ScriptArg* arg) {
  *next = p;
  switch (letter) {
    case '$':
    case 'N': {
      int32_t v;
      const uint8_t* q;
      if (ExprEval(p, &q, &v, 0)) {
        arg->value = v;
        *next = q;
      } else {
        arg->value = 0;
      }
      return;
    }
    case '%': {
      int32_t kind, index, v = 0;
      if (!ReadVarRef(p, next, kExprIntVar, &kind, &index)) {
        arg->value = 0;
        return;
      }
      VarGet(kind, index, &v);
      arg->value = v;
      arg->kind = kind;
      arg->index = index;
      return;
    }
    case '&':
    case 'S': {
      if (letter == 'S' && CodeByte(p) == '"') {
        const uint8_t* end;
        const int32_t n = ScanQuoted(p, &end);
        ArgSetText(arg, p + 1, n, "QUV_STR_PARAM");
        *next = end;
        return;
      }
      if (letter == 'S' && CodeByte(p) != 0x24) {
        const int32_t n = ScanBare(p);
        ArgSetText(arg, p, n, "QUV_STR_PARAM");
        *next = p + n;
        return;
      }
      int32_t kind, index;
      if (!ReadVarRef(p, next, kExprStrVar, &kind, &index)) return;
      arg->kind = kind;
      arg->index = index;
      MemFree(&arg->string.handle, &arg->string.data);
      VarGetStr(index, &arg->string);
      return;
    }
    default:
      return;
  }
}

void ExprReadArgs(const uint8_t* p, const uint8_t** next, const char* signature, ScriptArg* first) {
  ReadList(p + 1, next, signature, first);
}

void ExprReadMoreArgs(const uint8_t* p, const uint8_t** next, const char* signature,
                      ScriptArg* first) {
  ReadList(p, next, signature, first);
}

void ExprClearArgs(ScriptArg* args, int32_t n) {
  for (int32_t i = 0; i < n; ++i) args[i].string = MemBlock{nullptr, nullptr};
}

void ExprFreeArgs(ScriptArg* args, int32_t n) {
  for (int32_t i = 0; i < n; ++i) MemFree(&args[i].string.handle, &args[i].string.data);
}

int32_t ExprTestArg(const uint8_t* p, const uint8_t** next, char letter) {
  *next = p;
  int32_t kind, index, v;
  const uint8_t* q;
  const int32_t what = ExprReadOperand(p, &q, &kind);
  switch (letter) {
    case '$':
      if (what != kExprLiteral && what != kExprIntVar) return 1;
      if (ExprEval(p, &q, &v, 0)) *next = q;
      return 0;
    case 'N':
      if (what != kExprLiteral) return 1;
      if (ExprEval(p, &q, &v, 0)) *next = q;
      return 0;
    case '%':
    case '&':
      if (!ReadVarRef(p, &q, letter == '%' ? kExprIntVar : kExprStrVar, &kind, &index)) return 1;
      *next = q;
      return 0;
    case 'S':
      if (what == kExprStrVar && ReadVarRef(p, &q, kExprStrVar, &kind, &index)) {
        *next = q;
      } else if (CodeByte(p) == '"') {
        ScanQuoted(p, next);
      } else {
        *next = p + ScanBare(p);
      }
      return 0;
    default:
      return 0;
  }
}

int32_t ExprTestArgs(const uint8_t* p, const char* signature) {
  const uint8_t* q = p + 1;
  int32_t n = 0;
  for (const char* s = signature; *s != '\0' && *s != '@'; ++s) {
    ++n;
    ExprSkipSeparators(q, &q);
    if (ExprTestArg(q, &q, *s) != 0) return n;
  }
  return 0;
}
