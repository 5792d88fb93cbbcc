// The choice block followed byte by byte: the window argument, the opening byte, the items with
// their quoted stretches, trail bytes and line markers, up to the closing '}'.
#include "tools/lib/sceneasm_choice.h"

#include "core/services/sjis.h"

namespace scene_asm {

void ChoiceBlock::Take(uint8_t b) {
  if (skip > 0) {
    --skip;
    return;
  }
  if (operand) {  // a variable's kind byte, or 0xFF and a literal's int32
    operand = false;
    if (b == 0xFF) skip = 4;
    return;
  }
  switch (part) {
    case Part::None:
      return;
    case Part::Start:  // a window argument in brackets, or the opening byte
      if (b == '(') {
        part = Part::Window;
        depth = 1;
      } else {
        part = Part::Items;
        itemStart = true;
      }
      return;
    case Part::Window:
      if (b == 0x24) operand = true;
      if (b == '(') ++depth;
      if (b == ')' && --depth == 0) part = Part::Opening;
      return;
    case Part::Opening:
      part = Part::Items;
      itemStart = true;
      return;
    case Part::Items:
      break;
  }
  if (quoted) {
    if (b == '"') quoted = false;
    if (StrIsLead(b)) skip = 1;
    return;
  }
  const bool atItemStart = itemStart;
  itemStart = false;
  if (StrIsLead(b)) {
    skip = 1;
  } else if (b == '"') {
    quoted = true;
  } else if (b == 0x0A) {  // a line marker: the end of an item (or the block's first line)
    skip = 4;
    itemStart = true;
  } else if (b == 0x24) {
    operand = true;
  } else if (b == '}' && atItemStart) {
    *this = ChoiceBlock{};
  }
}

}  // namespace scene_asm
