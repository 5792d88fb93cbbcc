#include "tools/lib/sceneasm.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string_view>

#include "core/services/bytes.h"
#include "core/services/pak.h"
#include "core/services/sjis.h"
#include "platform/plat_text.h"
#include "tools/lib/bytewrite.h"

namespace {

constexpr int32_t kHeaderSize = 436;
constexpr int32_t kVersion = 10002;
constexpr int32_t kEntryCount = 100;

struct Fixup {
  int32_t at;  // code offset of the int32 to fill
  std::string label;
  int32_t line;  // source line, for the error
};

struct Entry {
  int32_t number;  // -2..99
  std::string label;
  int32_t line;  // source line, for the error
};

// Where a choice block of the code stands, followed byte by byte as its reader takes it: the
// window argument, the opening byte, then items, each ending with a line marker, until a '}' where
// an item would begin. Line markers of the assembler's own never go inside it.
struct ChoiceBlock {
  enum class Part { None, Start, Window, Opening, Items };
  Part part = Part::None;
  int32_t skip = 0;        // bytes still to pass: a marker's number, a literal, a trail byte
  int32_t depth = 0;       // brackets open in the window argument
  bool operand = false;    // the byte before was 0x24: a literal's 0xFF may follow
  bool quoted = false;     // inside a quoted stretch of an item's text
  bool itemStart = false;  // the next byte begins an item (or is the block's closing byte)
  bool Open() const { return part != Part::None; }
  void Take(uint8_t b);
};

struct Assembler {
  std::vector<uint8_t> code;
  std::vector<int32_t> lineTable;
  std::map<std::string, int32_t> labels;
  std::vector<Fixup> fixups;
  std::vector<Entry> entries;
  int32_t headerSize = kHeaderSize;
  int32_t version = kVersion;
  int32_t savePoints[3] = {0, 0, 0};
  int32_t scene = -1;
  int32_t currentLine = 0;
  int32_t sourceLine = 0;
  bool terminate = true;
  bool balance = false;  // the tokens read now are a command's arguments: brackets must balance
  // The assembler's own line markers: one with the source line before each statement that may
  // have one, unless the source gives its own (a `line` statement outside a choice block).
  bool ownMarkers = true;
  bool givesLines = false;  // a `line` statement outside a choice block was met
  bool marked = false;      // a marker was written; markedLine is its line
  int32_t markedLine = 0;
  bool quoteMode = false;  // the code's quote mode after the statements so far
  bool speaker = false;    // a speaker-name block is open (a 【 without its 】)
  ChoiceBlock choice;
  const std::string* text = nullptr;  // the source line being read, for the columns of faults
  std::string error;
  int32_t errorLine = 0;
  int32_t errorColumn = 0;

