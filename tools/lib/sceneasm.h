// The scene assembler: a readable text (UTF-8) in, a scene file image out, and a scene pack from
// several scene images. The syntax is described in docs/scene-assembler.md.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct SceneAsmOutput {
  std::vector<uint8_t> image;  // the scene file: header, line table, scrambled code
  int32_t scene = -1;          // from ".scene N", -1 when not given
  std::string error;           // what is wrong (and what was expected) when the source was refused
  int32_t errorLine = 0;       // the source line it is on, from 1; 0 when it is on none
  int32_t errorColumn = 0;     // the column (in characters, from 1) it is at; 0 when not named
};

// Assembles one scene; false (with the error) when the source has a fault.
bool SceneAssemble(const std::string& source, SceneAsmOutput* out);

// A scene pack: the 80000-byte index, then the images in scene order. Scenes outside 0..9999
// are left out.
std::vector<uint8_t> ScenePackBuild(
    const std::vector<std::pair<int32_t, std::vector<uint8_t>>>& scenes);
