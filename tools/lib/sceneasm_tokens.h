// The scene assembler's expression tokens: numbers, variables, operators, brackets, texts, labels
// and the raw forms of an expression, a condition or an argument list, each turned into its bytes
// in the order written.
#pragma once
#include <cstdint>

#include "tools/lib/sceneasm_assembler.h"
#include "tools/lib/sceneasm_lexer.h"

namespace scene_asm {

// 0x22, the text's bytes, 0x22.
void PutQuoted(Assembler& a, const SjisText& text);

// One token of an expression, condition or argument list. Returns false at the end or on a fault
// (a.error set). depth counts the brackets opened since the closer was asked for: a ')' that
// closes one of them is a token, not the closer.
bool Token(Assembler& a, Cursor& c, bool* done, char closer, int32_t* depth);

// Tokens up to the end of the line, or up to the closer (consumed, not emitted) outside any
// brackets opened on the way.
bool Tokens(Assembler& a, Cursor& c, char closer);

// One bracketed group "( ... )" emitted whole (nested brackets included).
bool Group(Assembler& a, Cursor& c);

// One offset operand: "@label", or "i32:N" for a raw offset; fault is said when there is none.
bool Offset(Assembler& a, Cursor& c, const char* fault);

// Offset operands up to the end of the line; returns their count or -1.
int32_t Labels(Assembler& a, Cursor& c);

}  // namespace scene_asm