  bool Fail(const std::string& what) {
    if (error.empty()) {
      error = what;
      errorLine = sourceLine;
    }
    return false;
  }
  // A fault at a byte of the source line, named with its column.
  bool FailAt(const std::string& what, size_t at);
  void Byte(uint32_t b) { code.push_back(static_cast<uint8_t>(b)); }
  void Int32(int32_t v) { BytesAppendU32(&code, static_cast<uint32_t>(v)); }
  void Int16(int32_t v) { BytesAppendU16(&code, static_cast<uint32_t>(v)); }
};

// The length of the UTF-8 character that starts at s[i], 0 when none does there (a stray
// continuation byte, a cut, overlong or surrogate form, a byte UTF-8 never uses).
size_t Utf8CharLength(const std::string& s, size_t i) {
  const auto at = [&](size_t k) { return k < s.size() ? static_cast<uint8_t>(s[k]) : 0; };
  const uint8_t b = at(i);
  if (b < 0x80) return 1;
  size_t n;
  uint8_t lo = 0x80, hi = 0xBF;  // the second byte's range
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (at(i + 1) < lo || at(i + 1) > hi) return 0;
  for (size_t k = 2; k < n; ++k)
    if ((at(i + k) & 0xC0) != 0x80) return 0;
  return n;
}

// The code point of one whole UTF-8 character.
uint32_t Utf8CodePoint(const std::string& c) {
  const uint8_t lead = static_cast<uint8_t>(c[0]);
  if (c.size() == 1) return lead;
  uint32_t v = lead & (0x7F >> c.size());
  for (size_t k = 1; k < c.size(); ++k) v = v << 6 | (static_cast<uint8_t>(c[k]) & 0x3F);
  return v;
}

// The column of the byte at `at` on a UTF-8 line: the characters before it, plus one.
int32_t Column(const std::string& line, size_t at) {
  int32_t column = 1;
  for (size_t i = 0; i < at && i < line.size(); ++column)
    i += std::max<size_t>(Utf8CharLength(line, i), 1);
  return column;
}

bool Assembler::FailAt(const std::string& what, size_t at) {
  if (!error.empty()) return false;
  Fail(what);
  errorColumn = text ? Column(*text, at) : 0;
  return false;
}

void ChoiceBlock::Take(uint8_t b) {
  if (skip > 0) {
    --skip;
    return;
  }
  if (operand) {  // a variable's kind byte, or 0xFF and a literal's int32
    operand = false;
    if (b == 0xFF) skip = 4;
    return;
  }
  switch (part) {
    case Part::None:
      return;
    case Part::Start:  // a window argument in brackets, or the opening byte
      if (b == '(') {
        part = Part::Window;
        depth = 1;
      } else {
        part = Part::Items;
        itemStart = true;
      }
      return;
    case Part::Window:
      if (b == 0x24) operand = true;
      if (b == '(') ++depth;
      if (b == ')' && --depth == 0) part = Part::Opening;
      return;
    case Part::Opening:
      part = Part::Items;
      itemStart = true;
      return;
    case Part::Items:
      break;
  }
  if (quoted) {
    if (b == '"') quoted = false;
    if (StrIsLead(b)) skip = 1;
    return;
  }
  const bool atItemStart = itemStart;
  itemStart = false;
  if (StrIsLead(b)) {
    skip = 1;
  } else if (b == '"') {
    quoted = true;
  } else if (b == 0x0A) {  // a line marker: the end of an item (or the block's first line)
    skip = 4;
    itemStart = true;
  } else if (b == 0x24) {
    operand = true;
  } else if (b == '}' && atItemStart) {
    *this = ChoiceBlock{};
  }
}

// The Shift-JIS form of a UTF-8 text read from the source line, where at[i] is the place of its
// byte i on the line; refused with the first character that has none, and its column.
bool ToSjis(Assembler& a, const std::string& utf8, const std::vector<size_t>& at,
            std::string* out) {
  std::vector<char> buf(utf8.size() * 2 + 2);
  if (PlatUtf8ToSjis(utf8.c_str(), buf.data(), static_cast<int32_t>(buf.size())) >= 0) {
    *out += buf.data();
    return true;
  }
  for (size_t i = 0; i < utf8.size();) {
    const size_t n = std::max<size_t>(Utf8CharLength(utf8, i), 1);
    const std::string one = utf8.substr(i, n);
    char sjis[8];
    if (PlatUtf8ToSjis(one.c_str(), sjis, sizeof sjis) < 0) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", Utf8CodePoint(one));
      return a.FailAt("\"" + one + "\" (" + code + ") has no Shift-JIS form", at[i]);
    }
    i += n;
  }
  return a.Fail("text without a Shift-JIS form");
}

// A cursor over one source line.
struct Cursor {
  const std::string& s;
  size_t i = 0;
  size_t base = 0;  // where s begins on the source line
  void SkipBlanks() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
  }
  bool AtEnd() {
    SkipBlanks();
    return i >= s.size() || s[i] == ';';
  }
  bool Take(const char* word) {
    SkipBlanks();
    const size_t n = std::strlen(word);
    if (s.compare(i, n, word) != 0) return false;
    i += n;
    return true;
  }
  std::string Word() {
    SkipBlanks();
    const size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r' && s[i] != ';') ++i;
    return s.substr(start, i - start);
  }
};

// A decimal number, or hexadecimal after 0x, with an optional sign. A leading zero is no octal
// prefix: "08" is eight (the digits of #Z08).
bool ParseInt(const std::string& w, int64_t* v) {
  size_t i = w.empty() || (w[0] != '-' && w[0] != '+') ? 0 : 1;
  int base = 10;
  if (w.compare(i, 2, "0x") == 0 || w.compare(i, 2, "0X") == 0) {
    base = 16;
    i += 2;
  }
  if (i >= w.size() || !std::isxdigit(static_cast<unsigned char>(w[i]))) return false;
  const std::string digits = w.substr(i);
  size_t pos = 0;
  int64_t magnitude;
  try {
    magnitude = std::stoll(digits, &pos, base);
  } catch (...) {
    return false;
  }
  if (pos != digits.size()) return false;
  *v = w[0] == '-' ? -magnitude : magnitude;
  return true;
}

// A number for a field of lo..hi; anything else is refused with what the field takes, so no
// value wraps into the field's bytes.
bool Number(Assembler& a, const std::string& w, int64_t lo, int64_t hi, const char* field,
            int64_t* v) {
  if (ParseInt(w, v) && *v >= lo && *v <= hi) return true;
  return a.Fail(std::string(field) + " takes a number from " + std::to_string(lo) + " to " +
                std::to_string(hi) + (w.empty() ? ", and none is given" : ", not " + w));
}

bool IsIdent(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '#';
}

