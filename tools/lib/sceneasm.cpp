#include "tools/lib/sceneasm.h"

#include <cctype>
#include <cstring>
#include <map>
#include <sstream>
#include <string_view>

#include "core/services/pak.h"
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
  std::string error;
  int32_t errorLine = 0;

  bool Fail(const std::string& what) {
    if (error.empty()) {
      error = what;
      errorLine = sourceLine;
    }
    return false;
  }
  void Byte(uint32_t b) { code.push_back(static_cast<uint8_t>(b)); }
  void Int32(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int32_t i = 0; i < 4; ++i) Byte(u >> (8 * i));
  }
  void Int16(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    Byte(u);
    Byte(u >> 8);
  }
};

// A cursor over one source line.
struct Cursor {
  const std::string& s;
  size_t i = 0;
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
  const auto flush = [&]() {
    if (run.empty()) return true;
    std::vector<char> buf(run.size() * 2 + 2);
    if (PlatUtf8ToSjis(run.c_str(), buf.data(), static_cast<int32_t>(buf.size())) < 0)
      return a.Fail("text without a Shift-JIS form");
    out += buf.data();
    run.clear();
    return true;
  };
  for (;;) {
    if (c.i >= c.s.size()) return a.Fail("closing quote missing");
    const char ch = c.s[c.i++];
    if (ch == '"') break;
    if (ch != '\\') {
      run += ch;
      continue;
    }
    if (c.i >= c.s.size()) return a.Fail("escape at the end of the line");
    const char e = c.s[c.i++];
    if (e == 'n')
      run += '\n';
    else if (e == 't')
      run += '\t';
    else if (e == '"' || e == '\\')
      run += e;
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
        std::string text;
        std::vector<char> buf(value.size() * 2 + 2);
        if (PlatUtf8ToSjis(value.c_str(), buf.data(), static_cast<int32_t>(buf.size())) < 0)
          return a.Fail("text without a Shift-JIS form");
        for (const char* p = buf.data(); *p != '\0'; ++p) a.Byte(static_cast<uint8_t>(*p));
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
  a.code[at + 5] = static_cast<uint8_t>(count);
  a.code[at + 6] = static_cast<uint8_t>(static_cast<uint32_t>(count) >> 8);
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
        std::string w = c.Word();
        Cursor one{w};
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
    const bool lead = (b >= 0x80 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFD);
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

bool Statement(Assembler& a, Cursor& c) {
  if (c.AtEnd()) return true;
  // "name:" defines a label; "#Znn:" also sets entry point nn.
  {
    const size_t save = c.i;
    const std::string w = c.Word();
    if (w.size() > 1 && w.back() == ':') {
      const std::string name = w.substr(0, w.size() - 1);
      if (a.labels.count(name)) return a.Fail("label defined twice: " + name);
      a.labels[name] = static_cast<int32_t>(a.code.size());
      int64_t z;
      if (name.size() == 4 && name[0] == '#' && name[1] == 'Z' && ParseInt(name.substr(2), &z))
        a.entries.push_back(Entry{static_cast<int32_t>(z), name, a.sourceLine});
      return Statement(a, c);
    }
    c.i = save;
  }
  const std::string op = c.Word();
  if (op[0] == '.') return Directive(a, c, op);
  int64_t v;
  if (op == "text") {
    if (!TextStatement(a, c)) return false;
  } else if (op == "quoted") {
    if (!QuotedText(a, c, true)) return false;
  } else if (op == "quote") {
    a.Byte('"');
  } else if (op == "line") {
    if (!Number(a, c.Word(), INT32_MIN, INT32_MAX, "line", &v)) return false;
    a.currentLine = static_cast<int32_t>(v);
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
    if (!Tokens(a, c, 0)) return false;
  } else if (op == "cmd") {
    if (!CommandStatement(a, c)) return false;
  } else if (op == "goto_case") {
    if (!CaseStatement(a, c, 4)) return false;
  } else if (op == "gosub_case") {
    if (!CaseStatement(a, c, 9)) return false;
  } else if (!FlowStatement(a, c, op)) {
    return a.error.empty()
               ? a.Fail("unknown statement " + op + " (the statements: docs/scene-assembler.md)")
               : false;
  }
  return c.AtEnd() || a.Fail("unexpected text at the end of the statement: " + c.s.substr(c.i));
}

}  // namespace

bool SceneAssemble(const std::string& source, SceneAsmOutput* out) {
  Assembler a;
  // A byte-order mark that an editor put before the first line is no text of the scene.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::istringstream lines(source.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0
                               ? source.substr(kByteOrderMark.size())
                               : source);
  std::string line;
  out->error.clear();
  out->errorLine = 0;
  const auto refuse = [out](const std::string& what, int32_t line) {
    out->error = what;
    out->errorLine = line;
    return false;
  };
  while (std::getline(lines, line)) {
    ++a.sourceLine;
    Cursor c{line};
    if (!Statement(a, c)) return refuse(a.error, a.errorLine);
  }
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
  std::memcpy(img.data() + base, a.code.data(), a.code.size());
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
