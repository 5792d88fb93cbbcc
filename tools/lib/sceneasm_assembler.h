// The record of one scene's assembly, which every part of the scene assembler reads and adds to:
// the code so far, the labels and what waits for them, the entry points, the header's fields, the
// state the line markers follow, and the first fault met.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/services/bytes.h"
#include "tools/lib/bytewrite.h"
#include "tools/lib/sceneasm_choice.h"

namespace scene_asm {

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
  // The assembler's own line markers: one with the source line before each statement that may
  // have one, unless the source gives its own (a `line` statement outside a choice block).
  bool ownMarkers = true;
  bool givesLines = false;  // a `line` statement outside a choice block was met
  bool marked = false;      // a marker was written; markedLine is its line
  int32_t markedLine = 0;
  bool quoteMode = false;   // the code's quote mode after the statements so far
  bool speaker = false;     // a speaker-name block is open (a 【 without its 】)
  int32_t speakerLine = 0;  // the source line of its 【
  ChoiceBlock choice;
  const std::string* text = nullptr;  // the source line being read, for the columns of faults
  std::string error;
  int32_t errorLine = 0;
  int32_t errorColumn = 0;

  bool Fail(const std::string& what) {
    if (error.empty()) {
      error = what;
      errorLine = sourceLine;
    }
    return false;
  }
  // A fault at a byte of the source line, named with its column (counted by the lexer).
  bool FailAt(const std::string& what, size_t at);
  void Byte(uint32_t b) { code.push_back(static_cast<uint8_t>(b)); }
  void Int32(int32_t v) { BytesAppendU32(&code, static_cast<uint32_t>(v)); }
  void Int16(int32_t v) { BytesAppendU16(&code, static_cast<uint32_t>(v)); }
};

}  // namespace scene_asm