// A text in double quotes with the escapes \" \\ \n \t and \xNN (a raw byte); UTF-8 elsewhere is
// turned into Shift-JIS.
bool ReadQuoted(Assembler& a, Cursor& c, std::string* sjis) {
  c.SkipBlanks();
  if (c.i >= c.s.size() || c.s[c.i] != '"') return a.Fail("a text in double quotes expected");
  ++c.i;
  std::string run, out;
  std::vector<size_t> at;  // where each byte of the run stands on the line
  const auto flush = [&]() {
    if (run.empty()) return true;
    if (!ToSjis(a, run, at, &out)) return false;
    run.clear();
    at.clear();
    return true;
  };
  const auto put = [&](char ch, size_t from) {
    run += ch;
    at.push_back(from);
  };
  for (;;) {
    if (c.i >= c.s.size()) return a.Fail("closing quote missing");
    const size_t from = c.base + c.i;
    const char ch = c.s[c.i++];
    if (ch == '"') break;
    if (ch != '\\') {
      put(ch, from);
      continue;
    }
    if (c.i >= c.s.size()) return a.Fail("escape at the end of the line");
    const char e = c.s[c.i++];
    if (e == 'n')
      put('\n', from);
    else if (e == 't')
      put('\t', from);
    else if (e == '"' || e == '\\')
      put(e, from);
    else if (e == 'x' && c.i + 2 <= c.s.size()) {
      int64_t v;
      if (!ParseInt("0x" + c.s.substr(c.i, 2), &v)) return a.Fail("\\x takes two hex digits");
      c.i += 2;
      if (!flush()) return false;
      out += static_cast<char>(v);
    } else {
      return a.Fail(std::string("unknown escape \\") + e +
                    ": the escapes are \\\" \\\\ \\n \\t and \\xNN");
    }
  }
  if (!flush()) return false;
  *sjis = out;
  return true;
}

// A quoted text as 0x22, its bytes, 0x22. An argument text is written as it stands (a quote byte
// inside makes a hostile argument). In the text of a statement a quote byte would end quote mode
// early, the line marker still counts and the end byte ends the scene: those are refused.
bool QuotedText(Assembler& a, Cursor& c, bool statement) {
  std::string text;
  if (!ReadQuoted(a, c, &text)) return false;
  if (statement && text.find('"') != std::string::npos)
    return a.Fail("a quote byte in quoted text");
  if (statement && (text.find('\n') != std::string::npos || text.find('\0') != std::string::npos))
    return a.Fail("a line feed or NUL in quoted text");
  a.Byte('"');
  for (char t : text) a.Byte(static_cast<uint8_t>(t));
  a.Byte('"');
  return true;
}

// Variable names: a bank letter (A-G, S, Z) and an optional width (b, 2b, 4b, 8b).
bool VarKind(const std::string& name, int32_t* kind) {
  if (name.empty()) return false;
  const char bank = name[0];
  int32_t letter;
  if (bank >= 'A' && bank <= 'G')
    letter = bank - 'A';
  else if (bank == 'S')
    letter = 18;
  else if (bank == 'Z')
    letter = 25;
  else
    return false;
  const std::string width = name.substr(1);
  static const char* const widths[5] = {"", "b", "2b", "4b", "8b"};
  for (int32_t w = 0; w < 5; ++w) {
    if (width == widths[w]) {
      *kind = letter + 26 * w;
      return true;
    }
  }
  return false;
}

struct OpWord {
  const char* text;
  uint8_t code;
};
// Longest first, so that "<<=" is not read as "<<" and "=".
constexpr OpWord kOps[] = {
    {"<<=", 0x1C}, {">>=", 0x1D}, {"==", 0x28}, {"!=", 0x29}, {"<=", 0x2A}, {">=", 0x2C},
    {"&&", 0x3C},  {"||", 0x3D},  {"<<", 0x08}, {">>", 0x09}, {"+=", 0x14}, {"-=", 0x15},
    {"*=", 0x16},  {"/=", 0x17},  {"%=", 0x18}, {"&=", 0x19}, {"|=", 0x1A}, {"^=", 0x1B},
    {"+", 0x00},   {"-", 0x01},   {"*", 0x02},  {"/", 0x03},  {"%", 0x04},  {"&", 0x05},
    {"|", 0x06},   {"^", 0x07},   {"=", 0x1E},  {"<", 0x2B},  {">", 0x2D},
};

bool Tokens(Assembler& a, Cursor& c, char closer);

