// The scene assembler's statements and directives, and one source line read into them.
#include "tools/lib/sceneasm_statements.h"

#include <cstdio>
#include <string>

#include "core/services/sjis.h"
#include "tools/lib/sceneasm_markers.h"
#include "tools/lib/sceneasm_tokens.h"

namespace scene_asm {

namespace {

// The run loop reads the byte after a Shift-JIS lead byte as its second, whatever it is: a lead
// byte of a statement's text (written as \xNN) at the text's end would take the byte after the
// text, and one before a NUL or a line feed would hide the end byte or the line marker. Refused
// at the lead byte.
bool SecondByte(Assembler& a, const SjisText& t, size_t i) {
  char what[96];
  const uint8_t lead = static_cast<uint8_t>(t.bytes[i]);
  if (i + 1 == t.bytes.size()) {
    std::snprintf(what, sizeof what,
                  "the Shift-JIS lead byte 0x%02X ends the text: its second byte is missing", lead);
    return a.FailAt(what, t.at[i]);
  }
  const char next = t.bytes[i + 1];
  if (next != '\0' && next != '\n') return true;
  std::snprintf(what, sizeof what,
                "the Shift-JIS lead byte 0x%02X takes the %s after it as its second byte", lead,
                next == '\0' ? "NUL" : "line feed");
  return a.FailAt(what, t.at[i]);
}

// Text outside quotes: every single-byte character must be one the run loop reads as text.
bool TextStatement(Assembler& a, Cursor& c, int32_t) {
  SjisText text;
  if (!ReadQuoted(a, c, &text)) return false;
  for (size_t i = 0; i < text.bytes.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(text.bytes[i]);
    if (StrIsLead(b)) {
      if (!SecondByte(a, text, i)) return false;
      a.Byte(b);
      a.Byte(static_cast<uint8_t>(text.bytes[++i]));
      continue;
    }
    if (b == 0x00 || b == 0x0A || b == '"' || b == '#' || b == '$' || b == ',' || b == '@')
      return a.FailAt("a statement byte in text: use 'quoted'", text.at[i]);
    a.Byte(b);
  }
  return true;
}

// Quoted text as 0x22, its bytes, 0x22. A quote byte inside would end quote mode early, the line
// marker still counts, the end byte ends the scene and a lead byte at the end takes the closing
// quote as its second: those are refused.
bool QuotedStatement(Assembler& a, Cursor& c, int32_t) {
  SjisText text;
  if (!ReadQuoted(a, c, &text)) return false;
  for (size_t i = 0; i < text.bytes.size(); ++i) {
    if (StrIsLead(static_cast<uint8_t>(text.bytes[i]))) {
      if (!SecondByte(a, text, i)) return false;
      ++i;  // the second byte, which is no quote either
    }
    const char b = text.bytes[i];
    if (b == '"') return a.FailAt("a quote byte in quoted text", text.at[i]);
    if (b == '\n' || b == '\0') return a.FailAt("a line feed or NUL in quoted text", text.at[i]);
  }
  PutQuoted(a, text);
  return true;
}

// One byte of its own: the quote toggle, the separator, the end of the code.
bool OneByte(Assembler& a, Cursor&, int32_t byte) {
  a.Byte(static_cast<uint32_t>(byte));
  return true;
}

bool LineStatement(Assembler& a, Cursor& c, int32_t) {
  int64_t v;
  if (!Number(a, c.Word(), INT32_MIN, INT32_MAX, "line", &v)) return false;
  a.currentLine = static_cast<int32_t>(v);
  a.marked = true;
  a.markedLine = a.currentLine;
  a.Byte(0x0A);
  a.Int32(a.currentLine);
  return true;
}

bool FlagStatement(Assembler& a, Cursor& c, int32_t) {
  int32_t entry = a.currentLine;
  if (!c.AtEnd()) {
    int64_t v;
    if (!Number(a, c.Word(), INT32_MIN, INT32_MAX, "flag's line-table value", &v)) return false;
    entry = static_cast<int32_t>(v);
  }
  a.Byte(0x40);
  a.Int32(static_cast<int32_t>(a.lineTable.size()));
  a.lineTable.push_back(entry);
  return true;
}

bool BytesStatement(Assembler& a, Cursor& c, int32_t) {
  while (!c.AtEnd()) {
    const std::string w = c.Word();
    int64_t v;
    if (!ParseInt("0x" + w, &v) || v < 0 || v > 255)
      return a.Fail("bytes takes bytes of two hex digits each, not " + w);
    a.Byte(static_cast<uint32_t>(v));
  }
  return true;
}

bool SetStatement(Assembler& a, Cursor& c, int32_t) { return Tokens(a, c, 0); }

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

// "cmd TYPE MODULE OPCODE OVERLOAD [count=N] tokens..."
bool CommandStatement(Assembler& a, Cursor& c, int32_t) {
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

// The control module's statements, each with its opcode. GOTO and GOSUB: one label.
bool Goto(Assembler& a, Cursor& c, int32_t opcode) {
  Header(a, 1, opcode, 0, 0, 0);
  return Labels(a, c) == 1 || a.Fail("one label expected");
}

// The conditional forms: a condition in brackets, one label.
bool GotoIf(Assembler& a, Cursor& c, int32_t opcode) {
  Header(a, 1, opcode, 0, 0, 0);
  return Group(a, c) && (Labels(a, c) == 1 || a.Fail("one label expected"));
}

// GOTO_ON and GOSUB_ON: a selector in brackets, '{', the labels (GOSUB_ON closes with '}').
bool GotoOn(Assembler& a, Cursor& c, int32_t opcode) {
  const size_t at = a.code.size();
  Header(a, 1, opcode, 0, 0, 0);
  if (!Group(a, c)) return false;
  a.Byte('{');
  const int32_t n = Labels(a, c);
  if (n < 0) return false;
  if (opcode == 8) a.Byte('}');
  PatchCount(a, at, n);
  return true;
}

// The case forms: "(selector) (v1) @L1 (v2) @L2 () @default" -> count = number of labels.
bool GotoCase(Assembler& a, Cursor& c, int32_t opcode) {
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

// RETURN and FARRETURN: no operands.
bool Return(Assembler& a, Cursor& c, int32_t opcode) {
  Header(a, 1, opcode, 0, 0, 0);
  return c.AtEnd() || a.Fail("no operands expected");
}

// JUMP and FARCALL: a scene and an optional entry, each one word of tokens.
bool SceneCall(Assembler& a, Cursor& c, int32_t opcode) {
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

// What a statement may be while a speaker's name is open (a 【 without its 】): the player reads
// every byte up to the 】 as the name.
enum class InName {
  Refused,  // a statement of the code, which the name would swallow (a line marker ends it)
  Read,     // text of the name: its 】 closes the name, and a raw NUL or line feed ends it
  Passed,   // read as the name's too, but holds no 】 (a read flag, which the name's reader
            // takes; raw tokens as the author writes them)
};

struct Form {
  const char* name;
  bool (*bytes)(Assembler& a, Cursor& c, int32_t arg);
  int32_t arg;  // the byte of a one-byte statement, the opcode of a control-flow statement
  // It begins a statement of the code by itself, so a line marker may stand before it: text, a
  // read flag, a command. The raw forms (bytes, sep, quote, end, and a set that is no
  // assignment) may continue what the line before began, an argument list or an expression, and
  // get none.
  bool beginsCode;
  InName inName;
};

constexpr Form kForms[] = {
    {"text", TextStatement, 0, true, InName::Read},
    {"quoted", QuotedStatement, 0, true, InName::Read},
    {"quote", OneByte, '"', false, InName::Passed},
    {"line", LineStatement, 0, false, InName::Refused},
    {"flag", FlagStatement, 0, true, InName::Passed},
    {"sep", OneByte, ',', false, InName::Passed},
    {"end", OneByte, 0x00, false, InName::Read},
    {"bytes", BytesStatement, 0, false, InName::Read},
    {"set", SetStatement, 0, true, InName::Passed},
    {"cmd", CommandStatement, 0, true, InName::Refused},
    {"goto", Goto, 0, true, InName::Refused},
    {"goto_if", GotoIf, 1, true, InName::Refused},
    {"goto_unless", GotoIf, 2, true, InName::Refused},
    {"goto_on", GotoOn, 3, true, InName::Refused},
    {"goto_case", GotoCase, 4, true, InName::Refused},
    {"gosub", Goto, 5, true, InName::Refused},
    {"gosub_if", GotoIf, 6, true, InName::Refused},
    {"gosub_unless", GotoIf, 7, true, InName::Refused},
    {"gosub_on", GotoOn, 8, true, InName::Refused},
    {"gosub_case", GotoCase, 9, true, InName::Refused},
    {"return", Return, 10, true, InName::Refused},
    {"jump", SceneCall, 11, true, InName::Refused},
    {"farcall", SceneCall, 12, true, InName::Refused},
    {"farreturn", Return, 13, true, InName::Refused},
};

const Form* FindForm(const std::string& name) {
  for (const Form& f : kForms)
    if (name == f.name) return &f;
  return nullptr;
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

// "name:" defines a label; "#Znn:" also sets entry point nn. A line may hold many.
bool LineLabels(Assembler& a, Cursor& c) {
  while (!c.AtEnd()) {
    const size_t save = c.i;
    const std::string w = c.Word();
    if (w.size() <= 1 || w.back() != ':') {
      c.i = save;
      return true;
    }
    const std::string name = w.substr(0, w.size() - 1);
    if (a.labels.count(name)) return a.Fail("label defined twice: " + name);
    a.labels[name] = static_cast<int32_t>(a.code.size());
    int64_t z;
    if (name.size() == 4 && name[0] == '#' && name[1] == 'Z' && ParseInt(name.substr(2), &z)) {
      if (!Number(a, name.substr(2), -2, kEntryCount - 1, ("the entry label " + name).c_str(), &z))
        return false;
      a.entries.push_back(Entry{static_cast<int32_t>(z), name, a.sourceLine});
    }
  }
  return true;
}

}  // namespace

bool Statement(Assembler& a, Cursor& c) {
  if (!LineLabels(a, c)) return false;
  if (c.AtEnd()) return true;
  const std::string op = c.Word();
  if (op[0] == '.') return Directive(a, c, op);
  const Form* form = FindForm(op);
  if (!form)
    return a.Fail("unknown statement " + op + " (the statements: docs/scene-assembler.md)");
  if (a.speaker && form->inName == InName::Refused)
    return a.Fail("the speaker's name begun on line " + std::to_string(a.speakerLine) +
                  " has no \u3011 before this " + op);
  // The marker goes before the statement, where the labels of its line point: a jump there
  // passes it. An assignment is known only once its tokens are read.
  const size_t start = a.code.size();
  const bool mark = a.ownMarkers && form->beginsCode && !a.choice.Open() && !a.speaker &&
                    !(a.marked && a.markedLine == a.sourceLine);
  const bool assignment = op == "set";
  size_t body = start;  // the statement's own bytes, after its marker
  if (mark && !assignment) {
    Marker(a, start);
    body += 5;
  }
  if (!form->bytes(a, c, form->arg)) return false;
  if (!c.AtEnd()) return a.Fail("unexpected text at the end of the statement: " + c.s.substr(c.i));
  if (mark && assignment && IsAssignment(a.code, start)) {
    Marker(a, start);
    body += 5;
  }
  Follow(a, op, body, form->inName == InName::Read);
  return true;
}

}  // namespace scene_asm
