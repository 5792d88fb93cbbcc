// The record of an 8-bit mask picture: the four mask banks and a running transition's mask share
// it. One byte per pixel, rows top-down, each row exactly width bytes.
#pragma once
#include <cstdint>

#include "core/services/mem.h"

struct MaskBank {
  MemHandle handle;
  uint8_t* data;  // width x height levels; tag "QUVMASK"
  int32_t width;
  int32_t height;
  int32_t param1;  // a transition's mask: the destination x of mask pixel (0, 0)
  int32_t param2;  // and its y
};
constexpr int32_t kMaskBankCount = 4;