// One token of an expression, condition or argument list. Returns false at the end or on a fault
// (a.error set). depth counts the brackets opened since the closer was asked for: a ')' that
// closes one of them is a token, not the closer.
bool Token(Assembler& a, Cursor& c, bool* done, char closer, int32_t* depth) {
  *done = false;
  if (c.AtEnd()) {
    if (closer != 0) return a.Fail(std::string("'") + closer + "' missing");
    if (a.balance && *depth > 0)
      return a.Fail("a '(' is not closed: ')' expected before the end of the line");
    *done = true;
    return true;
  }
  const std::string& s = c.s;
  const char ch = s[c.i];
  if (closer != 0 && ch == closer && *depth == 0) {
    ++c.i;
    *done = true;
    return true;
  }
  if (a.balance && ch == ')' && *depth == 0) return a.Fail("a ')' without its '('");
  if (ch == '(' || ch == ')' || ch == ',') {
    if (ch == '(') ++*depth;
    if (ch == ')' && *depth > 0) --*depth;
    a.Byte(static_cast<uint8_t>(ch));
    ++c.i;
    return true;
  }
  if (ch == '"') return QuotedText(a, c, false);
  if (ch == '@') {
    ++c.i;
    const size_t start = c.i;
    while (c.i < s.size() && IsIdent(s[c.i])) ++c.i;
    a.fixups.push_back(
        Fixup{static_cast<int32_t>(a.code.size()), s.substr(start, c.i - start), a.sourceLine});
    a.Int32(0);
    return true;
  }
  if ((ch >= '0' && ch <= '9')) {
    const size_t start = c.i;
    while (c.i < s.size() && (IsIdent(s[c.i]))) ++c.i;
    int64_t v;
    if (!Number(a, s.substr(start, c.i - start), 0, UINT32_MAX, "a number token", &v)) return false;
    a.Byte(0x24);
    a.Byte(0xFF);
    a.Int32(static_cast<int32_t>(static_cast<uint32_t>(v)));
    return true;
  }
  if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) {
    const size_t start = c.i;
    while (c.i < s.size() && IsIdent(s[c.i]) && s[c.i] != '#') ++c.i;
    const std::string word = s.substr(start, c.i - start);
    // Raw forms: op:NN (0x5C and a code), byte:NN, i32:N, kind:NN (0x24 and a kind byte),
    // bare:TEXT (a bare run of characters).
    if (c.i < s.size() && s[c.i] == ':') {
      ++c.i;
      const size_t vs = c.i;
      while (c.i < s.size() && s[c.i] != ' ' && s[c.i] != '\t' && s[c.i] != ',' && s[c.i] != ')' &&
             s[c.i] != '(' && s[c.i] != '[' && s[c.i] != ']')
        ++c.i;
      const std::string value = s.substr(vs, c.i - vs);
      if (word == "bare") {
        std::vector<size_t> at(value.size());
        for (size_t k = 0; k < at.size(); ++k) at[k] = c.base + vs + k;
        std::string sjis;
        if (!ToSjis(a, value, at, &sjis)) return false;
        for (char b : sjis) a.Byte(static_cast<uint8_t>(b));
        return true;
      }
      int64_t v;
      const bool i32 = word == "i32";
      if (!Number(a, value, i32 ? INT32_MIN : 0, i32 ? UINT32_MAX : 255, (word + ":").c_str(), &v))
        return false;
      if (word == "op") {
        a.Byte(0x5C);
        a.Byte(static_cast<uint32_t>(v));
      } else if (word == "byte") {
        a.Byte(static_cast<uint32_t>(v));
      } else if (word == "i32") {
        a.Int32(static_cast<int32_t>(static_cast<uint32_t>(v)));
      } else if (word == "kind") {
        a.Byte(0x24);
        a.Byte(static_cast<uint32_t>(v));
      } else {
        return a.Fail("unknown raw form " + word +
                      ": the raw forms are op:, byte:, i32:, kind: and bare:");
      }
      return true;
    }
    if (word == "store") {
      a.Byte(0x24);
      a.Byte(0xC8);
      return true;
    }
    int32_t kind;
    if (!VarKind(word, &kind))
      return a.Fail("unknown name " + word +
                    ": expected a variable (A to G, Z or S, with b, 2b, 4b or 8b) or store");
    a.Byte(0x24);
    a.Byte(static_cast<uint32_t>(kind));
    c.SkipBlanks();
    if (c.i >= s.size() || s[c.i] != '[') return a.Fail("'[' expected after " + word);
    ++c.i;
    a.Byte('[');
    if (!Tokens(a, c, ']')) return false;
    a.Byte(']');
    return true;
  }
  for (const OpWord& op : kOps) {
    if (s.compare(c.i, std::strlen(op.text), op.text) == 0) {
      c.i += std::strlen(op.text);
      a.Byte(0x5C);
      a.Byte(op.code);
      return true;
    }
  }
  return a.Fail(std::string("unexpected '") + ch +
                "': expected a number, a variable, an operator, a bracket, a comma or a text");
}

// Tokens up to the end of the line, or up to the closer (consumed, not emitted) outside any
// brackets opened on the way.
bool Tokens(Assembler& a, Cursor& c, char closer) {
  int32_t depth = 0;
  for (;;) {
    bool done;
    if (!Token(a, c, &done, closer, &depth)) return false;
    if (done) return true;
  }
}

// One bracketed group "( ... )" emitted whole (nested brackets included).
bool Group(Assembler& a, Cursor& c) {
  c.SkipBlanks();
  if (c.i >= c.s.size() || c.s[c.i] != '(') return a.Fail("'(' expected");
  ++c.i;
  a.Byte('(');
  if (!Tokens(a, c, ')')) return false;
  a.Byte(')');
  return true;
}

