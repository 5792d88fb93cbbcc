#include "script/strings.h"

#include <utility>

#include "core/services/fmt.h"
#include "core/services/mem.h"
#include "core/services/sjis.h"
#include "message/message.h"
#include "state/cmdargs.h"
#include "state/saveblock.h"
#include "state/var.h"

namespace {

constexpr int32_t kOpPrint = 100;  // PRINT: the text of a variable or number, pending

// Bytes of the character at p: 2 for a lead byte with its trail byte, 0 at the end.
int32_t CharBytes(const char* p) {
  if (*p == '\0') return 0;
  return StrIsLead(static_cast<uint8_t>(*p)) && p[1] != '\0' ? 2 : 1;
}

int32_t CharCount(const char* text) {
  int32_t n = 0;
  for (int32_t b; text != nullptr && (b = CharBytes(text)) != 0; text += b) ++n;
  return n;
}

// The byte offset of character k (k <= 0: the start; past the end: the end).
int32_t CharOffset(const char* text, int32_t k) {
  int32_t offset = 0;
  for (int32_t b; k > 0 && (b = CharBytes(text + offset)) != 0; --k) offset += b;
  return offset;
}

// s = count characters of text from character start on (count negative: to the end).
void SetPart(int32_t s, const char* text, int32_t start, int32_t count) {
  if (text == nullptr) {
    VarSetStr(s, nullptr);
    return;
  }
  const int32_t from = CharOffset(text, start);
  const int32_t to =
      count < 0 ? StrSize(text + from) - 1 + from : from + CharOffset(text + from, count);
  MemHandle handle = nullptr;
  char* part = nullptr;
  StrDupN(&handle, &part, text + from, to - from, "QUV_STR_WORK");
  VarSetStr(s, part);
  MemFree(&handle, &part);
}

// The width and case conversions (ops 10 to 13): form 0 converts the variable in place, form 1
// converts a text into the variable.
void Convert(ScriptState* state, int32_t op) {
  int32_t target;
  if (gCmdOverload == 0) {
    ScriptReadCmdArgs(state, "&");
    target = 0;
  } else if (gCmdOverload == 1) {
    ScriptReadCmdArgs(state, "S&");
    target = 1;
  } else {
    return;
  }
  const char* text = ScriptArgText(0);
  MemHandle handle = nullptr;
  char* out = nullptr;
  if (op == 10) {
    StrToFullWidth(&handle, &out, text, "Han to Zen");
  } else if (op == 11) {
    StrToHalfWidth(&handle, &out, text, "Zen to Han");
  } else if (text != nullptr) {
    StrDupAlloc(&handle, &out, text, "QUV_STR_WORK");
    StrChangeCase(out, op == 12 ? 1 : 0);
  }
  ScriptArgSetStr(target, out);
  MemFree(&handle, &out);
}

// The number formats (ops 14 to 17). Form 1 widens the given width to the number's digits, so the
// field never overflows; a width beyond what any field needs is cut to kStrNumberWidthMax.
void FormatNumber(ScriptState* state, int32_t op) {
  const int32_t form = gCmdOverload;
  if (form != 0 && form != 1) return;
  ScriptReadCmdArgs(state, form == 0 ? "$&" : "$&$");
  const bool fullWidth = op == 14 || op == 16;
  char format[32];
  if (form == 0) {
    StrCopyLimit(format, fullWidth ? "%$!d" : "%$d", sizeof format);
  } else {
    static constexpr const char* kMakers[4] = {"^%^$^!%d^d", "^%^$%d^d", "^%^$^!^0%d^d",
                                               "^%^$^0%d^d"};
    int32_t width = ScriptCountDigits(ScriptArgInt(0), ScriptArgInt(2));
    if (width > kStrNumberWidthMax) width = kStrNumberWidthMax;
    FmtString(format, sizeof format, kMakers[op - 14], width);
  }
  char text[2 * kStrNumberWidthMax + 8];
  FmtString(text, sizeof text, format, ScriptArgInt(0));
  ScriptArgSetStr(1, text);
}

// PRINT: the pending text the run loop prints before it reads more code.
void Print(ScriptState* state) {
  MemHandle handle = nullptr;
  char* text = nullptr;
  if (gCmdOverload == 0) {
    ScriptReadCmdArgs(state, "&");
    MsgExpandText(&handle, &text, ExprArgText(&gCmdArgs[0]));
  } else if (gCmdOverload == 1) {
    ScriptReadCmdArgs(state, "%");
    MsgFormatNumber(&handle, &text, ScriptArgInt(0), 0, -1, 0);
  } else {
    return;
  }
  MemFree(&state->pending.handle, &state->pending.data);
  state->pending = MemBlock{handle, text};
  state->pendingRead = text;
}

int32_t Sign(int32_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

}  // namespace

int32_t ScriptCountDigits(int32_t value, int32_t minWidth) {
  int32_t digits = 1;
  if (value != INT32_MIN) {
    for (uint32_t v = static_cast<uint32_t>(value < 0 ? -value : value); v >= 10; v /= 10) ++digits;
  }
  return digits > minWidth ? digits : minWidth;
}

int32_t ScriptStringSavePointOf(int32_t opcode) {
  return opcode == kOpPrint ? kCmdTakesPrintPoint : kCmdTakesNoSavePoint;
}

void ScriptCmdString(ScriptContext*, ScriptState* state) {
  const int32_t op = gCmdOpcode;
  const int32_t form = gCmdOverload;
  switch (op) {
    case 0:
      if (form == 0) {
        ScriptReadCmdArgs(state, "&S");
        ScriptArgSetStr(0, ScriptArgText(1));
      } else if (form == 1) {
        ScriptReadCmdArgs(state, "&S$");
        SetPart(gCmdArgs[0].index, ScriptArgText(1), 0, ScriptArgInt(2));
      }
      return;
    case 1:
      if (form == 0) {
        ScriptReadCmdArgs(state, "&");
        ScriptArgSetStr(0, nullptr);
      } else if (form == 1) {
        ScriptReadCmdArgs(state, "&&");
        int32_t lo = gCmdArgs[0].index, hi = gCmdArgs[1].index;
        if (lo > hi) std::swap(lo, hi);
        // Only indexes that exist: a range the script gives can span the whole 32-bit numbers.
        if (lo < 0) lo = 0;
        if (hi >= kVarStrCount) hi = kVarStrCount - 1;
        for (int32_t i = lo; i <= hi; ++i) VarSetStr(i, nullptr);
      }
      return;
    case 2:
      ScriptReadCmdArgs(state, "&S");
      VarAppendStr(gCmdArgs[0].index, ScriptArgText(1));
      return;
    case 3:
      ScriptReadCmdArgs(state, "S");
      gStore = ScriptArgText(0) != nullptr ? StrSize(ScriptArgText(0)) - 1 : 0;
      return;
    case 4:
      ScriptReadCmdArgs(state, "SS");
      // A variable never set has no text: the comparison tells it from an empty one.
      gStore = Sign(StrCompare(ScriptArgText(0), ScriptArgText(1)));
      return;
    case 5:
      if (form == 0) {
        ScriptReadCmdArgs(state, "&S$");
        SetPart(gCmdArgs[0].index, ScriptArgText(1), ScriptArgInt(2), -1);
      } else if (form == 1) {
        ScriptReadCmdArgs(state, "&S$$");
        SetPart(gCmdArgs[0].index, ScriptArgText(1), ScriptArgInt(2), ScriptArgInt(3));
      }
      return;
    case 6: {
      if (form != 0 && form != 1) return;
      ScriptReadCmdArgs(state, form == 0 ? "&S$" : "&S$$");
      const char* text = ScriptArgText(1);
      const int32_t n = ScriptArgInt(2) < 0 ? 0 : ScriptArgInt(2);
      const int32_t length = CharCount(text);
      const int32_t start = n >= length ? 0 : length - n;
      SetPart(gCmdArgs[0].index, text, start, form == 0 ? -1 : ScriptArgInt(3));
      return;
    }
    case 7:
      ScriptReadCmdArgs(state, "S");
      gStore = CharCount(ScriptArgText(0));
      return;
    case 10:
    case 11:
    case 12:
    case 13:
      Convert(state, op);
      return;
    case 14:
    case 15:
    case 16:
    case 17:
      FormatNumber(state, op);
      return;
    case 18: {
      ScriptReadCmdArgs(state, "S");
      MemHandle handle = nullptr;
      char* half = nullptr;
      int32_t value = 0;
      if (StrToHalfWidth(&handle, &half, ScriptArgText(0), "Zen to Han"))
        StrParseInt(half, nullptr, &value);
      MemFree(&handle, &half);
      gStore = value;
      return;
    }
    case kOpPrint:
      Print(state);
      return;
    case 200:
      ScriptReadCmdArgs(state, "&");
      gStore = ScriptArgText(0) != nullptr ? 1 : 0;
      return;
    default:
      gCmdUnhandled = 1;
      return;
  }
}
