// The scene assembler: a source read line by line into statements (sceneasm_statements.*, on the
// lexer and the expression tokens), with the assembler's own line markers (sceneasm_markers.*),
// then written as a scene file image (sceneasm_pack.*).
#include "tools/lib/sceneasm.h"

#include <cstdio>
#include <sstream>
#include <string_view>

#include "tools/lib/sceneasm_assembler.h"
#include "tools/lib/sceneasm_lexer.h"
#include "tools/lib/sceneasm_pack.h"
#include "tools/lib/sceneasm_statements.h"

namespace {

using scene_asm::Assembler;

// Reads the source's lines into the assembler; false at the first fault.
bool ReadSource(const std::string& source, Assembler& a) {
  std::istringstream lines(source);
  std::string line;
  while (std::getline(lines, line)) {
    ++a.sourceLine;
    a.text = &line;
    for (size_t i = 0; i < line.size();) {
      const size_t n = scene_asm::Utf8CharLength(line, i);
      if (n == 0) {
        char what[64];
        std::snprintf(what, sizeof what, "the source is not UTF-8 (the byte 0x%02X here)",
                      static_cast<uint8_t>(line[i]));
        return a.FailAt(std::string(what) + ": save it as UTF-8", i);
      }
      i += n;
    }
    scene_asm::Cursor c{line};
    if (!scene_asm::Statement(a, c)) return false;
  }
  a.text = nullptr;
  // A name still open would run into the end byte, or off the end of the code.
  if (a.speaker) {
    a.sourceLine = a.speakerLine;
    return a.Fail(
        "the speaker's name begun on this line has no \u3011 before the end of the scene");
  }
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
  Assembler a;
  bool read = ReadSource(text, a);
  if (read && a.givesLines) {
    // The source numbers its lines itself: its bytes are those it gives, with no marker added.
    a = Assembler{};
    a.ownMarkers = false;
    read = ReadSource(text, a);
  }
  if (!read) {
    out->error = a.error;
    out->errorLine = a.errorLine;
    out->errorColumn = a.errorColumn;
    return false;
  }
  if (a.terminate) a.Byte(0x00);
  return scene_asm::SceneImageWrite(a, out);
}