// One offset operand: "@label", or "i32:N" for a raw offset.
bool Offset(Assembler& a, Cursor& c, const char* fault) {
  c.SkipBlanks();
  if (c.i >= c.s.size() || (c.s[c.i] != '@' && c.s.compare(c.i, 4, "i32:") != 0))
    return a.Fail(fault);
  bool done;
  int32_t depth = 0;
  return Token(a, c, &done, 0, &depth);
}

// Offset operands up to the end of the line; returns their count or -1.
int32_t Labels(Assembler& a, Cursor& c) {
  int32_t n = 0;
  while (!c.AtEnd()) {
    if (!Offset(a, c, "'@label' expected")) return -1;
    ++n;
  }
  return n;
}

void Header(Assembler& a, int32_t module, int32_t opcode, int32_t count, int32_t overload,
            int32_t type) {
  a.Byte('#');
  a.Byte(static_cast<uint32_t>(type));
  a.Byte(static_cast<uint32_t>(module));
  a.Int16(opcode);
  a.Int16(count);
  a.Byte(static_cast<uint32_t>(overload));
}

// Patches the count field of the command header that starts at 'at'.
void PatchCount(Assembler& a, size_t at, int32_t count) {
  WriteU16(&a.code[at + 5], static_cast<uint32_t>(count));
}

bool FlowStatement(Assembler& a, Cursor& c, const std::string& op) {
  struct Form {
    const char* name;
    int32_t opcode;
  };
  static const Form forms[] = {{"goto", 0},         {"goto_if", 1},  {"goto_unless", 2},
                               {"goto_on", 3},      {"gosub", 5},    {"gosub_if", 6},
                               {"gosub_unless", 7}, {"gosub_on", 8}, {"return", 10},
                               {"jump", 11},        {"farcall", 12}, {"farreturn", 13}};
  int32_t opcode = -1;
  for (const Form& f : forms)
    if (op == f.name) opcode = f.opcode;
  if (opcode < 0) return false;
  const size_t at = a.code.size();
  switch (opcode) {
    case 0:
    case 5:
      Header(a, 1, opcode, 0, 0, 0);
      return Labels(a, c) == 1 || a.Fail("one label expected");
    case 1:
    case 2:
    case 6:
    case 7:
      Header(a, 1, opcode, 0, 0, 0);
      return Group(a, c) && (Labels(a, c) == 1 || a.Fail("one label expected"));
    case 3:
    case 8: {
      Header(a, 1, opcode, 0, 0, 0);
      if (!Group(a, c)) return false;
      a.Byte('{');
      const int32_t n = Labels(a, c);
      if (n < 0) return false;
      if (opcode == 8) a.Byte('}');
      PatchCount(a, at, n);
      return true;
    }
    case 10:
    case 13:
      Header(a, 1, opcode, 0, 0, 0);
      return c.AtEnd() || a.Fail("no operands expected");
    default: {  // JUMP and FARCALL: a scene and an optional entry
      const size_t mark = a.code.size();
      Header(a, 1, opcode, 0, 0, 0);
      a.Byte('(');
      int32_t n = 0;
      while (!c.AtEnd()) {
        if (n > 0) a.Byte(',');
        c.SkipBlanks();
        const size_t at = c.i;
        std::string w = c.Word();
        Cursor one{w, 0, at};
        if (!Tokens(a, one, 0)) return false;
        ++n;
      }
      a.Byte(')');
      if (n < 1 || n > 2) return a.Fail("a scene and an optional entry expected");
      a.code[mark + 7] = static_cast<uint8_t>(n - 1);
      return true;
    }
  }
}

// The case forms: "(selector) (v1) @L1 (v2) @L2 () @default" -> count = number of labels.
bool CaseStatement(Assembler& a, Cursor& c, int32_t opcode) {
  const size_t at = a.code.size();
  Header(a, 1, opcode, 0, 0, 0);
  if (!Group(a, c)) return false;
  a.Byte('{');
  int32_t n = 0;
  while (!c.AtEnd()) {
    if (!Group(a, c) || !Offset(a, c, "'@label' expected after a case")) return false;
    ++n;
  }
  if (opcode == 9) a.Byte('}');
  PatchCount(a, at, n);
  return true;
}

// "cmd TYPE MODULE OPCODE OVERLOAD [count=N] tokens..."
bool CommandStatement(Assembler& a, Cursor& c) {
  static const struct {
    const char* field;
    int64_t hi;  // the header field's width
  } kFields[4] = {
      {"cmd's TYPE", 255}, {"cmd's MODULE", 255}, {"cmd's OPCODE", 65535}, {"cmd's OVERLOAD", 255}};
  int64_t v[4];
  for (int32_t i = 0; i < 4; ++i)
    if (!Number(a, c.Word(), 0, kFields[i].hi, kFields[i].field, &v[i])) return false;
  int64_t count = 0;
  c.SkipBlanks();
  // The count's 16 bits are read signed by the player: either reading may be written.
  if (c.Take("count=") && !Number(a, c.Word(), -32768, 65535, "count=", &count)) return false;
  Header(a, static_cast<int32_t>(v[1]), static_cast<int32_t>(v[2]), static_cast<int32_t>(count),
         static_cast<int32_t>(v[3]), static_cast<int32_t>(v[0]));
  a.balance = true;
  const bool ok = Tokens(a, c, 0);
  a.balance = false;
  return ok;
}

