// PDT10 pictures from outside data.
#include "fuzz/pdt_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzPdt(data, size, "PDT10");
}
