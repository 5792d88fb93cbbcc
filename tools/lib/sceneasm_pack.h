// The scene assembler's writer: the scene file image of an assembly (its header, the read-flag
// line table and the scrambled code, with the labels filled in), and the scene pack of several
// images (ScenePackBuild, declared in sceneasm.h).
#pragma once

#include "tools/lib/sceneasm.h"
#include "tools/lib/sceneasm_assembler.h"

namespace scene_asm {

// Fills the labels' offsets into the code and writes the image into out; false (with the error
// and its line in out) when a label or an entry's label is defined nowhere.
bool SceneImageWrite(Assembler& a, SceneAsmOutput* out);

}  // namespace scene_asm