// Text outside quotes: every single-byte character must be one the run loop reads as text.
bool TextStatement(Assembler& a, Cursor& c) {
  std::string text;
  if (!ReadQuoted(a, c, &text)) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(text[i]);
    const bool lead = StrIsLead(b);
    if (lead && i + 1 < text.size()) {
      a.Byte(b);
      a.Byte(static_cast<uint8_t>(text[++i]));
      continue;
    }
    if (b == 0x00 || b == 0x0A || b == '"' || b == '#' || b == '$' || b == ',' || b == '@')
      return a.Fail("a statement byte in text: use 'quoted'");
    a.Byte(b);
  }
  return true;
}

bool Directive(Assembler& a, Cursor& c, const std::string& word) {
  int64_t v;
  if (word == ".scene") {
    if (!Number(a, c.Word(), 0, 9999, ".scene", &v)) return false;
    a.scene = static_cast<int32_t>(v);
  } else if (word == ".version") {
    if (!Number(a, c.Word(), INT32_MIN, INT32_MAX, ".version", &v)) return false;
    a.version = static_cast<int32_t>(v);
  } else if (word == ".headersize") {
    if (!Number(a, c.Word(), kHeaderSize, 1 << 20, ".headersize", &v)) return false;
    a.headerSize = static_cast<int32_t>(v);
  } else if (word == ".savepoints") {
    for (int32_t& s : a.savePoints) {
      if (!Number(a, c.Word(), INT32_MIN, INT32_MAX, "each of .savepoints' three modes", &v))
        return false;
      s = static_cast<int32_t>(v);
    }
  } else if (word == ".entry") {
    if (!Number(a, c.Word(), -2, kEntryCount - 1, ".entry", &v)) return false;
    std::string label = c.Word();
    if (label.empty() || label[0] != '@') return a.Fail("'@label' expected");
    a.entries.push_back(Entry{static_cast<int32_t>(v), label.substr(1), a.sourceLine});
  } else if (word == ".noend") {
    a.terminate = false;
  } else {
    return a.Fail(
        "unknown directive " + word +
        ": the directives are .scene, .version, .headersize, .savepoints, .entry and .noend");
  }
  return c.AtEnd() || a.Fail("unexpected text after " + word + ": " + c.s.substr(c.i));
}

// The bytes of one statement (its word read already).
bool StatementBytes(Assembler& a, Cursor& c, const std::string& op) {
  int64_t v;
  if (op == "text") return TextStatement(a, c);
  if (op == "quoted") return QuotedText(a, c, true);
  if (op == "quote") {
    a.Byte('"');
  } else if (op == "line") {
    if (!Number(a, c.Word(), INT32_MIN, INT32_MAX, "line", &v)) return false;
    a.currentLine = static_cast<int32_t>(v);
    a.marked = true;
    a.markedLine = a.currentLine;
    a.Byte(0x0A);
    a.Int32(a.currentLine);
  } else if (op == "flag") {
    int32_t entry = a.currentLine;
    if (!c.AtEnd()) {
      if (!Number(a, c.Word(), INT32_MIN, INT32_MAX, "flag's line-table value", &v)) return false;
      entry = static_cast<int32_t>(v);
    }
    a.Byte(0x40);
    a.Int32(static_cast<int32_t>(a.lineTable.size()));
    a.lineTable.push_back(entry);
  } else if (op == "sep") {
    a.Byte(',');
  } else if (op == "end") {
    a.Byte(0x00);
  } else if (op == "bytes") {
    while (!c.AtEnd()) {
      const std::string w = c.Word();
      if (!ParseInt("0x" + w, &v) || v < 0 || v > 255)
        return a.Fail("bytes takes bytes of two hex digits each, not " + w);
      a.Byte(static_cast<uint32_t>(v));
    }
  } else if (op == "set") {
    return Tokens(a, c, 0);
  } else if (op == "cmd") {
    return CommandStatement(a, c);
  } else if (op == "goto_case") {
    return CaseStatement(a, c, 4);
  } else if (op == "gosub_case") {
    return CaseStatement(a, c, 9);
  } else if (!FlowStatement(a, c, op)) {
    return a.error.empty()
               ? a.Fail("unknown statement " + op + " (the statements: docs/scene-assembler.md)")
               : false;
  }
  return a.error.empty();
}

