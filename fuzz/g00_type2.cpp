// G00 type 2 pictures from outside data.
#include "fuzz/g00_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzG00(data, size, 2);
}
