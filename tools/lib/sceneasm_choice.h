// The scene assembler's view of a choice block: where the code of a choice command stands, byte by
// byte as the choice reader takes it, so that no line marker of the assembler's goes inside it.
#pragma once
#include <cstdint>

namespace scene_asm {

// Where a choice block of the code stands, followed byte by byte as its reader takes it: the
// window argument, the opening byte, then items, each ending with a line marker, until a '}' where
// an item would begin. Line markers of the assembler's own never go inside it.
struct ChoiceBlock {
  enum class Part { None, Start, Window, Opening, Items };
  Part part = Part::None;
  int32_t skip = 0;        // bytes still to pass: a marker's number, a literal, a trail byte
  int32_t depth = 0;       // brackets open in the window argument
  bool operand = false;    // the byte before was 0x24: a literal's 0xFF may follow
  bool quoted = false;     // inside a quoted stretch of an item's text
  bool itemStart = false;  // the next byte begins an item (or is the block's closing byte)
  bool Open() const { return part != Part::None; }
  void Take(uint8_t b);
};

}  // namespace scene_asm