// True for the statements that begin a statement of the code by themselves, before which a line
// marker may stand: text, a read flag, a command. The raw forms (bytes, sep, quote, end, and a
// set that is no assignment) may continue what the line before began, an argument list or an
// expression, and get none.
bool BeginsCode(const std::string& op) {
  static const char* const kBegins[] = {
      "text",        "quoted",  "flag",      "cmd",   "set",      "goto",         "goto_if",
      "goto_unless", "goto_on", "goto_case", "gosub", "gosub_if", "gosub_unless", "gosub_on",
      "gosub_case",  "return",  "farreturn", "jump",  "farcall"};
  for (const char* b : kBegins)
    if (op == b) return true;
  return false;
}

// An assignment at code[at]: a variable (its index in brackets), then an assignment operator.
bool IsAssignment(const std::vector<uint8_t>& code, size_t at) {
  const auto byte = [&](size_t k) { return k < code.size() ? code[k] : -1; };
  if (byte(at) != 0x24 || byte(at + 1) == 0xFF) return false;
  size_t i = at + 2;
  if (byte(i) == '[') {
    for (int32_t depth = 0; i < code.size(); ++i) {
      if (byte(i) == 0x24 && byte(i + 1) == 0xFF) {  // a literal's bytes are no brackets
        i += 5;
        continue;
      }
      if (byte(i) == '[') ++depth;
      if (byte(i) == ']' && --depth == 0) break;
    }
    ++i;
  }
  return byte(i) == 0x5C && byte(i + 1) >= 0x14 && byte(i + 1) <= 0x1E;
}

// Writes the assembler's own line marker, the statement's source line, at code[at].
void Marker(Assembler& a, size_t at) {
  uint8_t bytes[5] = {0x0A};
  WriteU32(bytes + 1, static_cast<uint32_t>(a.sourceLine));
  a.code.insert(a.code.begin() + static_cast<std::ptrdiff_t>(at), bytes, bytes + 5);
  // The fixups are in code order: those of the statement are the last ones.
  for (auto f = a.fixups.rbegin(); f != a.fixups.rend() && static_cast<size_t>(f->at) >= at; ++f)
    f->at += 5;
  a.marked = true;
  a.markedLine = a.currentLine = a.sourceLine;
}

// Follows what the statement's bytes (from code[from] on) open and close: the quote mode, a
// speaker-name block, a choice block.
void Follow(Assembler& a, const std::string& op, size_t from) {
  size_t i = from;
  for (; i < a.code.size() && a.choice.Open(); ++i) a.choice.Take(a.code[i]);
  const bool closedInside = i > from;
  if (closedInside) {
    if (i == a.code.size()) return;
    from = i;  // the block closed inside the statement: what follows is code again
  } else if (op == "line") {
    a.givesLines = true;
  }
  if (op == "quote" || op == "bytes") {
    for (size_t k = from; k < a.code.size(); ++k)
      if (a.code[k] == '"') a.quoteMode = !a.quoteMode;
  } else if (op == "cmd" && !closedInside && from + 2 < a.code.size() && !a.quoteMode &&
             a.code[from + 1] == 0 && a.code[from + 2] == 2) {
    // A choice command (one whose own header is at from): its block follows.
    a.choice.part = ChoiceBlock::Part::Start;
    for (size_t k = from + 8; k < a.code.size(); ++k) a.choice.Take(a.code[k]);
  } else if ((op == "text" && !a.quoteMode) || (op == "quoted" && a.speaker)) {
    // 【 opens a speaker's name outside quote mode; the name runs to its 】.
    for (size_t k = from; k + 1 < a.code.size(); ++k) {
      if (!StrIsLead(a.code[k])) continue;
      const uint32_t ch = a.code[k] << 8 | a.code[k + 1];
      if (ch == 0x8179 && op == "text") a.speaker = true;
      if (ch == 0x817A) a.speaker = false;
      ++k;
    }
  }
}

bool Statement(Assembler& a, Cursor& c) {
  // "name:" defines a label; "#Znn:" also sets entry point nn. A line may hold many.
  for (;;) {
    if (c.AtEnd()) return true;
    const size_t save = c.i;
    const std::string w = c.Word();
    if (w.size() <= 1 || w.back() != ':') {
      c.i = save;
      break;
    }
    const std::string name = w.substr(0, w.size() - 1);
    if (a.labels.count(name)) return a.Fail("label defined twice: " + name);
    a.labels[name] = static_cast<int32_t>(a.code.size());
    int64_t z;
    if (name.size() == 4 && name[0] == '#' && name[1] == 'Z' && ParseInt(name.substr(2), &z))
      a.entries.push_back(Entry{static_cast<int32_t>(z), name, a.sourceLine});
  }
  const std::string op = c.Word();
  if (op[0] == '.') return Directive(a, c, op);
  // The marker goes before the statement, where the labels of its line point: a jump there
  // passes it. An assignment is known only once its tokens are read.
  const size_t start = a.code.size();
  const bool mark = a.ownMarkers && BeginsCode(op) && !a.choice.Open() && !a.speaker &&
                    !(a.marked && a.markedLine == a.sourceLine);
  size_t body = start;  // the statement's own bytes, after its marker
  if (mark && op != "set") {
    Marker(a, start);
    body += 5;
  }
  if (!StatementBytes(a, c, op)) return false;
  if (!c.AtEnd()) return a.Fail("unexpected text at the end of the statement: " + c.s.substr(c.i));
  if (mark && op == "set" && IsAssignment(a.code, start)) {
    Marker(a, start);
    body += 5;
  }
  Follow(a, op, body);
  return true;
}

