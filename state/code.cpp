/*
 * Keeps the code bounds; a null begin or non-positive length gives an empty area.
 */
#include "state/code.h"

CodeArea gCodeArea{nullptr, nullptr};

void CodeSetArea(const uint8_t* begin, int32_t length) {
  gCodeArea.begin = begin;
  gCodeArea.end = begin != nullptr && length > 0 ? begin + length : begin;
}
