// picconv's animation text from outside data: any bytes as the text are read into a picture name,
// frames, sets and animations, or refused naming the line; what was read is written as the ANM32
// file, whose size its counts give.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "graphics/object/anm.h"
#include "tools/lib/anmwrite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  PicAnm anm;
  std::string error;
  if (!PicAnmParse(std::string(reinterpret_cast<const char*>(data), size), &anm, &error)) {
    if (error.rfind("line ", 0) != 0) std::abort();
    return 0;
  }
  const PicBytes file = PicWriteAnm32(anm);
  if (file.size() != kAnmHeaderSize + kAnmFrameSize * anm.frames.size() +
                         kAnmSetSize * anm.sets.size() + kAnmAnimSize * anm.animations.size())
    std::abort();
  return 0;
}
