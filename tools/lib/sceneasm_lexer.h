// The scene assembler's lexer: the UTF-8 characters of a source line and their columns, a cursor
// over the line with its words, numbers for fields of a given range, and texts in double quotes
// with their escapes, turned into Shift-JIS with the place of each byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/sceneasm_assembler.h"

namespace scene_asm {

// The length of the UTF-8 character that starts at s[i], 0 when none does there (a stray
// continuation byte, a cut, overlong or surrogate form, a byte UTF-8 never uses).
size_t Utf8CharLength(const std::string& s, size_t i);

// A cursor over one source line.
struct Cursor {
  const std::string& s;
  size_t i = 0;
  size_t base = 0;  // where s begins on the source line
  void SkipBlanks();
  bool AtEnd();                 // only blanks or a comment are left
  bool Take(const char* word);  // word comes next: passed
  std::string Word();           // the next run of non-blanks before a comment
};

// A decimal number, or hexadecimal after 0x, with an optional sign. A leading zero is no octal
// prefix: "08" is eight (the digits of #Z08).
bool ParseInt(const std::string& w, int64_t* v);

// A number for a field of lo..hi; anything else is refused with what the field takes, so no
// value wraps into the field's bytes.
bool Number(Assembler& a, const std::string& w, int64_t lo, int64_t hi, const char* field,
            int64_t* v);

// The characters of a label's name (and of a raw form's word).
bool IsIdent(char c);

// Shift-JIS bytes, each with the place on the source line of what it was written as (its
// character, or its escape).
struct SjisText {
  std::string bytes;
  std::vector<size_t> at;
  void Put(char b, size_t from) {
    bytes += b;
    at.push_back(from);
  }
};

// Appends the Shift-JIS form of a UTF-8 text read from the source line, where at[i] is the place
// of its byte i on the line; refused with the first character that has none, and its column. A
// NUL is the byte 0, as \x00 writes it.
bool ToSjis(Assembler& a, const std::string& utf8, const std::vector<size_t>& at, SjisText* out);

// A text in double quotes with the escapes \" \\ \n \t and \xNN (a raw byte); UTF-8 elsewhere is
// turned into Shift-JIS.
bool ReadQuoted(Assembler& a, Cursor& c, SjisText* out);

}  // namespace scene_asm
