// picconv's animation text from outside data: any bytes as the text are read into a picture name,
// frames, sets and animations, or refused naming the line; what was read is written as the ANM32
// file, whose size its counts give, and the file is loaded by the player's ANM reader (its frames
// cut from the game folder's picture CELLS, fuzz/anm_common.h, when the text names it), which
// then holds every animation the text gave.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/anm_common.h"
#include "graphics/imgcache.h"
#include "graphics/object/anm.h"
#include "platform/headless/box_host.h"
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
  if (!FuzzAnmCutsSmall(file.data(), file.size())) return 0;
  FuzzObjectsSetUp();
  gMemTracking = 0;
  FuzzFolderPut("ANM", "FUZZ.ANM", file.data(), file.size());
  AnmClearSlots();
  ImgCacheClear();
  const int32_t slot = AnmLoad(-1, "FUZZ", 0);
  if (slot >= 0)
    for (size_t a = 0; a < anm.animations.size(); ++a)
      if (!AnmHasAnimation(slot, static_cast<int32_t>(a))) std::abort();
  AnmFreeSlots();
  ImgCacheFree();
  PlatBoxLogClear();
  return 0;
}
