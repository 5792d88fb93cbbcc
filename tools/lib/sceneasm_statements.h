// The scene assembler's statements: one table of them (each with the handler that writes its
// bytes, whether it begins a statement of the code, and what it may be inside a speaker's name),
// the directives, and the reading of one source line into its labels and its statement.
#pragma once

#include "tools/lib/sceneasm_assembler.h"
#include "tools/lib/sceneasm_lexer.h"

namespace scene_asm {

// Reads one source line: its labels ("name:", "#Znn:" an entry point too) and its statement or
// directive. False at a fault (a.error set).
bool Statement(Assembler& a, Cursor& c);

}  // namespace scene_asm
