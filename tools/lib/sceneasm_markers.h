// The scene assembler's own line markers: where a statement's marker goes (an assignment is known
// only by its bytes), the marker itself, and what the code's bytes open and close that no marker
// may stand inside: quote mode, a speaker's name, a choice block.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "tools/lib/sceneasm_assembler.h"

namespace scene_asm {

// An assignment at code[at]: a variable (its index in brackets), then an assignment operator.
bool IsAssignment(const std::vector<uint8_t>& code, size_t at);

// Writes the assembler's own line marker, the statement's source line, at code[at].
void Marker(Assembler& a, size_t at);

// Follows what the statement's bytes (from code[from] on) open and close: the quote mode, a
// speaker-name block, a choice block. readInName: the statement's bytes are read as the text of
// a speaker's name that is open.
void Follow(Assembler& a, const std::string& op, size_t from, bool readInName);

}  // namespace scene_asm
