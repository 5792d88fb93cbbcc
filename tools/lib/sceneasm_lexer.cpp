// The scene assembler's lexer: UTF-8 characters and columns, the cursor over a line, numbers and
// quoted texts.
#include "tools/lib/sceneasm_lexer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/plat_text.h"

namespace scene_asm {

size_t Utf8CharLength(const std::string& s, size_t i) {
  // Past the end this yields 0, which is below every permitted second byte and no continuation
  // byte, so a character cut off by the end of the line is refused without a length check.
  const auto at = [&](size_t k) { return k < s.size() ? static_cast<uint8_t>(s[k]) : 0; };
  const uint8_t b = at(i);
  if (b < 0x80) return 1;
  size_t n;
  uint8_t lo = 0x80, hi = 0xBF;  // the second byte's range
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    // These four bounds refuse what the general 80..BF range would let through: overlong forms
    // after E0 and F0, surrogates after ED, and code points above U+10FFFF after F4.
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

namespace {

// The code point of one whole UTF-8 character.
uint32_t Utf8CodePoint(const std::string& c) {
  const uint8_t lead = static_cast<uint8_t>(c[0]);
  if (c.size() == 1) return lead;
  // The shift leaves just the lead byte's payload bits: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. E3
  // 80 90 gives 3, then 0xC0, then 0x3010.
  uint32_t v = lead & (0x7F >> c.size());
  for (size_t k = 1; k < c.size(); ++k) v = v << 6 | (static_cast<uint8_t>(c[k]) & 0x3F);
  return v;
}

// The column of the byte at `at` on a UTF-8 line: the characters before it, plus one.
int32_t Column(const std::string& line, size_t at) {
  int32_t column = 1;
  // A malformed byte has length 0; counting it as one character keeps the loop moving.
  for (size_t i = 0; i < at && i < line.size(); ++column)
    i += std::max<size_t>(Utf8CharLength(line, i), 1);
  return column;
}

}  // namespace

bool Assembler::FailAt(const std::string& what, size_t at) {
  // Fail keeps the first message only, so a later fault must leave here before it pairs its own
  // column with that message.
  if (!error.empty()) return false;
  Fail(what);
  errorColumn = text ? Column(*text, at) : 0;
  return false;
}

void Cursor::SkipBlanks() {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
}

bool Cursor::AtEnd() {
  SkipBlanks();
  return i >= s.size() || s[i] == ';';
}

bool Cursor::Take(const char* word) {
  // After the blanks i is at most s.size(), where compare still accepts it. Only a prefix is
  // matched: "count=" passes on "count=3" and leaves the cursor at the 3.
  SkipBlanks();
  const size_t n = std::strlen(word);
  if (s.compare(i, n, word) != 0) return false;
  i += n;
  return true;
}

std::string Cursor::Word() {
  SkipBlanks();
  const size_t start = i;
  while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r' && s[i] != ';') ++i;
  return s.substr(start, i - start);
}

bool ParseInt(const std::string& w, int64_t* v) {
  size_t i = w.empty() || (w[0] != '-' && w[0] != '+') ? 0 : 1;
  int base = 10;
  if (w.compare(i, 2, "0x") == 0 || w.compare(i, 2, "0X") == 0) {
    base = 16;
    i += 2;
  }
  // std::stoll would itself skip blanks and take another sign, so "+-5" or "0x-1" has to be
  // stopped here.
  if (i >= w.size() || !std::isxdigit(static_cast<unsigned char>(w[i]))) return false;
  const std::string digits = w.substr(i);
  size_t pos = 0;
  int64_t magnitude;
  try {
    magnitude = std::stoll(digits, &pos, base);
  } catch (...) {
    // Reached when the value overflows 64 bits, or when a decimal begins with a letter, such as
    // "a1".
    return false;
  }
  // A partly read word is no number: "12ab" stops at pos 2 of 4.
  if (pos != digits.size()) return false;
  *v = w[0] == '-' ? -magnitude : magnitude;
  return true;
}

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

bool ToSjis(Assembler& a, const std::string& utf8, const std::vector<size_t>& at, SjisText* out) {
  for (size_t i = 0; i < utf8.size();) {
    const size_t n = std::max<size_t>(Utf8CharLength(utf8, i), 1);
    const std::string one = utf8.substr(i, n);
    char sjis[8] = {};
    // A NUL would reach the converter as an empty C string, so it is made here: one byte, already
    // 0 in the zeroed buffer.
    const int32_t made = one[0] == '\0' ? 1 : PlatUtf8ToSjis(one.c_str(), sjis, sizeof sjis);
    if (made < 0) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", Utf8CodePoint(one));
      return a.FailAt("\"" + one + "\" (" + code + ") has no Shift-JIS form", at[i]);
    }
    for (int32_t k = 0; k < made; ++k) out->Put(sjis[k], at[i]);
    i += n;
  }
  return true;
}

// Plain characters gather as UTF-8 in a run that ToSjis converts in one go; a \xNN byte goes
// straight to the output.
bool ReadQuoted(Assembler& a, Cursor& c, SjisText* out) {
  c.SkipBlanks();
  if (c.i >= c.s.size() || c.s[c.i] != '"') return a.Fail("a text in double quotes expected");
  ++c.i;
  std::string run;
  std::vector<size_t> at;  // where each byte of the run stands on the line
  const auto flush = [&]() {
    if (run.empty()) return true;
    if (!ToSjis(a, run, at, out)) return false;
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
    // The base matters when the cursor covers a word cut from the line: i then counts from the
    // word, while faults need the place on the whole line.
    const size_t from = c.base + c.i;
    const char ch = c.s[c.i++];
    if (ch == '"') break;
    // Quotes and backslashes are sought before conversion because no byte of a multibyte UTF-8
    // character equals them, whereas a Shift-JIS second byte can be 0x5C.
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
      // The run goes out first, or the raw byte would land ahead of the text written before it: in
      // "a\x82" the a must precede 0x82.
      if (!flush()) return false;
      out->Put(static_cast<char>(v), from);
    } else {
      return a.Fail(std::string("unknown escape \\") + e +
                    ": the escapes are \\\" \\\\ \\n \\t and \\xNN");
    }
  }
  return flush();
}

}  // namespace scene_asm
