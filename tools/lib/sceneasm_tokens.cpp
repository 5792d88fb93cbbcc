// The scene assembler's expression tokens and the operand forms built of them.
#include "tools/lib/sceneasm_tokens.h"

#include <cstring>
#include <string>
#include <vector>

namespace scene_asm {

namespace {

// Variable names: a bank letter (A-G, S, Z) and an optional width (b, 2b, 4b, 8b).
bool VarKind(const std::string& name, int32_t* kind) {
  // Guards the name[0] below: Name passes an empty word when no identifier character stands at the
  // cursor.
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
  // What follows the bank letter must match a width whole, so "A" alone is width 0 and "A3b" is no
  // variable.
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

// The source spelling of an operator and the code byte that follows 0x5C in the output; Token
// takes the first entry that matches.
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

// Raw forms: op:NN (0x5C and a code), byte:NN, i32:N, kind:NN (0x24 and a kind byte),
// bare:TEXT (a bare run of characters); the word and its colon are read already.
bool RawForm(Assembler& a, Cursor& c, const std::string& word) {
  const std::string& s = c.s;
  const size_t vs = c.i;
  // The value ends at a blank, comma or bracket, so a raw form can stand inside an index or a
  // group without taking its closer. A bare: run can hold none of these characters for the same
  // reason.
  while (c.i < s.size() && s[c.i] != ' ' && s[c.i] != '\t' && s[c.i] != ',' && s[c.i] != ')' &&
         s[c.i] != '(' && s[c.i] != '[' && s[c.i] != ']')
    ++c.i;
  const std::string value = s.substr(vs, c.i - vs);
  if (word == "bare") {
    std::vector<size_t> at(value.size());
    // Gives ToSjis the place in the source of each byte of the value, counted from c.base rather
    // than from the start of c.s.
    for (size_t k = 0; k < at.size(); ++k) at[k] = c.base + vs + k;
    SjisText sjis;
    if (!ToSjis(a, value, at, &sjis)) return false;
    for (char b : sjis.bytes) a.Byte(static_cast<uint8_t>(b));
    return true;
  }
  int64_t v;
  const bool i32 = word == "i32";
  // i32: takes both the signed and the unsigned spelling of 32 bits, so i32:-1 and i32:4294967295
  // write the same value; the other forms are held to one byte.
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

// A name: a raw form, the store register, or a variable and its index in brackets.
bool Name(Assembler& a, Cursor& c) {
  const std::string& s = c.s;
  const size_t start = c.i;
  while (c.i < s.size() && IsIdent(s[c.i]) && s[c.i] != '#') ++c.i;
  const std::string word = s.substr(start, c.i - start);
  if (c.i < s.size() && s[c.i] == ':') {
    ++c.i;
    return RawForm(a, c, word);
  }
  // The store register has no index, so it must be matched before VarKind, after which a '[' is
  // required.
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
  // Tokens consumes the ']' without writing it, hence the Byte after it. An index may hold
  // variables with indexes of their own: in A[B[0]] the inner Name call takes the first ']'.
  if (!Tokens(a, c, ']')) return false;
  a.Byte(']');
  return true;
}

}  // namespace

void PutQuoted(Assembler& a, const SjisText& text) {
  a.Byte('"');
  for (char t : text.bytes) a.Byte(static_cast<uint8_t>(t));
  a.Byte('"');
}

// The end is told by *done with a true return; false means a fault alone. One call may write many
// bytes, since a variable brings its whole index with it.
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
  // Must come before the balance test, which would refuse the ')' that ends a Group. With a
  // bracket still open the closer does not count: in "A[(1]" the ']' falls through to the fault at
  // the bottom.
  if (closer != 0 && ch == closer && *depth == 0) {
    ++c.i;
    *done = true;
    return true;
  }
  if (a.balance && ch == ')' && *depth == 0) return a.Fail("a ')' without its '('");
  if (ch == '(' || ch == ')' || ch == ',') {
    if (ch == '(') ++*depth;
    // Without a.balance a stray ')' is written as it stands and the depth stays at 0.
    if (ch == ')' && *depth > 0) --*depth;
    a.Byte(static_cast<uint8_t>(ch));
    ++c.i;
    return true;
  }
  if (ch == '"') {  // an argument text, written as it stands
    SjisText text;
    if (!ReadQuoted(a, c, &text)) return false;
    PutQuoted(a, text);
    return true;
  }
  if (ch == '@') {
    ++c.i;
    const size_t start = c.i;
    while (c.i < s.size() && IsIdent(s[c.i])) ++c.i;
    // Recorded before the placeholder is written, so that the fixup holds the position where its
    // four bytes begin.
    a.fixups.push_back(
        Fixup{static_cast<int32_t>(a.code.size()), s.substr(start, c.i - start), a.sourceLine});
    a.Int32(0);
    return true;
  }
  if ((ch >= '0' && ch <= '9')) {
    // Takes letters along with the digits, so that "12ab" reaches Number as one word instead of
    // splitting into a number and a name. A sign is never part of it: "-5" is the operator 0x01
    // and then the number 5.
    const size_t start = c.i;
    while (c.i < s.size() && (IsIdent(s[c.i]))) ++c.i;
    int64_t v;
    if (!Number(a, s.substr(start, c.i - start), 0, UINT32_MAX, "a number token", &v)) return false;
    a.Byte(0x24);
    a.Byte(0xFF);
    a.Int32(static_cast<int32_t>(static_cast<uint32_t>(v)));
    return true;
  }
  if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) return Name(a, c);
  for (const OpWord& op : kOps) {
    // compare stops at the end of the line, so a last "<" is not taken for "<<".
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

bool Tokens(Assembler& a, Cursor& c, char closer) {
  // Each call counts its own brackets, so an index inside a group starts again at 0 and leaves the
  // group's depth alone.
  int32_t depth = 0;
  for (;;) {
    bool done;
    if (!Token(a, c, &done, closer, &depth)) return false;
    if (done) return true;
  }
}

bool Group(Assembler& a, Cursor& c) {
  c.SkipBlanks();
  if (c.i >= c.s.size() || c.s[c.i] != '(') return a.Fail("'(' expected");
  ++c.i;
  a.Byte('(');
  if (!Tokens(a, c, ')')) return false;
  a.Byte(')');
  return true;
}

bool Offset(Assembler& a, Cursor& c, const char* fault) {
  c.SkipBlanks();
  // Token would accept any token here, so the two offset forms are checked first. Neither opens a
  // bracket, which is why depth and done can be dropped afterwards.
  if (c.i >= c.s.size() || (c.s[c.i] != '@' && c.s.compare(c.i, 4, "i32:") != 0))
    return a.Fail(fault);
  bool done;
  int32_t depth = 0;
  return Token(a, c, &done, 0, &depth);
}

// Writes the offsets but not their count, which is the caller's to use. Nothing left on the line
// gives 0, which is no fault.
int32_t Labels(Assembler& a, Cursor& c) {
  int32_t n = 0;
  while (!c.AtEnd()) {
    if (!Offset(a, c, "'@label' expected")) return -1;
    ++n;
  }
  return n;
}

}  // namespace scene_asm
