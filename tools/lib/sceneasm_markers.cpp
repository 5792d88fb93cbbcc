// The scene assembler's own line markers and what the code opens and closes around them.
#include "tools/lib/sceneasm_markers.h"

#include "core/services/sjis.h"

namespace scene_asm {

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

namespace {

// A speaker's name: 【 opens one in a text outside quote mode, and the name runs to its 】. The
// name's reader ends it at a NUL or a line feed too (with its error), which only the raw forms
// write there.
void FollowName(Assembler& a, const std::string& op, size_t from) {
  for (size_t k = from; k < a.code.size(); ++k) {
    const uint8_t b = a.code[k];
    if (a.speaker && (b == 0x00 || b == 0x0A)) a.speaker = false;
    if (!StrIsLead(b) || k + 1 == a.code.size()) continue;
    const uint32_t ch = b << 8 | a.code[k + 1];
    if (ch == 0x8179 && op == "text" && !a.speaker) {
      a.speaker = true;
      a.speakerLine = a.sourceLine;
    }
    if (ch == 0x817A) a.speaker = false;
    ++k;
  }
}

}  // namespace

void Follow(Assembler& a, const std::string& op, size_t from, bool readInName) {
  size_t i = from;
  for (; i < a.code.size() && a.choice.Open(); ++i) a.choice.Take(a.code[i]);
  const bool closedInside = i > from;
  if (closedInside) {
    if (i == a.code.size()) return;
    from = i;  // the block closed inside the statement: what follows is code again
  } else if (op == "line") {
    a.givesLines = true;
  }
  const bool opensName = op == "text" && !a.quoteMode;
  if (op == "quote" || op == "bytes") {
    for (size_t k = from; k < a.code.size(); ++k)
      if (a.code[k] == '"') a.quoteMode = !a.quoteMode;
  } else if (op == "cmd" && !closedInside && from + 2 < a.code.size() && !a.quoteMode &&
             a.code[from + 1] == 0 && a.code[from + 2] == 2) {
    // A choice command (one whose own header is at from): its block follows.
    a.choice.part = ChoiceBlock::Part::Start;
    for (size_t k = from + 8; k < a.code.size(); ++k) a.choice.Take(a.code[k]);
    return;
  }
  if (opensName || (a.speaker && readInName)) FollowName(a, op, from);
}

}  // namespace scene_asm
