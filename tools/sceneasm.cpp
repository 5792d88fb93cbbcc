// sceneasm: assembles scene sources into scene files, or into one scene pack.
//   sceneasm -o Seen0001.txt scene.sasm
//   sceneasm --pack SEEN.TXT a.sasm b.sasm ...   (each source names its scene with ".scene N")
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/lib/sceneasm.h"
#include "tools/lib/toolfile.h"
#include "tools/lib/usage.h"

namespace {

// The source's text; false, with the reason said, when it is no readable file.
bool ReadFile(const char* path, std::string* text) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    std::fprintf(stderr, "sceneasm: %s is a folder, not a scene source\n", path);
    return false;
  }
  return ToolReadFile("sceneasm", path, text);
}

bool Assemble(const char* path, SceneAsmOutput* out) {
  std::string text;
  if (!ReadFile(path, &text)) return false;
  if (!SceneAssemble(text, out)) {
    // FILE:N: (or FILE:N:C:) as editors and terminals read it.
    if (out->errorColumn > 0)
      std::fprintf(stderr, "%s:%d:%d: %s\n", path, out->errorLine, out->errorColumn,
                   out->error.c_str());
    else if (out->errorLine > 0)
      std::fprintf(stderr, "%s:%d: %s\n", path, out->errorLine, out->error.c_str());
    else
      std::fprintf(stderr, "%s: %s\n", path, out->error.c_str());
    return false;
  }
  return true;
}

constexpr char kUsage[] =
    "usage: sceneasm -o OUT SOURCE            a scene file from one source\n"
    "       sceneasm --pack OUT SOURCE...     a scene pack; each source names its scene with\n"
    "                                         \".scene N\" (docs/scene-assembler.md)\n";

int Usage() { return ToolUsageError(kUsage); }

}  // namespace

int main(int argc, char** argv) {
  if (ToolHelpAsked(argc, argv, kUsage)) return 0;
  if (argc < 4) return Usage();
  const std::string mode = argv[1];
  if (mode == "-o" && argc == 4) {
    SceneAsmOutput out;
    if (!Assemble(argv[3], &out)) return 1;
    return ToolWriteFile("sceneasm", argv[2], out.image) ? 0 : 1;
  }
  if (mode != "--pack") return Usage();
  std::vector<std::pair<int32_t, std::vector<uint8_t>>> scenes;
  std::map<int32_t, const char*> given;  // scene number -> the source that gave it
  for (int i = 3; i < argc; ++i) {
    SceneAsmOutput out;
    if (!Assemble(argv[i], &out)) return 1;
    if (out.scene < 0 || out.scene > 9999) {
      std::fprintf(stderr, "%s: a pack needs \".scene N\" with N in 0..9999\n", argv[i]);
      return 1;
    }
    if (const auto [it, fresh] = given.emplace(out.scene, argv[i]); !fresh) {
      std::fprintf(stderr, "%s: scene %d is given by %s already\n", argv[i], out.scene, it->second);
      return 1;
    }
    scenes.emplace_back(out.scene, std::move(out.image));
  }
  return ToolWriteFile("sceneasm", argv[2], ScenePackBuild(scenes)) ? 0 : 1;
}
