// The scene assembler's source reader from outside data: any bytes as a scene source are
// assembled, or refused with what is wrong on which line; a scene that assembles goes into a
// scene pack. Seeded with sources of every statement, a choice block and the line markers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/lib/sceneasm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  SceneAsmOutput out;
  if (SceneAssemble(std::string(reinterpret_cast<const char*>(data), size), &out)) {
    ScenePackBuild({{out.scene, out.image}});
  } else if (out.error.empty() || out.errorLine < 0 || out.errorColumn < 0) {
    std::abort();  // a refusal always says what and where
  }
  return 0;
}