// Reads the source's lines into the assembler; false at the first fault.
bool ReadSource(const std::string& source, Assembler& a) {
  std::istringstream lines(source);
  std::string line;
  while (std::getline(lines, line)) {
    ++a.sourceLine;
    a.text = &line;
    for (size_t i = 0; i < line.size();) {
      const size_t n = Utf8CharLength(line, i);
      if (n == 0) {
        char what[64];
        std::snprintf(what, sizeof what, "the source is not UTF-8 (the byte 0x%02X here)",
                      static_cast<uint8_t>(line[i]));
        return a.FailAt(std::string(what) + ": save it as UTF-8", i);
      }
      i += n;
    }
    Cursor c{line};
    if (!Statement(a, c)) return false;
  }
  a.text = nullptr;
  return true;
}

}  // namespace

bool SceneAssemble(const std::string& source, SceneAsmOutput* out) {
  // A byte-order mark that an editor put before the first line is no text of the scene.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  const std::string text = source.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0
                               ? source.substr(kByteOrderMark.size())
                               : source;
  out->error.clear();
  out->errorLine = 0;
  out->errorColumn = 0;
  const auto refuse = [out](const std::string& what, int32_t line, int32_t column = 0) {
    out->error = what;
    out->errorLine = line;
    out->errorColumn = column;
    return false;
  };
  Assembler a;
  bool read = ReadSource(text, a);
  if (read && a.givesLines) {
    // The source numbers its lines itself: its bytes are those it gives, with no marker added.
    a = Assembler{};
    a.ownMarkers = false;
    read = ReadSource(text, a);
  }
  if (!read) return refuse(a.error, a.errorLine, a.errorColumn);
  if (a.terminate) a.Byte(0x00);
  for (const Fixup& f : a.fixups) {
    const auto it = a.labels.find(f.label);
    if (it == a.labels.end())
      return refuse("unknown label " + f.label + " (no line defines \"" + f.label + ":\")", f.line);
    BytesPutU32(&a.code, static_cast<size_t>(f.at), it->second);
  }
  const size_t h = static_cast<size_t>(a.headerSize);
  const size_t base = h + 4 * a.lineTable.size();
  std::vector<uint8_t>& img = out->image;
  img.assign(base + a.code.size(), 0);
  for (size_t i = kHeaderSize; i < h; ++i) img[i] = 0xCC;  // a longer header's rest is not read
  BytesPutU32(&img, 0, a.headerSize);
  BytesPutU32(&img, 4, a.version);
  BytesPutU32(&img, 8, static_cast<int32_t>(a.lineTable.size()));
  BytesPutU32(&img, 12, static_cast<int32_t>(a.code.size()));
  for (const Entry& e : a.entries) {
    const auto it = a.labels.find(e.label);
    if (it == a.labels.end())
      return refuse("unknown entry label " + e.label + " (no line defines \"" + e.label + ":\")",
                    e.line);
    const size_t at = e.number < 0 ? 16 + 4 * static_cast<size_t>(-1 - e.number)
                                   : 24 + 4 * static_cast<size_t>(e.number);
    BytesPutU32(&img, at, it->second);
  }
  for (int32_t i = 0; i < 3; ++i) BytesPutU32(&img, 424 + 4 * i, a.savePoints[i]);
  for (size_t i = 0; i < a.lineTable.size(); ++i) BytesPutU32(&img, h + 4 * i, a.lineTable[i]);
  std::copy(a.code.begin(), a.code.end(), img.begin() + static_cast<std::ptrdiff_t>(base));
  PackXorScramble(img.data() + base, static_cast<int32_t>(a.code.size()));
  out->scene = a.scene;
  return true;
}

std::vector<uint8_t> ScenePackBuild(
    const std::vector<std::pair<int32_t, std::vector<uint8_t>>>& scenes) {
  constexpr size_t kIndex = 80000;
  std::vector<uint8_t> pack(kIndex, 0);
  for (const auto& [scene, image] : scenes) {
    if (scene < 0 || scene >= 10000) continue;
    BytesPutU32(&pack, 8 * static_cast<size_t>(scene), static_cast<int32_t>(pack.size()));
    BytesPutU32(&pack, 8 * static_cast<size_t>(scene) + 4, static_cast<int32_t>(image.size()));
    pack.insert(pack.end(), image.begin(), image.end());
  }
  return pack;
}
